/*
 * Holds a square table of substitution scores indexed by an alphabet of residue letters, with the
 * statistics that go with it, and fills it from a built-in packed triangle, a text file, or an
 * archive. Every loader builds or resets the alphabet first, because the alphabet's length fixes
 * `m_size` and the row stride of the flat `m_scores` array. Text reading goes through a scratch
 * copy: the header line, then one row per letter, then statistics lines, then the default-cutoff
 * check. Only on success does it replace `*this`. Sequences are turned into 1-based residue codes
 * by `Encode`, and `ToText` writes the same layout that `ReadText` parses.
 */
#include "ScoreMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "BuiltinMatrices.h"
#include "SimBlockParameters.h"
#include "TextTokens.h"
#include "archive/FileIO.h"

namespace {
// Residue codes are single bytes (0 means none), so no alphabet can usefully exceed this.
constexpr std::size_t kMaxLetters = 255;
// Matrix files are a few kilobytes; anything far larger is not a matrix file.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
// Characters a header line may consist of, besides blanks.
constexpr std::string_view kHeaderLetters = "ABCDEFGHIKLMNPQRSTVWXYZ*abcdefghiklmnpqrstvwxyzJjOoUu";

// An unknown type yields an empty alphabet, so `ResetScores` leaves size 0 and `LoadBuiltin` then
// fails.
std::string AlphabetOfType(std::int32_t type) {
    if (type == kProteinType)
        return CScoreMatrix::kProteinAlphabet;
    if (type == kNucleotideType)
        return CScoreMatrix::kNucleotideAlphabet;
    return {};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The letters of a header line (blanks removed), or none when it is not a header.
std::optional<std::string> HeaderLetters(std::string_view line) {
    std::string letters;
    for (char c : line) {
        if (IsBlank(c))
            continue;
        if (kHeaderLetters.find(c) == std::string_view::npos)
            return std::nullopt;
        letters += c;
    }
    if (letters.empty())
        return std::nullopt;
    return letters;
}

// The file name up to its first ".".
std::string TitleOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    return name.substr(0, name.find('.'));
}

// NaN fails both comparisons, so it is rejected along with out-of-range values.
std::optional<int> ToInt(double value) {
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}
}  // namespace

CScoreMatrix::CScoreMatrix(const std::string& name, std::int32_t type) {
    LoadBuiltin(name, type);
}

CScoreMatrix CScoreMatrix::Default() {
    return CScoreMatrix(kDefaultMatrixName, kProteinType);
}

// The alphabet, type, scores and statistics are reset before the lookup, so a failed call leaves
// an empty or all-zero matrix rather than the previous one. The triangle is packed row by row,
// including the diagonal: row r takes r + 1 entries, so row 2 reads entries 3, 4 and 5, and each
// value is mirrored to keep the table symmetric.
bool CScoreMatrix::LoadBuiltin(const std::string& name, std::int32_t type) {
    m_alphabet = AlphabetOfType(type);
    m_type = type;
    ResetScores();
    m_statistics.Clear();
    const CBuiltinMatrix* table = FindBuiltinMatrix(name);
    // A table packed for the other letter order cannot fill this alphabet.
    if (!table || m_size == 0 || table->type != type)
        return false;
    std::size_t next = 0;
    for (int row = 0; row < m_size; ++row) {
        for (int column = 0; column <= row; ++column) {
            const int score = table->triangle[next++];
            SetScoreAt(row, column, score);
            SetScoreAt(column, row, score);
        }
    }
    for (const CBuiltinStatConst& constants : table->statistics)
        m_statistics.Set(constants.sequences, constants.lambda, constants.k, false);
    m_name = name;
    return true;
}

// A built-in name takes precedence over a file of the same name, and the built-in table's own type
// chooses the alphabet.
bool CScoreMatrix::LoadBuiltinOrFile(const std::string& nameOrPath) {
    if (const CBuiltinMatrix* table = FindBuiltinMatrix(nameOrPath)) {
        return LoadBuiltin(nameOrPath, table->type);
    }
    return ReadTextFile(nameOrPath);
}

// The top-left block that both sizes share keeps its scores under the new row stride; every other
// cell is 0. For example, going from 3 to 5 letters keeps the 3×3 block. This relies on `m_size`
// still describing the current `m_scores` when the call is made. It returns false for an empty
// alphabet.
bool CScoreMatrix::SetAlphabet(const std::string& letters) {
    if (letters.size() > kMaxLetters)
        return false;
    const int size = static_cast<int>(letters.size());
    const int kept = std::min(size, m_size);
    std::vector<int> scores(static_cast<std::size_t>(size) * size, 0);
    for (int row = 0; row < kept; ++row) {
        for (int column = 0; column < kept; ++column) {
            scores[static_cast<std::size_t>(row) * size + column] = ScoreAt(row, column);
        }
    }
    m_alphabet = letters;
    m_size = size;
    m_scores = std::move(scores);
    return m_size > 0;
}

void CScoreMatrix::Clear() {
    m_alphabet.clear();
    m_name.clear();
    ResetScores();
}

// The old matrix is copied before the alphabet changes, because `ResetScores` resizes the table
// from the new alphabet. Inserting "XY" at 1 into "ABC" moves old index 1 (B) to 3, and the new
// rows and columns are 0.
bool CScoreMatrix::InsertLetters(std::size_t position, const std::string& letters) {
    if (position > m_alphabet.size() || letters.empty())
        return false;
    if (m_alphabet.size() + letters.size() > kMaxLetters)
        return false;
    const CScoreMatrix old = *this;
    const int inserted = static_cast<int>(letters.size());
    m_alphabet.insert(position, letters);
    ResetScores();
    // Old index i moves behind the inserted letters when it is at or after `position`.
    auto moved = [&](int i) { return i < static_cast<int>(position) ? i : i + inserted; };
    for (int row = 0; row < old.m_size; ++row) {
        for (int column = 0; column < old.m_size; ++column) {
            SetScoreAt(moved(row), moved(column), old.ScoreAt(row, column));
        }
    }
    return true;
}

bool CScoreMatrix::DeleteLetters(std::size_t position, const std::string& letters) {
    if (position > m_alphabet.size() || letters.empty())
        return false;
    const CScoreMatrix old = *this;
    const int first = static_cast<int>(position);
    // The count is clipped to the letters that remain after `position`: for "ABCDE", position 3
    // with three letters removes only "DE".
    const int removed = static_cast<int>(std::min(letters.size(), m_alphabet.size() - position));
    m_alphabet.erase(position, removed);
    ResetScores();
    // New index i comes from behind the removed letters when it is at or after `position`.
    auto source = [&](int i) { return i < first ? i : i + removed; };
    for (int row = 0; row < m_size; ++row) {
        for (int column = 0; column < m_size; ++column) {
            SetScoreAt(row, column, old.ScoreAt(source(row), source(column)));
        }
    }
    return true;
}

bool CScoreMatrix::Equals(const CScoreMatrix& other) const {
    return m_name == other.m_name && m_alphabet == other.m_alphabet && other.IsValid() &&
           m_scores == other.m_scores;
}

// The cutoff is the largest lower-triangle score times the window length; `ToInt` rejects a
// product beyond `int`.
std::optional<int> CScoreMatrix::DefaultCutoff() const {
    if (m_frequencies.Count() < kWindowLength || m_size == 0)
        return std::nullopt;
    return ToInt(static_cast<double>(LargestLowerScore()) * kWindowLength);
}

// Sums score × frequency(row letter) × frequency(column letter) over every pair of letters that
// both have a frequency, then multiplies by the window length and truncates toward zero. For
// instance, a sum of -0.25 with a window length of 10 gives -2.
std::optional<int> CScoreMatrix::ExpectedWindowScore() const {
    if (m_frequencies.Count() < kWindowLength || m_size == 0)
        return std::nullopt;
    double sum = 0.0;
    bool counted = false;
    for (int row = 0; row < m_size; ++row) {
        const std::optional<double> rowFrequency = m_frequencies.FrequencyOf(m_alphabet[row]);
        if (!rowFrequency)
            continue;
        for (int column = 0; column < m_size; ++column) {
            const std::optional<double> columnFrequency =
                m_frequencies.FrequencyOf(m_alphabet[column]);
            if (!columnFrequency)
                continue;
            sum += ScoreAt(row, column) * *rowFrequency * *columnFrequency;
            counted = true;
        }
    }
    if (!counted)
        return std::nullopt;
    return ToInt(std::trunc(kWindowLength * sum));
}

// Codes are the 1-based alphabet index, so 0 means "not in the alphabet". For a duplicated letter,
// the first occurrence wins. With alphabet "ARND", 'N' encodes as 3.
bool CScoreMatrix::Encode(std::string_view sequence, std::vector<std::uint8_t>& codes) const {
    std::array<std::uint8_t, 256> codeOf{};
    const int coded = std::min(m_size, static_cast<int>(kMaxLetters));
    for (int i = 0; i < coded; ++i) {
        std::uint8_t& code = codeOf[static_cast<unsigned char>(m_alphabet[i])];
        if (code == 0)
            code = static_cast<std::uint8_t>(i + 1);
    }
    codes.resize(sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(sequence[i]);
        // Lowercase input is looked up under its uppercase letter.
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        codes[i] = codeOf[c];
        // The function stops at the first character it cannot encode; `codes` is already resized
        // and only partly filled.
        if (codes[i] == 0)
            return false;
    }
    return true;
}

// The read is capped at `kMaxFileBytes`. The file name up to its first dot becomes the matrix
// name.
bool CScoreMatrix::ReadTextFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path, kMaxFileBytes);
    } catch (const CFileException& e) {
        m_lastError = e.what();
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReadText(text, TitleOf(path));
}

bool CScoreMatrix::ReadText(std::string_view text, const std::string& name) {
    const std::vector<CTextLine> lines = DataLines(text);
    std::size_t header = 0;
    std::optional<std::string> letters;
    // Leading lines that are not headers, such as titles or notes that `DataLines` keeps, are
    // skipped up to the first header line.
    while (header < lines.size() && !(letters = HeaderLetters(lines[header].text)))
        ++header;
    if (!letters) {
        m_lastError = "no header line with the matrix letters";
        return false;
    }
    // All parsing happens on a copy, so a failure leaves this matrix unchanged except for
    // `m_lastError`.
    CScoreMatrix result(*this);
    result.m_name = name;
    if (!result.SetAlphabet(*letters)) {
        m_lastError = "line " + std::to_string(lines[header].number) + ": more than " +
                      std::to_string(kMaxLetters) + " letters in the header line";
        return false;
    }
    result.ResetScores();
    std::size_t next = header + 1;
    // Row r must be on the r-th line after the header. Running out of lines reports the missing
    // row against the last line number, which exists because a header was found.
    for (int row = 0; row < result.m_size; ++row, ++next) {
        const bool read = next < lines.size() ? result.ReadRow(row, lines[next])
                                              : result.MissingRow(row, lines.back().number);
        if (!read) {
            m_lastError = result.m_lastError;
            return false;
        }
    }
    // Whatever follows the last row is handed to the statistics parser.
    const std::vector<CTextLine> statistics(lines.begin() + static_cast<std::ptrdiff_t>(next),
                                            lines.end());
    std::string error;
    if (!result.m_statistics.ReadTextLines(statistics, error)) {
        m_lastError = error;
        return false;
    }
    if (!result.CheckDefaultCutoff()) {
        m_lastError = result.m_lastError;
        return false;
    }
    result.m_lastError.clear();
    *this = std::move(result);
    return true;
}

bool CScoreMatrix::ReadRow(int row, const CTextLine& line) {
    const std::string where = "line " + std::to_string(line.number) + ": ";
    const std::string letter(1, m_alphabet[row]);
    const std::vector<std::string_view> tokens = SplitTokens(line.text);
    // The row's first token must be exactly the header letter in the same position, so rows cannot
    // be reordered. The found text is quoted up to 20 characters.
    if (tokens.empty() || tokens.front() != letter) {
        m_lastError = where + "row " + letter + " expected, found \"" +
                      std::string(line.text.substr(0, 20)) + "\"";
        return false;
    }
    const std::size_t values = tokens.size() - 1;
    if (values != static_cast<std::size_t>(m_size)) {
        m_lastError = where + "row " + letter + " has " + std::to_string(values) + " values, " +
                      std::to_string(m_size) + " expected";
        return false;
    }
    for (std::size_t column = 0; column < values; ++column) {
        const std::string_view token = tokens[column + 1];
        std::int32_t score = 0;
        const NumberParse parsed = ParseInteger(token, score);
        if (parsed != NumberParse::ok) {
            m_lastError = where + "\"" + std::string(token) + "\" in row " + letter +
                          (parsed == NumberParse::outOfRange ? " is beyond 32 bits"
                                                             : " is not a whole number");
            return false;
        }
        SetScoreAt(row, static_cast<int>(column), score);
    }
    return true;
}

bool CScoreMatrix::MissingRow(int row, int lastLine) {
    m_lastError = "the file ends at line " + std::to_string(lastLine) + " before row " +
                  std::string(1, m_alphabet[row]) + " (row " + std::to_string(row + 1) + " of " +
                  std::to_string(m_size) + ")";
    return false;
}

// The product is computed in 64 bits so that a large score cannot overflow before the range check.
// The cutoff must lie in 1..INT_MAX, so a matrix whose lower triangle is all zero or negative is
// refused.
bool CScoreMatrix::CheckDefaultCutoff() {
    const std::int64_t cutoff = std::int64_t{kWindowLength} * LargestLowerScore();
    if (cutoff >= 1 && cutoff <= std::numeric_limits<int>::max())
        return true;
    m_lastError = "the default cutoff, " + std::to_string(kWindowLength) +
                  " times the largest score " + std::to_string(LargestLowerScore()) + ", is " +
                  std::to_string(cutoff) +
                  (cutoff < 1 ? "; a cutoff must be at least 1" : ", beyond 32 bits");
    return false;
}

// Only the diagonal and the entries below it are scanned, so for a non-symmetric matrix the upper
// entries do not count. It starts from (0, 0), so it needs a non-empty matrix.
int CScoreMatrix::LargestLowerScore() const {
    int largest = ScoreAt(0, 0);
    for (int row = 0; row < m_size; ++row) {
        for (int column = 0; column <= row; ++column)
            largest = std::max(largest, ScoreAt(row, column));
    }
    return largest;
}

std::string CScoreMatrix::ToText() const {
    std::string out = "#  Matrix made by Tiler\n";
    AppendCommentLine(out, m_name);
    AppendCommentLines(out, m_comment);
    // The one-space indent plus two spaces per letter puts each letter over the last character of
    // a width-3 score column.
    out += " ";
    for (char letter : m_alphabet)
        out += std::string("  ") + letter;
    out += "\n";
    for (int row = 0; row < m_size; ++row) {
        out += m_alphabet[row];
        for (int column = 0; column < m_size; ++column) {
            const std::string number = std::to_string(ScoreAt(row, column));
            // Each score is right-aligned in at least 3 characters and always gets at least one
            // leading space, so "-12" takes 4 characters.
            const std::size_t width = std::max<std::size_t>(3, number.size() + 1);
            out += std::string(width - number.size(), ' ') + number;
        }
        out += "\n";
    }
    m_statistics.AppendText(out);
    return out;
}

bool CScoreMatrix::WriteTextFile(const std::string& path) const {
    try {
        WriteFileAtomically(path, ToText());
    } catch (const CFileException& e) {
        m_lastError = e.what();
        return false;
    }
    return true;
}

// The same archive order is used for writing and reading: name, alphabet, one int per cell in
// row-major order, type, statistics. On reading, the number of scores follows from the alphabet's
// length through `SetAlphabet`.
void CScoreMatrix::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.XMember(m_name);
        ar.XMember(m_alphabet);
        for (int& score : m_scores)
            ar.XMember(score);
        ar.XMember(m_type);
        ar.XData(m_statistics);
        return;
    }
    // Everything is read into a fresh matrix first, so a failed read leaves this one intact.
    CScoreMatrix loaded;
    std::string alphabet;
    ar.XMember(loaded.m_name);
    ar.XMember(alphabet);
    if (alphabet.size() > kMaxLetters) {
        throw CArchiveException(CArchiveException::genericError,
                                "score matrix with more than 255 letters");
    }
    loaded.SetAlphabet(alphabet);
    for (int& score : loaded.m_scores)
        ar.XMember(score);
    // An archive that ends after the scores keeps the fresh matrix's type and statistics.
    if (!ar.AtEnd())
        ar.XMember(loaded.m_type);
    if (!ar.AtEnd())
        ar.XData(loaded.m_statistics);
    *this = std::move(loaded);
}

// The size always follows the alphabet, and every score becomes 0.
void CScoreMatrix::ResetScores() {
    m_size = static_cast<int>(m_alphabet.size());
    m_scores.assign(static_cast<std::size_t>(m_size) * m_size, 0);
}

TB_REGISTER_CLASS(CScoreMatrix);
