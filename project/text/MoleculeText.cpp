/*
 * Builds the molecule browser's paragraph tree for one molecule and flattens such trees to
 * tab-indented text. DescribeMolecule makes a folder and fills it with groups in a fixed order:
 * general description, comments, standard fields, references, feature map, unmapped features and,
 * for proteins, the analysis tables. A group joins only when it has children. Lines carry link
 * markup from AnchorMarkup that LinkTargets later resolves, and PlainText and the RTF writer strip
 * it again with ParseAnchors.
 */
#include "MoleculeText.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "molecule/ProteinAnalysis.h"
#include "molecule/SxMolX.h"
#include "text/Anchors.h"
#include "text/LinkTargets.h"

namespace {

// A table number of -1 marks a paragraph that is not a table row.
CTextPar Line(std::string text) {
    return {CTextPar::kLine, std::move(text), -1, {}};
}

CTextPar Container(CTextPar::Kind kind, std::string title) {
    return {kind, std::move(title), -1, {}};
}

std::string Joined(const std::vector<std::string>& items, const std::string& glue) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : glue) + item;
    return text;
}

// Empty values add nothing, so unknown fields leave no label behind.
void AddField(CTextPar& group, const std::string& label, const std::string& value) {
    if (!value.empty())
        group.children.push_back(Line(label + " " + value));
}

// A group joins the folder only when it has something to say.
void AddGroup(CTextPar& folder, CTextPar group) {
    if (!group.children.empty())
        folder.children.push_back(std::move(group));
}

// Removes the query item "&NAME=..." up to the next '&' or the end.
std::string WithoutQueryItem(std::string url, const std::string& item) {
    // Each occurrence is cut up to, but not including, the next '&', so "x?a=1&user=u&pass=p"
    // becomes "x?a=1" after both calls.
    for (std::size_t at; (at = url.find(item)) != std::string::npos;) {
        const std::size_t next = url.find('&', at + 1);
        url.erase(at, next == std::string::npos ? std::string::npos : next - at);
    }
    return url;
}

// Percent-decoding; nothing when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> Unescaped(const std::string& url) {
    std::string text;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') {
            text += url[i];
            continue;
        }
        // Both hex digits must exist and be valid; "%4" or "%zz" refuses the whole text.
        if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
            return std::nullopt;
        text += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return text;
}

// The source address as a link whose shown text leaves out the user name and password.
std::string SourceLink(const std::string& url) {
    const std::string shown = WithoutQueryItem(WithoutQueryItem(url, "&user="), "&pass=");
    // The shown text and the tooltip use the cleaned, decoded address, or the cleaned one when
    // decoding fails, while the link target stays the full address.
    const std::string title = Unescaped(shown).value_or(shown);
    return AnchorMarkup(url, title, title);
}

// "EMBL; V00488; HSA." links to entry V00488 of EMBL.
std::string DatabaseLink(const std::string& line) {
    const std::size_t first = line.find(';');
    if (first == std::string::npos)
        return line;
    // For "EMBL; V00488; HSA.", first is 4, start is 6 and end is 12, giving href
    // "dblink:EMBL/V00488". Without a second ';' the identifier runs to the end of the line, and
    // an empty identifier leaves the line plain.
    const std::size_t start = line.find_first_not_of(' ', first + 1);
    const std::size_t end = line.find(';', first + 1);
    if (start == std::string::npos || start >= end)
        return line;
    const std::string database = line.substr(0, first);
    const std::string identifier = line.substr(start, end - start);
    return AnchorMarkup("dblink:" + database + "/" + identifier, line);
}

std::string QualifierLine(const CSxQualifier& qualifier) {
    if (!qualifier.hasValue)
        return "/" + qualifier.name;
    std::string value = qualifier.value;
    if (qualifier.name == "protein_id") {
        value = AnchorMarkup("genbank:" + value, value);
    } else if (qualifier.name == "db_xref") {
        const std::size_t colon = value.find(':');
        if (colon != std::string::npos)
            value = AnchorMarkup("dblink:" + value.substr(0, colon) + "/" + value.substr(colon + 1),
                                 value);
    }
    return "/" + qualifier.name + "=" + value;
}

CTextPar GeneralDescription(const CSxMol& molecule) {
    CTextPar group = Container(CTextPar::kGroup, "General Description");
    const int length = molecule.SequenceLength();
    // The first line is always added, so this group always joins the folder; nucleic acids without
    // a type are called DNA.
    if (molecule.Kind() == kKindProtein) {
        group.children.push_back(Line("Protein " + std::to_string(length) + " AA"));
    } else {
        const std::string& type = molecule.Description().moleculeType;
        group.children.push_back(Line(std::string(molecule.IsLinear() ? "Linear" : "Circular") +
                                      " " + (type.empty() ? "DNA" : type) + " " +
                                      std::to_string(length) + " BP"));
    }
    AddField(group, "Creation Date:", molecule.Creator().date);
    AddField(group, "Last Modification Date:", molecule.Modifier().date);
    if (!molecule.SourceUrl().empty())
        group.children.push_back(Line("Source: " + SourceLink(molecule.SourceUrl())));
    return group;
}

CTextPar StandardFields(const CSxDescription& desc) {
    CTextPar group = Container(CTextPar::kGroup, "Standard Fields");
    AddField(group, "Definition:", desc.definition);
    AddField(group, "Keywords:", Joined(desc.keywords, "; "));
    AddField(group, "Original Source Database:", desc.database);
    AddField(group, "Division:", desc.division);
    AddField(group, "Original Accession Number(s):", Joined(desc.accessions, ", "));
    AddField(group, "Modification Date in the Original DB:", desc.dbDate);
    AddField(group, "Sequence Source:", desc.sequenceSource);
    if (!desc.organism.empty()) {
        // The organism name becomes an ncbilink taxonomy link, which PublicAddress turns into a
        // name search.
        AddField(group,
                 "Organizm(s):", AnchorMarkup("ncbilink:taxonomy/" + desc.organism, desc.organism));
    }
    AddField(group, "Taxonomy:", Joined(desc.taxonomy, "; "));
    if (!desc.dbLinks.empty()) {
        group.children.push_back(Line("Database Links:"));
        for (const std::string& link : desc.dbLinks)
            group.children.push_back(Line("    " + DatabaseLink(link)));
    }
    return group;
}

CTextPar References(const std::vector<CSxReference>& references) {
    CTextPar group = Container(CTextPar::kGroup, "References");
    for (const CSxReference& reference : references) {
        group.children.push_back(
            Line("[" + std::to_string(reference.number) + "] " + reference.authors));
        for (const std::string* text :
             {&reference.title, &reference.journal, &reference.positions, &reference.comment}) {
            if (!text->empty())
                group.children.push_back(Line("    " + *text));
        }
        if (!reference.medline.empty()) {
            group.children.push_back(
                Line("    MEDLINE " +
                     AnchorMarkup("ncbilink:medline/" + reference.medline, reference.medline)));
        }
        if (!reference.pubmed.empty()) {
            group.children.push_back(
                Line("    PubMed " +
                     AnchorMarkup("ncbilink:pubmed/" + reference.pubmed, reference.pubmed)));
        }
    }
    return group;
}

// The feature's position is a link that shows its stretch in the sequence panes.
CTextPar Feature(const std::string& key, const CSxFeature& feature) {
    const std::string position =
        "Start:" + std::to_string(feature.start) + " End:" + std::to_string(feature.end);
    // A feature whose end lies before its start gets a plain title instead of a stretch link,
    // matching ParseStretchHref's refusal of reversed ranges.
    CTextPar group = Container(
        CTextPar::kGroup, feature.end >= feature.start
                              ? AnchorMarkup(StretchHref(key, feature.start, feature.end), position)
                              : position);
    if (feature.complement)
        group.children.push_back(Line("(Complementary)"));
    // Any '<' or '>' in the location text adds the matching note.
    if (feature.location.find('<') != std::string::npos)
        group.children.push_back(Line("Feature extends beyond the specified start point"));
    if (feature.location.find('>') != std::string::npos)
        group.children.push_back(Line("Feature extends beyond the specified end point"));
    AddField(group, "Original location description:", feature.location);
    if (!feature.qualifiers.empty()) {
        group.children.push_back(Line("Qualifiers:"));
        for (const CSxQualifier& qualifier : feature.qualifiers)
            group.children.push_back(Line("    " + QualifierLine(qualifier)));
    }
    return group;
}

// One folder per feature kind, in the order the kinds first appear; features without a
// position on the sequence are listed apart.
void AddFeatures(CTextPar& folder, const std::string& key,
                 const std::vector<CSxFeature>& features) {
    CTextPar map = Container(CTextPar::kGroup, "Feature Map");
    CTextPar unmapped = Container(CTextPar::kGroup, "Imported Features Not Shown on Map");
    std::vector<std::string> kinds;
    for (const CSxFeature& feature : features) {
        // Features at position 0 or below go to the unmapped list as their key and location.
        if (feature.start <= 0) {
            unmapped.children.push_back(Line(feature.key + " " + feature.location));
            continue;
        }
        std::size_t kind = 0;
        while (kind < kinds.size() && kinds[kind] != feature.key)
            ++kind;
        // kinds and map.children stay in step, with one kind folder per entry at the same index,
        // because map receives nothing else inside this loop.
        if (kind == kinds.size()) {
            kinds.push_back(feature.key);
            map.children.push_back(Container(CTextPar::kFeatureFolder, feature.key));
        }
        map.children[kind].children.push_back(Feature(key, feature));
    }
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        CTextPar& kindFolder = map.children[kind];
        // Counts are appended once all features are sorted: two CDS and one gene give "CDS (2
        // total)" and "gene (1 total)".
        kindFolder.text += " (" + std::to_string(kindFolder.children.size()) + " total)";
    }
    AddGroup(folder, std::move(map));
    AddGroup(folder, std::move(unmapped));
}

void AddTable(CTextPar& group, const std::vector<std::string>& rows, int table) {
    for (const std::string& row : rows)
        group.children.push_back({CTextPar::kTableRow, row, table, {}});
}

// The two tables of the entire protein, then, for a marked region, the same two of its residues.
CTextPar Analysis(const CSxMol& molecule, std::optional<CResidueRange> marked) {
    CTextPar group = Container(CTextPar::kGroup, "Analysis");
    const std::string& sequence = molecule.Sequence();
    if (const auto analysis = AnalyseProtein(sequence)) {
        // Numbers 0 to 3 keep the four tables apart, since rows of adjacent tables with the same
        // number would merge.
        AddTable(group, AnalysisSummaryRows(*analysis, "Entire Protein"), 0);
        AddTable(group, CompositionRows(*analysis), 1);
    }
    if (!marked)
        return group;
    const long length = static_cast<long>(sequence.size());
    // The marked range is clipped to the sequence: 0 to 500 on a 300-residue protein becomes 1 to
    // 300, and a range wholly outside leaves only the whole-protein tables.
    const long first = std::max(1L, marked->first);
    const long last = std::min(length, marked->last);
    if (first > last)
        return group;
    // The 1-based inclusive range becomes offset first - 1 and length last - first + 1.
    const auto region = AnalyseProtein(std::string_view(sequence).substr(
        static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
    AddTable(group,
             AnalysisSummaryRows(
                 *region, "Residues " + std::to_string(first) + " to " + std::to_string(last)),
             2);
    AddTable(group, CompositionRows(*region), 3);
    return group;
}

}  // namespace

std::string MoleculeFolderTitle(const CSxMol& molecule) {
    return molecule.Name() + " (" + std::to_string(molecule.SequenceLength()) + ")";
}

CTextPar DescribeMolecule(const CSxMolX& molecule, std::optional<CResidueRange> marked) {
    const CSxDescription& desc = molecule.Description();
    CTextPar folder = Container(CTextPar::kFolder, MoleculeFolderTitle(molecule));
    AddGroup(folder, GeneralDescription(molecule));
    CTextPar comments = Container(CTextPar::kGroup, "Comments");
    for (const std::string& comment : desc.comments)
        comments.children.push_back(Line(comment));
    AddGroup(folder, std::move(comments));
    AddGroup(folder, StandardFields(desc));
    AddGroup(folder, References(desc.references));
    AddFeatures(folder, molecule.Key(), desc.features);
    // Only proteins get the analysis group, so the marked region matters only for them.
    if (molecule.Kind() == kKindProtein)
        AddGroup(folder, Analysis(molecule, marked));
    return folder;
}

std::string PlainText(const std::vector<CTextPar>& folders) {
    std::string text;
    // Each folder starts at PlainText's default level.
    for (const CTextPar& folder : folders)
        text += PlainText(folder);
    return text;
}

std::string PlainText(const CTextPar& paragraph, int level) {
    // Each paragraph is one line, indented by one tab per level, with link markup removed; table
    // rows keep their tab-separated cells.
    std::string text = std::string(static_cast<std::size_t>(level), '\t') +
                       ParseAnchors(paragraph.text).text + "\n";
    for (const CTextPar& child : paragraph.children)
        text += PlainText(child, level + 1);
    return text;
}
