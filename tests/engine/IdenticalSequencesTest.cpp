// Copies among the molecules of a search: which earlier molecule each one copies, and how the
// messages name them.

#include <gtest/gtest.h>

#include "search/IdenticalSequences.h"

namespace {

std::vector<int> CopyOf(const std::vector<std::string>& sequences) {
    return FindIdenticalSequences({sequences.begin(), sequences.end()});
}

TEST(IdenticalSequences, EachCopyNamesTheFirstOfItsKind) {
    EXPECT_EQ(CopyOf({"MKV", "WWY", "MKV", "MKVL", "WWY", "MKV"}),
              std::vector<int>({-1, -1, 0, -1, 1, 0}));
    // A prefix, a longer run and one letter changed are no copies.
    EXPECT_EQ(CopyOf({"MKVL", "MKV", "MKVLL", "MKVA"}), std::vector<int>({-1, -1, -1, -1}));
    EXPECT_TRUE(CopyOf({}).empty());
}

TEST(IdenticalSequences, CaseDoesNotTellCopiesApart) {
    EXPECT_EQ(CopyOf({"mkvL", "MKVl", "MKVL", "mkv1"}), std::vector<int>({-1, 0, 0, -1}));
    // Only letters fold: other characters must match exactly.
    EXPECT_EQ(CopyOf({"MK-V", "mk-v", "MK*V"}), std::vector<int>({-1, 0, -1}));
}

TEST(IdenticalSequences, EmptySequencesCopyNothing) {
    EXPECT_EQ(CopyOf({"", "", "A", "", "a"}), std::vector<int>({-1, -1, -1, -1, 2}));
    EXPECT_EQ(CountCopies(CopyOf({"", "", ""})), 0);
}

TEST(IdenticalSequences, ManyCopiesOfManyKindsAllFindTheirFirst) {
    std::vector<std::string> sequences;
    for (int i = 0; i < 3000; ++i)
        sequences.push_back(std::string(1 + i % 37, 'A') + "W" + std::string(i % 11, 'C'));
    const std::vector<int> copyOf = CopyOf(sequences);
    for (int i = 0; i < 3000; ++i) {
        // The kinds repeat every 37 x 11 molecules.
        const int first = i % (37 * 11);
        EXPECT_EQ(copyOf[i], first == i ? -1 : first) << i;
    }
}

TEST(IdenticalSequences, CopiesAreDescribedByTheMoleculeTheyCopy) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(DescribeCopies({-1, -1, 0, 1, 0, 0}, names),
              "c, e and f are copies of a; d is a copy of b");
    EXPECT_EQ(DescribeCopies({-1, -1, -1, -1, -1, -1}, names), "");
    EXPECT_EQ(CountCopies({-1, -1}), 0);
    EXPECT_EQ(CountCopies({-1, 0, 1, 0}), 3);
}

TEST(IdenticalSequences, LongListsNameAFewAndCountTheRest) {
    std::vector<std::string> names;
    std::vector<int> copyOf;
    for (int i = 0; i < 30; ++i) {
        names.push_back("m" + std::to_string(i));
        copyOf.push_back(i == 0 ? -1 : 0);
    }
    EXPECT_EQ(DescribeCopies(copyOf, names),
              "m1, m2, m3, m4, m5, m6, m7 and 22 more are copies of m0");

    // Twelve molecules with one copy each: eight groups are named.
    names.clear();
    copyOf.clear();
    for (int i = 0; i < 24; ++i) {
        names.push_back("m" + std::to_string(i));
        copyOf.push_back(i < 12 ? -1 : i - 12);
    }
    const std::string text = DescribeCopies(copyOf, names);
    EXPECT_EQ(text.rfind("m12 is a copy of m0; m13 is a copy of m1; ", 0), 0u) << text;
    EXPECT_NE(text.find("m19 is a copy of m7; and the copies of 4 more molecules"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("m20"), std::string::npos) << text;
}

}  // namespace
