#!/usr/bin/python3
"""Writes tests/data/sequences/analysis_reference.tsv: the molecular weight, isoelectric point and
residue counts that an independent protein analysis library (Biopython's ProtParam, Debian
package python3-biopython) gives for the proteins of the sequence fixtures. The protein analysis
tests compare the program's figures with these, so they do not need the library themselves.

Run once after changing the fixtures: scripts/make_analysis_reference.py [REPO_ROOT]
"""

import pathlib
import sys

from Bio import SeqIO
from Bio.SeqUtils.ProtParam import ProteinAnalysis

FIXTURES = [("genpept_globin.gp", "genbank"), ("swissprot_globins.txt", "swiss")]
LETTERS = "ACDEFGHIKLMNPQRSTVWY"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder = root / "tests" / "data" / "sequences"
    lines = ["# Written by scripts/make_analysis_reference.py with Biopython's ProtParam.",
             "# name\tlength\tmolecular weight\tisoelectric point\t" + "\t".join(LETTERS)]
    for name, kind in FIXTURES:
        for record in SeqIO.parse(folder / name, kind):
            sequence = str(record.seq).upper()
            analysis = ProteinAnalysis(sequence)
            counts = analysis.count_amino_acids()
            lines.append("\t".join([record.name, str(len(sequence)),
                                    f"{analysis.molecular_weight():.2f}",
                                    f"{analysis.isoelectric_point():.2f}"] +
                                   [str(counts[letter]) for letter in LETTERS]))
    (folder / "analysis_reference.tsv").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
