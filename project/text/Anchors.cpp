/*
 * Splits link markup from a line's text and builds such markup. ParseAnchors copies text up to
 * each "<a ". ParseLink then reads an optional title, the href and the link text, and records
 * where that text lands in the shown string. Markup that does not parse leaves its '<' as text,
 * and scanning resumes one byte later. AnchorMarkup writes the same form that ParseLink reads.
 */
#include "Anchors.h"

#include <optional>

namespace {

// Reads `name="value"` at `at`; on success moves `at` past the closing quote.
std::optional<std::string> Attribute(std::string_view markup, std::size_t& at,
                                     std::string_view name) {
    const std::string prefix = std::string(name) + "=\"";
    // The attribute must start exactly at `at`, with no blanks before it.
    if (markup.substr(at, prefix.size()) != prefix)
        return std::nullopt;
    const std::size_t close = markup.find('"', at + prefix.size());
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string value(markup.substr(at + prefix.size(), close - at - prefix.size()));
    at = close + 1;
    return value;
}

// Parses one link starting at `at` (which holds "<a "); on success appends its text and anchor
// and moves `at` past "</a>".
bool ParseLink(std::string_view markup, std::size_t& at, CAnchoredText& result) {
    std::size_t cursor = at + 3;
    CAnchor anchor;
    if (auto title = Attribute(markup, cursor, "title")) {
        anchor.title = std::move(*title);
        // Exactly one space must separate the title from href.
        if (markup.substr(cursor, 1) != " ")
            return false;
        ++cursor;
    }
    auto href = Attribute(markup, cursor, "href");
    if (!href || markup.substr(cursor, 1) != ">")
        return false;
    const std::size_t close = markup.find("</a>", cursor + 1);
    if (close == std::string_view::npos)
        return false;
    anchor.href = std::move(*href);
    anchor.begin = result.text.size();
    // The link text is copied as it is, so begin and end index the shown string: "x<a
    // href="t">ab</a>" gives text "xab" with an anchor over [1, 3).
    result.text += markup.substr(cursor + 1, close - cursor - 1);
    anchor.end = result.text.size();
    result.anchors.push_back(std::move(anchor));
    at = close + 4;
    return true;
}

std::string QuotesEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text)
        escaped += c == '"' ? std::string("%22") : std::string(1, c);
    return escaped;
}

}  // namespace

CAnchoredText ParseAnchors(std::string_view markup) {
    CAnchoredText result;
    std::size_t at = 0;
    while (at < markup.size()) {
        const std::size_t open = markup.find("<a ", at);
        result.text += markup.substr(at, open == std::string_view::npos ? open : open - at);
        if (open == std::string_view::npos)
            break;
        at = open;
        // ParseLink changes nothing on failure, so only the '<' is kept and the search restarts
        // just after it.
        if (!ParseLink(markup, at, result)) {
            result.text += '<';
            at = open + 1;
        }
    }
    return result;
}

std::string AnchorMarkup(const std::string& href, const std::string& text,
                         const std::string& title) {
    const std::string titled = title.empty() ? "" : "title=\"" + QuotesEscaped(title) + "\" ";
    // Only the target and title are escaped; the link text is written unchanged.
    return "<a " + titled + "href=\"" + QuotesEscaped(href) + "\">" + text + "</a>";
}
