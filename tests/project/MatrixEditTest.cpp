// The checks behind the parameters sheet and the matrix editor: field texts, order texts and
// the matrices they lead to.
#include <gtest/gtest.h>

#include <limits>

#include "ScoreMatrix.h"
#include "params/FieldChecks.h"
#include "params/MatrixOrder.h"

namespace {

// Builds a matrix whose every score names its pair. Hundreds come from the row letter's alphabet
// position and units from the column letter's: with letters "AR", row R column A holds 18 * 100 +
// 1 = 1801, so a moved cell shows a different number.
CScoreMatrix Small(const std::string& letters) {
    // Scores that name their letter pair, so a moved cell is seen: 10 * row letter + column.
    CScoreMatrix matrix;
    matrix.SetName("small");
    matrix.SetAlphabet(letters);
    // Size is read after SetAlphabet, so it counts the letters, and letters[r] stays in range.
    for (int r = 0; r < matrix.Size(); ++r) {
        for (int c = 0; c < matrix.Size(); ++c)
            matrix.SetScoreAt(r, c, (letters[r] - 'A' + 1) * 100 + (letters[c] - 'A' + 1));
    }
    return matrix;
}

// Uses the first occurrence of each letter. Callers only pass letters present in the alphabet,
// since npos cast to int is no valid index.
int ScoreOf(const CScoreMatrix& matrix, char row, char column) {
    return matrix.ScoreAt(static_cast<int>(matrix.Alphabet().find(row)),
                          static_cast<int>(matrix.Alphabet().find(column)));
}

// Surrounding spaces and a leading plus are accepted up to INT32_MAX. Zero, negatives, blanks,
// decimals, exponents, trailing junk and out-of-range negatives give no value and the message with
// the field's own lower limit.
TEST(FieldChecks, IntegerFieldsWithTheirLowerLimits) {
    EXPECT_EQ(CheckIntegerField("33", 1).value, 33);
    EXPECT_EQ(CheckIntegerField("  7 ", 2).value, 7);
    EXPECT_EQ(CheckIntegerField("+2", 2).value, 2);
    EXPECT_EQ(CheckIntegerField("2147483647", 1).value, std::numeric_limits<std::int32_t>::max());
    for (const char* refused : {"0", "-5", "", "  ", "abc", "3.5", "1e3", "12x", "-99999999999"}) {
        const CFieldCheck<std::int32_t> check = CheckIntegerField(refused, 1);
        EXPECT_FALSE(check.value) << refused;
        EXPECT_EQ(check.message, "Please enter an integer >= 1") << refused;
    }
    // The message quotes whatever lower limit was passed, here 2.
    EXPECT_EQ(CheckIntegerField("1", 2).message, "Please enter an integer >= 2");
    // A number beyond 32 bits is not "below" anything: the message gives the range.
    EXPECT_EQ(CheckIntegerField("123456789012", 2).message,
              "Please enter an integer between 2 and 2147483647");
}

// Only finite positive doubles pass; leading spaces and exponent form are fine. Zero, negatives,
// 1e999 overflowing to infinity, the words inf and nan, and a decimal comma are all refused with
// one message.
TEST(FieldChecks, ExpectationLimitsArePositiveNumbers) {
    EXPECT_DOUBLE_EQ(*CheckExpectationField("0.0001").value, 0.0001);
    EXPECT_DOUBLE_EQ(*CheckExpectationField(" 2e-3").value, 0.002);
    EXPECT_DOUBLE_EQ(*CheckExpectationField("1e300").value, 1e300);
    for (const char* refused : {"0", "-1", "", "x", "1e999", "inf", "nan", "0,5"}) {
        const CFieldCheck<double> check = CheckExpectationField(refused);
        EXPECT_FALSE(check.value) << refused;
        EXPECT_EQ(check.message, "Please enter a positive number") << refused;
    }
}

// Any int32 including negatives and zero is valid; refusals quote the full 32-bit range because
// scores have no lower limit of their own.
TEST(FieldChecks, ScoresAreAny32BitInteger) {
    EXPECT_EQ(CheckScoreField("-4").value, -4);
    EXPECT_EQ(CheckScoreField("0").value, 0);
    for (const char* refused : {"", "five", "123456789012", "1.5", "--1"}) {
        const CFieldCheck<std::int32_t> check = CheckScoreField(refused);
        EXPECT_FALSE(check.value) << refused;
        EXPECT_EQ(check.message, "Please enter an integer between -2147483648 and 2147483647");
    }
}

// MatrixProblem returns an optional message that is empty when the matrix is usable: the default
// passes, an empty matrix does not.
TEST(FieldChecks, MatrixProblems) {
    EXPECT_FALSE(MatrixProblem(CScoreMatrix::Default()));
    EXPECT_TRUE(MatrixProblem(CScoreMatrix()));
    // No positive score: the default cutoff would be below 1.
    CScoreMatrix negative = Small("AR");
    // i runs 0 to 3 over the 2x2 cells as row i / 2 and column i % 2, so every score becomes -1.
    for (int i = 0; i < 4; ++i)
        negative.SetScoreAt(i / 2, i % 2, -1);
    ASSERT_TRUE(MatrixProblem(negative));
    // The message must mention "at least 1", the bound that the default cutoff breaks.
    EXPECT_NE(MatrixProblem(negative)->find("at least 1"), std::string::npos);
    // A score whose default cutoff does not fit 32 bits.
    CScoreMatrix huge = Small("AR");
    // A single large score is enough to push the derived default cutoff past 32 bits.
    huge.SetScoreAt(1, 1, 1000000000);
    EXPECT_TRUE(MatrixProblem(huge));
    // One letter is enough.
    EXPECT_FALSE(MatrixProblem(Small("W")));
}

TEST(MatrixOrder, RefusesDuplicatesAndIllegalSymbols) {
    // A digit, a space or a non-ASCII byte is illegal and a letter already in the order is a
    // duplicate; lower-case letters and '*' are accepted.
    EXPECT_EQ(CompareOrder("ARN", "ARN1").refusal, CMatrixOrderChange::kIllegal);
    EXPECT_EQ(CompareOrder("ARN", "ARNA").refusal, CMatrixOrderChange::kDuplicate);
    EXPECT_EQ(CompareOrder("ARN", "AR N").refusal, CMatrixOrderChange::kIllegal);
    EXPECT_EQ(CompareOrder("ARN", "AR\xC3\xA9").refusal, CMatrixOrderChange::kIllegal);
    // The first offending character decides.
    EXPECT_EQ(CompareOrder("AR", "1ARA").refusal, CMatrixOrderChange::kIllegal);
    // In "ARA1" the repeated A comes before the digit, so the duplicate refusal is reported.
    EXPECT_EQ(CompareOrder("AR", "ARA1").refusal, CMatrixOrderChange::kDuplicate);
    EXPECT_EQ(CompareOrder("AR", "ARa*").refusal, CMatrixOrderChange::kAccepted);
    EXPECT_EQ(OrderRefusalMessage(CMatrixOrderChange::kDuplicate), "Already in a list");
    EXPECT_EQ(OrderRefusalMessage(CMatrixOrderChange::kIllegal), "Illegal symbol");
    // The letters are quoted inside a fixed question with a space before the question mark.
    EXPECT_EQ(DeleteResiduesQuestion("W"), "Do you want to delete 'W' ?");
}

TEST(MatrixOrder, FindsAddedAndRemovedLettersAndWhere) {
    // CompareOrder reports added letters, removed letters and the old-order index where the edit
    // starts: "ARND" to "ARJND" adds J at index 2.
    CMatrixOrderChange typed = CompareOrder("ARND", "ARJND");
    EXPECT_EQ(typed.added, "J");
    EXPECT_EQ(typed.removed, "");
    EXPECT_EQ(typed.position, 2u);
    CMatrixOrderChange deleted = CompareOrder("ARND", "ARD");
    EXPECT_EQ(deleted.removed, "N");
    EXPECT_EQ(deleted.position, 2u);
    // Overtyping removes and adds in one edit.
    CMatrixOrderChange overtyped = CompareOrder("ARND", "AXND");
    EXPECT_EQ(overtyped.added, "X");
    EXPECT_EQ(overtyped.removed, "R");
    EXPECT_EQ(overtyped.position, 1u);
    // Of two equal letters (possible in a file) one can go.
    EXPECT_EQ(CompareOrder("AAB", "AB").removed, "A");
    // With nothing changed, the position is the order's length, 3, one past the last letter.
    EXPECT_EQ(CompareOrder("ARN", "ARN").position, 3u);
}

// The reordered matrix keeps the name and takes the new alphabet. It copies each score whose two
// letters existed before and scores 0 for any pair touching a new letter; a reversal, an empty
// order and a single letter are included.
TEST(MatrixOrder, ReorderingKeepsEveryRemainingPair) {
    const CScoreMatrix old = Small("ARNDW");
    for (const std::string text : {"ARNDWJ", "JARNDW", "ARDW", "ARNXW", "WDNRA", "", "R"}) {
        const CScoreMatrix changed = ReorderedMatrix(old, text);
        ASSERT_EQ(changed.Alphabet(), text);
        EXPECT_EQ(changed.Name(), "small");
        for (char r : text) {
            for (char c : text) {
                // ScoreOf(old, ...) is only evaluated when kept is true, since the conditional
                // skips it otherwise.
                const bool kept = old.Alphabet().find(r) != std::string::npos &&
                                  old.Alphabet().find(c) != std::string::npos;
                EXPECT_EQ(ScoreOf(changed, r, c), kept ? ScoreOf(old, r, c) : 0)
                    << text << " " << r << c;
            }
        }
    }
}

// Inserting J and X at index 2, or deleting D at index 3, through the matrix's own methods must
// give the same score table as reordering to the resulting alphabet.
TEST(MatrixOrder, InsertAndDeleteAgreeWithTheMatrixOperations) {
    const CScoreMatrix old = Small("ARNDW");
    CScoreMatrix inserted = old;
    ASSERT_TRUE(inserted.InsertLetters(2, "JX"));
    EXPECT_EQ(ReorderedMatrix(old, "ARJXNDW").Scores(), inserted.Scores());
    CScoreMatrix deleted = old;
    ASSERT_TRUE(deleted.DeleteLetters(3, "D"));
    EXPECT_EQ(ReorderedMatrix(old, "ARNW").Scores(), deleted.Scores());
}

TEST(MatrixOrder, EqualLettersMatchInOrder) {
    CScoreMatrix twice = Small("AAB");
    // 42 marks the second A on the diagonal; the checks below show the surviving A is matched to
    // the first one.
    twice.SetScoreAt(1, 1, 42);  // the second A against itself
    const CScoreMatrix oneLess = ReorderedMatrix(twice, "AB");
    EXPECT_EQ(oneLess.ScoreAt(0, 0), twice.ScoreAt(0, 0));
    // Row B moves from index 2 to 1, and its score against the first A comes along.
    EXPECT_EQ(oneLess.ScoreAt(1, 0), twice.ScoreAt(2, 0));
    // More letters than a matrix holds leave it unchanged.
    const std::string tooMany(256, 'A');
    EXPECT_EQ(ReorderedMatrix(twice, tooMany).Alphabet(), "AAB");
}

}  // namespace
