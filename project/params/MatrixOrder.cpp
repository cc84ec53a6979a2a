/*
 * Checks a typed alphabet against a matrix's current one and rebuilds the matrix in the new order.
 * CompareOrder refuses texts with repeated or non-letter characters. Otherwise it reports the
 * letters gained and lost and the length of the shared prefix. ReorderedMatrix then maps each new
 * letter to its old row and column and copies the scores across.
 */
#include "params/MatrixOrder.h"

#include <array>
#include <vector>

#include "ScoreMatrix.h"

namespace {

bool IsOrderSymbol(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*';
}

// The letters of `from` that `other` does not hold, each occurrence of `other` used up once.
std::string Missing(std::string_view from, std::string_view other) {
    // These are the counts of `other` per byte; each match in `from` uses one up, so
    // Missing("AAB", "A") gives "AB".
    std::array<int, 256> available{};
    for (char c : other)
        ++available[static_cast<unsigned char>(c)];
    std::string missing;
    for (char c : from) {
        int& count = available[static_cast<unsigned char>(c)];
        if (count > 0) {
            --count;
        } else {
            missing += c;
        }
    }
    return missing;
}

}  // namespace

CMatrixOrderChange CompareOrder(std::string_view alphabet, std::string_view text) {
    CMatrixOrderChange change;
    std::array<int, 256> occurrences{};
    for (char c : text)
        ++occurrences[static_cast<unsigned char>(c)];
    // The first character that fails decides the refusal: "1AA" is illegal and "A1A" a duplicate,
    // since every character's count is known before this loop.
    for (char c : text) {
        // Bytes beyond ASCII belong to characters that are no residue letters whatever they are.
        if (static_cast<unsigned char>(c) >= 0x80) {
            change.refusal = CMatrixOrderChange::kIllegal;
            return change;
        }
        if (occurrences[static_cast<unsigned char>(c)] > 1) {
            change.refusal = CMatrixOrderChange::kDuplicate;
            return change;
        }
        if (!IsOrderSymbol(c)) {
            change.refusal = CMatrixOrderChange::kIllegal;
            return change;
        }
    }
    change.added = Missing(text, alphabet);
    change.removed = Missing(alphabet, text);
    // This is the length of the common prefix: alphabet "ARND" and text "ARQND" give position 2,
    // added "Q" and nothing removed.
    while (change.position < alphabet.size() && change.position < text.size() &&
           alphabet[change.position] == text[change.position])
        ++change.position;
    return change;
}

std::string OrderRefusalMessage(CMatrixOrderChange::Refusal refusal) {
    return refusal == CMatrixOrderChange::kDuplicate ? "Already in a list" : "Illegal symbol";
}

std::string DeleteResiduesQuestion(std::string_view letters) {
    return "Do you want to delete '" + std::string(letters) + "' ?";
}

CScoreMatrix ReorderedMatrix(const CScoreMatrix& matrix, std::string_view text) {
    // For each new letter, the index of the same occurrence of it in the old alphabet, or -1.
    const std::string& old = matrix.Alphabet();
    std::vector<int> source(text.size(), -1);
    std::array<std::vector<int>, 256> positions;
    // Filling from the last index makes back() the earliest remaining occurrence, so repeated
    // letters pair up in their order.
    for (int i = static_cast<int>(old.size()) - 1; i >= 0; --i)
        positions[static_cast<unsigned char>(old[i])].push_back(i);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::vector<int>& left = positions[static_cast<unsigned char>(text[i])];
        if (!left.empty()) {
            source[i] = left.back();
            left.pop_back();
        }
    }
    CScoreMatrix result = matrix;
    result.SetAlphabet(std::string(text));
    // When the resized matrix does not hold exactly one row per letter of the text, the original
    // matrix is returned instead.
    if (result.Size() != static_cast<int>(text.size()))
        return matrix;  // more letters than a matrix can hold
    const int size = result.Size();
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // With old "AB" and text "BAC", source is {1, 0, -1}: cell (0, 1) takes the old (B, A)
            // score, and every cell in row or column 2 becomes 0.
            const bool kept = source[row] >= 0 && source[column] >= 0;
            result.SetScoreAt(row, column,
                              kept ? matrix.ScoreAt(source[row], source[column]) : 0);
        }
    }
    return result;
}
