#pragma once
// Figures a biologist reads off a protein sequence: molecular weight, extinction coefficient,
// charge, isoelectric point and composition, and the two tables the molecule browser shows.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The composition letters in table order; letters outside it count as X.
inline constexpr std::string_view kCompositionLetters = "ACDEFGHIKLMNPQRSTVWYBZX";

// Residues counted by upper-cased letter, with the ends the terminal charges depend on.
struct CResidueCounts {
    std::array<long, 26> letters{};
    long length = 0;
    char first = 0;
    char last = 0;

    explicit CResidueCounts(std::string_view sequence);
    long Of(char letter) const { return letters[letter - 'A']; }
};

struct CCompositionRow {
    std::string label;  // "A Ala", "Acidic (DE)" ...
    long count = 0;
    double percentByWeight = 0;
    double percentByFrequency = 0;
};

struct CProteinAnalysis {
    long length = 0;
    double molecularWeight = 0;
    double pmolPerMicrogram = 0;
    long extinction = 0;  // molar extinction coefficient
    double a280OfOneMgPerMl = 0;
    std::optional<double> mgPerMlOfOneA280;  // none when the coefficient is 0
    double isoelectricPoint = 0;
    double chargeAtPh7 = 0;
    std::vector<CCompositionRow> groups;    // the five residue groups
    std::vector<CCompositionRow> residues;  // one per composition letter
};

// The free amino acid mass of an upper-case letter (129.0 for letters without one).
double ResidueMass(char letter);
// Net charge of the residues at `pH`, terminal groups included.
double ChargeAt(const CResidueCounts& counts, double pH);
// The pH at which the charge changes sign, found by a walk of 0.01 steps from an estimate;
// 0 when no change is found between pH 0 and 14.
double IsoelectricPoint(const CResidueCounts& counts);
// Nothing for an empty sequence.
std::optional<CProteinAnalysis> AnalyseProtein(std::string_view sequence);

// The two tables, as tab-separated rows with their header first. `title` heads the value
// column of the first ("Entire Protein", or the name of a marked region).
std::vector<std::string> AnalysisSummaryRows(const CProteinAnalysis& analysis,
                                             const std::string& title);
std::vector<std::string> CompositionRows(const CProteinAnalysis& analysis);
