// tiler-blocks-cli import and export.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliRun.h"

namespace fs = std::filesystem;

namespace {

// Paths of the sequence files in the test data directory.
std::string Fixture(const std::string& name) {
    return std::string(TB_TEST_DATA_DIR) + "/sequences/" + name;
}

class MoleculeCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets a directory named after it, and removing it first clears anything left by
        // an earlier run.
        m_dir = fs::temp_directory_path() /
                ("tb-mol-cli-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& content) {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Read in binary mode, so line endings are compared as written.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Path(const std::string& name) { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(MoleculeCli, ImportListsNamesAndLengths) {
    std::string fasta = Write("two.fa", ">a\nMKV\n>b\nWWLL\n");
    // The same FASTA file given twice: the second copies get "#2" after their names, and the
    // listing follows argument order.
    CRun run = RunTool({"import", Fixture("swissprot_globins.txt"), fasta, fasta});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "MYG_HORSE\t153\nHBA_AILME\t141\nMYG_MUSAN\t148\na\t3\nb\t4\na#2\t3\nb#2\t4\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(MoleculeCli, UnrecognisedFilesNeedRaw) {
    // Text with no recognised header; "MKVL WWA" gives 7 letters with the space dropped, and the
    // molecule is named after the file.
    std::string raw = Write("plain.txt", "MKVL WWA\n");
    CRun refused = RunTool({"import", raw});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Unrecognized file format: " + raw + "\n");

    CRun accepted = RunTool({"import", "--raw", "protein", raw});
    EXPECT_EQ(accepted.status, 0);
    EXPECT_EQ(accepted.out, "plain\t7\n");

    // Import reads into a protein project: nucleic raw input is refused.
    CRun dna = RunTool({"import", "--raw", "dna", raw});
    EXPECT_EQ(dna.status, 2);
    EXPECT_NE(dna.err.find("Unrecognized file format: " + raw), std::string::npos);
    EXPECT_EQ(RunTool({"import", "--raw", "rna", raw}).status, 2);
}

TEST_F(MoleculeCli, RefusedAndBadFilesExitWithInputError) {
    // A nucleic record is refused because import reads into an amino acid project.
    CRun nucleic = RunTool({"import", Fixture("genbank_nucleic.gb")});
    EXPECT_EQ(nucleic.status, 2);
    EXPECT_EQ(nucleic.err, "You cannot add a nucleic acid sequence to an amino acid project.\n");

    std::string bad = Write("bad.seq", "MKV\nMKJ\n");
    CRun illegal = RunTool({"import", "--raw", "protein", bad});
    EXPECT_EQ(illegal.status, 2);
    EXPECT_EQ(illegal.err,
              "Sequence File bad.seq: Contains Illegal Character(s) in Line 2 (the record at line "
              "1 was skipped)\n");

    CRun missing = RunTool({"import", Path("none.fa")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.fa"), std::string::npos);
}

TEST_F(MoleculeCli, ExportWritesEveryMolecule) {
    std::string out = Path("out.fa");
    CRun run =
        RunTool({"export", "--format", "fasta", "-o", out, Fixture("swissprot_globins.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = Read(out);
    // The FASTA writer ends lines with CRLF.
    EXPECT_EQ(text.substr(0, 12), ">MYG_HORSE\r\n");
    // One '>' per record, three in all.
    EXPECT_EQ(std::count(text.begin(), text.end(), '>'), 3);

    // What the GenPept and SWISS-PROT writers wrote imports to the same molecules.
    CRun original = RunTool({"import", Fixture("swissprot_globins.txt")});
    // Each format is written and imported again; raw keeps no record boundaries, so all three
    // molecules come back as one named "out", with 153 + 141 + 148 = 442 letters.
    for (std::string format : {"genpept", "swissprot", "fasta", "raw"}) {
        std::string path = Path("out." + format);
        ASSERT_EQ(
            RunTool({"export", "--format", format, "-o", path, Fixture("swissprot_globins.txt")})
                .status,
            0);
        std::vector<std::string> args = {"import", path};
        if (format == "raw")
            args = {"import", "--raw", "protein", path};
        CRun again = RunTool(args);
        if (format == "raw") {
            EXPECT_EQ(again.out, "out\t442\n");  // one line per molecule, one block
        } else {
            EXPECT_EQ(again.out, original.out) << format;
        }
    }
}

TEST_F(MoleculeCli, ExportOfNucleicAcidsUsesGenBankAndEmbl) {
    std::string gb = Path("n.gb");
    ASSERT_EQ(
        RunTool({"export", "--format", "genpept", "-o", gb, Fixture("embl_nucleic.embl")}).status,
        0);
    // Asking for "genpept" with nucleic input writes a LOCUS entry measured in bp.
    EXPECT_EQ(Read(gb).substr(0, 5), "LOCUS");
    EXPECT_NE(Read(gb).find(" bp "), std::string::npos);
    std::string embl = Path("n.embl");
    ASSERT_EQ(RunTool({"export", "--format", "swissprot", "-o", embl, gb}).status, 0);
    // Asking for "swissprot" with nucleic input writes an EMBL-style ID line.
    EXPECT_NE(Read(embl).find("ID   TB000010; SV 1; circular;"), std::string::npos);

    // Mixed molecule types cannot go into one file: nothing is written.
    std::string mixed = Path("mixed.fa");
    CRun run =
        RunTool({"export", "--format", "fasta", "-o", mixed, gb, Fixture("genpept_globin.gp")});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(fs::exists(mixed));
}

TEST_F(MoleculeCli, ExportChecksItsOptions) {
    // An unknown format, a missing -o and an output directory that does not exist each exit with
    // status 2.
    EXPECT_EQ(RunTool({"export", "--format", "pdb", "-o", Path("x"), Fixture("genpept_globin.gp")})
                  .status,
              2);
    EXPECT_EQ(RunTool({"export", "--format", "fasta", Fixture("genpept_globin.gp")}).status, 2);
    EXPECT_EQ(RunTool({"export", "--format", "fasta", "-o", "/nonexistent/dir/x.fa",
                       Fixture("genpept_globin.gp")})
                  .status,
              2);
}

// Two good records around a header without sequence (line 3) and a blank line inside one.
const char* kDamagedFasta = ">a\nMKVL\n>lost\n>b\nWW\n\nLL\n";
// Two GenPept entries without sequence, on lines 1 and 3.
const char* kEmptyGenPept = "LOCUS  X 2 aa\n//\nLOCUS  Y 2 aa\n//\n";

TEST_F(MoleculeCli, ImportTellsSkippedRecordsAndReadsTheRest) {
    const std::string path = Write("d.fa", kDamagedFasta);
    const CRun run = RunTool({"import", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "a\t4\nb\t4\n");
    EXPECT_EQ(run.err, "File d.fa: No sequence data found (the record at line 3 was skipped)\n");
}

TEST_F(MoleculeCli, FileWithoutReadableRecordIsAnInputError) {
    const std::string empty = Write("e.gp", kEmptyGenPept);
    const CRun run = RunTool({"import", empty});
    // Both records are empty, so the file gives nothing, the status is 2 and each skipped record
    // is reported.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "File e.gp: No sequence data found (the record at line 1 was skipped)\n"
              "File e.gp: No sequence data found (the record at line 3 was skipped)\n");

    // Next to a good file the molecules of the good one are listed, and the status still
    // says that one file gave nothing.
    const CRun mixed = RunTool({"import", Write("good.fa", ">g\nMKV\n"), empty});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_EQ(mixed.out, "g\t3\n");
}

TEST_F(MoleculeCli, ExportWritesNothingWithoutAReadableRecord) {
    // An existing output file is not touched when there is nothing to write.
    const std::string out = Write("out.fa", "previous contents\n");
    const CRun refused =
        RunTool({"export", "--format", "fasta", "-o", out, Write("e.gp", kEmptyGenPept)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(Read(out), "previous contents\n");
    const std::string fresh = Path("fresh.fa");
    // Reuses the e.gp written just above; a file that did not exist is not created.
    EXPECT_EQ(RunTool({"export", "--format", "fasta", "-o", fresh, Path("e.gp")}).status, 2);
    EXPECT_FALSE(fs::exists(fresh));

    // Damaged records are left out, with their message; the others are written.
    const CRun partial =
        RunTool({"export", "--format", "fasta", "-o", out, Write("d.fa", kDamagedFasta)});
    EXPECT_EQ(partial.status, 0);
    EXPECT_NE(partial.err.find("line 3 was skipped"), std::string::npos);
    EXPECT_EQ(RunTool({"import", out}).out, "a\t4\nb\t4\n");
}

TEST_F(MoleculeCli, SearchRefusesAFileWithoutMolecules) {
    const CRun run = RunTool({"search", "--quiet", Write("e.gp", kEmptyGenPept)});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("File e.gp: No sequence data found"), std::string::npos);
}

TEST_F(MoleculeCli, EndlessInputStopsAtTheSizeLimit) {
    // /dev/zero never ends; reading stops at the 1 GiB limit with status 2.
    const CRun run = RunTool({"import", "/dev/zero"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("/dev/zero: more than 1 GiB; sequence files are read up to 1 GiB"),
              std::string::npos)
        << run.err;
}

}  // namespace

// The browser's text of each molecule, every folder open: the folder title, then its groups a
// tab in, their lines two tabs in; proteins end with the two analysis tables.
TEST_F(MoleculeCli, DescribeWritesEachMoleculesFolderInOrder) {
    // One GenPept fixture and two FASTA records; the folder of the second is titled by the first
    // word of its header.
    const CRun run = RunTool({"describe", Fixture("genpept_globin.gp"),
                              Write("two.fa", ">short\nACDW\n>nothing known\nXXXX\n")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& text = run.out;
    const auto at = [&](const std::string& what) { return text.find(what); };
    // rfind with position 0 matches only at the start, so this checks the text begins with this
    // folder.
    EXPECT_EQ(text.rfind("MYG_PROGU (153)\n\tGeneral Description\n\t\tProtein 153 AA\n", 0), 0u);
    // The groups must come in this order.
    EXPECT_LT(at("\tComments\n"), at("\tStandard Fields\n"));
    EXPECT_LT(at("\tStandard Fields\n"), at("\tReferences\n"));
    EXPECT_LT(at("\tReferences\n"), at("\tFeature Map\n"));
    EXPECT_LT(at("\tFeature Map\n"), at("\tAnalysis\n"));
    EXPECT_NE(at("\t\tRegion (1 total)\n"), std::string::npos);
    // Links are written as their text, never as markup.
    EXPECT_EQ(at("<a "), std::string::npos);
    // The short protein's figures, in the pane's formats.
    const std::size_t shortFolder = at("short (4)\n");
    ASSERT_NE(shortFolder, std::string::npos);
    // Searching from the short protein's folder on keeps figures from the other molecules from
    // matching.
    EXPECT_NE(text.find("\t\tMolecular Weight\t493.52 m.w.\n", shortFolder), std::string::npos);
    EXPECT_NE(text.find("\t\tMolar Extinction coefficient\t5810\n", shortFolder),
              std::string::npos);
    // A protein of unknown letters only still gets finite figures.
    const std::size_t unknown = at("nothing (4)\n");
    ASSERT_NE(unknown, std::string::npos);
    // All four letters are counted as X.
    EXPECT_NE(text.find("\t\tX Xxx\t4\t", unknown), std::string::npos);
    // Nothing after this folder may print as nan or inf.
    EXPECT_EQ(text.find("nan", unknown), std::string::npos);
    EXPECT_EQ(text.find("inf", unknown), std::string::npos);
}

TEST_F(MoleculeCli, DescribeOfNucleicAcidsHasNoProteinAnalysis) {
    const CRun run = RunTool({"describe", Fixture("embl_nucleic.embl")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\tGeneral Description\n\t\tCircular genomic DNA 70 BP\n"),
              std::string::npos)
        << run.out;
    // No analysis group anywhere for nucleic input.
    EXPECT_EQ(run.out.find("Analysis"), std::string::npos);
}

// One Rich Text document for all molecules: groups balanced, special characters escaped.
TEST_F(MoleculeCli, DescribeAsRichText) {
    // The braces in the name must come out escaped.
    const std::string fasta = Write("odd.fa", ">odd{name}\nMKVW\n");
    const CRun run = RunTool({"describe", "--rtf", Fixture("genpept_globin.gp"), fasta});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& rtf = run.out;
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    int depth = 0;
    // Counts unescaped braces: a backslash skips the character after it, so \{ and \} do not
    // count; the depth must never go below 0 and must end at 0.
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;  // an escaped brace or backslash, or the first letter of a control word
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0) << "at " << i;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_NE(rtf.find("odd\\{name\\} (4)"), std::string::npos);
    EXPECT_NE(rtf.find("MYG_PROGU (153)"), std::string::npos);
    // No second document header after the start: one document for all molecules.
    EXPECT_EQ(rtf.find("\\rtf1", 2), std::string::npos);
}

TEST_F(MoleculeCli, DescribeNeedsAReadableMolecule) {
    const std::string raw = Write("plain.txt", "MKVL WWA\n");
    const CRun refused = RunTool({"describe", raw});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    // --raw works for describe as for import; the 7 letters give the length line.
    const CRun read = RunTool({"describe", "--raw", "protein", raw});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("\t\tLength\t7 aa\n"), std::string::npos) << read.out;
    const CRun missing = RunTool({"describe", Path("missing.fa")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    // The error passes on the system's message for a missing file.
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
}
