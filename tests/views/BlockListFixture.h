#pragma once
// A block list beside two row panes (an alignment pane standing in for the schematic too) over
// a small linked project of four blocks whose values are known by hand:
//
//   block  name  members   starts   m  len  SP  MP    offset  significance
//   b0     "b"   A, B, C   6, 4, 6  3  4    90  30.0  5       n/a (no constants for 3)
//   b1     "B"   A, C      1, 1     2  3    50  50.0  2       yes
//   b2     "a"   B, C      0, 2     2  2    50  50.0  1       yes
//   b3     "c"   A, B      8, 6     2  2    20  20.0  7       no
//
// in that block-set order (more members first, then the higher score; b2 follows b1).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "AlignmentPane.h"
#include "blocklist/BlockListView.h"
#include "project/ProjectFixtures.h"

class CRecordingDocument : public IPaneDocument {
  public:
    explicit CRecordingDocument(CBlockProject* project) : m_project(project) {}
    CBlockProject* Project() const override { return m_project; }
    void SetModifiedFlag(bool modified) override { m_modified = modified; }
    bool IsModified() const { return m_modified; }

  private:
    CBlockProject* m_project;
    bool m_modified = false;
};

class BlockListTest : public ::testing::Test {
  protected:
    BlockListTest() : m_dir("block_list"), m_document(&m_project) {}

    void SetUp() override {
        m_project = ProjectWith(m_dir, ">A\nmkvlaaggstwq\n>B\nmkvlggstwq\n>C\naamkvlggstwqrr\n");
        m_project.Params().SetPalette({0x00C08040, 0x0040C0FF, 0x00208020, 0x00800080});
        InstallBlocks(m_project, {{{0, 1, 2}, {6, 4, 6}, 4, 90},
                                  {{0, 2}, {1, 1}, 3, 50},
                                  {{1, 2}, {0, 2}, 2, 50},
                                  {{0, 1}, {8, 6}, 2, 20}});
        const char* names[] = {"b", "B", "a", "c"};
        for (int i = 0; i < 4; ++i)
            Blocks().BlockAt(i)->SetName(names[i]);
        // Constants for two sequences only: p = 0.1 * 428 * exp(-0.5 * score).
        m_project.Params().Matrix().Statistics().Clear();
        m_project.Params().Matrix().Statistics().Set(2, 0.5, 0.1, true);
        CRecordingPrompt prompt;
        ASSERT_TRUE(m_project.Link(
            std::vector<ALN_BSEL_ENTRY>{{"A", 6, 10}, {"B", 4, 8}, {"C", 6, 10}}, prompt));
        for (CPaneView* pane : {static_cast<CPaneView*>(&m_list), static_cast<CPaneView*>(&m_aln),
                                static_cast<CPaneView*>(&m_schem)}) {
            pane->SetDocument(&m_document);
        }
        m_list.SetPaneLookup([this](int number) -> CPaneView* {
            return number == kAlnPane ? &m_aln : number == kSchemPane ? &m_schem : nullptr;
        });
        m_list.SetPrompt([this](const QString& text, bool question) {
            m_asked.push_back(text);
            return question && m_answerYes;
        });
        m_list.resize(420, 200);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
        for (CPaneView* pane : {static_cast<CPaneView*>(&m_list), static_cast<CPaneView*>(&m_aln),
                                static_cast<CPaneView*>(&m_schem)}) {
            pane->OnUpdate(nullptr, kHintAll);
        }
    }

    CSimBlockSet& Blocks() { return m_project.BlockSet(); }
    int Id(int block) { return Blocks().BlockAt(block)->Identifier(); }
    QTableView& Table() { return *m_list.Table(); }
    QWidget* Viewport() { return Table().viewport(); }
    QPoint Cell(int row, int column) {
        return Table().visualRect(m_list.Model().index(row, column)).center();
    }
    // The block names of the shown rows, in order.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (int row = 0; row < m_list.Model().rowCount(); ++row)
            names.push_back(m_list.Model().BlockAt(row)->Name());
        return names;
    }
    std::vector<int> Marked() {
        return {m_list.Model().MarkedRows().begin(), m_list.Model().MarkedRows().end()};
    }
    // Lets the posted clean-up show the pending changes.
    void Settle() { QCoreApplication::processEvents(); }

    CScratchDir m_dir;
    CBlockProject m_project;
    CRecordingDocument m_document;
    CBlockListView m_list;
    CBlockAlnView m_aln;
    CBlockAlnView m_schem;
    std::vector<QString> m_asked;
    bool m_answerYes = false;
};
