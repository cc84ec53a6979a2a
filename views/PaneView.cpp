/*
 * Holds what all four panes share: the pane number and title, the document pointer, next-pane
 * switching, and context menus built from the frame's actions. The frame sets an action lookup,
 * and CreateCommandMenu uses it to turn command ids into menu entries.
 */
#include "PaneView.h"

#include <QMenu>

#include "CommandIds.h"

CPaneView::CPaneView(int paneNumber, QWidget* parent) : QWidget(parent), m_paneNumber(paneNumber) {
    // A number outside the four panes gives an empty title and object name.
    setWindowTitle(PaneTitle(paneNumber));
    setObjectName(PaneTitle(paneNumber));
    setFocusPolicy(Qt::StrongFocus);
}

QString CPaneView::PaneTitle(int paneNumber) {
    switch (paneNumber) {
        case kTextPane:
            return QStringLiteral("Text pane");
        case kListPane:
            return QStringLiteral("Block List Pane");
        case kSchemPane:
            return QStringLiteral("Schematic Pane");
        case kAlnPane:
            return QStringLiteral("Alignment Pane");
        default:
            return {};
    }
}

void CPaneView::OnUpdate(CPaneView*, int) {
    update();
}

bool CPaneView::UpdateCommand(int id, CCommandState& state) {
    if (id != ID_NEXT_PANE) {
        return false;
    }
    // Each entry names the pane after the one at that index; the text pane (0) reads "Activate
    // Block List Pane" and the alignment pane (3) wraps to "Activate Text Pane".
    static const char* const kNextTexts[kPaneCount] = {
        "Activate Block List Pane", "Activate Schematic Pane", "Activate Alignment Pane",
        "Activate Text Pane"};
    state.enabled = true;
    state.text = QString::fromLatin1(kNextTexts[m_paneNumber % kPaneCount]);
    return true;
}

void CPaneView::RunCommand(int id) {
    if (id == ID_NEXT_PANE) {
        // The index wraps in the same way as the text: from pane 3, (3 + 1) % 4 asks for pane 0.
        emit activatePaneRequested((m_paneNumber + 1) % kPaneCount);
    }
}

QMenu* CPaneView::CreateCommandMenu(const std::vector<int>& ids, QWidget* parent) const {
    auto* menu = new QMenu(parent);
    for (int id : ids) {
        // A 0 id becomes a separator; an id without an action is left out, so its neighbouring
        // separators stay.
        if (id == 0) {
            menu->addSeparator();
        } else if (QAction* action = CommandAction(id)) {
            menu->addAction(action);
        }
    }
    return menu;
}
