/*
 * Writes the molecule browser's paragraph trees as one RTF document: a fixed header with font and
 * colour tables, then each paragraph in turn with its children, with link markup stripped and the
 * text escaped. Runs of table rows that share a table number become one bordered table, with
 * columns sized from the longest cell text. Every table is followed by the plain paragraph
 * settings, so later text leaves the table.
 */
#include "MoleculeRtf.h"

#include <algorithm>

#include "text/Anchors.h"
#include "text/RtfWriter.h"

namespace {

constexpr int kTabTwips = 360;
// A table column is as wide as its longest cell at about 120 twips a character of 10 points,
// plus the cell gaps.
constexpr int kCharTwips = 120;
constexpr int kCellGapTwips = 216;

const char kHeader[] =
    "{\\rtf1\\ansi\n{\\stylesheet\n{\\fs20 \\snext0 Normal;}\n"
    "{\\s255\\li720 \\fs20 \\sbasedon0\\snext255 Normal Indent;}\n}\\deff1\n"
    "{\\fonttbl\n{\\f0\\froman Tms Rmn;}\n{\\f1\\froman Symbol;}\n{\\f2\\fswiss Helv;}\n"
    "{\\f3\\fswiss Arial;}\n{\\f4\\fmodern Courier New;}\n}\n"
    "{\\colortbl\n\\red0\\green0\\blue0;\n\\red255\\green0\\blue0;\n\\red0\\green255\\blue0;\n"
    "\\red255\\green255\\blue0;\n\\red0\\green0\\blue255;\n\\red255\\green0\\blue255;\n"
    "\\red0\\green255\\blue255;\n\\red255\\green255\\blue255;\n}\n"
    "\\margl1440\\margr1440\n";
const char kPlainParagraph[] =
    "\\pard\\plain\\sl240\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\n";

// Tabs separate cells, and an empty row still gives one empty cell; "a\tb" gives {"a", "b"}.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(row.substr(start, tab - start));
    cells.push_back(row.substr(start));
    return cells;
}

// The rows of one table: consecutive table rows of the same number under one parent.
void WriteTable(std::string& rtf, const std::vector<const CTextPar*>& rows, int level) {
    std::vector<std::size_t> widths;
    for (const CTextPar* row : rows) {
        const std::vector<std::string> cells = Cells(row->text);
        // Rows may differ in cell count; the table takes its width from the widest row, and
        // shorter rows get empty cells.
        widths.resize(std::max(widths.size(), cells.size()), 0);
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    }
    const int left = level * kTabTwips;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rtf += "\\trowd\\trgaph108\\trleft" + std::to_string(left) + "\n";
        rtf +=
            "\\trbrdrt\\brdrs\\trbrdrb\\brdrs\\trbrdrl\\brdrs\\trbrdrr\\brdrs\\trbrdrh\\brdrs"
            "\\trbrdrv\\brdrs\n";
        // Cell right edges add up from the indent: widths {3, 5} at level 1 give a left of 360,
        // then edges at 936 and 1752 twips.
        int edge = left;
        for (const std::size_t width : widths) {
            edge += static_cast<int>(width) * kCharTwips + kCellGapTwips;
            rtf += "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\n\\clbrdrl\\brdrs\\clbrdrr\\brdrs\n";
            // Only the first row's cells are shaded, as the header.
            if (r == 0)
                rtf += "\\clshdng500";
            rtf += "\\cellx" + std::to_string(edge) + "\n";
        }
        rtf += "\\pard\\intbl\\plain\\f3\\fs20\n";
        const std::vector<std::string> cells = Cells(rows[r]->text);
        for (std::size_t i = 0; i < widths.size(); ++i)
            rtf += (i < cells.size() ? CRtfWriter::Escape(cells[i]) : "") + "\\cell\n";
        rtf += "\\row\n";
    }
    rtf += kPlainParagraph;
}

void WriteParagraph(std::string& rtf, const CTextPar& paragraph, int level) {
    // Here f3 and f0 index the font table in kHeader.
    rtf += paragraph.IsFolder() ? "\\sl360\\f3\\fs20\n" : "\\sl240\\f0\\fs20\n";
    for (int i = 0; i < level; ++i)
        rtf += "\\tab";
    if (level > 0)
        rtf += " ";
    rtf += CRtfWriter::Escape(ParseAnchors(paragraph.text).text) + "\\par\n";
    const auto& children = paragraph.children;
    // The children are walked by hand because a table consumes several of them at once; other
    // children recurse one level deeper.
    for (std::size_t i = 0; i < children.size();) {
        if (children[i].kind != CTextPar::kTableRow) {
            WriteParagraph(rtf, children[i++], level + 1);
            continue;
        }
        std::vector<const CTextPar*> table;
        const int number = children[i].table;
        // Only adjacent rows with the same table number join, so tables with different numbers, or
        // rows separated by a line, stay apart.
        while (i < children.size() && children[i].kind == CTextPar::kTableRow &&
               children[i].table == number)
            table.push_back(&children[i++]);
        WriteTable(rtf, table, level + 1);
    }
}

}  // namespace

std::string MoleculeRtf(const std::vector<const CTextPar*>& paragraphs,
                        const std::vector<int>& levels) {
    std::string rtf = kHeader;
    rtf += kPlainParagraph;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // A table row passed on its own is written as a one-row table, and a missing level counts
        // as 0.
        if (paragraphs[i]->kind == CTextPar::kTableRow)
            WriteTable(rtf, {paragraphs[i]}, i < levels.size() ? levels[i] : 0);
        else
            WriteParagraph(rtf, *paragraphs[i], i < levels.size() ? levels[i] : 0);
    }
    return rtf + "}";
}

std::string MoleculeRtf(const std::vector<CTextPar>& folders) {
    std::vector<const CTextPar*> paragraphs;
    for (const CTextPar& folder : folders)
        paragraphs.push_back(&folder);
    return MoleculeRtf(paragraphs, std::vector<int>(paragraphs.size(), 0));
}
