#include "PlaceholderPanes.h"

#include <QPainter>

#include "BlockProject.h"
#include "CommandIds.h"

namespace {

// An empty pane shows its name, faintly, so that the arrangement can be told apart.
void PaintPaneTitle(QWidget* pane) {
    QPainter painter(pane);
    painter.setPen(pane->palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(pane->rect(), Qt::AlignCenter, pane->windowTitle());
}

}  // namespace

CBlockSchemView::CBlockSchemView(QWidget* parent) : CPaneView(kSchemPane, parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CBlockSchemView::paintEvent(QPaintEvent*) {
    PaintPaneTitle(this);
}
