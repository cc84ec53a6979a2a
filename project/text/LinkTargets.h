#pragma once
// Where the molecule browser's links lead. A link names either a stretch of a project molecule,
// which the sequence panes show, or a database entry, which opens in the desktop's browser at
// the entry's public address. A database link without a known address is shown as plain text.

#include <optional>
#include <string>

// Residues first..last (1-based, inclusive) of the molecule with `key`.
struct CStretchTarget {
    std::string key;
    long first = 0;
    long last = 0;
    bool operator==(const CStretchTarget&) const = default;
};

std::string StretchHref(const std::string& key, long first, long last);
// Nothing when `href` is not a well-formed stretch link.
std::optional<CStretchTarget> ParseStretchHref(const std::string& href);

// The https address of a database link (taxonomy, PubMed, protein accessions, cross-references
// to the large public databases); web addresses stay as they are. Nothing when none is known.
std::optional<std::string> PublicAddress(const std::string& href);

// Whether a click on the link does anything.
bool IsActiveLink(const std::string& href);
