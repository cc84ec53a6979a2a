#include <gtest/gtest.h>

#include <string>

#include "text/RtfWriter.h"

namespace {

// Reads escaped RTF text back into UTF-8: the escapes Escape() produces and nothing else, so
// that any other control word in the text shows up as a failure.
std::string Unescape(const std::string& rtf) {
    std::u16string units;
    std::string out;
    const auto flushUnits = [&] {
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            // A high surrogate joins the next unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600.
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size()) {
                code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            }
            // UTF-8 takes one byte below 0x80, two below 0x800, three below 0x10000 and four
            // above; 233 (0xE9) gives C3 A9.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (code >> 18));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        units.clear();
    };
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] != '\\') {
            flushUnits();
            out += rtf[i];
            continue;
        }
        const char next = rtf[++i];
        if (next == '\\' || next == '{' || next == '}') {
            flushUnits();
            out += next;
        } else if (rtf.compare(i, 4, "tab ") == 0) {
            flushUnits();
            out += '\t';
            i += 3;
        } else if (rtf.compare(i, 5, "line ") == 0) {
            flushUnits();
            out += '\n';
            i += 4;
        } else if (next == 'u') {
            const std::size_t end = rtf.find('?', i);
            const int value = std::stoi(rtf.substr(i + 1, end - i - 1));
            units += static_cast<char16_t>(value < 0 ? value + 65536 : value);
            i = end;
        } else {
            ADD_FAILURE() << "unexpected control at " << i << " in " << rtf;
        }
    }
    flushUnits();
    return out;
}

TEST(RtfWriter, EscapesReservedCharactersAndUnicode) {
    EXPECT_EQ(CRtfWriter::Escape("a\\b{c}d"), "a\\\\b\\{c\\}d");
    // Each control word ends in a space, which ends the word for a reader.
    EXPECT_EQ(CRtfWriter::Escape("x\ty\nz"), "x\\tab y\\line z");
    // Control characters other than tab and line end carry nothing a reader could show.
    EXPECT_EQ(CRtfWriter::Escape(std::string("a\0b\rc\x7f", 6)), "abc");
    // e acute is U+00E9 = 233; the bullet U+2022 = 8226; U+FFFD = 65533 goes negative.
    EXPECT_EQ(CRtfWriter::Escape("\xC3\xA9"), "\\u233?");
    EXPECT_EQ(CRtfWriter::Escape("\xE2\x80\xA2"), "\\u8226?");
    // 65533 is above 32767, so it is written as 65533 - 65536 = -3.
    EXPECT_EQ(CRtfWriter::Escape("\xEF\xBF\xBD"), "\\u-3?");
    // U+1F600 is the surrogate pair D83D DE00.
    EXPECT_EQ(CRtfWriter::Escape("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?");
}

TEST(RtfWriter, MalformedUtf8BecomesQuestionMarks) {
    // A lone continuation byte, a cut sequence, an overlong slash and an encoded surrogate.
    EXPECT_EQ(CRtfWriter::Escape("a\x80z"), "a?z");
    // Each byte of the cut sequence becomes its own `?`.
    EXPECT_EQ(CRtfWriter::Escape("a\xE2\x80"), "a??");
    EXPECT_EQ(CRtfWriter::Escape("\xC0\xAF"), "??");
    // Each byte of a rejected sequence becomes one `?`, so three bytes give three.
    EXPECT_EQ(CRtfWriter::Escape("\xED\xA0\x80"), "???");
}

TEST(RtfWriter, EscapedTextReadsBack) {
    for (const std::string text :
         {"plain", "{brace}\\back", "tab\there\nline", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\xA2 \xCE\xB1",
          "emoji \xF0\x9F\xA7\xAC end", "MKV*{}\\\\"}) {
        EXPECT_EQ(Unescape(CRtfWriter::Escape(text)), text) << text;
    }
}

TEST(RtfWriter, DocumentHoldsFontAndColourTables) {
    CRtfWriter rtf;
    // Fonts are numbered from 0 in the order they are added; the same name and family again
    // returns the index it already has.
    const int courier = rtf.AddFont("Courier New", RtfFontFamily::modern);
    const int sans = rtf.AddFont("MS Sans Serif", RtfFontFamily::swiss);
    EXPECT_EQ(courier, 0);
    EXPECT_EQ(sans, 1);
    EXPECT_EQ(rtf.AddFont("Courier New", RtfFontFamily::modern), courier);
    // Colours are stored values with red in the low byte; the table counts from 1.
    const int red = rtf.AddColour(0x0000FF);
    const int blue = rtf.AddColour(0x02FF0000);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 2);
    EXPECT_EQ(rtf.AddColour(0xFF), red);
    // Each setter writes its control word followed by a space, and Bold(false) writes \b0. Text
    // escapes the brace.
    rtf.Font(sans).FontSize(20).Bold(true).Text("Name").Bold(false).TextColour(blue).Text("x{");
    rtf.Paragraph();
    // The colour table opens with an empty entry before the first `;`, which is why colour indices
    // start at 1.
    EXPECT_EQ(rtf.Document(),
              "{\\rtf1\\ansi\\deff0\n"
              "{\\fonttbl\n{\\f0\\fmodern Courier New;}\n{\\f1\\fswiss MS Sans Serif;}\n}\n"
              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
              "\\f1 \\fs20 \\b Name\\b0 \\cf2 x\\{\\par\n}");
}

TEST(RtfWriter, DocumentWithoutColoursHasNoColourTable) {
    CRtfWriter rtf;
    rtf.BeginGroup().Italic(true).Text("a").EndGroup();
    // An empty font table is still written; BeginGroup and EndGroup become braces.
    EXPECT_EQ(rtf.Document(), "{\\rtf1\\ansi\\deff0\n{\\fonttbl\n}\n{\\i a}}");
}

TEST(RtfWriter, TableRowsAndTabStops) {
    CRtfWriter rtf;
    // A cell is given as its right edge in twips and a border flag, and only the first cell here
    // is bordered. Texts are escaped, and a third text with no cell for it is dropped.
    rtf.TableRow({{600, true}, {1200, false}}, {"-1", "{5}", "ignored"});
    // A row with no texts still gets an empty cell for each cell given.
    rtf.TableRow({{600, true}}, {});
    // Tab stops are given in twips, one \tx each, after a plain paragraph reset.
    rtf.PlainParagraph({360, 720});
    EXPECT_EQ(rtf.Body(),
              "\\trowd\\trgaph20\\trkeep\n"
              "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\n\\clbrdrl\\brdrs\\clbrdrr\\brdrs\n\\cellx600\n"
              "\\cellx1200\n"
              "\\intbl-1\\cell\n\\{5\\}\\cell\n\\row\n"
              "\\trowd\\trgaph20\\trkeep\n"
              "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\n\\clbrdrl\\brdrs\\clbrdrr\\brdrs\n\\cellx600\n"
              "\\intbl\\cell\n\\row\n"
              "\\pard\\plain\\sl240\\tx360\\tx720\n");
}

TEST(RtfWriter, TwipsOfPixels) {
    // Twips are pixels × 1440 / dpi: 40 × 1440 / 96 = 600 and 1 × 1440 / 72 = 20. A dpi of 0 gives
    // 0.
    EXPECT_EQ(TwipsOfPixels(96, 96), 1440);
    EXPECT_EQ(TwipsOfPixels(40, 96), 600);
    EXPECT_EQ(TwipsOfPixels(1, 72), 20);
    EXPECT_EQ(TwipsOfPixels(10, 0), 0);
}

}  // namespace
