/*
 * Runs the "matrix" subcommand of the command-line tool through RunTool and checks its output
 * against the reference matrices in the test data directory. The tests cover listing the built-in
 * names, showing built-in tables and files in the writer's layout, the keys info prints, refusing
 * unknown names and damaged files with kCliBadInput and nothing on stdout, and the stats command
 * that writes lambda and K into a file. Small helpers parse "key: value" output, read files whole,
 * read the README's cutoff table and make a temporary directory that is removed on destruction.
 * The last test runs the installed binary through a pipe to check its real exit status.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "cli/CliRun.h"
#include "engine/MatrixReference.h"

namespace fs = std::filesystem;

namespace {

// Puts the subcommand first, so each test passes only its own arguments.
CRun Matrix(std::vector<std::string> args) {
    args.insert(args.begin(), "matrix");
    return RunTool(args);
}

// "key: value" lines as a map.
std::map<std::string, std::string> InfoOf(const std::string& text) {
    std::map<std::string, std::string> info;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first ": ", so a value that itself holds ": " keeps it; lines without it
        // are ignored and a repeated key keeps its last value.
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos)
            info[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return info;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The default cutoffs listed in the reference README ("| name | largest | cutoff |").
std::map<std::string, std::string> ReadmeCutoffs() {
    std::map<std::string, std::string> cutoffs;
    std::istringstream lines(ReadText(std::string(TB_TEST_DATA_DIR) + "/matrices/README.md"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::string bar, name, largest, cutoff;
        // Words are read between the bars; the header row is skipped by its "largest" cell, and
        // separator or text rows by requiring a digit at the start of the cutoff cell, which is
        // non-empty once extraction succeeded.
        if (cells >> bar >> name >> bar >> largest >> bar >> cutoff && largest != "largest" &&
            std::isdigit(static_cast<unsigned char>(cutoff[0]))) {
            cutoffs[name] = cutoff;
        }
    }
    return cutoffs;
}

class TempDir {
  public:
    TempDir() {
        std::random_device seed;
        // The random number in the name keeps tests that run side by side out of each other's
        // directories.
        m_path = fs::temp_directory_path() / ("tb_matrix_cli_" + std::to_string(seed()));
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    std::string File(const std::string& name, const std::string& text) const {
        const std::string path = (m_path / name).string();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

  private:
    fs::path m_path;
};

}  // namespace

TEST(MatrixCli, ListsTheBuiltinNamesInOrder) {
    const CRun run = Matrix({"list"});
    EXPECT_EQ(run.status, kCliDone);
    std::string expected;
    for (const std::string& name : ReferenceMatrixNames())
        expected += name + "\n";
    EXPECT_EQ(run.out, expected);
}

TEST(MatrixCli, ShowGivesEveryBuiltinTableInTheFileLayout) {
    for (const std::string& name : ReferenceMatrixNames()) {
        const CRun run = Matrix({"show", name});
        ASSERT_EQ(run.status, kCliDone) << name << run.err;
        // Takes the output up to and including its second newline: the search for the second
        // newline starts just past the first.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n', run.out.find('\n') + 1) + 1),
                  "#  Matrix made by Tiler\n#  " + name + "\n");

        const ReferenceMatrix reference = LoadReferenceMatrix(name);
        const ReferenceMatrix shown = ParseReferenceMatrix(run.out);
        EXPECT_EQ(shown.letters, reference.letters) << name;
        EXPECT_EQ(shown.rows, reference.rows) << name;

        // Apart from its source note, the reference file has the program's exact layout; the
        // statistics section follows it where the table has statistics.
        std::string expected = ReadText(ReferenceMatrixPath(name));
        const std::size_t source = expected.find("#  Source:");
        ASSERT_NE(source, std::string::npos);
        // Erases the whole source line, newline included.
        expected.erase(source, expected.find('\n', source) + 1 - source);
        const std::vector<std::string> statistics = ReferenceStatistics(name);
        if (!statistics.empty()) {
            // The statistics section as the writer adds it: a blank line, the citation, a
            // tab-separated header, then each reference line opened by a tab.
            expected += "\n#  Statistical constants computed according to Karlin & Altschul "
                        "(1990). \n#   Proc.Natl.Acad.Sci.USA  87, 2264-2268.\n#\tm\tlambda\tK\n";
            for (const std::string& line : statistics)
                expected += "\t" + line + "\n";
        }
        EXPECT_EQ(run.out, expected) << name;
    }
}

TEST(MatrixCli, InfoGivesCutoffsAndWindowScore) {
    const std::map<std::string, std::string> cutoffs = ReadmeCutoffs();
    // The table must yield all 18 rows, so a parse that silently finds fewer fails here.
    ASSERT_EQ(cutoffs.size(), 18u);
    for (const std::string& name : ReferenceMatrixNames()) {
        const CRun run = Matrix({"info", name});
        ASSERT_EQ(run.status, kCliDone) << name << run.err;
        auto info = InfoOf(run.out);
        // Whether a table is nucleotide or protein is decided by "dna" in its name.
        const bool nucleotide = name.find("dna") != std::string::npos;
        EXPECT_EQ(info["name"], name);
        EXPECT_EQ(info["type"], nucleotide ? "nucleotide" : "protein");
        EXPECT_EQ(info["size"], nucleotide ? "17" : "23");
        // Both nucleotide tables score a match 10.
        EXPECT_EQ(info["default cutoff"], nucleotide ? "30" : cutoffs.at(name)) << name;
        const std::size_t statistics = ReferenceStatistics(name).size();
        // The count of statistics lines, or "none"; a significance line appears only when there
        // are statistics.
        EXPECT_EQ(info["statistics"], statistics ? std::to_string(statistics) : "none") << name;
        EXPECT_EQ(info.count("significance"), statistics ? 1u : 0u) << name;
    }
    EXPECT_EQ(InfoOf(Matrix({"info", "blosum62mt"}).out)["expected window score"], "-2");
}

TEST(MatrixCli, FilesAreShownAsTheWriterWritesThem) {
    TempDir dir;
    // A file with a comment line, a comma between two scores and two statistics rows, one ending
    // in "*".
    const std::string path = dir.File("family.mat",
                                      "# my matrix\n A R\nA 4,-1\nR -1 5\n"
                                      "3 0.25 0.05 *\n4 0.5 0.125\n");
    const CRun show = Matrix({"show", path});
    ASSERT_EQ(show.status, kCliDone) << show.err;
    // The comment line is replaced by the program's header, the name comes from the file name
    // without extension, and the scores are right-aligned three wide.
    EXPECT_EQ(show.out.substr(0, show.out.find("#  Statistical")),
              "#  Matrix made by Tiler\n#  family\n   A  R\nA  4 -1\nR -1  5\n\n");
    EXPECT_NE(show.out.find("#\tm\tlambda\tK\n\t3\t0.25\t0.05\t*\n\t4\t0.5\t0.125\n"),
              std::string::npos);

    // What show prints reads back to the same output.
    const CRun again = Matrix({"show", dir.File("family.txt", show.out)});
    EXPECT_EQ(again.out, show.out);

    const auto info = InfoOf(Matrix({"info", path}).out);
    EXPECT_EQ(info.at("name"), "family");
    EXPECT_EQ(info.at("type"), "none");
    EXPECT_EQ(info.at("size"), "2");
    // The largest score is 5 and the expected cutoff 15; the nucleotide tables above, scoring a
    // match 10, expect 30.
    EXPECT_EQ(info.at("default cutoff"), "15");
    EXPECT_EQ(info.at("statistics"), "2");
}

TEST(MatrixCli, UnknownNamesAndBadFilesExitWithStatusTwo) {
    TempDir dir;
    // An unknown built-in name, a missing file, a file with no letter row, a row longer than the
    // header, show without a name and an unknown subcommand.
    const std::vector<std::vector<std::string>> bad = {
        {"show", "blosum63mt"},
        {"info", (fs::temp_directory_path() / "no-such-matrix.txt").string()},
        {"show", dir.File("noheader.txt", "# only comments\n12 13\n")},
        {"info", dir.File("long.txt", " A R\nA 1 2 3\nR 1 2\n")},
        {"show"},
        {"frobnicate"},
    };
    for (const auto& args : bad) {
        const CRun run = Matrix(args);
        EXPECT_EQ(run.status, kCliBadInput) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_FALSE(run.err.empty()) << args[0];
    }
    // A row of three values under a two-letter header; the message names the row.
    EXPECT_NE(Matrix({"info", dir.File("long2.txt", " A R\nA 1 2 3\n")}).err.find("row A"),
              std::string::npos);
}

TEST(MatrixCli, StatsAddsConstantsToAFileAndSavesItWhole) {
    TempDir dir;
    // Negative scores off the diagonal keep the expected score negative, so constants can be
    // computed.
    const std::string rows = "   A  R  N\nA  4 -4 -4\nR -4  5 -4\nN -4 -4  6\n";
    const std::string path = dir.File("small.mat", "# three letters\n" + rows);
    EXPECT_EQ(InfoOf(Matrix({"info", path}).out).count("significance"), 0u);

    const CRun stats = Matrix({"stats", path});
    ASSERT_EQ(stats.status, kCliDone) << stats.err;
    EXPECT_EQ(stats.err, "");  // progress only on a terminal
    const std::string saved = ReadText(path);
    // The comment line "# three letters" is not kept: the saved file starts with the program's
    // header and then the rows.
    EXPECT_EQ(saved.substr(0, saved.find("\n\n") + 1),
              "#  Matrix made by Tiler\n#  small\n" + rows);
    // Reading starts past the section header; stream extraction skips the tabs that open each row.
    std::istringstream section(saved.substr(saved.find("#\tm\tlambda\tK\n") + 14));
    int expected = 2;
    double previousLambda = 1e9;
    // m counts up from 2, lambda must fall strictly from row to row, and K must be positive.
    for (std::string line; std::getline(section, line); ++expected) {
        std::istringstream fields(line);
        int m = 0;
        double lambda = 0, k = 0;
        ASSERT_TRUE(fields >> m >> lambda >> k) << line;
        EXPECT_EQ(m, expected);
        EXPECT_LT(lambda, previousLambda);
        EXPECT_GT(k, 0);
        previousLambda = lambda;
    }
    // Rows for m from 2 to 16 end the loop at 17, that is 15 rows, as info reports.
    EXPECT_EQ(expected, 17);
    const auto info = InfoOf(Matrix({"info", path}).out);
    EXPECT_EQ(info.at("statistics"), "15");
    EXPECT_NE(info.at("significance").find("more than 16 sequences"), std::string::npos);

    // A second run would throw away what the file has unless asked to.
    const CRun again = Matrix({"stats", path});
    // A refused rerun leaves the file byte for byte as it was.
    EXPECT_EQ(again.status, kCliBadInput);
    EXPECT_NE(again.err.find("--replace"), std::string::npos);
    EXPECT_EQ(ReadText(path), saved);
    EXPECT_EQ(Matrix({"stats", "--replace", path}).status, kCliDone);
    // The same input gives the same constants, so replacing rewrites identical bytes.
    EXPECT_EQ(ReadText(path), saved);  // deterministic

    // Scores whose expectation is not negative have no constants; the file is left alone.
    const std::string positive = dir.File("positive.mat", " A R\nA 1 1\nR 1 1\n");
    const CRun refused = Matrix({"stats", positive});
    EXPECT_EQ(refused.status, kCliBadInput);
    EXPECT_NE(refused.err.find("not negative"), std::string::npos);
    EXPECT_EQ(ReadText(positive), " A R\nA 1 1\nR 1 1\n");
}

TEST(MatrixCli, DamagedFilesAreRefusedNamingTheLine) {
    TempDir dir;
    const CRun show =
        Matrix({"show", dir.File("short.mat", "# two letters\n  A  R\nA 4 -1\nR -1\n")});
    EXPECT_EQ(show.status, kCliBadInput);
    EXPECT_EQ(show.out, "");
    // The message names the line and both counts.
    EXPECT_NE(show.err.find("line 4: row R has 1 values, 2 expected"), std::string::npos);

    // A matrix whose default cutoff would be 0 is no matrix to search with.
    const std::string flat = dir.File("flat.mat", "  A  R\nA 0 -1\nR -1 0\n");
    const std::string fasta = dir.File("g.fa", ">a\nAR\n>b\nAR\n");
    const CRun search = RunTool({"search", "--quiet", "--matrix", flat, fasta});
    EXPECT_EQ(search.status, kCliBadInput);
    EXPECT_EQ(search.out, "");
    EXPECT_NE(search.err.find("a cutoff must be at least 1"), std::string::npos);
}

TEST(MatrixCli, TheInstalledToolReportsThroughItsExitStatus) {
    // Standard error goes to /dev/null, so the pipe carries only standard output, which must stay
    // empty.
    FILE* pipe =
        popen((std::string(TB_CLI_PATH) + " matrix show blosum63mt 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe);
    // pclose returns the wait status, decoded below with WIFEXITED and WEXITSTATUS.
    const int status = pclose(pipe);
    EXPECT_EQ(read, 0u);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kCliBadInput);

    pipe = popen((std::string(TB_CLI_PATH) + " matrix list").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), kCliDone);
    EXPECT_EQ(out.substr(0, 11), "blosum30mt\n");
}
