// The "Camera" dialog: which range is offered and checked, and where the copy goes.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "CameraDlg.h"

TEST(CameraDlg, SelectionIsOfferedOnlyWhenThereIsOne) {
    CCameraDlg withSelection(true, true, std::nullopt);
    EXPECT_EQ(withSelection.windowTitle(), "Camera");
    EXPECT_TRUE(withSelection.SelectionChosen());
    EXPECT_TRUE(withSelection.ClipboardChosen());
    EXPECT_EQ(withSelection.ClipboardButton(), nullptr);

    // A selection that is there but not wanted leaves "All" checked and "Selection" offered.
    CCameraDlg notWanted(true, false, std::nullopt);
    EXPECT_TRUE(notWanted.AllButton()->isChecked());
    EXPECT_TRUE(notWanted.SelectionButton()->isEnabled());

    // Without a selection, wanting one changes nothing.
    CCameraDlg without(false, true, std::nullopt);
    EXPECT_TRUE(without.AllButton()->isChecked());
    EXPECT_FALSE(without.SelectionButton()->isEnabled());
    EXPECT_FALSE(without.SelectionChosen());
}

TEST(CameraDlg, TheCopyButtonSaysWhereTheCopyGoes) {
    CCameraDlg toFile(true, true, false);
    ASSERT_NE(toFile.FileButton(), nullptr);
    EXPECT_TRUE(toFile.FileButton()->isChecked());
    EXPECT_FALSE(toFile.ClipboardChosen());
    EXPECT_EQ(toFile.CopyButton()->text(), "Copy To...");
    toFile.ClipboardButton()->click();
    EXPECT_TRUE(toFile.ClipboardChosen());
    EXPECT_EQ(toFile.CopyButton()->text(), "Copy");
    toFile.FileButton()->click();
    EXPECT_EQ(toFile.CopyButton()->text(), "Copy To...");

    CCameraDlg toClipboard(false, false, true);
    EXPECT_EQ(toClipboard.CopyButton()->text(), "Copy");
}
