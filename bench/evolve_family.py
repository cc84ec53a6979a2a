#!/usr/bin/env python3
"""Writes a simulated protein family as FASTA: a real protein evolved along a random tree.

    bench/evolve_family.py --matrix MATRIX.txt --root SEQUENCE --count 238 --seed 1 > family.fa

The matrix is the text of `tiler-blocks-cli matrix show blosum62mt`. Substitutions are drawn from
the matrix's target frequencies: with background frequencies p, the pair (a, b) is expected
p_a p_b 2^(S_ab / 2) times (BLOSUM scores are in half bits), so a residue a turns into b with a
probability proportional to p_b 2^(S_ab / 2). Each branch also gains or loses a short stretch now
and then. The tree is grown by splitting a random leaf until there are `count` leaves; every
branch has a random length, so the family holds close and distant relatives.
"""

import argparse
import random
import sys

# Background frequencies of the twenty amino acids (Robinson and Robinson, 1991).
BACKGROUND = {
    "A": 0.07805, "C": 0.01925, "D": 0.05364, "E": 0.06295, "F": 0.03856, "G": 0.07377,
    "H": 0.02199, "I": 0.05142, "K": 0.05744, "L": 0.09019, "M": 0.02243, "N": 0.04487,
    "P": 0.05203, "Q": 0.04264, "R": 0.05129, "S": 0.07120, "T": 0.05841, "V": 0.06441,
    "W": 0.01330, "Y": 0.03216,
}
AMINO_ACIDS = sorted(BACKGROUND)


def read_matrix(path):
    """The score table of a matrix text file; the statistics section after it is left out."""
    rows = [line.split() for line in open(path) if line.strip() and not line.startswith("#")]
    columns = rows[0]
    return {(row[0], columns[k]): int(value)
            for row in rows[1:1 + len(columns)] for k, value in enumerate(row[1:])}


def substitution_table(matrix):
    """Per residue, the residues it can turn into (itself excluded) and their weights."""
    table = {}
    for a in AMINO_ACIDS:
        others = [b for b in AMINO_ACIDS if b != a]
        weights = [BACKGROUND[b] * 2 ** (matrix[(a, b)] / 2) for b in others]
        table[a] = (others, weights)
    return table


def evolve(sequence, length, table, rng):
    """`sequence` after a branch of `length` expected substitutions per site."""
    residues = list(sequence)
    for _ in range(int(length * len(residues) + rng.random())):
        k = rng.randrange(len(residues))
        if residues[k] in table:
            others, weights = table[residues[k]]
            residues[k] = rng.choices(others, weights)[0]
    # Insertions and deletions of one to four residues, about five per unit of branch length.
    for _ in range(int(length * 5 + rng.random())):
        k = rng.randrange(len(residues) + 1)
        size = rng.randint(1, 4)
        if rng.random() < 0.5 and len(residues) > 2 * size:
            del residues[k:k + size]
        else:
            residues[k:k] = rng.choices(AMINO_ACIDS, [BACKGROUND[a] for a in AMINO_ACIDS], k=size)
    return "".join(residues)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--matrix", required=True)
    parser.add_argument("--root", required=True, help="the real protein's sequence")
    parser.add_argument("--count", type=int, default=238)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--branch", type=float, default=0.12,
                        help="mean branch length, in substitutions per site")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    table = substitution_table(read_matrix(args.matrix))
    leaves = [args.root.upper()]
    while len(leaves) < args.count:
        parent = leaves.pop(rng.randrange(len(leaves)))
        for _ in range(2):
            leaves.append(evolve(parent, rng.expovariate(1 / args.branch), table, rng))
    for k, sequence in enumerate(leaves):
        sys.stdout.write(f">sim{k}\n{sequence}\n")


if __name__ == "__main__":
    main()
