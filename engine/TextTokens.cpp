/*
 * Splits matrix file text into numbered data lines and blank-, comma- or tab-separated tokens,
 * parses and writes numbers with std::from_chars and std::to_chars, which ignore the C locale, and
 * writes comment lines. Lines and tokens are string_views into the caller's text, so that text
 * must outlive them.
 */
#include "TextTokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr std::size_t kCommentPiece = 70;

bool IsSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// Drops a leading "+", which the classic conversions accept and from_chars does not ("+-1"
// stays as it is, and is no number).
std::string_view WithoutPlus(std::string_view token) {
    // "+5" becomes "5", while a lone "+" keeps its sign and fails to parse.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
        token.remove_prefix(1);
    return token;
}
}  // namespace

std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    // Each pass skips separators, then takes one run of other characters; trailing separators give
    // no token because the run is empty.
    while (pos < line.size()) {
        while (pos < line.size() && IsSeparator(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsSeparator(line[pos]))
            ++pos;
        if (pos > start)
            tokens.push_back(line.substr(start, pos - start));
    }
    return tokens;
}

std::vector<CTextLine> DataLines(std::string_view text) {
    std::vector<CTextLine> lines;
    int number = 0;
    while (!text.empty()) {
        // find_first_of gives npos when the last line has no line end; the min turns that into the
        // text's size.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        std::size_t next = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++next;
        // After a last line with no line end, `next` is one past the text; the min keeps
        // remove_prefix in range.
        text.remove_prefix(std::min(next, text.size()));
        // Skipped lines are counted too, so the numbers match the file for error messages.
        ++number;
        if (!line.empty() && line.find('#') == std::string_view::npos)
            lines.push_back({number, line});
    }
    return lines;
}

NumberParse ParseInteger(std::string_view token, std::int32_t& value) {
    token = WithoutPlus(token);
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // Reported apart from other failures, e.g. for "3000000000".
    if (result.ec == std::errc::result_out_of_range)
        return NumberParse::outOfRange;
    if (result.ec != std::errc() || result.ptr != token.data() + token.size())
        return NumberParse::notANumber;
    return NumberParse::ok;
}

bool ParseNumber(std::string_view token, double& value) {
    token = WithoutPlus(token);
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars accepts "inf" and "nan"; isfinite refuses them.
    return result.ec == std::errc() && result.ptr == token.data() + token.size() &&
           std::isfinite(value);
}

std::string SignificantNumber(double value, int digits) {
    char text[64];  // room for any double in general notation
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return std::string(text, result.ptr);
}

void AppendCommentLine(std::string& out, std::string_view text) {
    out += "#  ";
    for (char c : text)
        out += (c == '\n' || c == '\r') ? ' ' : c;
    out += "\n";
}

void AppendCommentLines(std::string& out, std::string_view text) {
    // Pieces are cut by bytes, without regard to words: 150 characters give pieces of 70, 70 and
    // 10; empty text writes nothing.
    for (std::size_t start = 0; start < text.size(); start += kCommentPiece) {
        AppendCommentLine(out, text.substr(start, kCommentPiece));
    }
}
