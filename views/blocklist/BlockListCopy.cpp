/*
 * Turns block rows into the two clipboard forms, tab-separated plain text and an RTF table. Both
 * walk the same printed columns, from the name column to the last, and take each cell's text from
 * BlockRowText. The RTF cell edges come from BlockListCellEdges. The colour table is gathered from
 * all rows before any row is written, so each row's first cell can refer to its colour by index.
 */
#include "blocklist/BlockListCopy.h"

#include <algorithm>

#include "SerialArrays.h"
#include "blocklist/BlockRows.h"

namespace {

// Printed columns: every column but the colour column, whose colour goes with the name.
constexpr int kFirstCopied = kNameColumn;

// Text as RTF takes it: control characters escaped, anything beyond ASCII as \uN?.
QByteArray RtfText(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax, so they get a leading backslash; other ASCII passes
        // as is.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

QByteArray RtfColour(std::uint32_t colour) {
    // Red is taken from the low byte, green from the next and blue from the third; 0x00C0C0C0
    // gives 192 for each.
    return "\\red" + QByteArray::number(colour & 0xFF) + "\\green" +
           QByteArray::number((colour >> 8) & 0xFF) + "\\blue" +
           QByteArray::number((colour >> 16) & 0xFF) + ";";
}

}  // namespace

std::vector<int> BlockListCellEdges() {
    std::vector<int> edges;
    int tenths = 0;
    for (int column = kFirstCopied; column < kBlockListColumnCount; ++column) {
        tenths += BlockListColumnInfo(column).exportWidth;
        // The running sum is converted, not each width, so rounding does not add up. 254 tenths of
        // a millimetre make one inch, which is 1440 twips; 200 tenths give 1133 twips.
        edges.push_back(tenths * 1440 / 254);
    }
    return edges;
}

QString BlockListPlainText(const std::vector<const CBlockRow*>& rows) {
    QString text;
    for (int column = kFirstCopied; column < kBlockListColumnCount; ++column)
        text +=
            QString::fromLatin1(BlockListColumnInfo(column).exportTitle) + QStringLiteral("   ");
    text += QStringLiteral("\r\n");
    for (const CBlockRow* row : rows) {
        for (int column = kFirstCopied; column < kBlockListColumnCount; ++column)
            text += BlockRowText(*row, column) + QLatin1Char('\t');
        text += QStringLiteral("\r\n");
    }
    return text;
}

QByteArray BlockListRtf(const std::vector<const CBlockRow*>& rows) {
    // Colour 1 is the heading's grey; the blocks' colours follow, each once.
    std::vector<std::uint32_t> colours = {0x00C0C0C0};
    for (const CBlockRow* row : rows) {
        // The top byte is masked off, so colours that differ only there share one table entry.
        if (row->colour != kNoColour &&
            std::ranges::find(colours, row->colour & 0xFFFFFF) == colours.end()) {
            colours.push_back(row->colour & 0xFFFFFF);
        }
    }
    // The colour table opens with an empty entry, so the heading grey is colour 1 and the block
    // colours follow from 2.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n{\\colortbl;";
    for (std::uint32_t colour : colours)
        rtf += RtfColour(colour);
    rtf += "}\n\\f0\\fs20\n";
    const std::vector<int> edges = BlockListCellEdges();
    auto startRow = [&rtf] { rtf += "\\trowd\\trgaph20\\trkeep\n"; };
    // Heading: grey cells with single borders all round.
    startRow();
    for (int edge : edges) {
        rtf += "\\clcbpat1\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx" +
               QByteArray::number(edge) + "\n";
    }
    rtf += "\\pard\\intbl\n";
    for (int column = kFirstCopied; column < kBlockListColumnCount; ++column)
        rtf += QByteArray(BlockListColumnInfo(column).exportTitle) + "\\cell\n";
    rtf += "\\row\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CBlockRow& row = *rows[r];
        startRow();
        for (std::size_t c = 0; c < edges.size(); ++c) {
            // Only the first cell is tinted, and a row without a colour gets no pattern. The index
            // is found the same way the table was built, with the top byte masked.
            if (c == 0 && row.colour != kNoColour) {
                const auto index =
                    std::ranges::find(colours, row.colour & 0xFFFFFF) - colours.begin();
                rtf += "\\clcbpat" + QByteArray::number(static_cast<int>(index) + 1);
            }
            // The top border goes only on the first block row and the bottom border only on the
            // last, so the block rows form one framed body under the heading.
            if (r == 0)
                rtf += "\\clbrdrt\\brdrs";
            if (r + 1 == rows.size())
                rtf += "\\clbrdrb\\brdrs";
            rtf += "\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(edges[c]) + "\n";
        }
        rtf += "\\pard\\intbl\n";
        for (int column = kFirstCopied; column < kBlockListColumnCount; ++column)
            rtf += RtfText(BlockRowText(row, column)) + "\\cell\n";
        rtf += "\\row\n";
    }
    rtf += "\\pard\\plain";
    // Eight tab stops, one every 360 twips (a quarter inch) up to 2880, for the plain paragraph
    // after the table.
    for (int stop = 360; stop <= 2880; stop += 360)
        rtf += "\\tx" + QByteArray::number(stop);
    rtf += "\n\\par}\n";
    return rtf;
}
