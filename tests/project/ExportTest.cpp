// The export writers: exact FASTA/raw bytes, and flat files that read back field for field.

#include <gtest/gtest.h>

#include "ImportTestFiles.h"
#include "export/SequenceWriters.h"
#include "import/ImportResult.h"
#include "import/Readers.h"
#include "import/Recognise.h"

namespace {

// Imports a fixture into a fresh list of the given molecule type. AddFile must succeed and the
// recording prompt must collect no messages; these checks are non-fatal, so a failing import still
// returns a list, possibly partial or empty.
CMolList Import(const std::string& path, int type) {
    CMolList list(type);
    CRecordingPrompt prompt;
    EXPECT_TRUE(list.AddFile(path, prompt)) << path;
    EXPECT_TRUE(prompt.Messages().empty());
    return list;
}

// Collects a pointer to each molecule in list order and exports them in one string with the chosen
// filter; the pointers refer into the list, which must outlive the call.
std::string ExportAll(const CMolList& list, int filter) {
    std::vector<const CSxMol*> molecules;
    for (int i = 0; i < list.Count(); ++i)
        molecules.push_back(list.At(i));
    return ExportMolecules(molecules, filter);
}

// Writes the list with `filter` and imports the result again.
CMolList RoundTrip(const CMolList& list, int filter, const std::string& name) {
    // The scratch directory stays in scope until the re-import below has read the written file.
    CScratchDir dir;
    std::string text = ExportAll(list, filter);
    // The text is re-read as the source list's molecule type, so the export must be recognised as
    // the same kind.
    return Import(dir.Write(name, text), list.MolType());
}

// Compares two lists position by position: name, sequence, topology, creator and modifier stamps,
// then each description field on its own so a failure names the field. A whole-description
// equality at the end catches fields not listed.
void ExpectSameMolecules(const CMolList& expected, const CMolList& actual, bool sameDatabase) {
    ASSERT_EQ(actual.Count(), expected.Count());
    for (int i = 0; i < expected.Count(); ++i) {
        const CSxMol& a = *expected.At(i);
        // Copied rather than referenced so its database label can be overwritten without touching
        // the list.
        CSxMol b = *actual.At(i);
        EXPECT_EQ(b.Name(), a.Name());
        EXPECT_EQ(b.Sequence(), a.Sequence());
        EXPECT_EQ(b.IsLinear(), a.IsLinear());
        EXPECT_EQ(b.Creator(), a.Creator());
        EXPECT_EQ(b.Modifier(), a.Modifier());
        // Each reader labels the entry with its own database.
        if (!sameDatabase)
            b.Description().database = a.Description().database;
        const CSxDescription& x = a.Description();
        const CSxDescription& y = b.Description();
        EXPECT_EQ(y.definition, x.definition);
        EXPECT_EQ(y.accessions, x.accessions);
        EXPECT_EQ(y.keywords, x.keywords);
        EXPECT_EQ(y.database, x.database);
        EXPECT_EQ(y.division, x.division);
        EXPECT_EQ(y.moleculeType, x.moleculeType);
        EXPECT_EQ(y.dbDate, x.dbDate);
        EXPECT_EQ(y.sequenceSource, x.sequenceSource);
        EXPECT_EQ(y.organism, x.organism);
        EXPECT_EQ(y.taxonomy, x.taxonomy);
        EXPECT_EQ(y.dbLinks, x.dbLinks);
        EXPECT_EQ(y.comments, x.comments);
        EXPECT_EQ(y.references, x.references);
        EXPECT_EQ(y.features, x.features);
        // Whole-object equality covers any description field the checks above do not name.
        EXPECT_TRUE(y == x) << a.Name();
    }
}

// A bare molecule with only kind, name and sequence; its description stays empty.
CSxMol Molecule(int kind, const std::string& name, const std::string& sequence) {
    CSxMol molecule(kind);
    molecule.SetName(name);
    molecule.SetSequence(sequence);
    return molecule;
}

TEST(ExportFasta, ExactBytes) {
    CSxMol protein = Molecule(kKindProtein, "my protein", std::string(75, 'm') + "kw");
    std::string out;
    WriteFasta(protein, out);
    // 75 'm' plus "kw" is 77 residues. Protein letters are upper-cased, the space in the name is
    // written as a backslash, lines break after 70 residues (so 70 + 7) with CRLF, and a blank
    // line closes the record.
    EXPECT_EQ(out, ">my\\protein\r\n" + std::string(70, 'M') + "\r\nMMMMMKW\r\n\r\n");

    CSxMol nucleic = Molecule(kKindNucleic, "n", "ACGT");
    out.clear();
    WriteFasta(nucleic, out);
    // The writers append to out, so three records follow one another. Nucleic letters stay lower
    // case. Raw output is the bare sequence on one unwrapped line, so all 77 protein residues
    // share a line.
    WriteRaw(nucleic, out);
    WriteRaw(protein, out);
    EXPECT_EQ(out, ">n\r\nacgt\r\n\r\nacgt\r\n" + std::string(75, 'M') + "KW\r\n");
}

TEST(ExportFasta, FilterChoosesTheWriter) {
    CSxMol a = Molecule(kKindProtein, "a", "mk");
    CSxMol b = Molecule(kKindProtein, "b", "ww");
    // Raw records are one line each with no separator between molecules.
    EXPECT_EQ(ExportMolecules({&a, &b}, kExportRaw), "MK\r\nWW\r\n");
    EXPECT_EQ(ExportMolecules({&a}, kExportFasta), ">a\r\nMK\r\n\r\n");
    // A filter that matches no writer, 0 or 5, yields empty text rather than an error.
    EXPECT_EQ(ExportMolecules({&a}, 0), "");
    EXPECT_EQ(ExportMolecules({&a}, 5), "");
    // Flat-file output opens with a LOCUS line, the Swiss/EMBL form with a five-column "ID" tag.
    EXPECT_EQ(ExportMolecules({&a}, kExportFlatFile).substr(0, 5), "LOCUS");
    EXPECT_EQ(ExportMolecules({&a}, kExportSwissEmbl).substr(0, 5), "ID   ");
}

TEST(ExportFlatFiles, SwissProtReadsBackAsGenPeptAndSwissProt) {
    CMolList swiss = Import(SequenceFixture("swissprot_globins.txt"), kTypeProtein);
    ASSERT_EQ(swiss.Count(), 3);
    // The flat-file copy is read by a different reader, which labels its own database, hence false
    // here. The Swiss/EMBL copy returns to the original reader, so the label must match too.
    ExpectSameMolecules(swiss, RoundTrip(swiss, kExportFlatFile, "out.gp"), false);
    ExpectSameMolecules(swiss, RoundTrip(swiss, kExportSwissEmbl, "out.txt"), true);
}

TEST(ExportFlatFiles, OtherLayoutsReadBack) {
    CMolList genpept = Import(SequenceFixture("genpept_globin.gp"), kTypeProtein);
    // Each layout is written back in its own form, so every field including the database label
    // must survive.
    ExpectSameMolecules(genpept, RoundTrip(genpept, kExportFlatFile, "o.gp"), true);
    CMolList old = Import(SequenceFixture("swissprot_oldstyle.txt"), kTypeProtein);
    ExpectSameMolecules(old, RoundTrip(old, kExportSwissEmbl, "o.sw"), true);
    CMolList genbank = Import(SequenceFixture("genbank_nucleic.gb"), kTypeNucleic);
    ExpectSameMolecules(genbank, RoundTrip(genbank, kExportFlatFile, "o.gb"), true);
    CMolList embl = Import(SequenceFixture("embl_nucleic.embl"), kTypeNucleic);
    ExpectSameMolecules(embl, RoundTrip(embl, kExportSwissEmbl, "o.embl"), true);
}

// Each text stresses the writers: a space in the name, a bar and quotes in a stamp, an empty date,
// a 300-character word with no break point, an empty or indented comment, a leading @, an overlong
// key and location, a qualifier starting with a slash and holding quotes, and a 130-letter
// translation.
TEST(ExportFlatFiles, StampsAndAwkwardTextsSurvive) {
    CSxMol molecule = Molecule(kKindProtein, "odd name", "mkvl");
    molecule.Creator() = {"Alice", "01/02/2003 10:00"};
    molecule.Modifier() = {"Bob|\"quoted\"", ""};
    CSxDescription& desc = molecule.Description();
    desc.definition = std::string(300, 'x') + " short words after a long one";
    desc.comments = {"", "  indented", "@not data"};
    CSxFeature feature;
    feature.key = "VERYLONGFEATUREKEY";
    feature.SetLocation("join(" + std::string(70, '1') + "..2,3..4)");
    feature.qualifiers = {{"note", "/starts with a slash \"and\" quotes", true, true},
                          {"translation", std::string(130, 'M'), true, true},
                          {"flag", "", false, false}};
    // The valueless qualifier with both flags false must come back identical, not with an empty
    // value.
    desc.features = {feature};
    CSxReference reference;
    reference.number = 3;
    reference.title = "Title";
    desc.references = {reference};

    for (int filter : {kExportFlatFile, kExportSwissEmbl}) {
        std::string text = ExportMolecules({&molecule}, filter);
        CSxStream stream(text);
        // Recognise decides format and type as a real import would, and it reads from the stream.
        CRecognition recognition = Recognise(stream);
        EXPECT_EQ(recognition.type, kTypeProtein);
        // The stream is rewound because recognition has consumed input.
        stream.Rewind();
        CSxMol read(kKindProtein);
        // ReadMolecule must yield exactly one record; the exported text is printed on failure.
        ASSERT_EQ(ReadMolecule(recognition.format, read, stream), kReadOne) << text;
        EXPECT_EQ(read.Name(), "odd name");
        EXPECT_EQ(read.Creator(), molecule.Creator());
        EXPECT_EQ(read.Modifier(), molecule.Modifier());
        EXPECT_EQ(read.Description().definition, desc.definition);
        EXPECT_EQ(read.Description().comments, desc.comments);
        EXPECT_EQ(read.Description().features, desc.features) << text;
        EXPECT_EQ(read.Description().references, desc.references);
    }
}

// A header line is built to the length its fields need: a long name is never cut.
TEST(ExportFlatFiles, LongNamesAndTypesReadBackWhole) {
    // Each kind goes through all three writers including FASTA. A 405-character name, a
    // 302-character type and a 260-character division exceed any fixed header column.
    for (int kind : {kKindProtein, kKindNucleic}) {
        CSxMol molecule = Molecule(kind, std::string(400, 'N') + " tail", "acgtacgt");
        molecule.Description().moleculeType = std::string(300, 'R') + "NA";
        molecule.Description().division = std::string(260, 'D');
        for (int filter : {kExportFlatFile, kExportSwissEmbl, kExportFasta}) {
            std::string text = ExportMolecules({&molecule}, filter);
            CSxStream stream(text);
            CRecognition recognition = Recognise(stream);
            stream.Rewind();
            CSxMol read(kind);
            ASSERT_EQ(ReadMolecule(recognition.format, read, stream), kReadOne) << text;
            EXPECT_EQ(read.Name(), molecule.Name()) << filter;
            // Name and sequence are the fields every one of the three formats carries, so only
            // they are compared.
            EXPECT_EQ(read.Sequence(), molecule.Sequence()) << filter;
        }
    }
}

}  // namespace
