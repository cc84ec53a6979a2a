#pragma once
// The schematic pane: every molecule as a thin bar scaled so that the whole alignment fits the
// pane's width, linked stretches drawn thick so that they line up across the bars, and the blocks
// chosen in the block list as coloured boxes. It shares the alignment's display columns, so its
// selections, current row and row order are repeated in the alignment pane and back.

#include <vector>

#include "rows/SegmentView.h"

class CBlockSchemView : public CSegmentView {
    Q_OBJECT
  public:
    explicit CBlockSchemView(QWidget* parent = nullptr);

    void OnUpdate(CPaneView* sender, int hint) override;

    // The commands of the pane's context menu in order; 0 stands for a separator.
    static const std::vector<int>& ContextMenuCommands();
    const std::vector<int>& ContextMenuIds() const override { return ContextMenuCommands(); }

  protected:
    std::unique_ptr<CSegmentWnd> CreateMoleculeRow(const std::string& name,
                                                   const std::string& sequence) override;
};
