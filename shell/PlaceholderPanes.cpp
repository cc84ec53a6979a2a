/*
 * Shows the project's molecules in a two-column list of name and sequence length, and acts as the
 * program's molecule selection, so other code reads and sets the selected molecules by name. Each
 * document update rebuilds the list and restores the previous selection. Select All is handled
 * here, and every other command goes to the base pane.
 */
#include "PlaceholderPanes.h"

#include <QHeaderView>
#include <QSet>
#include <QVBoxLayout>

#include "BlockProject.h"
#include "CommandIds.h"

namespace {

// Fills the pane edge to edge with one widget and forwards focus to it, so focusing the pane
// focuses the list.
void FillPane(QWidget* pane, QWidget* content) {
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    pane->setFocusProxy(content);
}

}  // namespace

// Extended selection lets the user pick several molecules, since a search needs at least two. The
// name column stretches and the length column fits its numbers.
CBlockTextView::CBlockTextView(QWidget* parent)
    : CPaneView(kTextPane, parent), m_list(new QTreeWidget(this)) {
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Molecule"), QStringLiteral("Length")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    FillPane(this, m_list);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CBlockTextView::selectionChanged);
}

void CBlockTextView::ResetContents() {
    m_list->clear();
}

// Link changes leave the molecule list unchanged, so they are ignored. Otherwise the selected
// names are kept, the list is rebuilt from the project with its signals blocked, and the names are
// selected again. Molecules that no longer exist simply drop out of the selection.
void CBlockTextView::OnUpdate(CPaneView*, int hint) {
    if (hint == kHintLinks) {
        return;
    }
    const std::vector<std::string> selected = SelectedMolecules();
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    if (CBlockProject* project = Project()) {
        for (int i = 0; i < project->MoleculeCount(); ++i) {
            const CSxMolX* molecule = project->MoleculeAt(i);
            auto* item = new QTreeWidgetItem({QString::fromStdString(molecule->Name()),
                                              QString::number(molecule->SequenceLength())});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            m_list->addTopLevelItem(item);
        }
    }
    SelectMolecules(selected);
    emit selectionChanged();
}

std::vector<std::string> CBlockTextView::SelectedMolecules() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->isSelected()) {
            names.push_back(m_list->topLevelItem(i)->text(0).toStdString());
        }
    }
    return names;
}

int CBlockTextView::SelectedCount() const {
    return static_cast<int>(m_list->selectedItems().size());
}

// Selection is by name. Every item whose name is in names is selected and every other item
// deselected, so an empty vector clears the selection. Signals are blocked during the loop so that
// only one selectionChanged is emitted.
void CBlockTextView::SelectMolecules(const std::vector<std::string>& names) {
    QSet<QString> wanted;
    for (const std::string& name : names) {
        wanted.insert(QString::fromStdString(name));
    }
    {
        const QSignalBlocker blocker(m_list);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_list->topLevelItem(i);
            item->setSelected(wanted.contains(item->text(0)));
        }
    }
    emit selectionChanged();
}

bool CBlockTextView::UpdateCommand(int id, CCommandState& state) {
    // Select All is enabled only when the list has items.
    if (id == ID_EDIT_SELECT_ALL) {
        state.enabled = m_list->topLevelItemCount() > 0;
        return true;
    }
    return CPaneView::UpdateCommand(id, state);
}

void CBlockTextView::RunCommand(int id) {
    if (id == ID_EDIT_SELECT_ALL) {
        m_list->selectAll();
        return;
    }
    CPaneView::RunCommand(id);
}
