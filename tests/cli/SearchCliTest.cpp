// tiler-blocks-cli search: the block table checked against the sequences themselves, the JSON
// form, significance from a matrix file's statistics, the files it writes and its exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "QuilterParams.h"
#include "ScoreMatrix.h"
#include "SimTool.h"
#include "TextLines.h"
#include "archive/FileIO.h"
#include "cli/CliRun.h"

namespace fs = std::filesystem;

namespace {

// Tests for the search command. It runs the command in-process through RunTool, and once through
// the installed binary, on the example globin file and on small FASTA files written to a temporary
// directory. The tab-separated block table is parsed into rows, and each row is checked against
// values recomputed here from the raw sequences: pair scores, mean scores, offsets, block order
// and P values from appended matrix statistics. Other tests cover the JSON form, matrix and
// template options, saved files, the skipping of identical sequences and the exit statuses.
const std::string kGlobins = TB_TEST_DATA_DIR "/../../resources/examples/globins.fa";

// Splits text at every separator. std::getline drops a trailing empty field, so one is added back:
// "a\t" gives {"a", ""}, and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

// Name -> sequence of a FASTA file (the first word of the title line).
std::map<std::string, std::string> ReadFasta(const std::string& path) {
    std::map<std::string, std::string> sequences;
    std::ifstream in(path);
    std::string name;
    for (std::string line; std::getline(in, line);) {
        // Strips a carriage return so that files with CRLF line endings read the same as files
        // with LF endings.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '>') {
            // The name runs from after '>' to the first blank. For ">HBA_HUMAN desc",
            // find_first_of gives 10, so substr takes 9 characters and yields "HBA_HUMAN". With no
            // blank, npos minus 1 takes the rest of the line.
            name = line.substr(1, line.find_first_of(" \t") - 1);
            continue;
        }
        // Keeps only letters, so digits, gaps and spaces inside sequence lines are ignored. Lines
        // before any title are stored under the empty name.
        for (char c : line) {
            if (std::isalpha(static_cast<unsigned char>(c)))
                sequences[name] += c;
        }
    }
    return sequences;
}

// Creates a fresh directory from a mkdtemp pattern and removes it with everything inside it when
// the object goes out of scope.
class CTempDir {
  public:
    CTempDir() {
        char pattern[] = "/tmp/tb_search_cli_XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~CTempDir() { fs::remove_all(m_path); }
    // Joins a file name onto the directory path, so that dir / "x.fa" gives a full path inside the
    // temporary directory.
    std::string operator/(const std::string& name) const {
        return (fs::path(m_path) / name).string();
    }

  private:
    std::string m_path;
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// One row of the block table. The name column is not stored. The MP-score and P are kept as text
// so they can be compared character for character with locally formatted numbers.
struct CRow {
    int index;
    int m;
    int width;
    std::string mpScore;
    long spScore;
    std::string significance;
    std::string p;
    int offset;
    // Pairs of member name and 1-based start position, in the order the table lists them.
    std::vector<std::pair<std::string, int>> members;
};

std::vector<CRow> ParseTable(const std::string& out) {
    const std::vector<std::string> lines = Lines(out);
    // The header must match exactly, including column order, before any row is read.
    EXPECT_EQ(lines.at(0), "#block\tname\tm\tlen\tMP-score\tSP-score\tSignif.\tP\tOffset\tmembers");
    std::vector<CRow> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], '\t');
        EXPECT_EQ(fields.size(), 10u) << lines[i];
        CRow row{std::stoi(fields[0]),
                 std::stoi(fields[2]),
                 std::stoi(fields[3]),
                 fields[4],
                 std::stol(fields[5]),
                 fields[6],
                 fields[7],
                 std::stoi(fields[8]),
                 {}};
        EXPECT_EQ(fields[1], "");  // blocks of a search have no name
        for (const std::string& member : Split(fields[9], ',')) {
            // Splits each member at its last colon, so a name that contains colons still parses as
            // name:start.
            const std::size_t colon = member.rfind(':');
            row.members.emplace_back(member.substr(0, colon), std::stoi(member.substr(colon + 1)));
        }
        rows.push_back(row);
    }
    return rows;
}

// The sum-of-pairs score of a row, from the sequence texts.
long PairScore(const CRow& row, const std::map<std::string, std::string>& sequences,
               const CScoreMatrix& matrix) {
    // Each member's stretch is cut from its sequence at start - 1, because starts are 1-based, and
    // encoded to matrix codes. A stretch shorter than the block width fails the size check.
    std::vector<std::vector<std::uint8_t>> codes;
    for (const auto& [name, start] : row.members) {
        std::vector<std::uint8_t> encoded;
        EXPECT_TRUE(matrix.Encode(sequences.at(name).substr(start - 1, row.width), encoded));
        EXPECT_EQ(static_cast<int>(encoded.size()), row.width) << name;
        codes.push_back(encoded);
    }
    long score = 0;
    // Adds the matrix score of every unordered member pair in every column. With 3 members and
    // width 2 that is 3 pairs × 2 columns = 6 terms.
    for (std::size_t u = 0; u < codes.size(); ++u) {
        for (std::size_t v = u + 1; v < codes.size(); ++v) {
            for (int c = 0; c < row.width; ++c)
                score += matrix.Score(codes[u][c], codes[v][c]);
        }
    }
    return score;
}

std::string Format(const char* format, double value) {
    char text[64];
    // Formats a number the same way the test expects the table to print it, so text fields can be
    // compared exactly.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(SearchCli, BlockTableDescribesBlocksOfTheSequencesInBlockOrder) {
    const CRun run = RunTool({"search", kGlobins});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CRow> rows = ParseTable(run.out);
    ASSERT_GT(rows.size(), 5u);
    const auto sequences = ReadFasta(kGlobins);
    const CScoreMatrix blosum("blosum62mt");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CRow& row = rows[i];
        // Block numbers run from 1 with no gaps, in table order.
        EXPECT_EQ(row.index, static_cast<int>(i) + 1);
        EXPECT_GE(row.m, 5);
        ASSERT_EQ(static_cast<int>(row.members.size()), row.m);
        EXPECT_GE(row.width, 2);
        EXPECT_EQ(row.spScore, PairScore(row, sequences, blosum)) << "block " << row.index;
        // The MP-score is the SP-score divided by the number of member pairs. For m = 5 there are
        // 10 pairs, so an SP-score of 250 must print as "25.0".
        EXPECT_EQ(row.mpScore, Format("%.1f", row.spScore / (row.m * (row.m - 1) / 2.0)));
        // The default matrix carries statistics: every block is judged against the default
        // expectation limit.
        EXPECT_EQ(row.significance, std::stod(row.p) < 0.0001 ? "yes" : "no")
            << "block " << row.index << " P " << row.p;
        // The offset column must equal the lowest start among the members.
        int lowest = row.members[0].second;
        for (const auto& member : row.members)
            lowest = std::min(lowest, member.second);
        EXPECT_EQ(row.offset, lowest);
        if (i > 0) {  // more members first, then the higher score
            const CRow& before = rows[i - 1];
            EXPECT_TRUE(before.m > row.m || (before.m == row.m && before.spScore >= row.spScore));
        }
    }
    // The summary must be the last line on stderr, and its block count must equal the number of
    // rows parsed.
    const std::regex summary(
        "hits: [0-9]+  diagonals: [0-9]+  blocks: " + std::to_string(rows.size()) + "\n$");
    EXPECT_TRUE(std::regex_search(run.err, summary)) << run.err;

    // Running quietly on one thread must give the same table with nothing on stderr, so the result
    // does not depend on thread count.
    const CRun quiet = RunTool({"search", "--quiet", "--threads", "1", kGlobins});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, run.out);
    EXPECT_EQ(quiet.err, "");
}

TEST(SearchCli, JsonHoldsTheSameBlocksAndTheParametersUsed) {
    const CRun tsv = RunTool({"search", "--quiet", kGlobins});
    const CRun json =
        RunTool({"search", "--quiet", "--format", "json", "--min-seqs", "7", kGlobins});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json result = nlohmann::json::parse(json.out);
    EXPECT_EQ(result["parameters"]["matrix"], "blosum62mt");
    // These values are the defaults reported for the example run with the built-in matrix. Only
    // min_seqs is set on the command line.
    EXPECT_EQ(result["parameters"]["cutoff"], 33);
    EXPECT_EQ(result["parameters"]["min_seqs"], 7);
    EXPECT_DOUBLE_EQ(result["parameters"]["evalue"].get<double>(), 0.0001);
    EXPECT_EQ(result["molecules"].size(), ReadFasta(kGlobins).size());
    // With a minimum of 7 the blocks are those of the default run that have at least 7 members.
    std::vector<CRow> expected;
    // Filtering the default table keeps its order. The JSON blocks are compared by position, and
    // their numbers are expected to restart at 1.
    for (const CRow& row : ParseTable(tsv.out)) {
        if (row.m >= 7)
            expected.push_back(row);
    }
    const nlohmann::json& blocks = result["blocks"];
    ASSERT_EQ(blocks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(blocks[i]["block"], i + 1);
        EXPECT_EQ(blocks[i]["m"], expected[i].m);
        EXPECT_EQ(blocks[i]["sp_score"], expected[i].spScore);
        EXPECT_EQ(blocks[i]["significance"], expected[i].significance);
        ASSERT_EQ(blocks[i]["members"].size(), expected[i].members.size());
        EXPECT_EQ(blocks[i]["members"][0]["name"], expected[i].members[0].first);
        EXPECT_EQ(blocks[i]["members"][0]["start"], expected[i].members[0].second);
    }
}

TEST(SearchCli, MatrixFileStatisticsGiveBlocksSignificanceAndP) {
    CTempDir dir;
    const std::string matrixPath = dir / "blosum62stat.txt";
    std::ifstream source(TB_TEST_DATA_DIR "/matrices/blosum62mt.txt");
    std::stringstream text;
    // Appends a statistics table in which lambda = 0.02·m and K = 0.1 for m from 2 to 16, so the
    // expected P values can be computed here.
    text << source.rdbuf() << "\n#\tm\tlambda\tK\n";
    for (int m = 2; m <= 16; ++m)
        text << "\t" << m << "\t" << 0.02 * m << "\t0.1000\n";
    WriteText(matrixPath, text.str());

    const CRun run =
        RunTool({"search", "--quiet", "--matrix", matrixPath, "--evalue", "1e-20", kGlobins});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CRow> rows = ParseTable(run.out);
    ASSERT_FALSE(rows.empty());
    std::vector<double> lengths;
    for (const auto& [name, sequence] : ReadFasta(kGlobins))
        lengths.push_back(static_cast<double>(sequence.size()));
    int significant = 0;
    for (const CRow& row : rows) {
        // The sum over every choice of m lengths of their product.
        std::vector<double> sums(row.m + 1, 0.0);
        sums[0] = 1.0;
        for (double length : lengths) {
            // Counting k downwards uses each length only once. With lengths 3 and 4 and m = 2:
            // after 3, sums[1] = 3; after 4, sums[2] = 4·3 = 12 and sums[1] = 7.
            for (int k = row.m; k >= 1; --k)
                sums[k] += length * sums[k - 1];
        }
        // Blocks with more than 16 members use the last tabulated row, m = 16.
        const int tabulated = std::min(row.m, 16);
        // 1 - exp(-x), kept exact for tiny x.
        const double p =
            -std::expm1(-0.1 * sums[row.m] * std::exp(-0.02 * tabulated * row.spScore));
        EXPECT_EQ(row.p, Format("%.3e", p)) << "block " << row.index;
        EXPECT_EQ(row.significance, p < 1e-20 ? "yes" : "no") << "block " << row.index;
        significant += row.significance == "yes";
    }
    // Requires both outcomes, so the threshold is really tested rather than trivially passed or
    // failed.
    EXPECT_GT(significant, 0);
    EXPECT_LT(significant, static_cast<int>(rows.size()));
}

TEST(SearchCli, TheBuiltinMatrixShownAsAFileSearchesTheSame) {
    CTempDir dir;
    const CRun show = RunTool({"matrix", "show", "blosum62mt"});
    ASSERT_EQ(show.status, 0) << show.err;
    // The shown matrix must include its statistics table. Otherwise the file-based search below
    // would have no statistics to work with.
    ASSERT_NE(show.out.find("#\tm\tlambda\tK\n"), std::string::npos);
    const std::string matrixPath = dir / "blosum62mt.txt";
    WriteText(matrixPath, show.out);
    const CRun builtin = RunTool({"search", "--quiet", kGlobins});
    const CRun file = RunTool({"search", "--quiet", "--matrix", matrixPath, kGlobins});
    ASSERT_EQ(file.status, 0) << file.err;
    // Identical tables show that the printed matrix, statistics included, searches the same as the
    // built-in one.
    EXPECT_EQ(file.out, builtin.out);
}

TEST(SearchCli, WideGlobinBlocksAreSignificantAndShortFragmentsAreNot) {
    const CRun run = RunTool({"search", "--quiet", kGlobins});
    ASSERT_EQ(run.status, 0) << run.err;
    int wide = 0, wideSignificant = 0, narrow = 0, narrowSignificant = 0;
    for (const CRow& row : ParseTable(run.out)) {
        const bool significant = row.significance == "yes";
        // Blocks 10 or more wide count as wide and blocks at most 3 wide count as narrow. Widths
        // in between are not counted.
        if (row.width >= 10) {
            ++wide;
            wideSignificant += significant;
        } else if (row.width <= 3) {
            ++narrow;
            narrowSignificant += significant;
        }
    }
    ASSERT_GT(wide, 0);
    // More than half of the wide blocks must be significant.
    EXPECT_GT(2 * wideSignificant, wide) << wideSignificant << " of " << wide;
    EXPECT_EQ(narrowSignificant, 0) << "of " << narrow;
}

TEST(SearchCli, SavedProjectAndAlignmentHoldTheSearch) {
    CTempDir dir;
    const CRun run = RunTool({"search", "--quiet", "--save", dir / "globins.bpr", "--msf",
                              dir / "globins.msf", kGlobins});
    ASSERT_EQ(run.status, 0) << run.err;
    const CRun info = RunTool({"info", dir / "globins.bpr"});
    ASSERT_EQ(info.status, 0) << info.err;
    // The info block section lists the same rows.
    const std::size_t blocks = info.out.find("# blocks\n");
    const std::size_t links = info.out.find("# links\n");
    ASSERT_NE(blocks, std::string::npos);
    EXPECT_EQ(info.out.substr(blocks + 9, links - blocks - 9), run.out);
    EXPECT_GT(fs::file_size(dir / "globins.msf"), 0u);
}

TEST(SearchCli, TemplateParametersYieldToExplicitOptions) {
    CTempDir dir;
    CQuilterParams params;
    params.SetMatrix(CScoreMatrix("blosum80mt"));
    params.SetMinSequences(9);
    const std::vector<std::uint8_t> bytes = params.TemplateBytes();
    // Writes a parameter template that sets the blosum80mt matrix and a minimum of 9 sequences.
    WriteFileAtomically(dir / "strict.bp1", bytes);

    // Runs the search with the template, plus any extra options placed after it, and returns the
    // parameters that the JSON output reports.
    auto parameters = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"search", "--quiet",    "--format",
                                         "json",   "--template", dir / "strict.bp1"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(kGlobins);
        const CRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out)["parameters"];
    };
    const nlohmann::json fromTemplate = parameters({});
    EXPECT_EQ(fromTemplate["matrix"], "blosum80mt");
    EXPECT_EQ(fromTemplate["cutoff"], 48);  // the template matrix's default cutoff
    EXPECT_EQ(fromTemplate["min_seqs"], 9);
    // Options given explicitly win over the template's values.
    const nlohmann::json overridden = parameters({"--cutoff", "40", "--min-seqs", "6"});
    EXPECT_EQ(overridden["cutoff"], 40);
    EXPECT_EQ(overridden["min_seqs"], 6);
}

TEST(SearchCli, MinimumIsLoweredToTheNumberOfMolecules) {
    CTempDir dir;
    // Three identical 15-residue sequences. The minimum number of sequences is lowered to 3, and
    // the single block found spans all 15 residues.
    WriteText(dir / "three.fa", ">a\nMKVLWWWCAGHYKLM\n>b\nMKVLWWWCAGHYKLM\n>c\nMKVLWWWCAGHYKLM\n");
    const CRun run = RunTool({"search", "--quiet", "--format", "json", dir / "three.fa"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["parameters"]["min_seqs"], 3);
    ASSERT_EQ(result["blocks"].size(), 1u);
    EXPECT_EQ(result["blocks"][0]["m"], 3);
    EXPECT_EQ(result["blocks"][0]["len"], 15);
}

TEST(SearchCli, ExitStatusesSayWhatWentWrong) {
    CTempDir dir;
    WriteText(dir / "one.fa", ">a\nMKVLWWWCAGHY\n");
    // A single molecule exits with status 1 and an error message.
    const CRun single = RunTool({"search", dir / "one.fa"});
    EXPECT_EQ(single.status, 1);
    EXPECT_NE(single.err.find("at least 2 molecules"), std::string::npos) << single.err;

    std::string many;
    // 4097 molecules is one more than the limit of 4096. This exits with status 2, and nothing is
    // written to stdout.
    for (int i = 0; i < 4097; ++i)
        many += ">m" + std::to_string(i) + "\nMKVLWWWCAGHY\n";
    WriteText(dir / "many.fa", many);
    const CRun tooMany = RunTool({"search", dir / "many.fa"});
    EXPECT_EQ(tooMany.status, 2);
    EXPECT_NE(tooMany.err.find("at most 4096 molecules; 4097 were selected"), std::string::npos)
        << tooMany.err;
    EXPECT_EQ(tooMany.out, "");

    // A missing file, a zero cutoff, a minimum of 1, an unknown format, an unknown matrix, an
    // unknown --raw value and a bare "search" each exit with status 2.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"search", dir / "missing.fa"},
                                               {"search", "--cutoff", "0", kGlobins},
                                               {"search", "--min-seqs", "1", kGlobins},
                                               {"search", "--format", "xml", kGlobins},
                                               {"search", "--matrix", "nosuchmatrix", kGlobins},
                                               {"search", "--raw", "rna", kGlobins},
                                               {"search"}}) {
        EXPECT_EQ(RunTool(args).status, 2) << args[1];
    }
}

// Twenty copies of a sequence whose ends match each other (runs of four W, 4 x 11 = 44, face
// each other 14 apart): up to cutoff 44 every copy can sit on either of two diagonals, 2^20
// maximal diagonals that no budget holds; from 45 on the copies meet only on their own diagonal.
// The failed search names the cutoff that completes (that one completes, the one below not) and
// the copies a search could leave out.
TEST(SearchCli, AFailedSearchNamesTheLowestCutoffThatCompletes) {
    CTempDir dir;
    std::string copies;
    for (int i = 0; i < 20; ++i)
        copies += ">c" + std::to_string(i) + "\nWWWWNIGTPVQGLRWWWW\n";
    WriteText(dir / "copies.fa", copies);
    auto search = [&](int cutoff) {
        return RunTool({"search", "--cutoff", std::to_string(cutoff), "--min-seqs", "2",
                        "--threads", "2", dir / "copies.fa"});
    };
    const CRun failed = search(40);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    std::smatch named;
    ASSERT_TRUE(std::regex_search(failed.err, named,
                                  std::regex("too many offsets; --cutoff (\\d+) completes; "
                                             "--skip-identical leaves out 19 copies\n$")))
        << failed.err;
    // The cutoff that the message names is read back from the output, so the runs below can use
    // it.
    const int working = std::stoi(named[1]);
    EXPECT_EQ(working, 45);
    // The engine's own message comes first, naming the same cutoff and the copies.
    const std::string copiesOfC0 = "c1, c2, c3, c4, c5, c6, c7 and 12 more are copies of c0";
    // rfind(..., 0) == 0 checks that stderr begins with the engine's message followed by a
    // newline.
    EXPECT_EQ(failed.err.rfind(CSimTool::OutOfRoomMessage(CSimTool::kTooManyDiagonals, working,
                                                          copiesOfC0) +
                                   "\n",
                               0),
              0u)
        << failed.err;

    const CRun completes = search(working);
    EXPECT_EQ(completes.status, 0) << completes.err;
    const std::vector<CRow> rows = ParseTable(completes.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m, 20);
    // At the named cutoff, all 20 copies form one block covering the full 18 residues.
    EXPECT_EQ(rows[0].width, 18);

    // One below the named cutoff still fails, and that failure names the same completing cutoff.
    const CRun below = search(working - 1);
    EXPECT_EQ(below.status, 1);
    EXPECT_NE(below.err.find("--cutoff " + std::to_string(working) + " completes"),
              std::string::npos)
        << below.err;
}

// --skip-identical searches the first of each kind of sequence (case aside) and says which
// molecules it left out; the result is that of the file without them.
TEST(SearchCli, SkipIdenticalLeavesOutTheLaterCopiesAndSaysWhich) {
    CTempDir dir;
    const std::string kinds[] = {"MKVLAAGWWWCHSTYPEDLK", "WWWWNIGTPVQGLRWWWW", "GHKLMNPQRWWWSTVY"};
    std::string all;
    std::string firsts;
    // Sequence i has the kind i % 3, so s3 to s8 repeat s0 to s2. s4 is lowercased to show that
    // letter case does not keep a sequence from counting as a copy.
    for (int i = 0; i < 9; ++i) {
        std::string sequence = kinds[i % 3];
        if (i == 4)
            std::transform(sequence.begin(), sequence.end(), sequence.begin(), ::tolower);
        const std::string record = ">s" + std::to_string(i) + "\n" + sequence + "\n";
        all += record;
        // firsts.fa holds only s0, s1 and s2, the sequences that --skip-identical keeps.
        if (i < 3)
            firsts += record;
    }
    WriteText(dir / "all.fa", all);
    WriteText(dir / "firsts.fa", firsts);

    const std::vector<std::string> options = {"--min-seqs", "2", "--format", "json", "--quiet"};
    auto search = [&](const std::string& file, bool skip) {
        std::vector<std::string> args = {"search", file};
        args.insert(args.end(), options.begin(), options.end());
        if (skip)
            args.push_back("--skip-identical");
        return RunTool(args);
    };
    const CRun skipped = search(dir / "all.fa", true);
    ASSERT_EQ(skipped.status, 0) << skipped.err;
    // The left-out sequences are grouped under the first sequence of their kind, and the groups
    // are ordered by that first sequence.
    EXPECT_EQ(skipped.err,
              "tiler-blocks-cli: left out identical sequences: s3 and s6 are copies of s0; s4 and "
              "s7 are copies of s1; s5 and s8 are copies of s2\n");
    const CRun expected = search(dir / "firsts.fa", false);
    ASSERT_EQ(expected.status, 0) << expected.err;
    EXPECT_EQ(skipped.out, expected.out);
    EXPECT_EQ(nlohmann::json::parse(skipped.out)["molecules"].size(), 3u);

    // Without copies the flag changes nothing and says nothing.
    const CRun none = search(dir / "firsts.fa", true);
    EXPECT_EQ(none.err, "");
    EXPECT_EQ(none.out, expected.out);
    // Without the flag every copy is searched.
    EXPECT_EQ(nlohmann::json::parse(search(dir / "all.fa", false).out)["molecules"].size(), 9u);
}

// The installed program: its exit status and output streams as a shell sees them.
TEST(SearchCli, ProgramWritesTheTableToStdoutAndTheSummaryToStderr) {
    CTempDir dir;
    // Runs the binary through the shell, quoting the paths and sending stdout and stderr to
    // separate files.
    const std::string command = std::string(TB_CLI_PATH) + " search --threads 2 '" + kGlobins +
                                "' > '" + (dir / "out.tsv") + "' 2> '" + (dir / "err.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> out = ReadWholeFile(dir / "out.tsv");
    const std::vector<std::uint8_t> err = ReadWholeFile(dir / "err.txt");
    // The binary's stdout must match the in-process quiet run, and its stderr must begin with the
    // summary line.
    EXPECT_EQ(std::string(out.begin(), out.end()), RunTool({"search", "--quiet", kGlobins}).out);
    EXPECT_EQ(std::string(err.begin(), err.end()).rfind("hits: ", 0), 0u);

    const std::string failing =
        std::string(TB_CLI_PATH) + " search --min-seqs 1 '" + kGlobins + "' > /dev/null 2>&1";
    const int status = std::system(failing.c_str());
    // WEXITSTATUS takes the exit code out of the wait status that std::system returns. A minimum
    // of 1 must give status 2.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
