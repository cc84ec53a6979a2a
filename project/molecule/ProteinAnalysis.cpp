/*
 * Computes protein figures from residue counts and formats them as tables. CResidueCounts tallies
 * the letters and both end residues once. ChargeAt sums the charged fraction of each group at a
 * given pH, and IsoelectricPoint walks the pH scale with it, starting from StartEstimate.
 * AnalyseProtein fills a CProteinAnalysis from the counts, and AnalysisSummaryRows and
 * CompositionRows turn that analysis into tab-separated text.
 */
#include "ProteinAnalysis.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Mass of one water, taken off once per peptide bond in the molecular weight.
constexpr double kWater = 18.02;
// The pH step of the isoelectric-point walk, which sets its resolution, and the top of the scale
// where the walk stops.
constexpr double kStep = 0.01;
constexpr double kHighestPh = 14.0;

std::string Format(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// pK of the C-terminal carboxyl group, by the last residue.
double CarboxylPk(char last) {
    return last == 'E' ? 4.75 : last == 'D' ? 4.55 : 3.55;
}

// pK of the N-terminal amino group, by the first residue.
double AminoPk(char first) {
    switch (first) {
        case 'A':
            return 7.59;
        case 'M':
            return 7.0;
        case 'S':
            return 6.93;
        case 'P':
            return 8.36;
        case 'T':
            return 6.82;
        case 'V':
            return 7.44;
        case 'E':
            return 7.7;
        default:
            return 7.5;
    }
}

// The fraction of groups of dissociation constant pK charged at pH: acids lose a proton above
// their pK, bases keep one below it.
double AcidFraction(double pK, double pH) {
    // At pH equal to pK both fractions are one half. For an acid of pK 4.05 at pH 7 the fraction
    // is 1 / (10^-2.95 + 1), about 0.999.
    return 1.0 / (std::pow(10.0, pK - pH) + 1.0);
}
double BaseFraction(double pK, double pH) {
    return 1.0 / (std::pow(10.0, pH - pK) + 1.0);
}

// Picks a starting pH from r, the ratio of acidic to basic counts, each plus one so neither side
// is zero. D 3, E 2 and K 1 give r = 6 / 2 = 3, so the start is 4.2 - log10(3), about 3.72. A
// start outside (1, 11) falls back to 6.0: r = 0.25 gives 11.8, so 6.0 is used.
double StartEstimate(const CResidueCounts& counts) {
    const double r =
        static_cast<double>(counts.Of('D') + counts.Of('E') + counts.Of('C') + counts.Of('Y') + 1) /
        static_cast<double>(counts.Of('K') + counts.Of('R') + counts.Of('H') + 1);
    double start;
    if (r > 2)
        start = 4.2 - std::log10(r);
    else if (r < 0.5)
        start = 11.2 - std::log10(r);
    else
        start =
            (1 - r) * std::pow(10.0, 3.4999999999999996) * 0.5 / std::log(10.0) + 7.699999999999999;
    return start > 1 && start < 11 ? start : 6.0;
}

bool OppositeSigns(double a, double b) {
    return (a < 0) != (b < 0);
}

// Of two neighbouring points, the one nearer to zero charge (the first on a tie).
double Nearer(double x, double chargeX, double y, double chargeY) {
    return std::fabs(chargeY) < std::fabs(chargeX) ? y : x;
}

// Letters outside the composition alphabet are counted as X.
long CompositionCount(const CResidueCounts& counts, char letter) {
    // X gathers the letters outside the table (J, O and U) together with X itself, which also
    // holds every non-letter from the counting.
    if (letter == 'X') {
        long other = 0;
        for (char c = 'A'; c <= 'Z'; ++c) {
            if (kCompositionLetters.find(c) == std::string_view::npos || c == 'X')
                other += counts.Of(c);
        }
        return other;
    }
    // The B and Z rows include the residues they may stand for, D and N or E and Q, so those
    // residues are counted in two rows.
    if (letter == 'B')
        return counts.Of('B') + counts.Of('D') + counts.Of('N');
    if (letter == 'Z')
        return counts.Of('Z') + counts.Of('E') + counts.Of('Q');
    return counts.Of(letter);
}

double CompositionMass(const CResidueCounts& counts, char letter) {
    // X uses the default mass of 129.0 for all its residues. B and Z add the masses of the
    // residues they cover to their own.
    if (letter == 'X')
        return ResidueMass('X') * static_cast<double>(CompositionCount(counts, 'X'));
    double mass = ResidueMass(letter) * static_cast<double>(counts.Of(letter));
    if (letter == 'B')
        mass += ResidueMass('D') * counts.Of('D') + ResidueMass('N') * counts.Of('N');
    if (letter == 'Z')
        mass += ResidueMass('E') * counts.Of('E') + ResidueMass('Q') * counts.Of('Q');
    return mass;
}

std::string ThreeLetterName(char letter) {
    static constexpr std::string_view kNames =
        "AlaCysAspGluPheGlyHisIleLysLeuMetAsnProGlnArgSerThrValTrpTyrAsxGlxXxx";
    // The names follow kCompositionLetters at three characters each, so the letter must be one of
    // that table.
    return std::string(kNames.substr(3 * kCompositionLetters.find(letter), 3));
}

}  // namespace

// Length counts every character, and each character lands in exactly one of the 26 letter cells,
// so the cells sum to length.
CResidueCounts::CResidueCounts(std::string_view sequence)
    : length(static_cast<long>(sequence.size())) {
    for (const char residue : sequence) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(residue)));
        // Anything that is not a letter is an unknown residue, counted as X.
        ++letters[(letter >= 'A' && letter <= 'Z' ? letter : 'X') - 'A'];
    }
    // For an empty sequence, first and last stay 0, and the pK lookups then use their default
    // values.
    if (!sequence.empty()) {
        first = static_cast<char>(std::toupper(static_cast<unsigned char>(sequence.front())));
        last = static_cast<char>(std::toupper(static_cast<unsigned char>(sequence.back())));
    }
}

double ResidueMass(char letter) {
    switch (letter) {
        case 'A':
            return 89.09;
        case 'C':
            return 121.16;
        case 'D':
            return 133.1;
        case 'E':
            return 147.13;
        case 'F':
            return 165.19;
        case 'G':
            return 75.07;
        case 'H':
            return 155.16;
        case 'I':
            return 131.18;
        case 'K':
            return 146.19;
        case 'L':
            return 131.18;
        case 'M':
            return 149.21;
        case 'N':
            return 132.12;
        case 'P':
            return 115.13;
        case 'Q':
            return 146.15;
        case 'R':
            return 174.2;
        case 'S':
            return 105.09;
        case 'T':
            return 119.12;
        case 'V':
            return 117.15;
        case 'W':
            return 204.23;
        case 'Y':
            return 181.09;
        default:
            return 129.0;
    }
}

// Each ionisable group adds its count times its charged fraction at pH. Each terminus adds one
// group, with a pK chosen by its end residue.
double ChargeAt(const CResidueCounts& counts, double pH) {
    const double negative =
        counts.Of('D') * AcidFraction(4.05, pH) + counts.Of('E') * AcidFraction(4.45, pH) +
        counts.Of('C') * AcidFraction(9.0, pH) + counts.Of('Y') * AcidFraction(10.0, pH) +
        AcidFraction(CarboxylPk(counts.last), pH);
    const double positive =
        counts.Of('K') * BaseFraction(10.0, pH) + counts.Of('R') * BaseFraction(12.0, pH) +
        counts.Of('H') * BaseFraction(5.98, pH) + BaseFraction(AminoPk(counts.first), pH);
    return positive - negative;
}

double IsoelectricPoint(const CResidueCounts& counts) {
    const double start = StartEstimate(counts);
    const double atStart = ChargeAt(counts, start);
    if (std::fabs(atStart) < 0.01)
        return start;
    const double next = start + kStep;
    const double atNext = ChargeAt(counts, next);
    // A sign change within the first step returns whichever of the two pH values is nearer zero
    // charge.
    if (OppositeSigns(atStart, atNext))
        return Nearer(start, atStart, next, atNext);
    // Walk towards zero charge: downwards when the charge moves away from zero going up.
    const bool down = (atStart > 0 && atNext > atStart) || (atStart < 0 && atNext < atStart);
    const double step = down ? -kStep : kStep;
    double pH = down ? start : next;
    double charge = down ? atStart : atNext;
    // The walk covers the whole pH scale: an arginine-rich protein turns neutral above pH 12.
    for (double following = pH + step; following > 0 && following < kHighestPh; following += step) {
        const double atFollowing = ChargeAt(counts, following);
        if (OppositeSigns(charge, atFollowing))
            return Nearer(pH, charge, following, atFollowing);
        pH = following;
        charge = atFollowing;
    }
    return 0;
}

std::optional<CProteinAnalysis> AnalyseProtein(std::string_view sequence) {
    // An empty sequence gives nothing, which keeps the divisions by length below from dividing by
    // zero.
    if (sequence.empty())
        return std::nullopt;
    const CResidueCounts counts(sequence);
    CProteinAnalysis result;
    result.length = counts.length;
    double massSum = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        massSum += ResidueMass(c) * static_cast<double>(counts.Of(c));
    // The molecular weight is the free amino acid masses less one water per bond: "AG" gives 89.09
    // + 75.07 - 18.02 = 146.14.
    result.molecularWeight = massSum - kWater * static_cast<double>(counts.length - 1);
    result.pmolPerMicrogram = 1e6 / result.molecularWeight;
    // The coefficient weights each W at 5690, each Y at 1280 and each C at 120. With none of these
    // residues it is 0, and mgPerMlOfOneA280 stays empty.
    result.extinction = 5690 * counts.Of('W') + 1280 * counts.Of('Y') + 120 * counts.Of('C');
    result.a280OfOneMgPerMl = static_cast<double>(result.extinction) / result.molecularWeight;
    if (result.extinction != 0)
        result.mgPerMlOfOneA280 = result.molecularWeight / static_cast<double>(result.extinction);
    result.isoelectricPoint = IsoelectricPoint(counts);
    result.chargeAtPh7 = ChargeAt(counts, 7.0);

    // Builds one composition row for a set of letters by summing CompositionCount and
    // CompositionMass over them. The percentages are of the summed free masses and of the sequence
    // length.
    auto row = [&](std::string label, std::string_view letters) {
        CCompositionRow composition{std::move(label)};
        double mass = 0;
        for (const char letter : letters) {
            composition.count += CompositionCount(counts, letter);
            mass += CompositionMass(counts, letter);
        }
        if (massSum > 0.001)
            composition.percentByWeight = mass / massSum * 100;
        composition.percentByFrequency =
            static_cast<double>(composition.count) * 100 / static_cast<double>(counts.length);
        return composition;
    };
    result.groups = {row("Charged (RKHYCDE)", "RKHYCDE"), row("Acidic (DE)", "DE"),
                     row("Basic (KR)", "KR"), row("Polar (NCQSTY)", "NCQSTY"),
                     row("Hydrophobic (AILFWV)", "AILFWV")};
    for (const char letter : kCompositionLetters)
        result.residues.push_back(row(std::string(1, letter) + " " + ThreeLetterName(letter),
                                      std::string_view(&letter, 1)));
    return result;
}

std::vector<std::string> AnalysisSummaryRows(const CProteinAnalysis& analysis,
                                             const std::string& title) {
    std::vector<std::string> rows = {
        "Analysis\t" + title, Format("Length\t%ld aa", analysis.length),
        Format("Molecular Weight\t%.2f m.w.", analysis.molecularWeight),
        Format("1 microgram =\t%.3f pMoles", analysis.pmolPerMicrogram),
        Format("Molar Extinction coefficient\t%ld", analysis.extinction)};
    // The "1 A[280] corr. to" row is added only when a value exists, which means the coefficient
    // was nonzero.
    if (analysis.mgPerMlOfOneA280)
        rows.push_back(Format("1 A[280] corr. to\t%.2f mg/ml", *analysis.mgPerMlOfOneA280));
    rows.push_back(Format("A[280] of 1 mg/ml\t%.2f AU", analysis.a280OfOneMgPerMl));
    rows.push_back(Format("Isoelectric Point\t%.2f", analysis.isoelectricPoint));
    rows.push_back(Format("Charge at pH 7\t%.2f", analysis.chargeAtPh7));
    return rows;
}

std::vector<std::string> CompositionRows(const CProteinAnalysis& analysis) {
    std::vector<std::string> rows = {"Amino Acid(s)\tNumber count\t% by weight\t% by frequency"};
    for (const auto* table : {&analysis.groups, &analysis.residues}) {
        for (const CCompositionRow& row : *table) {
            rows.push_back(Format("%s\t%ld\t%.2f\t%.2f", row.label.c_str(), row.count,
                                  row.percentByWeight, row.percentByFrequency));
        }
    }
    return rows;
}
