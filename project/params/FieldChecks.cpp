/*
 * Turns a field's text into a value or a refusal message. Each check trims spaces and tabs, parses
 * with the shared number parsers, and wraps the outcome in a CFieldCheck whose message is empty
 * only when a value is given. MatrixProblem instead checks a whole matrix by writing it to text
 * and reading that text back into a fresh matrix.
 */
#include "params/FieldChecks.h"

#include <limits>

#include "ScoreMatrix.h"
#include "SimBlockParameters.h"
#include "TextTokens.h"

namespace {

// Only spaces and tabs count as blanks, so an all-blank text becomes empty.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr std::int32_t kLargestInt = std::numeric_limits<std::int32_t>::max();

}  // namespace

CFieldCheck<std::int32_t> CheckIntegerField(std::string_view text, std::int32_t lowerLimit) {
    std::int32_t value = 0;
    switch (ParseInteger(Trimmed(text), value)) {
        case NumberParse::ok:
            if (value >= lowerLimit)
                return {value, {}};
            break;
        case NumberParse::outOfRange:
            // Out of range without a leading '-' means above the 32-bit limit, as with
            // "3000000000", so the message names both ends of the range; a too-negative number
            // falls through to the lower-limit message.
            if (Trimmed(text).front() != '-') {
                return {std::nullopt, "Please enter an integer between " +
                                          std::to_string(lowerLimit) + " and " +
                                          std::to_string(kLargestInt)};
            }
            break;
        case NumberParse::notANumber:
            break;
    }
    return {std::nullopt, IntegerLimitMessage(lowerLimit)};
}

CFieldCheck<double> CheckExpectationField(std::string_view text) {
    double value = 0;
    if (ParseNumber(Trimmed(text), value) && value > 0)
        return {value, {}};
    return {std::nullopt, "Please enter a positive number"};
}

CFieldCheck<std::int32_t> CheckScoreField(std::string_view text) {
    std::int32_t value = 0;
    if (ParseInteger(Trimmed(text), value) == NumberParse::ok)
        return {value, {}};
    return {std::nullopt, "Please enter an integer between " +
                              std::to_string(std::numeric_limits<std::int32_t>::min()) +
                              " and " + std::to_string(kLargestInt)};
}

std::optional<std::string> MatrixProblem(const CScoreMatrix& matrix) {
    if (!matrix.IsValid())
        return std::string("the matrix has no letters");
    // A fresh matrix reads the text back, and its error, such as a cutoff outside the accepted
    // range, becomes the problem.
    CScoreMatrix readBack;
    if (!readBack.ReadText(matrix.ToText(), matrix.Name()))
        return readBack.LastError();
    return std::nullopt;
}
