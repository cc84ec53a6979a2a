// The protein figures of the molecule browser: weights, absorbance, charge, isoelectric point
// and composition.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "molecule/MolList.h"
#include "molecule/ProteinAnalysis.h"
#include "project/ProjectFixtures.h"

namespace {

const CCompositionRow& Row(const std::vector<CCompositionRow>& rows, const std::string& label) {
    for (const CCompositionRow& row : rows) {
        if (row.label == label)
            return row;
    }
    throw std::out_of_range(label);
}

TEST(ProteinAnalysis, WeightAndAbsorbanceOfAShortPeptide) {
    const auto analysis = AnalyseProtein("acdW");
    ASSERT_TRUE(analysis);
    EXPECT_NEAR(analysis->molecularWeight, 89.09 + 121.16 + 133.1 + 204.23 - 3 * 18.02, 1e-9);
    EXPECT_EQ(analysis->extinction, 5810);
    EXPECT_NEAR(analysis->pmolPerMicrogram, 1e6 / 493.52, 1e-6);
    ASSERT_TRUE(analysis->mgPerMlOfOneA280);
    EXPECT_NEAR(*analysis->mgPerMlOfOneA280 * analysis->a280OfOneMgPerMl, 1.0, 1e-12);

    const auto rows = AnalysisSummaryRows(*analysis, "Entire Protein");
    EXPECT_EQ(rows.front(), "Analysis\tEntire Protein");
    EXPECT_EQ(rows[1], "Length\t4 aa");
    EXPECT_EQ(rows[2], "Molecular Weight\t493.52 m.w.");
    EXPECT_EQ(rows[4], "Molar Extinction coefficient\t5810");
    EXPECT_EQ(rows[5], "1 A[280] corr. to\t0.08 mg/ml");
    EXPECT_EQ(rows[6], "A[280] of 1 mg/ml\t11.77 AU");
}

TEST(ProteinAnalysis, NoAbsorbingResiduesLeaveOutTheCorrespondingConcentration) {
    const auto analysis = AnalyseProtein("GASG");
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->extinction, 0);
    EXPECT_FALSE(analysis->mgPerMlOfOneA280);
    const auto rows = AnalysisSummaryRows(*analysis, "Entire Protein");
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5], "A[280] of 1 mg/ml\t0.00 AU");
    EXPECT_FALSE(AnalyseProtein(""));
}

TEST(ProteinAnalysis, ChargeUsesTheTerminalGroupsOfTheEnds) {
    // Only the two ends carry charge: at a pH far below both pK values the amino group is
    // charged and the carboxyl group is not.
    EXPECT_NEAR(ChargeAt(CResidueCounts("GG"), 0.0), 1.0, 1e-3);
    EXPECT_NEAR(ChargeAt(CResidueCounts("GG"), 14.0), -1.0, 1e-6);
    // A last residue of E gives its carboxyl group the pK 4.75: at that pH it is half charged.
    const double atPk = ChargeAt(CResidueCounts("GE"), 4.75);
    const double expected =
        1.0 / (std::pow(10.0, 4.75 - 7.5) + 1) - 0.5 - 1.0 / (std::pow(10.0, 4.45 - 4.75) + 1);
    EXPECT_NEAR(atPk, expected, 1e-12);
}

// Whatever the start estimate and direction, the walk ends next to the pH where the charge
// changes sign, on the side nearer to zero.
TEST(ProteinAnalysis, IsoelectricPointLiesAtTheSignChangeOfTheCharge) {
    for (const char* sequence :
         {"GAVLIFGP",     // no charged side chain: the ends alone decide
          "DDDDEEEEGA",   // acidic: the estimate starts low
          "KKKKRRRRRGA",  // basic: neutral only above pH 12
          "MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF",  // a globin's start
          "HHHHHHCY"}) {
        const CResidueCounts counts(sequence);
        const double pI = IsoelectricPoint(counts);
        ASSERT_GT(pI, 0) << sequence;
        ASSERT_LT(pI, 14) << sequence;
        const double here = std::fabs(ChargeAt(counts, pI));
        EXPECT_TRUE(here < 0.01 ||
                    (ChargeAt(counts, pI - 0.01) > 0) != (ChargeAt(counts, pI + 0.01) > 0))
            << sequence << " pI " << pI;
        // No point of the 0.01 grid around it is nearer to zero charge.
        EXPECT_LE(here, std::fabs(ChargeAt(counts, pI - 0.01)) + 1e-12) << sequence;
        EXPECT_LE(here, std::fabs(ChargeAt(counts, pI + 0.01)) + 1e-12) << sequence;
    }
    // Far more base than any pH below 14 can neutralise: no sign change, so 0.
    EXPECT_EQ(IsoelectricPoint(CResidueCounts(std::string(200, 'R'))), 0);
}

TEST(ProteinAnalysis, CompositionCountsAmbiguityCodesAndUnknownLetters) {
    // B counts itself, D and N; Z itself, E and Q; X every letter outside the table and X.
    const auto analysis = AnalyseProtein("DNBEQZxJo*kr");
    ASSERT_TRUE(analysis);
    EXPECT_EQ(Row(analysis->residues, "B Asx").count, 3);
    EXPECT_EQ(Row(analysis->residues, "Z Glx").count, 3);
    EXPECT_EQ(Row(analysis->residues, "X Xxx").count, 4);
    EXPECT_EQ(Row(analysis->residues, "D Asp").count, 1);
    EXPECT_EQ(Row(analysis->groups, "Basic (KR)").count, 2);
    EXPECT_EQ(Row(analysis->groups, "Acidic (DE)").count, 2);
    EXPECT_NEAR(Row(analysis->residues, "K Lys").percentByFrequency, 100.0 / 12, 1e-12);

    double sum = 0;
    for (char c : std::string("DNBEQZXJO*KR"))
        sum += ResidueMass(c);
    EXPECT_NEAR(Row(analysis->residues, "B Asx").percentByWeight,
                (133.1 + 132.12 + 129.0) / sum * 100, 1e-9);
    // The single letters (B and Z aside, which repeat D, N, E and Q) add up to everything.
    double letters = 0;
    for (const CCompositionRow& row : analysis->residues) {
        if (row.label[0] != 'B' && row.label[0] != 'Z')
            letters += row.percentByWeight;
    }
    EXPECT_NEAR(letters, 100.0 - (129.0 * 2) / sum * 100, 1e-9);  // literal B and Z are in B/Z only

    const auto rows = CompositionRows(*analysis);
    EXPECT_EQ(rows.front(), "Amino Acid(s)\tNumber count\t% by weight\t% by frequency");
    EXPECT_EQ(rows.size(), 1u + 5 + 23);
    EXPECT_EQ(rows[1].substr(0, 18), "Charged (RKHYCDE)\t");
    EXPECT_EQ(rows.back().substr(0, 8), "X Xxx\t4\t");
}

}  // namespace

// The fixture proteins against the figures an independent protein analysis library gave for
// them (tests/data/sequences/analysis_reference.tsv): the same residue counts, the weight within
// 0.2 % (its mass table is a little different) and the isoelectric point within 0.02.
TEST(ProteinAnalysis, AgreesWithAnIndependentLibraryOnTheFixtureProteins) {
    CMolList proteins(kTypeProtein);
    CRecordingPrompt prompt;
    ASSERT_TRUE(proteins.AddFile(TestDataPath("sequences/genpept_globin.gp"), prompt));
    ASSERT_TRUE(proteins.AddFile(TestDataPath("sequences/swissprot_globins.txt"), prompt));
    std::ifstream reference(TestDataPath("sequences/analysis_reference.tsv"));
    int compared = 0;
    for (std::string line; std::getline(reference, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        long length = 0;
        double weight = 0;
        double pI = 0;
        fields >> name >> length >> weight >> pI;
        const CSxMol* protein = proteins.FindByName(name);
        ASSERT_NE(protein, nullptr) << name;
        const auto analysis = AnalyseProtein(protein->Sequence());
        ASSERT_TRUE(analysis);
        EXPECT_EQ(analysis->length, length) << name;
        EXPECT_NEAR(analysis->molecularWeight, weight, weight * 0.002) << name;
        EXPECT_NEAR(analysis->isoelectricPoint, pI, 0.02) << name;
        for (const char letter : std::string_view("ACDEFGHIKLMNPQRSTVWY")) {
            long count = -1;
            fields >> count;
            const auto row = std::find_if(
                analysis->residues.begin(), analysis->residues.end(),
                [&](const CCompositionRow& r) { return r.label.front() == letter; });
            ASSERT_NE(row, analysis->residues.end()) << letter;
            EXPECT_EQ(row->count, count) << name << " " << letter;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 4);
}
