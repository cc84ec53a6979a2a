/*
 * Builds random search inputs for comparing the engine with the literal search. Each input holds
 * an alphabet taken as a prefix of a fixed letter string, a random score table, a cutoff, a
 * minimum number of sequences and the sequences themselves. The generators differ in how the
 * sequences relate: unrelated text, mutated and trimmed copies of one base, repeats of a short
 * unit, or shuffled crowds of such groups. Tables for the related kinds raise match scores so that
 * unrelated stretches drift downward. MatrixOf and CodesOf turn an input into the engine's matrix
 * and the literal search's codes, Describe prints it for failure messages, and every draw comes
 * from the caller's generator.
 */
#include "engine/reference/RandomInputs.h"

#include <algorithm>
#include <sstream>

namespace literal {
namespace {

// 23 letters; alphabets are prefixes of this string, and the sizes drawn here go up to 20.
const std::string kLetters = "ABCDEFGHIKLMNPQRSTVWXYZ";

int Uniform(std::mt19937& random, int low, int high) {
    // Both bounds are included.
    return std::uniform_int_distribution<int>(low, high)(random);
}

CSearchInput WithTable(std::mt19937& random, int alphabetSize, int low, int high) {
    CSearchInput input;
    input.alphabet = kLetters.substr(0, alphabetSize);
    input.table = RandomTable(random, alphabetSize, low, high);
    return input;
}

// A table whose mismatches score in [low, high] and matches in [matchLow, matchHigh], so that
// unrelated stretches drift downward.
CSearchInput WithMatches(std::mt19937& random, int alphabetSize, int low, int high, int matchLow,
                         int matchHigh) {
    CSearchInput input = WithTable(random, alphabetSize, low, high);
    // Only the diagonal (each code against itself) is redrawn; mismatches keep RandomTable's
    // values.
    for (int code = 0; code < input.table.size; ++code) {
        input.table.scores[code * input.table.size + code] = Uniform(random, matchLow, matchHigh);
    }
    return input;
}

std::string Mutate(std::mt19937& random, const std::string& text, const std::string& alphabet,
                   int percent) {
    std::string result = text;
    for (char& c : result) {
        // Each residue is replaced with chance percent/100 by a letter from the whole alphabet,
        // which may be the same letter, so at most that share changes.
        if (Uniform(random, 0, 99) < percent)
            c = alphabet[Uniform(random, 0, alphabet.size() - 1)];
    }
    return result;
}

// A copy of `base` with up to `percent` substitutions and trimmed ends (so that copies sit on
// different diagonals); with `shiftStretches`, now and then a stretch is inserted.
std::string FamilyMember(std::mt19937& random, const std::string& base, const std::string& alphabet,
                         int percent, bool shiftStretches) {
    std::string text = Mutate(random, base, alphabet, percent);
    // Each end loses up to a quarter of the mutated length: a 20-residue copy loses 0 to 5 at each
    // end and keeps at least 10.
    const int front = Uniform(random, 0, static_cast<int>(text.size()) / 4);
    const int back = Uniform(random, 0, static_cast<int>(text.size()) / 4);
    text = text.substr(front, text.size() - front - back);
    // One time in four, for copies longer than 4 residues, 1 to 4 random residues are inserted at
    // any position, including the end.
    if (shiftStretches && Uniform(random, 0, 3) == 0 && text.size() > 4) {
        text.insert(Uniform(random, 0, text.size()),
                    RandomText(random, alphabet, Uniform(random, 1, 4)));
    }
    return text;
}

// A few random residues, then one to three mutated copies of `unit`.
std::string RepeatsOf(std::mt19937& random, const std::string& unit, const std::string& alphabet) {
    // 0 to 4 random residues come first, then 1 to 3 copies of the unit, each mutated at 15%.
    std::string text = RandomText(random, alphabet, Uniform(random, 0, 4));
    for (int r = Uniform(random, 1, 3); r > 0; --r)
        text += Mutate(random, unit, alphabet, 15);
    return text;
}

}  // namespace

std::string RandomText(std::mt19937& random, const std::string& alphabet, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += alphabet[Uniform(random, 0, alphabet.size() - 1)];
    return text;
}

CTable RandomTable(std::mt19937& random, int size, int low, int high) {
    CTable table{size, std::vector<int>(size * size)};
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const int value = Uniform(random, low, high);
            // The diagonal is raised to at least high / 2 with integer division: with high 3, a
            // match scores at least 1.
            table.scores[row * size + col] = row == col ? std::max(value, high / 2) : value;
        }
    }
    return table;
}

CScoreMatrix MatrixOf(const CSearchInput& input) {
    CScoreMatrix matrix;
    matrix.SetAlphabet(input.alphabet);
    for (int row = 0; row < input.table.size; ++row) {
        for (int col = 0; col < input.table.size; ++col) {
            matrix.SetScoreAt(row, col, input.table.scores[row * input.table.size + col]);
        }
    }
    return matrix;
}

std::vector<std::vector<std::uint8_t>> CodesOf(const CSearchInput& input) {
    std::vector<std::vector<std::uint8_t>> codes;
    for (const std::string& text : input.sequences) {
        std::vector<std::uint8_t> row;
        for (char c : text)
            row.push_back(static_cast<std::uint8_t>(input.alphabet.find(c) + 1));
        codes.push_back(row);
    }
    return codes;
}

std::string Describe(const CSearchInput& input) {
    std::ostringstream out;
    out << "alphabet " << input.alphabet << " cutoff " << input.cutoff << " min "
        << input.minSequences << " scores";
    for (int score : input.table.scores)
        out << ' ' << score;
    for (const std::string& text : input.sequences)
        out << "\n  \"" << text << '"';
    return out.str();
}

CSearchInput RandomUnrelated(std::mt19937& random, int maxMolecules, int maxLength) {
    // Alphabet of 5 to 9 letters with all scores in -5 to 3; sequences may be empty.
    CSearchInput input = WithTable(random, Uniform(random, 5, 9), -5, 3);
    input.cutoff = Uniform(random, 11, 20);
    input.minSequences = Uniform(random, 2, 4);
    const int count = Uniform(random, 2, maxMolecules);
    for (int i = 0; i < count; ++i) {
        input.sequences.push_back(
            RandomText(random, input.alphabet, Uniform(random, 0, maxLength)));
    }
    return input;
}

CSearchInput RandomFamily(std::mt19937& random, int maxMolecules, int maxLength, int maxPercent,
                          bool shiftStretches) {
    // Mismatches score in -4 to 2 and matches in 4 to 9.
    CSearchInput input = WithMatches(random, Uniform(random, 8, 20), -4, 2, 4, 9);
    input.cutoff = Uniform(random, 15, 35);
    input.minSequences = Uniform(random, 2, 5);
    const std::string base = RandomText(random, input.alphabet, Uniform(random, 5, maxLength));
    // There are at least three copies unless maxMolecules is below 3; the substitution rate is
    // drawn once and shared by every copy.
    const int count = Uniform(random, std::min(3, maxMolecules), maxMolecules);
    const int percent = Uniform(random, 0, maxPercent);
    for (int i = 0; i < count; ++i)
        input.sequences.push_back(
            FamilyMember(random, base, input.alphabet, percent, shiftStretches));
    return input;
}

CSearchInput RandomRepeats(std::mt19937& random, int maxMolecules) {
    CSearchInput input = WithMatches(random, Uniform(random, 5, 8), -4, 1, 3, 7);
    input.cutoff = Uniform(random, 12, 22);
    input.minSequences = Uniform(random, 2, 3);
    const std::string unit = RandomText(random, input.alphabet, Uniform(random, 4, 7));
    const int count = Uniform(random, 2, maxMolecules);
    for (int i = 0; i < count; ++i)
        input.sequences.push_back(RepeatsOf(random, unit, input.alphabet));
    return input;
}

CSearchInput RandomCrowd(std::mt19937& random, int minMolecules, int maxMolecules, CCrowd kind) {
    // Mismatches drift downward and the cutoff needs several matches, so that the groups rarely
    // join each other: the literal expansion visits every subset of molecules that agree.
    CSearchInput input = WithMatches(random, Uniform(random, 12, 20), -6, 1, 4, 9);
    input.cutoff = Uniform(random, 25, 40);
    input.minSequences = Uniform(random, 2, 4);
    const int count = Uniform(random, minMolecules, maxMolecules);
    while (static_cast<int>(input.sequences.size()) < count) {
        const int left = count - static_cast<int>(input.sequences.size());
        // Taking the min with left makes the total come out at exactly count; unrelated groups
        // have one member.
        const int members = std::min(left, kind == CCrowd::kUnrelated ? 1 : Uniform(random, 2, 6));
        // Each group gets its own base and unit; kUnrelated pushes the base unchanged and kRepeats
        // uses only the unit.
        const std::string base = RandomText(random, input.alphabet, Uniform(random, 0, 40));
        const std::string unit = RandomText(random, input.alphabet, Uniform(random, 4, 7));
        for (int i = 0; i < members; ++i) {
            switch (kind) {
                case CCrowd::kUnrelated:
                    input.sequences.push_back(base);
                    break;
                case CCrowd::kNearIdentical:
                    input.sequences.push_back(FamilyMember(random, base, input.alphabet, 5, false));
                    break;
                case CCrowd::kShiftedStretches:
                    input.sequences.push_back(FamilyMember(random, base, input.alphabet, 20, true));
                    break;
                case CCrowd::kRepeats:
                    input.sequences.push_back(RepeatsOf(random, unit, input.alphabet));
                    break;
            }
        }
    }
    // Shuffling scatters each group's members across the indices.
    std::shuffle(input.sequences.begin(), input.sequences.end(), random);
    return input;
}

}  // namespace literal
