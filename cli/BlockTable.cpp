/*
 * Formats each block of a set in its current layout, either as a tab-separated table row or as a
 * JSON object. Both forms carry the same values: 1-based index, name, sequence count, width, the
 * two scores, significance word and P, 1-based lowest start, and the included members with their
 * 1-based starts. A CSignificanceEvaluator made for the set supplies the significance. The two
 * writers build one evaluator and reuse it for every block, while the single-block forms build
 * their own per call. WriteBlockTable and WriteBlocksJson append into one string buffer and write
 * it to the stream only once it passes a fixed size, and once more at the end.
 */
#include "BlockTable.h"

#include <charconv>
#include <ostream>

#include "BlockSignificance.h"
#include "ScoreMatrix.h"
#include "SimBlockSet.h"

const char* const kBlockTableHeader =
    "#block\tname\tm\tlen\tMP-score\tSP-score\tSignif.\tP\tOffset\tmembers";

namespace {

// Every row and JSON object reads this one layout, so both output forms describe the same
// positions.
constexpr CSimBlock::Layout kShown = CSimBlock::kCurrent;

// The table goes out whenever this much of it has been formatted.
constexpr std::size_t kChunkBytes = 64 * 1024;

// Room for any double in fixed notation (up to 309 integer digits) with a small precision.
constexpr int kNumberChars = 400;

// Formats with std::to_chars into a stack buffer and appends only the characters written; with no
// format arguments an integer comes out in plain decimal.
template <typename Number, typename... Format>
void AppendNumber(std::string& text, Number value, Format... format) {
    char digits[kNumberChars];
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, format...);
    text.append(digits, result.ptr);
}

const char* SignificanceWord(int state) {
    switch (state) {
        case kSignificant:
            return "yes";
        case kNotSignificant:
            return "no";
        default:
            // Any state other than the two named ones prints "n/a".
            return "n/a";
    }
}

// Calls `visit(name, start)` for the included members in member order, with the entry name and
// the 1-based current start.
template <typename Visit>
void ForEachShownMember(const CSimBlockSet& set, const CSimBlock& block, Visit visit) {
    // Static, so the reference handed to visit stays valid; a member whose molecule lookup returns
    // null shows as "?".
    static const std::string kUnknownName = "?";
    for (int i = 0; i < block.MemberCount(); ++i) {
        if (!block.IsIncluded(i))
            continue;
        const CSxMolEntry* entry = set.MoleculeAt(block.Member(i));
        // The +1 turns the stored start into the 1-based form both outputs print, e.g. a stored 0
        // shows as 1.
        visit(entry ? entry->Name() : kUnknownName, block.Start(kShown, i) + 1);
    }
}

// Writes `chunk` out once it has grown large enough (or always, at the end).
void FlushChunk(std::ostream& out, std::string& chunk, bool last = false) {
    // A chunk under the threshold waits for more text; last forces out whatever remains.
    if (!last && chunk.size() < kChunkBytes)
        return;
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.clear();
}

}  // namespace

void AppendFixed(std::string& text, double value, int precision) {
    AppendNumber(text, value, std::chars_format::fixed, precision);
}

void AppendScientific(std::string& text, double value, int precision) {
    AppendNumber(text, value, std::chars_format::scientific, precision);
}

void AppendBlockTableRow(std::string& text, const CSimBlockSet& set, int index,
                         const CSignificanceEvaluator& evaluator) {
    const CSimBlock& block = *set.BlockAt(index);
    const CBlockSignificance significance = evaluator.Evaluate(block, kShown);
    // Block numbers print 1-based, so block 0 appears as 1.
    AppendNumber(text, index + 1);
    text += '\t';
    text += block.Name();
    text += '\t';
    AppendNumber(text, block.SequenceCount(kShown));
    text += '\t';
    AppendNumber(text, block.Width(kShown));
    text += '\t';
    AppendFixed(text, block.MeanPairScore(kShown), 1);
    text += '\t';
    AppendNumber(text, block.Score(kShown));
    text += '\t';
    text += SignificanceWord(significance.state);
    text += '\t';
    AppendScientific(text, significance.p, 3);
    text += '\t';
    AppendNumber(text, block.LowestStart(kShown) + 1);
    text += '\t';
    // Tracks whether a comma is needed, so members come out as A:5,B:12 with no leading or
    // trailing comma.
    bool first = true;
    ForEachShownMember(set, block, [&](const std::string& name, int start) {
        if (!first)
            text += ',';
        first = false;
        text += name;
        text += ':';
        AppendNumber(text, start);
    });
}

std::string BlockTableRow(const CSimBlockSet& set, int index, const CScoreMatrix& matrix,
                          double expectationLimit) {
    std::string row;
    // Builds a fresh evaluator for this one row; WriteBlockTable instead builds one and shares it
    // across all rows.
    AppendBlockTableRow(row, set, index, CSignificanceEvaluator(set, matrix, expectationLimit));
    return row;
}

void WriteBlockTable(std::ostream& out, const CSimBlockSet& set, const CScoreMatrix& matrix,
                     double expectationLimit) {
    std::string chunk;
    // Rows are flushed only after the buffer passes kChunkBytes, so twice that leaves room for the
    // row that crosses the threshold without regrowing, as long as a row stays under 64 KiB.
    chunk.reserve(2 * kChunkBytes);
    chunk += kBlockTableHeader;
    chunk += '\n';
    const CSignificanceEvaluator evaluator(set, matrix, expectationLimit);
    for (int b = 0; b < set.BlockCount(); ++b) {
        AppendBlockTableRow(chunk, set, b, evaluator);
        chunk += '\n';
        // Checked after every row, so at most one row past the threshold is ever held.
        FlushChunk(out, chunk);
    }
    // Writes whatever is left, which is the header alone when the set has no blocks.
    FlushChunk(out, chunk, true);
}

nlohmann::json BlockJson(const CSimBlockSet& set, int index, const CScoreMatrix& matrix,
                         double expectationLimit) {
    return BlockJson(set, index, CSignificanceEvaluator(set, matrix, expectationLimit));
}

nlohmann::json BlockJson(const CSimBlockSet& set, int index,
                         const CSignificanceEvaluator& evaluator) {
    const CSimBlock& block = *set.BlockAt(index);
    const CBlockSignificance significance = evaluator.Evaluate(block, kShown);
    nlohmann::json members = nlohmann::json::array();
    ForEachShownMember(set, block, [&](const std::string& name, int start) {
        members.push_back({{"name", name}, {"start", start}});
    });
    return {{"block", index + 1},
            {"name", block.Name()},
            {"m", block.SequenceCount(kShown)},
            {"len", block.Width(kShown)},
            {"mp_score", block.MeanPairScore(kShown)},
            {"sp_score", block.Score(kShown)},
            {"significance", SignificanceWord(significance.state)},
            {"p", significance.p},
            {"offset", block.LowestStart(kShown) + 1},
            {"members", members}};
}

void WriteBlocksJson(std::ostream& out, const CSimBlockSet& set, const CScoreMatrix& matrix,
                     double expectationLimit, int depth) {
    constexpr int kIndent = 2;
    // An empty array goes out as "[]" on one line, the way dump prints an empty array at any
    // depth.
    if (set.BlockCount() == 0) {
        out << "[]";
        return;
    }
    // Each block is built and dumped on its own (the whole document of a large search would take
    // far more memory than its text), then indented to its depth.
    const std::string outer(static_cast<std::size_t>(depth * kIndent), ' ');
    // Elements sit one level deeper than the array; e.g. depth 1 gives outer two spaces and inner
    // four.
    const std::string inner(outer.size() + kIndent, ' ');
    std::string chunk;
    chunk.reserve(2 * kChunkBytes);
    chunk += "[\n";
    const CSignificanceEvaluator evaluator(set, matrix, expectationLimit);
    for (int b = 0; b < set.BlockCount(); ++b) {
        if (b > 0)
            chunk += ",\n";
        chunk += inner;
        // dump(2) indents the object as if it were at top level, so every line after the first
        // still needs inner in front to sit inside the array.
        const std::string text = BlockJson(set, b, evaluator).dump(kIndent);
        std::size_t from = 0;
        // Copies each line with its newline, then adds the inner indent, so every continuation
        // line down to the closing brace shifts by the same amount.
        for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
            chunk.append(text, from, end + 1 - from);
            chunk += inner;
        }
        // The tail after the last newline, which is the object's closing brace.
        chunk.append(text, from);
        FlushChunk(out, chunk);
    }
    // The closing bracket goes on its own line at the array's own indent, matching dump's layout
    // for a nested non-empty array.
    chunk += '\n';
    chunk += outer;
    chunk += ']';
    FlushChunk(out, chunk, true);
}
