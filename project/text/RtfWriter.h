#pragma once
// Builds Rich Text documents for the clipboard: a font table, a colour table, escaped text,
// character formatting, tab stops and bordered tables. The caller writes the body in order;
// Document() wraps it with the header the tables need.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The font family control word a font table entry carries.
enum class RtfFontFamily { nil, roman, swiss, modern };

// One cell of a table row: its right edge from the row's left margin, in twips.
struct RtfCell {
    int rightEdge = 0;
    bool bordered = true;
};

class CRtfWriter {
  public:
    // Text with the characters RTF reserves escaped: backslash and braces get a backslash, a
    // tab becomes \tab, a line end \line, other ASCII control characters are dropped, and
    // characters beyond ASCII (UTF-8 decoded) become \uN? (UTF-16 units, signed). Malformed
    // UTF-8 bytes become "?".
    static std::string Escape(std::string_view utf8);

    // Adds a font to the font table; returns its index for Font(). A name already added with
    // the same family gives the same index.
    int AddFont(std::string_view name, RtfFontFamily family = RtfFontFamily::nil);
    // Adds a colour (a stored colour value, red in the low byte) to the colour table; returns
    // its index for TextColour() and Highlight(). Index 0 is the reader's automatic colour.
    int AddColour(std::uint32_t colour);
    int FontCount() const { return static_cast<int>(m_fonts.size()); }

    // Escaped text.
    CRtfWriter& Text(std::string_view utf8);
    // A control word with its backslash (e.g. "par" gives "\par"), ended by a blank so that
    // text may follow.
    CRtfWriter& Control(std::string_view word);
    CRtfWriter& Control(std::string_view word, int parameter);
    // Verbatim RTF, for what the helpers do not cover.
    CRtfWriter& Raw(std::string_view rtf);
    CRtfWriter& BeginGroup();
    CRtfWriter& EndGroup();

    CRtfWriter& Font(int index) { return Control("f", index); }
    // Size in half points, as RTF counts it.
    CRtfWriter& FontSize(int halfPoints) { return Control("fs", halfPoints); }
    CRtfWriter& Bold(bool on) { return on ? Control("b") : Control("b", 0); }
    CRtfWriter& Italic(bool on) { return on ? Control("i") : Control("i", 0); }
    CRtfWriter& TextColour(int index) { return Control("cf", index); }
    CRtfWriter& Highlight(int index) { return Control("highlight", index); }
    CRtfWriter& Tab() { return Control("tab"); }
    CRtfWriter& Paragraph() { return Raw("\\par\n"); }
    // Resets the paragraph and the characters, then sets left tab stops at the positions
    // (twips from the left margin), as "\pard\plain\sl240\tx360...".
    CRtfWriter& PlainParagraph(const std::vector<int>& tabStops, int lineSpacing = 240);

    // One table row: its definition (gap, cells with their borders and right edges), then the
    // cell texts, each closed by \cell, then \row. Texts beyond the cells are ignored; missing
    // ones are empty.
    CRtfWriter& TableRow(const std::vector<RtfCell>& cells, const std::vector<std::string>& texts,
                         int gapTwips = 20);

    // The body written so far.
    const std::string& Body() const { return m_body; }
    // The complete document: "{\rtf1\ansi\deff0", the font table, the colour table when
    // colours were added, the body and the closing brace.
    std::string Document() const;

  private:
    struct FontEntry {
        std::string name;
        RtfFontFamily family;
    };
    std::vector<FontEntry> m_fonts;
    std::vector<std::uint32_t> m_colours;
    std::string m_body;
};

// Twips (1/1440 inch) of a length in pixels at `dotsPerInch`.
int TwipsOfPixels(int pixels, int dotsPerInch);
