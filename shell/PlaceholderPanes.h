#pragma once
// A plain stand-in for the text pane: it lists the project's molecules (the program's molecule
// selection). The block list, the schematic and the alignment pane are the real ones.

#include <QTreeWidget>

#include "AlignmentPane.h"
#include "MoleculeSelection.h"
#include "PaneView.h"
#include "SchematicPane.h"
#include "blocklist/BlockListView.h"

class CBlockTextView : public CPaneView, public IMoleculeSelection {
    Q_OBJECT
  public:
    explicit CBlockTextView(QWidget* parent = nullptr);

    void ResetContents() override;
    void OnUpdate(CPaneView* sender, int hint) override;
    bool UpdateCommand(int id, CCommandState& state) override;
    void RunCommand(int id) override;

    std::vector<std::string> SelectedMolecules() const override;
    int SelectedCount() const override;
    void SelectMolecules(const std::vector<std::string>& names) override;

    QTreeWidget* List() const { return m_list; }

  signals:
    void selectionChanged();

  private:
    QTreeWidget* m_list;
};
