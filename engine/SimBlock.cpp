/*
 * Manages conserved blocks: allocates process-wide identifiers, keeps the original layout packed
 * in one array, and creates current-layout edits only when a change is made, dropping them once
 * empty. A copy takes a deep copy of the edits and keeps the identifier. `LayoutScore` encodes
 * molecule texts with a `CScoreMatrix` and re-sums the pair scores over only the columns where
 * some member has a residue. `OrderKey` packs member count and score into one integer for
 * ordering. `Serialize` writes four parallel arrays and, when reading, rebuilds the compact form
 * with `Init` and `SetCurrentLayout`, then reserves the identifier read.
 */
#include "SimBlock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>

#include "ScoreMatrix.h"
#include "SimBlockSet.h"
#include "SxMolEntry.h"
#include "search/MatrixAdapter.h"

namespace {

// Identifiers handed out so far; raised past every identifier read from a file.
std::atomic<std::int32_t> g_lastIdentifier{0};

std::int32_t NewIdentifier() {
    // `fetch_add` returns the previous value, so the first identifier is 1, and concurrent callers
    // each get a distinct value.
    return g_lastIdentifier.fetch_add(1) + 1;
}

}  // namespace

CSimBlock::CSimBlock() : m_identifier(NewIdentifier()) {}

void CSimBlock::TakeNewIdentifier() {
    m_identifier = NewIdentifier();
}

void CSimBlock::ReserveIdentifier(int identifier) {
    std::int32_t last = g_lastIdentifier.load();
    // The counter is only ever raised: a failed `compare_exchange_weak` reloads `last`, and the
    // loop ends once the counter is at or above `identifier`, whoever raised it.
    while (last < identifier && !g_lastIdentifier.compare_exchange_weak(last, identifier)) {
    }
}

CSimBlock::CSimBlock(const CSimBlock& other) : CSerializable(other) {
    *this = other;
}

CSimBlock& CSimBlock::operator=(const CSimBlock& other) {
    if (this == &other)
        return *this;
    m_identifier = other.m_identifier;
    std::copy(std::begin(other.m_reserved), std::end(other.m_reserved), m_reserved);
    std::copy(std::begin(other.m_width), std::end(other.m_width), m_width);
    std::copy(std::begin(other.m_score), std::end(other.m_score), m_score);
    m_flag = other.m_flag;
    m_colour = other.m_colour;
    m_layout = other.m_layout;
    m_edits = other.m_edits ? std::make_unique<CEdits>(*other.m_edits) : nullptr;
    return *this;
}

CSimBlock::~CSimBlock() = default;

std::size_t CSimBlock::UneditedBytes(std::size_t members) {
    // The object and its array, each with the allocator's bookkeeping.
    constexpr std::size_t kAllocationOverhead = 16;
    // Members and original starts are two `int32` values per member. For 10 members this is the
    // pointer plus `sizeof(CSimBlock)`, plus 32 bytes of overhead, plus 80 bytes.
    return sizeof(std::unique_ptr<CSimBlock>) + sizeof(CSimBlock) + 2 * kAllocationOverhead +
           2 * members * sizeof(std::int32_t);
}

void CSimBlock::Init(std::span<const std::int32_t> members, std::span<const std::int32_t> starts,
                     int width, int score, int flag) {
    m_width[kOriginal] = width;
    m_score[kOriginal] = score;
    // The first half holds the members and the second half the starts. Missing starts stay 0 and
    // extra starts are ignored: 3 members with 2 starts give {m0, m1, m2, s0, s1, 0}.
    m_layout.assign(2 * members.size(), 0);
    std::copy(members.begin(), members.end(), m_layout.begin());
    std::copy_n(starts.begin(), std::min(starts.size(), members.size()),
                m_layout.begin() + static_cast<std::ptrdiff_t>(members.size()));
    m_flag = flag;
    ResetCurrentLayout();
}

// The name survives a reset; the edits are freed only when the name is empty too.
void CSimBlock::ResetCurrentLayout() {
    if (m_edits) {
        m_edits->currentStarts = {};
        m_edits->included = {};
        DropEmptyEdits();
    }
    m_width[kCurrent] = m_width[kOriginal];
    m_score[kCurrent] = m_score[kOriginal];
}

CSimBlock::CEdits& CSimBlock::Edits() {
    if (!m_edits)
        m_edits = std::make_unique<CEdits>();
    return *m_edits;
}

void CSimBlock::DropEmptyEdits() {
    if (m_edits && m_edits->name.empty() && m_edits->currentStarts.empty() &&
        m_edits->included.empty())
        m_edits.reset();
}

const std::string& CSimBlock::Name() const {
    // A static empty string lets a block with no edits still return a reference that stays valid.
    static const std::string kNone;
    return m_edits ? m_edits->name : kNone;
}

void CSimBlock::SetName(std::string name) {
    Edits().name = std::move(name);
    DropEmptyEdits();
}

void CSimBlock::SetCurrentStart(int index, int start) {
    // An unchanged value does not allocate edits. The first real change copies all original
    // starts, so the array always has one entry per member.
    if (Start(kCurrent, index) == start)
        return;
    std::vector<std::int32_t>& starts = Edits().currentStarts;
    if (starts.empty())
        starts.assign(OriginalStarts().begin(), OriginalStarts().end());
    starts[index] = start;
}

void CSimBlock::SetIncluded(int index, bool included) {
    if (IsIncluded(index) == included)
        return;
    std::vector<std::uint8_t>& flags = Edits().included;
    // Flags start at 1 for every member, so the array stays aligned with the member indices.
    if (flags.empty())
        flags.assign(MemberCount(), 1);
    flags[index] = included ? 1 : 0;
}

void CSimBlock::SetCurrentLayout(std::span<const std::int32_t> starts,
                                 std::span<const std::int32_t> included) {
    // Resetting first means that only starts and exclusions that differ from the original create
    // edits. Both spans must have at least `MemberCount()` entries.
    ResetCurrentLayout();
    for (int i = 0; i < MemberCount(); ++i) {
        SetCurrentStart(i, starts[i]);
        SetIncluded(i, included[i] != 0);
    }
}

void CSimBlock::ShiftMembersAbove(int removedIndex) {
    for (int i = 0; i < MemberCount(); ++i) {
        // Only the first half of `m_layout` (the members) is adjusted; starts are left as they
        // are.
        if (m_layout[i] > removedIndex)
            --m_layout[i];
    }
}

bool CSimBlock::InLayout(Layout layout, int index) const {
    return layout == kOriginal || IsIncluded(index);
}

int CSimBlock::SequenceCount(Layout layout) const {
    if (layout == kOriginal || !m_edits || m_edits->included.empty())
        return MemberCount();
    return static_cast<int>(std::count(m_edits->included.begin(), m_edits->included.end(), 1));
}

int CSimBlock::HighestStart(Layout layout) const {
    int highest = 0;
    bool any = false;
    for (int i = 0; i < MemberCount(); ++i) {
        if (!InLayout(layout, i))
            continue;
        // The first included member sets `highest` whatever its value, so all-negative starts are
        // still compared correctly.
        highest = any ? std::max(highest, Start(layout, i)) : Start(layout, i);
        any = true;
    }
    return highest;
}

int CSimBlock::LowestStart(Layout layout) const {
    int lowest = -1;
    for (int i = 0; i < MemberCount(); ++i) {
        if (!InLayout(layout, i))
            continue;
        lowest = lowest < 0 ? Start(layout, i) : std::min(lowest, Start(layout, i));
    }
    return lowest;
}

double CSimBlock::MeanPairScore(Layout layout) const {
    double n = SequenceCount(layout);
    if (n <= 1)
        return 0.0;
    // The score is divided by the number of pairs: 4 sequences with score 60 give 60 / 6 = 10.
    return m_score[layout] / (n * (n - 1) / 2);
}

int CSimBlock::LayoutScore(Layout layout, const CSxMolEntrySerialList& molecules,
                           const CScoreMatrix& matrix, int shift) const {
    std::vector<const std::string*> sequences;
    for (const auto& entry : molecules.items)
        sequences.push_back(&entry->Sequence());
    return LayoutScoreOfSequences(layout, sequences, matrix, shift);
}

int CSimBlock::LayoutScore(Layout layout, const std::vector<CSxMolEntry>& molecules,
                           const CScoreMatrix& matrix, int shift) const {
    std::vector<const std::string*> sequences;
    for (const auto& entry : molecules)
        sequences.push_back(&entry.Sequence());
    return LayoutScoreOfSequences(layout, sequences, matrix, shift);
}

int CSimBlock::LayoutScoreOfSequences(Layout layout,
                                      const std::vector<const std::string*>& sequences,
                                      const CScoreMatrix& matrix, int shift) const {
    // Molecules that fail to encode are skipped, so later molecules move down in `encoded`, and
    // member indices are read against that shortened list.
    std::vector<std::vector<std::uint8_t>> encoded;
    for (const std::string* text : sequences) {
        std::vector<std::uint8_t> codes;
        if (matrix.Encode(*text, codes))
            encoded.push_back(std::move(codes));
    }
    // `grid(a, b)` is read with the 1-based codes from `Encode`; code 0 never reaches it, because
    // those residues are skipped.
    const CScoreGrid grid = GridOf(matrix);
    // The residue of member i at column c, or 0 when there is none (adds nothing).
    auto residue = [&](int i, long c) -> std::uint8_t {
        const int molecule = Member(i);
        if (molecule < 0 || molecule >= static_cast<int>(encoded.size()))
            return 0;
        const auto& codes = encoded[molecule];
        const long position = static_cast<long>(Start(layout, i)) + shift + c;
        if (position < 0 || position >= static_cast<long>(codes.size()))
            return 0;
        return codes[position];
    };
    // Only columns where some member has a residue can add anything, and stored starts may lie
    // far apart or far beyond any sequence: visit the union of the members' residue columns.
    std::vector<std::pair<long, long>> spans;
    for (int u = 0; u < MemberCount(); ++u) {
        const int molecule = Member(u);
        if (!InLayout(layout, u) || molecule < 0 || molecule >= static_cast<int>(encoded.size()))
            continue;
        // A member's column c reads position offset + c, so its residue columns run from max(0,
        // -offset) to min(width, length - offset). With offset -3, length 10 and width 20, that is
        // columns 3..12.
        const long offset = static_cast<long>(Start(layout, u)) + shift;
        const long first = std::max(0L, -offset);
        const long end =
            std::min<long>(m_width[layout], static_cast<long>(encoded[molecule].size()) - offset);
        if (first < end)
            spans.emplace_back(first, end);
    }
    // After sorting by first column, `visited` skips columns that an earlier span already scored,
    // so overlapping spans count each column once.
    std::sort(spans.begin(), spans.end());
    // Each member's residue is scored against the counts of the residues of the members before
    // it (pair u < v adds grid(residue u, residue v), so the sum stays exact for a matrix that is
    // not symmetric): a column costs members x distinct residues, not members squared.
    std::array<int, 256> count{};
    std::vector<std::uint8_t> present;
    auto columnScore = [&](long c) {
        long sum = 0;
        for (int u = 0; u < MemberCount(); ++u) {
            const std::uint8_t b = InLayout(layout, u) ? residue(u, c) : 0;
            if (b == 0)
                continue;
            // For residues A, A, B: the second A adds grid(A, A) and the B adds 2 × grid(A, B).
            // This is the sum over each pair u < v, with the earlier member's residue as the first
            // index.
            for (const std::uint8_t a : present)
                sum += static_cast<long>(count[a]) * grid(a, b);
            if (count[b]++ == 0)
                present.push_back(b);
        }
        // Only the entries that were used are cleared, so the 256-entry table is all zero again
        // for the next column.
        for (const std::uint8_t a : present)
            count[a] = 0;
        present.clear();
        return sum;
    };
    long score = 0;
    long visited = 0;  // the columns before it are counted
    for (const auto& [first, end] : spans) {
        for (long c = std::max(first, visited); c < end; ++c)
            score += columnScore(c);
        visited = std::max(visited, end);
    }
    // The sum is accumulated in `long` and clamped into `int` range instead of being truncated.
    return static_cast<int>(std::clamp<long>(score, INT_MIN, INT_MAX));
}

bool CSimBlock::IsUnedited() const {
    return m_width[kOriginal] == m_width[kCurrent] && m_score[kOriginal] == m_score[kCurrent] &&
           std::ranges::equal(OriginalStarts(), CurrentStarts()) &&
           SequenceCount(kCurrent) == MemberCount();
}

bool CSimBlock::operator==(const CSimBlock& other) const {
    // Current starts are compared through `CurrentStarts()` and inclusion member by member, so
    // stored edits equal to the original layout compare equal to having no edits.
    if (m_identifier != other.m_identifier || m_flag != other.m_flag || Name() != other.Name() ||
        m_colour != other.m_colour || m_layout != other.m_layout ||
        !std::equal(std::begin(m_reserved), std::end(m_reserved), other.m_reserved) ||
        !std::equal(std::begin(m_width), std::end(m_width), other.m_width) ||
        !std::equal(std::begin(m_score), std::end(m_score), other.m_score) ||
        !std::ranges::equal(CurrentStarts(), other.CurrentStarts()))
        return false;
    for (int i = 0; i < MemberCount(); ++i) {
        if (IsIncluded(i) != other.IsIncluded(i))
            return false;
    }
    return true;
}

std::int64_t CSimBlock::OrderKey() const {
    // The count above, the score (shifted to be non-negative) in the lower 32 bits.
    const auto count = static_cast<std::int16_t>(MemberCount());
    // Subtracting `INT32_MIN` maps the score into 0..2^32-1 so it never carries into the count
    // bits; a score of -1 becomes 2147483647.
    const std::int64_t score = std::int64_t{m_score[kOriginal]} - INT32_MIN;
    return (std::int64_t{count} << 32) + score;
}

void CSimBlock::Serialize(CArchive& ar) {
    // The name is kept in a local so the archive can write it or fill it in either direction; the
    // arrays below are likewise built from the current state and are overwritten when loading.
    std::string name = Name();
    ar.XMember(m_identifier);
    ar.XMember(name);
    ar.XMember(m_colour);
    // Reserved, width and score are stored together for one layout and then for the other, not as
    // three pairs.
    for (int layout : {kOriginal, kCurrent}) {
        ar.XMember(m_reserved[layout]);
        ar.XMember(m_width[layout]);
        ar.XMember(m_score[layout]);
    }
    ar.XMember(m_flag);
    // Stored as four arrays of one length; held as the layout and the edits.
    CIntSerialArray members(Members().begin(), Members().end());
    CIntSerialArray originalStarts(OriginalStarts().begin(), OriginalStarts().end());
    CIntSerialArray currentStarts(CurrentStarts().begin(), CurrentStarts().end());
    CBoolSerialArray included;
    for (int i = 0; i < MemberCount(); ++i)
        included.push_back(IsIncluded(i) ? 1 : 0);
    ar.XData(members);
    ar.XData(originalStarts);
    ar.XData(currentStarts);
    ar.XData(included);
    if (ar.IsLoading()) {
        const std::size_t count = members.size();
        // The four arrays must have the same length before `Init` and `SetCurrentLayout` index
        // them by member.
        if (originalStarts.size() != count || currentStarts.size() != count ||
            included.size() != count) {
            throw CArchiveException(CArchiveException::genericError,
                                    "block arrays of different sizes");
        }
        // `Init` resets the current width and score to the original ones, so the values read are
        // saved here and restored afterwards.
        const int width = m_width[kCurrent];
        const int score = m_score[kCurrent];
        Init(members, originalStarts, m_width[kOriginal], m_score[kOriginal], m_flag);
        SetCurrentLayout(currentStarts, included);
        m_width[kCurrent] = width;
        m_score[kCurrent] = score;
        SetName(std::move(name));
        // Newly made blocks will then take identifiers above every identifier read so far.
        ReserveIdentifier(m_identifier);
    }
}

TB_REGISTER_CLASS(CSimBlock);
