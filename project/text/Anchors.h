#pragma once
// Hyperlinks inside a line of the molecule browser, written as <a href="T">text</a> or
// <a title="H" href="T">text</a>. Anything else in the line, a lone '<' included, is text.

#include <string>
#include <string_view>
#include <vector>

struct CAnchor {
    std::size_t begin = 0;  // in the shown text, [begin, end)
    std::size_t end = 0;
    std::string href;
    std::string title;  // the tooltip of a titled link; empty otherwise
    bool operator==(const CAnchor&) const = default;
};

struct CAnchoredText {
    std::string text;  // what is shown: the markup removed
    std::vector<CAnchor> anchors;
};

CAnchoredText ParseAnchors(std::string_view markup);
// The markup of a link; quotes in the target or title would end the attribute, so they are
// written as %22.
std::string AnchorMarkup(const std::string& href, const std::string& text,
                         const std::string& title = {});
