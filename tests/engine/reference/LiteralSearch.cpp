/*
 * Brute-force search over coded sequences. Every pair of molecules is compared on every ungapped
 * diagonal, and each diagonal where a running score reaches the cutoff seeds a recursive expansion
 * into maximal sets of molecules on consistent diagonals. Each such set is then scanned column by
 * column for blocks. Per-molecule bit masks carry the pair hits from ComparePair to Expand, and
 * ScanDiagonal then clears and reuses them as per-member column masks, so the three phases must
 * run in that order. Blocks are kept sorted by molecule count and then score; SearchSpace sums
 * products of length combinations.
 */
#include "engine/reference/LiteralSearch.h"

#include <algorithm>

namespace literal {
namespace {

class CLiteralSearch {
  public:
    CLiteralSearch(const CTable& table, int cutoff, int minSequences,
                   const std::vector<std::vector<std::uint8_t>>& sequences)
        : m_table(table), m_cutoff(cutoff), m_min(minSequences), m_codes(sequences) {
        m_n = static_cast<int>(sequences.size());
        m_l = 0;
        for (const auto& s : sequences)
            m_l = std::max(m_l, static_cast<int>(s.size()));
        // One bit per molecule, rounded up to whole words: 65 molecules need 2 words, and the max
        // with 1 keeps an empty input at one word.
        m_words = (std::max(m_n, 1) + 63) / 64;
        // Each molecule's array holds 12 * m_l entries of m_words words, more than the 2 * m_l
        // diagonal entries and the 3 * m_l columns used later.
        m_masks.assign(m_n,
                       std::vector<std::uint64_t>(12 * static_cast<std::size_t>(m_l) * m_words));
    }

    CResult Run() {
        for (int i = 0; i < m_n; ++i) {
            for (int j = i + 1; j < m_n; ++j)
                ComparePair(i, j);
        }
        // Every hit is expanded before any diagonal is scanned, since ScanDiagonal overwrites the
        // masks that Expand reads.
        for (const CSimHit& hit : m_result.hits)
            Expand(CSimDiag(hit));
        for (const CSimDiag& diagonal : m_result.diagonals)
            ScanDiagonal(diagonal);
        return m_result;
    }

  private:
    int Len(int molecule) const { return static_cast<int>(m_codes[molecule].size()); }

    // Bit k of entry p of mask array a: each entry is m_words 64-bit words.
    bool Bit(int a, int p, int k) const {
        return (m_masks[a][p * m_words + k / 64] >> (k % 64)) & 1;
    }
    void SetBit(int a, int p, int k) {
        m_masks[a][p * m_words + k / 64] |= std::uint64_t{1} << (k % 64);
    }
    void ClearBit(int a, int p, int k) {
        m_masks[a][p * m_words + k / 64] &= ~(std::uint64_t{1} << (k % 64));
    }

    void ComparePair(int i, int j) {
        const int li = Len(i);
        const int lj = Len(j);
        // d is the shift of j against i: residue si of i faces residue si + d of j. For li = 3 and
        // lj = 4, d runs from -2 to 3; at d = -2 only residue 2 of i meets residue 0 of j.
        for (int d = 1 - li; d <= lj - 1; ++d) {
            const int si = std::max(0, -d);
            const int sj = si + d;
            const int n = std::min(li - si, lj - sj);
            int s = 0;
            // Running local score, reset to 0 whenever it goes negative. The first time it reaches
            // the cutoff, the diagonal is recorded once and the rest of it is skipped.
            for (int k = 0; k < n; ++k) {
                s += m_table(m_codes[i][si + k], m_codes[j][sj + k]);
                if (s >= m_cutoff) {
                    m_result.hits.push_back({i, j, d});
                    // Entry m_l + d of i holds bit j and entry m_l - d of j holds bit i, so each
                    // molecule sees the pair from its own side; the index stays within 1 to 2 *
                    // m_l - 1.
                    SetBit(i, m_l + d, j);
                    SetBit(j, m_l - d, i);
                    break;
                }
                if (s < 0)
                    s = 0;
            }
        }
    }

    // Whether molecule k fits every member of d with entry p of the first member.
    bool Fits(const CSimDiag& d, int k, int p) const {
        if (!Bit(d.members[0], p, k))
            return false;
        for (int t = 1; t < d.MemberCount(); ++t) {
            // q is the diagonal between member t and k, relative to t, in the same m_l-shifted
            // indexing; outside the 2 * m_l entries there can be no hit.
            const int q = p - d.offsets[t];
            if (q < 0 || q >= 2 * m_l)
                return false;
            if (!Bit(d.members[t], q, k))
                return false;
        }
        return true;
    }

    void Expand(const CSimDiag& d) {
        const int m = d.MemberCount();
        const int last = d.members[m - 1];
        bool maximal = true;
        // Only molecules after the last member are appended, so each set grows in increasing index
        // order.
        for (int k = last + 1; k < m_n; ++k) {
            for (int p = 1; p <= 2 * m_l - 1; ++p) {
                if (!Fits(d, k, p))
                    continue;
                maximal = false;
                CSimDiag e = d;
                // The new member's offset is its diagonal against the first member, p - m_l.
                e.Append(k, p - m_l);
                Expand(e);
            }
        }
        if (maximal) {
            // A set that some lower non-member could also join is not maximal either. It is left
            // to the path that starts from its lowest members, so the same set is not recorded
            // again from each of its pairs.
            for (int k = 0; k < last && maximal; ++k) {
                if (std::find(d.members.begin(), d.members.end(), k) != d.members.end())
                    continue;
                for (int p = 1; p <= 2 * m_l - 1; ++p) {
                    if (Fits(d, k, p)) {
                        maximal = false;
                        break;
                    }
                }
            }
        }
        if (maximal && m >= m_min)
            m_result.diagonals.push_back(d);
    }

    void ScanDiagonal(const CSimDiag& d) {
        const int m = d.MemberCount();
        std::vector<int> a(m);
        std::vector<int> b(m);
        for (int t = 0; t < m; ++t) {
            // a[t] is the column of member t's first residue in a frame shared by all members, and
            // b[t] is one past its last residue; with offsets inside -m_l to m_l, every column
            // stays below 3 * m_l.
            a[t] = m_l - d.offsets[t];
            b[t] = a[t] + Len(d.members[t]);
        }
        // Pair tracks, in the masks reused as column masks: array t serves member t.
        for (int x = 0; x < m; ++x) {
            for (int y = x + 1; y < m; ++y) {
                for (int c = 0; c < 3 * m_l; ++c) {
                    // Only this pair's bits are cleared, across all columns and just before they
                    // are set, which also wipes what ComparePair left at these positions.
                    ClearBit(x, c, y);
                    ClearBit(y, c, x);
                }
                // These are the columns where both members have residues; n <= 0 leaves no track.
                const int lo = std::max(a[x], a[y]);
                const int hi = std::min(b[x], b[y]);
                const int n = hi - lo;
                int k = 0;
                int s = 0;
                int best = 0;
                int g = 0;
                int bestBegin = 0;
                int bestEnd = 0;
                // Finds the best-scoring stretch of each segment, which ends where the running
                // score turns negative or at the last column. For example, scores 3, 4, -10 with
                // cutoff 6 give best 7 over k 0 to 1; s turns -3 at k = 2, columns lo and lo + 1
                // are marked, and scanning resumes at k = 3.
                while (k < n) {
                    s += m_table(m_codes[d.members[x]][lo - a[x] + k],
                                 m_codes[d.members[y]][lo - a[y] + k]);
                    if (s > best) {
                        best = s;
                        bestBegin = g;
                        bestEnd = k + 1;
                    }
                    if (s >= 0 && k != n - 1) {
                        ++k;
                        continue;
                    }
                    if (best >= m_cutoff) {
                        for (int c = lo + bestBegin; c < lo + bestEnd; ++c) {
                            SetBit(x, c, y);
                            SetBit(y, c, x);
                        }
                        // Scanning resumes one past the stretch's exclusive end; a weak segment
                        // resumes just after the column that ended it.
                        k = bestEnd + 1;
                    } else {
                        k = k + 1;
                    }
                    g = k;
                    s = 0;
                    best = 0;
                    bestBegin = bestEnd = g;
                }
            }
        }
        // Column sweep.
        const std::vector<bool> none(m, false);
        std::vector<std::vector<bool>> prev(m, none);
        std::vector<int> runStart(m, 0);
        // For each column, finds each member's component in the graph of tracks covering that
        // column, rooted at its lowest member; the last member cannot root a group of two.
        for (int x = 0; x < 3 * m_l; ++x) {
            std::vector<bool> visited(m, false);
            for (int root = 0; root <= m - 2; ++root) {
                std::vector<bool> cur = none;
                if (!visited[root])
                    Visit(root, root, x, visited, cur);
                // An unchanged component continues its run; a changed one closes the previous run
                // at x.
                if (cur == prev[root])
                    continue;
                if (prev[root] != none) {
                    CBlock block;
                    for (int t = 0; t < m; ++t) {
                        if (prev[root][t]) {
                            block.molecules.push_back(d.members[t]);
                            // The run start is converted from a shared column to a residue index
                            // in that molecule.
                            block.starts.push_back(runStart[root] - a[t]);
                        }
                    }
                    block.width = x - runStart[root];
                    // Runs narrower than two columns or with fewer than m_min molecules are
                    // dropped.
                    if (static_cast<int>(block.molecules.size()) >= m_min && block.width >= 2) {
                        MakeBlock(block);
                    }
                }
                if (cur != none)
                    runStart[root] = x;
                prev[root] = cur;
            }
        }
    }

    // Depth-first walk through members joined at column x. Only members above root are followed,
    // because a lower member of the same component would already have marked root as visited.
    void Visit(int node, int root, int x, std::vector<bool>& visited, std::vector<bool>& set) {
        visited[node] = true;
        set[node] = true;
        for (int t = root + 1; t < static_cast<int>(visited.size()); ++t) {
            if (Bit(node, x, t) && !visited[t])
                Visit(t, root, x, visited, set);
        }
    }

    void MakeBlock(CBlock block) {
        const int count = static_cast<int>(block.molecules.size());
        // The block score is the sum of table scores over every column and every pair of molecules
        // in the block.
        for (int c = 0; c < block.width; ++c) {
            for (int u = 0; u < count; ++u) {
                for (int v = u + 1; v < count; ++v) {
                    block.score += m_table(m_codes[block.molecules[u]][block.starts[u] + c],
                                           m_codes[block.molecules[v]][block.starts[v] + c]);
                }
            }
        }
        auto& blocks = m_result.blocks;
        // made records how many blocks existed when this one was made.
        block.made = static_cast<int>(blocks.size());
        auto greater = [&](const CBlock& other) {
            const auto mine = static_cast<std::int16_t>(block.molecules.size());
            const auto theirs = static_cast<std::int16_t>(other.molecules.size());
            return mine > theirs || (mine == theirs && block.score > other.score);
        };
        // The block is inserted before the first block it beats (more molecules, or as many with a
        // higher score), so ties keep creation order.
        blocks.insert(std::find_if(blocks.begin(), blocks.end(), greater), block);
    }

    const CTable& m_table;
    int m_cutoff;
    int m_min;
    const std::vector<std::vector<std::uint8_t>>& m_codes;
    int m_n = 0;
    int m_l = 0;
    int m_words = 1;
    std::vector<std::vector<std::uint64_t>> m_masks;
    CResult m_result;
};

// Adds, over every choice of indices from `first` on, the products of `left` more lengths.
double NestedSum(std::span<const double> lengths, int first, int left, double product) {
    // Elementary symmetric sum: for lengths {2, 3, 4} and n = 2 it gives 2*3 + 2*4 + 3*4 = 26. An
    // n of 0 gives 1, and an n above the count gives 0.
    if (left == 0)
        return product;
    double sum = 0.0;
    const int count = static_cast<int>(lengths.size());
    // Stopping at count - left leaves enough later indices for the remaining factors.
    for (int k = first; k <= count - left; ++k) {
        sum += NestedSum(lengths, k + 1, left - 1, product * lengths[k]);
    }
    return sum;
}

}  // namespace

CResult Search(const CTable& table, int cutoff, int minSequences,
               const std::vector<std::vector<std::uint8_t>>& sequences) {
    return CLiteralSearch(table, cutoff, minSequences, sequences).Run();
}

std::vector<int> ComparePair(const CTable& table, int cutoff, const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b) {
    // A minimum of 3 with two sequences means no diagonal is recorded and no block is made, only
    // hits.
    CResult result = Search(table, cutoff, 3, {a, b});
    std::vector<int> offsets;
    // Offsets come out in increasing order, one for each diagonal that reached the cutoff.
    for (const CSimHit& hit : result.hits)
        offsets.push_back(hit.offset);
    return offsets;
}

double SearchSpace(std::span<const double> lengths, int n) {
    return NestedSum(lengths, 0, n, 1.0);
}

}  // namespace literal
