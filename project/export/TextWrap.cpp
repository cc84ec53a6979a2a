/*
 * Breaks text into lines for the flat-file writers and pads fields. WrapWords and WrapAfter cut
 * the text into pieces and hand them to Fill, which packs them greedily. WrapHard cuts at fixed
 * widths, and the pad functions never cut.
 */
#include "export/TextWrap.h"

#include "import/SeqText.h"

namespace {

// Joins pieces greedily into lines of at most `width`, with `glue` between pieces.
std::vector<std::string> Fill(const std::vector<std::string>& pieces, const std::string& glue,
                              std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces) {
        // A line is closed only when it already holds something, so a piece wider than width still
        // lands alone on its own line. Pieces "ab", "cd", "ef" with glue " " and width 5 give "ab
        // cd" and "ef".
        if (!line.empty() && line.size() + glue.size() + piece.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty())
            line += glue;
        line += piece;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
    return Fill(SplitTokens(text), " ", width);
}

std::vector<std::string> WrapAfter(const std::string& text, char separator, std::size_t width) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        // Each piece keeps its separator at its end and Fill joins pieces with no glue, so "a,b,c"
        // splits into "a,", "b," and "c".
        end = end == std::string::npos ? text.size() : end + 1;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return Fill(pieces, "", width);
}

std::vector<std::string> WrapHard(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size(); pos += width) {
        // The last line holds the remainder and may be shorter.
        lines.push_back(text.substr(pos, width));
    }
    return lines;
}

std::string PadRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
