// The molecule browser's text: link markup, the description's groups in order, the feature
// map, the analysis tables and the plain-text form.

#include <gtest/gtest.h>

#include "molecule/ProteinAnalysis.h"
#include "molecule/SxMolX.h"
#include "text/Anchors.h"
#include "text/LinkTargets.h"
#include "text/MoleculeRtf.h"
#include "text/MoleculeText.h"

namespace {

// Only direct children are listed, in order; deeper levels are not included.
std::vector<std::string> Titles(const CTextPar& paragraph) {
    std::vector<std::string> titles;
    for (const CTextPar& child : paragraph.children)
        titles.push_back(child.text);
    return titles;
}

// Returns the first direct child whose text matches exactly. It throws out_of_range with the title
// when none does, so a missing group fails the test by name.
const CTextPar& Child(const CTextPar& paragraph, const std::string& title) {
    for (const CTextPar& child : paragraph.children) {
        if (child.text == title)
            return child;
    }
    throw std::out_of_range(title);
}

TEST(Anchors, LinksAreParsedAndEverythingElseIsText) {
    // Only complete <a ...>...</a> elements become anchors; other angle-bracket text is left as it
    // is.
    const CAnchoredText plain = ParseAnchors("Start <1..>20 and <b>bold</b>");
    EXPECT_EQ(plain.text, "Start <1..>20 and <b>bold</b>");
    EXPECT_TRUE(plain.anchors.empty());

    const CAnchoredText two = ParseAnchors(
        "See <a href=\"genbank:X1\">X1</a> and <a title=\"tip\" href=\"http://a/b\">b</a>.");
    EXPECT_EQ(two.text, "See X1 and b.");
    ASSERT_EQ(two.anchors.size(), 2u);
    // Anchor offsets index the stripped text with an exclusive end: in "See X1 and b." X1 spans 4
    // to 6 and b spans 11 to 12.
    EXPECT_EQ(two.anchors[0], (CAnchor{4, 6, "genbank:X1", ""}));
    // Attribute order is free: a title before href still fills both fields.
    EXPECT_EQ(two.anchors[1], (CAnchor{11, 12, "http://a/b", "tip"}));

    // Broken markup stays text: no closing tag, no closing quote, no '>'.
    for (const char* broken : {"<a href=\"x\">open", "<a href=\"x>t</a>", "<a href=\"x\" t</a>"}) {
        const CAnchoredText parsed = ParseAnchors(broken);
        EXPECT_EQ(parsed.text, broken);
        EXPECT_TRUE(parsed.anchors.empty());
    }
    // Quotes inside a target cannot end the attribute early.
    const CAnchoredText quoted = ParseAnchors(AnchorMarkup("a\"b", "t", "x\"y"));
    // AnchorMarkup percent-encodes the quote in the target as %22, so the attribute ends at its
    // real closing quote and the link text reads back as "t".
    ASSERT_EQ(quoted.anchors.size(), 1u);
    EXPECT_EQ(quoted.anchors[0].href, "a%22b");
    EXPECT_EQ(quoted.text, "t");
}

// A 47-residue protein with a source address whose query carries user and pass parameters, one
// database link without separators, a comment and a reference. Its four features are two HELIX, a
// SITE on the complement strand, and a VARIANT without location.
CSxMol AnnotatedProtein() {
    CSxMol molecule(kKindProtein);
    molecule.SetName("HBA_HUMAN");
    molecule.SetSequence("mvlspadktnvkaawgkvgahageygaealermflsfpttktyfphf");
    molecule.Creator() = {"UNKNOWN", "01/02/2003"};
    molecule.SetSourceUrl("http://db.example/get?id=P69905&user=ann&pass=s3cret&fmt=%41B");
    CSxDescription& desc = molecule.Description();
    desc.definition = "Hemoglobin subunit alpha";
    desc.organism = "Homo sapiens";
    desc.dbLinks = {"EMBL; V00488; CAA23748.1.", "no separator"};
    desc.comments = {"-!- FUNCTION: oxygen transport."};
    CSxReference reference;
    reference.number = 1;
    reference.authors = "Someone A.";
    reference.medline = "123";
    desc.references = {reference};
    CSxFeature helix, chain, site, loose;
    // Both share the key HELIX, so the map groups them into one folder of two.
    helix.key = chain.key = "HELIX";
    helix.SetLocation("4..17");
    // The < and > marks say the feature reaches beyond its given start and end.
    chain.SetLocation("<20..>30");
    chain.qualifiers = {{"db_xref", "GI:42", true, true}, {"pseudo", "", false, false}};
    site.key = "SITE";
    site.SetLocation("complement(9..9)");
    // This feature has a key but no location, so it cannot be placed on the map.
    loose.key = "VARIANT";
    desc.features = {helix, site, chain, loose};
    return molecule;
}

TEST(MoleculeText, GroupsComeInOrderAndEmptyOnesAreLeftOut) {
    const CTextPar folder = DescribeMolecule(CSxMolX(AnnotatedProtein()));
    EXPECT_EQ(folder.kind, CTextPar::kFolder);
    // The folder title is the name followed by the residue count, 47.
    EXPECT_EQ(folder.text, "HBA_HUMAN (47)");
    EXPECT_EQ(Titles(folder),
              (std::vector<std::string>{"General Description", "Comments", "Standard Fields",
                                        "References", "Feature Map",
                                        "Imported Features Not Shown on Map", "Analysis"}));

    // A circular nucleic molecule without a description yields only the general group, whose first
    // line combines topology, type and length in base pairs.
    CSxMol bare(kKindNucleic);
    bare.SetName("n");
    bare.SetSequence("acgt");
    bare.SetLinear(false);
    const CTextPar nucleic = DescribeMolecule(CSxMolX(bare));
    EXPECT_EQ(Titles(nucleic), (std::vector<std::string>{"General Description"}));
    EXPECT_EQ(nucleic.children[0].children[0].text, "Circular DNA 4 BP");
}

TEST(MoleculeText, SourceAddressHidesTheUserAndPassword) {
    const CTextPar folder = DescribeMolecule(CSxMolX(AnnotatedProtein()));
    const CTextPar& general = Child(folder, "General Description");
    // The source line is the last line of the general description.
    const CAnchoredText source = ParseAnchors(general.children.back().text);
    ASSERT_EQ(source.anchors.size(), 1u);
    // The link target keeps the full address, while the shown title and text drop the user and
    // pass parameters and percent-decode the rest, so %41 reads as A.
    EXPECT_EQ(source.anchors[0].href,
              "http://db.example/get?id=P69905&user=ann&pass=s3cret&fmt=%41B");
    EXPECT_EQ(source.anchors[0].title, "http://db.example/get?id=P69905&fmt=AB");
    EXPECT_EQ(source.text, "Source: http://db.example/get?id=P69905&fmt=AB");
}

TEST(MoleculeText, FeatureMapHasAFolderPerKindAndLinksItsCrossReferences) {
    const CSxMolX protein(AnnotatedProtein());
    const CTextPar folder = DescribeMolecule(protein);
    const CTextPar& map = Child(folder, "Feature Map");
    EXPECT_EQ(Titles(map), (std::vector<std::string>{"HELIX (2 total)", "SITE (1 total)"}));
    EXPECT_EQ(map.children[0].kind, CTextPar::kFeatureFolder);
    // The HELIX with the <20..>30 location is the second entry of its folder.
    const CTextPar& chain = map.children[0].children[1];
    // The position links to the feature's stretch of this molecule.
    const CAnchoredText position = ParseAnchors(chain.text);
    EXPECT_EQ(position.text, "Start:20 End:30");
    ASSERT_EQ(position.anchors.size(), 1u);
    // The position is a stretch link carrying the molecule key and 20 to 30. The < and > marks are
    // left out of the numbers and reported as child lines instead.
    EXPECT_EQ(ParseStretchHref(position.anchors[0].href),
              (CStretchTarget{protein.Key(), 20, 30}));
    // A db_xref value becomes a dblink anchor with its colon turned into a slash; a valueless
    // qualifier prints as its bare name.
    EXPECT_EQ(Titles(chain), (std::vector<std::string>{
                                 "Feature extends beyond the specified start point",
                                 "Feature extends beyond the specified end point",
                                 "Original location description: <20..>30",
                                 "Qualifiers:", "    /db_xref=<a href=\"dblink:GI/42\">GI:42</a>",
                                 "    /pseudo"}));
    // A complement location opens its feature's lines with "(Complementary)".
    EXPECT_EQ(Titles(map.children[1].children[0])[0], "(Complementary)");
    // The unplaced feature is listed by its key followed by a space.
    EXPECT_EQ(Titles(Child(folder, "Imported Features Not Shown on Map")),
              (std::vector<std::string>{"VARIANT "}));
}

TEST(MoleculeText, AnalysisTablesAndPlainText) {
    const CTextPar folder = DescribeMolecule(CSxMolX(AnnotatedProtein()));
    const CTextPar& analysis = Child(folder, "Analysis");
    ASSERT_FALSE(analysis.children.empty());
    // Analysis rows are table rows tagged with a table number; the header row of table 0 comes
    // first and the last row belongs to table 1.
    EXPECT_EQ(analysis.children.front().kind, CTextPar::kTableRow);
    EXPECT_EQ(analysis.children.front().text, "Analysis\tEntire Protein");
    EXPECT_EQ(analysis.children.back().table, 1);
    EXPECT_EQ(analysis.children.front().table, 0);

    // PlainText puts each level on its own tabbed indent, ends lines with newlines and strips link
    // markup. Database links sit four spaces in beneath their heading, whether or not they hold a
    // separator.
    const std::string text = PlainText(folder);
    EXPECT_EQ(text.substr(0, 15), "HBA_HUMAN (47)\n");
    EXPECT_NE(text.find("\t\tOrganizm(s): Homo sapiens\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t    EMBL; V00488; CAA23748.1.\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t    no separator\n"), std::string::npos);
    EXPECT_EQ(text.find("<a "), std::string::npos);
}

// A marked region gets the same two tables as the entire protein, for its residues only; a
// region past the end is cut there, and one wholly past it adds nothing.
TEST(MoleculeText, MarkedRegionHasItsOwnAnalysisTables) {
    const CSxMolX protein(AnnotatedProtein());  // 47 residues, "mvlspadktn..."
    // Returns the texts of the analysis rows with the given table number, in order.
    const auto rowsOf = [](const CTextPar& folder, int table) {
        std::vector<std::string> rows;
        for (const CTextPar& row : Child(folder, "Analysis").children) {
            if (row.table == table)
                rows.push_back(row.text);
        }
        return rows;
    };
    // Residues 1 to 4 of "mvls..." are MVLS. The marked region's tables 2 and 3 must equal the
    // rows built from a standalone analysis of "MVLS".
    const CTextPar marked = DescribeMolecule(protein, CResidueRange{1, 4});
    const std::vector<std::string> summary = rowsOf(marked, 2);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary[0], "Analysis\tResidues 1 to 4");
    EXPECT_EQ(summary[1], "Length\t4 aa");
    const auto mvls = AnalyseProtein("MVLS");
    EXPECT_EQ(summary, AnalysisSummaryRows(*mvls, "Residues 1 to 4"));
    EXPECT_EQ(rowsOf(marked, 3), CompositionRows(*mvls));
    // The entire protein's tables are unchanged.
    EXPECT_EQ(rowsOf(marked, 0), rowsOf(DescribeMolecule(protein), 0));

    // A range past the 47th residue is clipped there: 40 to 90 becomes 40 to 47.
    EXPECT_EQ(rowsOf(DescribeMolecule(protein, CResidueRange{40, 90}), 2)[0],
              "Analysis\tResidues 40 to 47");
    // A range starting after the last residue, like having no range, adds no table 2.
    EXPECT_TRUE(rowsOf(DescribeMolecule(protein, CResidueRange{48, 90}), 2).empty());
    EXPECT_TRUE(rowsOf(DescribeMolecule(protein), 2).empty());
}

// Counts matches, overlapping ones included, because each search restarts one character after the
// previous hit.
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(MoleculeRtf, FoldersLinesAndTablesInTheirOwnForms) {
    CSxMol molecule = AnnotatedProtein();
    molecule.Description().comments = {"{braces} and \\ back"};
    const CTextPar folder = DescribeMolecule(CSxMolX(molecule));
    const std::string rtf = MoleculeRtf({&folder}, {0});
    // rfind with start 0 only matches at position 0, so the document must begin with this header
    // and stylesheet.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\n{\\stylesheet\n{\\fs20 \\snext0 Normal;}\n", 0), 0u);
    EXPECT_NE(rtf.find("{\\f4\\fmodern Courier New;}"), std::string::npos);
    // Folder titles use spacing 360 and font 3. Nested lines use spacing 240 and font 0, with one
    // \tab per level.
    EXPECT_NE(rtf.find("\\sl360\\f3\\fs20\nHBA_HUMAN (47)\\par\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\sl240\\f0\\fs20\n\\tab\\tab Protein 47 AA\\par\n"),
              std::string::npos);
    // Link markup is gone; braces and backslashes are escaped.
    EXPECT_EQ(rtf.find("<a "), std::string::npos);
    EXPECT_NE(rtf.find("\\{braces\\} and \\\\ back"), std::string::npos);
    // Two tables: 9 + 29 rows, each table's first row shaded.
    EXPECT_EQ(Count(rtf, "\\row\n"), 9 + 29);
    // The counts 2 and 4 are the shaded cells in the header rows of the two tables.
    EXPECT_EQ(Count(rtf, "\\clshdng500"), 2 + 4);
    // Every row of both tables is indented by the same 720.
    EXPECT_EQ(Count(rtf, "\\trleft720\n"), 9 + 29);
    // Braces balance, so a reader sees one document.
    int depth = 0;
    // A backslash skips the next character, so escaped braces are not counted. Depth must never
    // drop below zero and must end at zero.
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            EXPECT_GE(--depth, 0);
        }
    }
    EXPECT_EQ(depth, 0);
}

}  // namespace

// StretchHref and ParseStretchHref round-trip a key, even one with a slash, and a range. Parsing
// refuses a start after the end, a start of 0, a missing part, a non-numeric or oversized number,
// an empty key or end, and other schemes.
TEST(LinkTargets, StretchLinksReadBackAndBadOnesAreRefused) {
    for (const std::string& key : {std::string("0A1F"), std::string("odd/key")}) {
        EXPECT_EQ(ParseStretchHref(StretchHref(key, 3, 17)), (CStretchTarget{key, 3, 17})) << key;
    }
    for (const char* bad : {"stretch:K/5/4", "stretch:K/0/4", "stretch:K/4", "stretch:K/a/4",
                            "stretch:K/1/99999999999999", "stretch:/3/17", "dblink:PDB/1/2",
                            "stretch:K/1/"}) {
        EXPECT_FALSE(ParseStretchHref(bad)) << bad;
    }
}

// Known link schemes map to fixed public addresses with the id percent-encoded: a space becomes
// %20, and &, = and # become %26, %3D and %23. Plain http addresses pass through unchanged.
// Unknown databases, empty ids and other schemes give no address.
TEST(LinkTargets, DatabaseLinksOpenAtTheirPublicAddressOrNowhere) {
    EXPECT_EQ(PublicAddress("ncbilink:taxonomy/Homo sapiens"),
              "https://www.ncbi.nlm.nih.gov/Taxonomy/Browser/wwwtax.cgi?name=Homo%20sapiens");
    EXPECT_EQ(PublicAddress("ncbilink:pubmed/27799"), "https://pubmed.ncbi.nlm.nih.gov/27799/");
    EXPECT_EQ(PublicAddress("dblink:taxon/9813"),
              "https://www.ncbi.nlm.nih.gov/Taxonomy/Browser/wwwtax.cgi?id=9813");
    EXPECT_EQ(PublicAddress("dblink:UniProtKB/Swiss-Prot/P02170"),
              "https://www.uniprot.org/uniprotkb/P02170");
    EXPECT_EQ(PublicAddress("dblink:PDB/1MBN"), "https://www.rcsb.org/structure/1MBN");
    EXPECT_EQ(PublicAddress("genbank:NP_000549.1"),
              "https://www.ncbi.nlm.nih.gov/protein/NP_000549.1");
    // Characters that would change the address are encoded.
    EXPECT_EQ(PublicAddress("dblink:PDB/1&x=2#y"), "https://www.rcsb.org/structure/1%26x%3D2%23y");
    EXPECT_EQ(PublicAddress("http://db.example/get?id=1"), "http://db.example/get?id=1");
    for (const char* none : {"ncbilink:medline/78221372", "dblink:LocalDB/17", "dblink:PDB/",
                             "genbank:", "qrbo:protein/17", "javascript:alert(1)", "file:///etc",
                             "ncbilink:taxonomy/"}) {
        EXPECT_FALSE(PublicAddress(none)) << none;
        // Each link without a public address is also not an active link.
        EXPECT_FALSE(IsActiveLink(none)) << none;
    }
    // A stretch link counts as active even though it points inside the program.
    EXPECT_TRUE(IsActiveLink(StretchHref("K", 1, 2)));
}
