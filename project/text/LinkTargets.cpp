/*
 * Builds and reads the "stretch:" links that point at residues of a project molecule, and maps the
 * other link schemes to public web addresses. Web addresses pass unchanged. "ncbilink:",
 * "genbank:" and "dblink:" links are rebuilt from a fixed table or fixed prefixes, with their
 * identifier percent-encoded. IsActiveLink accepts an href when either reading succeeds.
 */
#include "LinkTargets.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr std::string_view kStretchScheme = "stretch:";

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Only plain digit strings of 1 to 12 characters are read, so signs, blanks and zero are refused.
std::optional<long> PositiveNumber(const std::string& text) {
    if (text.empty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const long value = std::stol(text);
    return value > 0 ? std::optional<long>(value) : std::nullopt;
}

// Percent-encodes what may not stand in a URL's path or query as it is.
std::string Encoded(const std::string& text) {
    // Letters, digits and "-_.~" stay as they are; any other byte becomes '%' and two upper-case
    // hex digits, so "a b" becomes "a%20b".
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Cross-reference databases (lower case, as written before the identifier) and the address of
// an entry, which follows the prefix.
const std::map<std::string, std::string>& DatabaseAddresses() {
    // Keys are lower case and matched after Lower, so "UniProtKB/Swiss-Prot" and
    // "uniprotkb/swiss-prot" reach the same entry; the identifier is appended to the value.
    static const std::map<std::string, std::string> kAddresses = {
        {"taxon", "https://www.ncbi.nlm.nih.gov/Taxonomy/Browser/wwwtax.cgi?id="},
        {"geneid", "https://www.ncbi.nlm.nih.gov/gene/"},
        {"gi", "https://www.ncbi.nlm.nih.gov/protein/"},
        {"cdd", "https://www.ncbi.nlm.nih.gov/Structure/cdd/cddsrv.cgi?uid="},
        {"uniprotkb/swiss-prot", "https://www.uniprot.org/uniprotkb/"},
        {"uniprotkb/trembl", "https://www.uniprot.org/uniprotkb/"},
        {"uniprotkb", "https://www.uniprot.org/uniprotkb/"},
        {"swiss-prot", "https://www.uniprot.org/uniprotkb/"},
        {"pdb", "https://www.rcsb.org/structure/"},
        {"pfam", "https://www.ebi.ac.uk/interpro/entry/pfam/"},
        {"interpro", "https://www.ebi.ac.uk/interpro/entry/InterPro/"},
        {"embl", "https://www.ebi.ac.uk/ena/browser/view/"},
        {"prosite", "https://prosite.expasy.org/"},
    };
    return kAddresses;
}

std::optional<std::string> DatabaseEntryAddress(const std::string& database,
                                                const std::string& identifier) {
    const auto& addresses = DatabaseAddresses();
    const auto found = addresses.find(Lower(database));
    // An unknown database or an empty identifier gives no address.
    if (found == addresses.end() || identifier.empty())
        return std::nullopt;
    return found->second + Encoded(identifier);
}

// "scheme:kind/identifier" split after the scheme.
std::pair<std::string, std::string> KindAndIdentifier(const std::string& rest) {
    // Everything after the first slash is the identifier, so "pubmed/1/2" gives kind "pubmed" and
    // identifier "1/2"; without a slash the identifier is empty.
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return {rest, {}};
    return {rest.substr(0, slash), rest.substr(slash + 1)};
}

}  // namespace

std::string StretchHref(const std::string& key, long first, long last) {
    return std::string(kStretchScheme) + key + "/" + std::to_string(first) + "/" +
           std::to_string(last);
}

// The key may hold '/', so the two numbers are taken from the end.
std::optional<CStretchTarget> ParseStretchHref(const std::string& href) {
    if (!StartsWith(href, kStretchScheme))
        return std::nullopt;
    const std::size_t lastSlash = href.rfind('/');
    if (lastSlash == std::string::npos || lastSlash < kStretchScheme.size())
        return std::nullopt;
    // With "stretch:a/b/3/7", the last slash precedes "7" and the one before it precedes "3",
    // leaving key "a/b". A first slash right after the scheme would leave an empty key, so it is
    // refused.
    const std::size_t firstSlash = href.rfind('/', lastSlash - 1);
    if (firstSlash == std::string::npos || firstSlash <= kStretchScheme.size())
        return std::nullopt;
    const auto first = PositiveNumber(href.substr(firstSlash + 1, lastSlash - firstSlash - 1));
    const auto last = PositiveNumber(href.substr(lastSlash + 1));
    // A single residue, with first equal to last, is allowed; a reversed range is not.
    if (!first || !last || *last < *first)
        return std::nullopt;
    return CStretchTarget{href.substr(kStretchScheme.size(), firstSlash - kStretchScheme.size()),
                          *first, *last};
}

std::optional<std::string> PublicAddress(const std::string& href) {
    if (StartsWith(href, "https://") || StartsWith(href, "http://") || StartsWith(href, "ftp://"))
        return href;
    if (StartsWith(href, "ncbilink:")) {
        // The prefix "ncbilink:" is nine characters long. Only the taxonomy, taxonomyid and pubmed
        // kinds lead anywhere, so other kinds, such as medline, stay inactive.
        const auto [kind, identifier] = KindAndIdentifier(href.substr(9));
        if (identifier.empty())
            return std::nullopt;
        if (kind == "taxonomy")
            return "https://www.ncbi.nlm.nih.gov/Taxonomy/Browser/wwwtax.cgi?name=" +
                   Encoded(identifier);
        if (kind == "taxonomyid")
            return DatabaseEntryAddress("taxon", identifier);
        if (kind == "pubmed")
            return "https://pubmed.ncbi.nlm.nih.gov/" + Encoded(identifier) + "/";
        return std::nullopt;
    }
    // The eight characters of "genbank:" must be followed by at least one more.
    if (StartsWith(href, "genbank:") && href.size() > 8)
        return "https://www.ncbi.nlm.nih.gov/protein/" + Encoded(href.substr(8));
    if (StartsWith(href, "dblink:")) {
        // The database name itself may hold a '/' ("UniProtKB/Swiss-Prot").
        const std::string rest = href.substr(7);
        // The last slash splits the rest, so "dblink:UniProtKB/Swiss-Prot/P12345" names database
        // "UniProtKB/Swiss-Prot" and entry "P12345".
        const std::size_t slash = rest.rfind('/');
        if (slash == std::string::npos)
            return std::nullopt;
        return DatabaseEntryAddress(rest.substr(0, slash), rest.substr(slash + 1));
    }
    return std::nullopt;
}

bool IsActiveLink(const std::string& href) {
    return ParseStretchHref(href) || PublicAddress(href);
}
