#pragma once
// The checks of the parameters sheet's fields and of the matrix editor's cells: the value a
// field's text stands for, or the message that refuses it. Blanks around a number are allowed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CScoreMatrix;

template <class T>
struct CFieldCheck {
    std::optional<T> value;
    std::string message;  // empty when the value was taken
};

// A whole number from `lowerLimit` up to the 32-bit limit. Text, an empty field and numbers
// below the limit give "Please enter an integer >= N"; numbers beyond 32 bits say the range.
CFieldCheck<std::int32_t> CheckIntegerField(std::string_view text, std::int32_t lowerLimit);
// An expectation value limit: a positive, finite number ("0.0001", "1e-5").
CFieldCheck<double> CheckExpectationField(std::string_view text);
// A score: any 32-bit whole number, negative ones included.
CFieldCheck<std::int32_t> CheckScoreField(std::string_view text);

// Why a matrix cannot become the project's matrix, or nothing when it can: it must be valid
// and come back from its own text file unchanged, so that saving it never gives a file the
// program refuses (its default cutoff, for one, must lie between 1 and the 32-bit limit).
std::optional<std::string> MatrixProblem(const CScoreMatrix& matrix);
// The message of a matrix the project cannot take.
inline constexpr const char* kInvalidMatrixMessage = "Score matrix is not valid.";
