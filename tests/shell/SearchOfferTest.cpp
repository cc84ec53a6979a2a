// A search that stops for lack of room: the box that says so offers to search again with the
// cutoff that completes, or without the molecules that copy others, and its buttons do it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "BlockProject.h"
#include "MoleculeSelection.h"
#include "QtPrinters.h"
#include "QuilterDoc.h"
#include "Settings.h"
#include "SimTool.h"
#include "molecule/SxMolX.h"

namespace {

// Every molecule of the project, selected.
class CAllSelected : public IMoleculeSelection {
  public:
    explicit CAllSelected(const CBlockProject& project) : m_project(project) {}
    std::vector<std::string> SelectedMolecules() const override {
        std::vector<std::string> names;
        for (int i = 0; i < m_project.MoleculeCount(); ++i)
            names.push_back(m_project.MoleculeAt(i)->Name());
        return names;
    }
    int SelectedCount() const override { return m_project.MoleculeCount(); }
    void SelectMolecules(const std::vector<std::string>&) override {}

  private:
    const CBlockProject& m_project;
};

// Each box that opens is read and then answered by `answer` (it clicks a button or presses a
// key); the progress dialogs are left to finish.
class CBoxAnswerer {
  public:
    explicit CBoxAnswerer(std::function<void(QMessageBox&)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(20);
    }

    QStringList texts;
    QList<QStringList> buttons;  // of each box, sorted

  private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        QStringList names;
        for (QAbstractButton* button : box->buttons())
            names << button->text();
        names.sort();
        buttons << names;
        m_answer(*box);
    }

    QTimer m_timer;
    std::function<void(QMessageBox&)> m_answer;
};

QPushButton* ButtonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

class SearchOfferTest : public ::testing::Test {
  protected:
    // Copies of a sequence whose ends match each other (a run of four W at both ends): up to
    // cutoff 44 each copy also meets every other one shifted by 14, and the maximal diagonals
    // number 2^20, more than the diagonals' budget holds; from 45 on each copy meets the others
    // only on their own diagonal. Two unrelated molecules follow them.
    void SetUp() override {
        QFile file(folder.filePath(QStringLiteral("copies.fa")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20; ++i)
            file.write(QStringLiteral(">copy%1\nWWWWNIGTPVQGLRWWWW\n").arg(i).toLatin1());
        file.write(">other1\nMKVLAAGICHSTYPEDLK\n>other2\nGHKLMNPQRSTVYEEDAC\n");
        file.close();
        ASSERT_TRUE(doc.AddFiles({file.fileName()}));
        CBlockProject& project = *doc.Project();
        project.Params().SetCutoff(40);
        project.Params().SetMinSequences(2);
        doc.SetMoleculeSelection(&selection);
        doc.SetModifiedFlag(false);
    }

    QTemporaryDir folder;
    CSettings settings;
    CQuilterDoc doc{settings};
    CAllSelected selection{*doc.Project()};
};

TEST_F(SearchOfferTest, TheButtonSearchesAgainWithTheCutoffThatCompletes) {
    CBoxAnswerer answerer([](QMessageBox& box) {
        if (QPushButton* button = ButtonNamed(box, QStringLiteral("Search with cutoff 45")))
            QTest::mouseClick(button, Qt::LeftButton);
    });
    ASSERT_TRUE(doc.SearchSelected());

    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts[0].toStdString(),
              CSimTool::OutOfRoomMessage(
                  CSimTool::kTooManyDiagonals, 45,
                  "copy1, copy2, copy3, copy4, copy5, copy6, copy7 and 12 more are copies of "
                  "copy0"));
    EXPECT_EQ(answerer.buttons[0],
              QStringList({QStringLiteral("Ok"), QStringLiteral("Search with cutoff 45"),
                           QStringLiteral("Search without identical sequences")}));
    const CBlockProject& project = *doc.Project();
    EXPECT_EQ(project.Params().Cutoff(), 45);
    EXPECT_EQ(project.BlockSet().Cutoff(), 45);
    // All twenty copies on their own diagonal make one block of the whole sequence.
    ASSERT_EQ(project.BlockSet().BlockCount(), 1);
    EXPECT_EQ(project.BlockSet().BlockAt(0)->MemberCount(), 20);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SearchOfferTest, TheOtherButtonSearchesWithoutTheCopiesAndSaysWhichWereLeftOut) {
    CBoxAnswerer answerer([](QMessageBox& box) {
        if (QPushButton* button =
                ButtonNamed(box, QStringLiteral("Search without identical sequences")))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(&box, Qt::Key_Return);
    });
    ASSERT_TRUE(doc.SearchSelected());
    ASSERT_EQ(answerer.texts.size(), 2);
    EXPECT_EQ(answerer.texts[1], QStringLiteral("Searched without the identical sequences: copy1, "
                                                "copy2, copy3, copy4, copy5, copy6, copy7 and 12 "
                                                "more are copies of copy0."));
    const CSimBlockSet& blocks = doc.Project()->BlockSet();
    ASSERT_EQ(blocks.MoleculeCount(), 3);
    EXPECT_EQ(blocks.Molecules().items[0]->Name(), "copy0");
    EXPECT_EQ(blocks.Cutoff(), 40);
    EXPECT_EQ(doc.Project()->Params().Cutoff(), 40);
    EXPECT_TRUE(doc.IsModified());
}

// With one molecule left besides the copies there would be nothing to compare it with.
TEST_F(SearchOfferTest, LeavingOutTheCopiesIsOfferedOnlyWhenTwoMoleculesRemain) {
    CBlockProject& project = *doc.Project();
    project.DeleteMolecule("other1");
    project.DeleteMolecule("other2");
    CBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(doc.SearchSelected());
    ASSERT_EQ(answerer.buttons.size(), 1);
    EXPECT_EQ(answerer.buttons[0],
              QStringList({QStringLiteral("Ok"), QStringLiteral("Search with cutoff 45")}));
}

TEST_F(SearchOfferTest, OkLeavesTheProjectAsItWas) {
    CBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(doc.SearchSelected());
    EXPECT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(doc.Project()->Params().Cutoff(), 40);
    EXPECT_EQ(doc.Project()->BlockSet().BlockCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
