#pragma once
// A plain stand-in for the schematic pane, which is empty; the other panes are the real ones.

#include "AlignmentPane.h"
#include "PaneView.h"
#include "blocklist/BlockListView.h"
#include "text/TextPane.h"

class CBlockSchemView : public CPaneView {
    Q_OBJECT
  public:
    explicit CBlockSchemView(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
