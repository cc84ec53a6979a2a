#include "RtfWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// nil gives fnil, as does any value not listed, so every font table entry carries a family word.
const char* FamilyWord(RtfFontFamily family) {
    switch (family) {
        case RtfFontFamily::roman:
            return "froman";
        case RtfFontFamily::swiss:
            return "fswiss";
        case RtfFontFamily::modern:
            return "fmodern";
        default:
            return "fnil";
    }
}

// Decodes one UTF-8 sequence at `i`, advancing `i`; returns the code point or -1 when the
// bytes do not form one (then `i` has moved past the first byte only).
long DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i++);
    int extra = 0;
    long code = 0;
    // The lead byte fixes how many continuation bytes follow and which of its own bits carry the
    // value; C0, C1 and a lone continuation byte (0x80 to 0xBF) fall to the failure branch.
    if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        extra = 1;
        code = lead & 0x1F;
    } else {
        return -1;
    }
    // On failure `i` stays just past the lead byte, so the caller writes one "?" and resumes at
    // the next byte.
    const std::size_t start = i;
    for (int k = 0; k < extra; ++k) {
        if (start + k >= text.size() || (byte(start + k) & 0xC0) != 0x80) {
            return -1;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(start + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    static constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0 with two extra bytes, below the 0x800 a three-byte form must reach, so
    // it is rejected.
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return -1;
    }
    i = start + extra;
    return code;
}

// A UTF-16 unit as RTF's signed 16-bit \u parameter, with "?" for readers without Unicode.
void AppendUnit(std::string& out, long unit) {
    out += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit) + "?";
}

}  // namespace

std::string CRtfWriter::Escape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // ASCII is handled inline; control characters other than tab and line feed, and DEL,
        // produce nothing, so the carriage return of a CRLF pair disappears.
        if (c < 0x80) {
            ++i;
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c == '\t') {
                out += "\\tab ";
            } else if (c == '\n') {
                out += "\\line ";
            } else if (c >= 0x20 && c != 0x7F) {
                out += static_cast<char>(c);
            }
            continue;
        }
        const long code = DecodeUtf8(utf8, i);
        if (code < 0) {
            out += '?';
        } else if (code > 0xFFFF) {
            const long offset = code - 0x10000;
            AppendUnit(out, 0xD800 + (offset >> 10));
            AppendUnit(out, 0xDC00 + (offset & 0x3FF));
        } else {
            AppendUnit(out, code);
        }
    }
    return out;
}

// The returned index is the entry's position, which Document() writes as \fN, so entries are never
// removed or reordered once added.
int CRtfWriter::AddFont(std::string_view name, RtfFontFamily family) {
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(), [&](const FontEntry& font) {
        return font.name == name && font.family == family;
    });
    if (found != m_fonts.end()) {
        return static_cast<int>(found - m_fonts.begin());
    }
    m_fonts.push_back({std::string(name), family});
    return static_cast<int>(m_fonts.size()) - 1;
}

int CRtfWriter::AddColour(std::uint32_t colour) {
    // Bits above the low 24 are dropped, so values differing only there share one entry. Returned
    // indices start at 1 because Document() writes an empty first entry for the reader's automatic
    // colour.
    colour &= 0xFFFFFF;
    const auto found = std::find(m_colours.begin(), m_colours.end(), colour);
    if (found != m_colours.end()) {
        return static_cast<int>(found - m_colours.begin()) + 1;
    }
    m_colours.push_back(colour);
    return static_cast<int>(m_colours.size());
}

CRtfWriter& CRtfWriter::Text(std::string_view utf8) {
    m_body += Escape(utf8);
    return *this;
}

// The trailing blank delimits the control word and is consumed by the reader, so following text
// does not run into it.
CRtfWriter& CRtfWriter::Control(std::string_view word) {
    m_body += '\\';
    m_body += word;
    m_body += ' ';
    return *this;
}

CRtfWriter& CRtfWriter::Control(std::string_view word, int parameter) {
    m_body += '\\';
    m_body += word;
    m_body += std::to_string(parameter);
    m_body += ' ';
    return *this;
}

CRtfWriter& CRtfWriter::Raw(std::string_view rtf) {
    m_body += rtf;
    return *this;
}

CRtfWriter& CRtfWriter::BeginGroup() {
    m_body += '{';
    return *this;
}

CRtfWriter& CRtfWriter::EndGroup() {
    m_body += '}';
    return *this;
}

CRtfWriter& CRtfWriter::PlainParagraph(const std::vector<int>& tabStops, int lineSpacing) {
    // \sl takes the spacing in twips; the newline only eases reading, as RTF readers ignore line
    // ends in the body.
    m_body += "\\pard\\plain\\sl" + std::to_string(lineSpacing);
    for (int stop : tabStops) {
        m_body += "\\tx" + std::to_string(stop);
    }
    m_body += '\n';
    return *this;
}

CRtfWriter& CRtfWriter::TableRow(const std::vector<RtfCell>& cells,
                                 const std::vector<std::string>& texts, int gapTwips) {
    // \trkeep keeps the row on one page. Border words must precede the \cellx they belong to, and
    // right edges are measured from the margin, so cells are expected in left-to-right order.
    m_body += "\\trowd\\trgaph" + std::to_string(gapTwips) + "\\trkeep\n";
    for (const RtfCell& cell : cells) {
        if (cell.bordered) {
            m_body += "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\n\\clbrdrl\\brdrs\\clbrdrr\\brdrs\n";
        }
        m_body += "\\cellx" + std::to_string(cell.rightEdge) + "\n";
    }
    m_body += "\\intbl";
    // The cell count drives the loop, so the row always has as many \cell marks as cell
    // definitions.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i < texts.size()) {
            m_body += Escape(texts[i]);
        }
        m_body += "\\cell\n";
    }
    m_body += "\\row\n";
    return *this;
}

std::string CRtfWriter::Document() const {
    // \deff0 makes the first font added the default; with no fonts the table is written empty.
    std::string out = "{\\rtf1\\ansi\\deff0\n{\\fonttbl\n";
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\" + FamilyWord(m_fonts[i].family) + " " +
               Escape(m_fonts[i].name) + ";}\n";
    }
    out += "}\n";
    if (!m_colours.empty()) {
        out += "{\\colortbl;";
        // Red sits in the low byte: 0x0000FF gives \red255\green0\blue0.
        for (std::uint32_t colour : m_colours) {
            out += "\\red" + std::to_string(colour & 0xFF) + "\\green" +
                   std::to_string((colour >> 8) & 0xFF) + "\\blue" +
                   std::to_string((colour >> 16) & 0xFF) + ";";
        }
        out += "}\n";
    }
    out += m_body;
    out += "}";
    return out;
}

// 96 pixels at 96 dots per inch give 1440 twips, and 10 pixels give 150. A non-positive resolution
// gives 0 instead of a division by it.
int TwipsOfPixels(int pixels, int dotsPerInch) {
    if (dotsPerInch <= 0) {
        return 0;
    }
    return static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch));
}
