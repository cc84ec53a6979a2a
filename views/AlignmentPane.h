#pragma once
// The alignment pane: every molecule as a row of residues, one character per display column,
// laid out by the block links so that linked blocks stand in the same columns (linked residues
// in upper case, "-" for gaps), under a ruler. Its selections are repeated in the schematic
// pane and handed to the document's link, unlink and define-block commands.

#include <vector>

#include "rows/SegmentView.h"

class CBlockAlnView : public CSegmentView {
    Q_OBJECT
  public:
    explicit CBlockAlnView(QWidget* parent = nullptr);

    void OnUpdate(CPaneView* sender, int hint) override;
    bool UpdateCommand(int id, CCommandState& state) override;
    void RunCommand(int id) override;

    // The selected characters of the current row, as shown.
    QString SelectedText() const;
    // The commands of the pane's context menu in order; 0 stands for a separator.
    static const std::vector<int>& ContextMenuCommands();
    const std::vector<int>& ContextMenuIds() const override { return ContextMenuCommands(); }

  private:
    // The tooltip of a cell: the molecule, the residue and its number.
    QString CellTooltip(int row, int column) const;
};
