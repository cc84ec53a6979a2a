#pragma once
// What an edit of a matrix's order text (its alphabet, typed by the user) asks for: the checks
// of the new text, the letters it adds and removes, and the matrix it leads to.

#include <cstddef>
#include <string>
#include <string_view>

class CScoreMatrix;

struct CMatrixOrderChange {
    enum Refusal { kAccepted, kDuplicate, kIllegal };
    Refusal refusal = kAccepted;
    std::string added;         // letters of the new text the alphabet does not hold
    std::string removed;       // letters of the alphabet the new text does not hold
    std::size_t position = 0;  // the first index at which the two texts differ
};

// Compares the new order text with the alphabet. Every character of the text is checked in
// order: one that occurs more than once refuses the text as a duplicate, one that is neither
// an ASCII letter nor "*" as illegal. Letters count with their multiplicity, so removing one
// of two equal letters removes it.
CMatrixOrderChange CompareOrder(std::string_view alphabet, std::string_view text);
// The message of a refusal: "Already in a list" or "Illegal symbol".
std::string OrderRefusalMessage(CMatrixOrderChange::Refusal refusal);
// The question before letters are removed.
std::string DeleteResiduesQuestion(std::string_view letters);

// The matrix with `text` as its alphabet: each letter kept keeps its score against every
// other letter kept, wherever the letters moved; new letters score 0. Equal letters are
// matched in their order of occurrence. Unchanged when the text
// holds more letters than a matrix can.
CScoreMatrix ReorderedMatrix(const CScoreMatrix& matrix, std::string_view text);
