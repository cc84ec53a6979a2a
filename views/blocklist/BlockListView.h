#pragma once
// The block list pane: one row per block of the project with its colour, name, counts, scores,
// significance and offset. A click chooses a block, which the alignment and schematic panes
// then show selected; presses on the colour column mark blocks (plain, Ctrl, Shift and
// dragging), and marked blocks are shown in their colours in those panes. Blocks are deleted
// and edited from here; a filter line narrows the rows without touching the block set.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaneView.h"
#include "blocklist/BlockListModel.h"
#include "blocklist/BlockListPrint.h"

class CSegmentView;
class CSimBlock;
class QCheckBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;

class CBlockListView : public CPaneView {
    Q_OBJECT
  public:
    // A change of a row's list selection (origin 0) or of its mark (origin 1), waiting to be
    // shown in the other panes. Only the selected bit of the states is looked at.
    struct CPendingChange {
        int item = -1;
        unsigned newState = 0;
        unsigned oldState = 0;
        int origin = 0;
    };
    static constexpr unsigned kSelectedState = 2;

    // Asks a yes/no question (true: yes) or, with `question` false, tells something.
    using Prompt = std::function<bool(const QString& text, bool question)>;
    // Shows the block edit dialog for a block of the project; true when the block was changed.
    using BlockEditor = std::function<bool(CSimBlock& block)>;
    // The frame's pane of a pane number, or null.
    using PaneLookup = std::function<CPaneView*(int number)>;

    static constexpr char kDeleteQuestion[] =
        "Are you sure you want to delete selected block from the project?";
    static constexpr char kMissingMolecule[] =
        "This block cannot be edited: its molecule \"%1\" is no longer in the project.";

    explicit CBlockListView(QWidget* parent = nullptr);
    ~CBlockListView() override;

    void SetPrompt(Prompt prompt) { m_prompt = std::move(prompt); }
    void SetBlockEditor(BlockEditor editor) { m_editor = std::move(editor); }
    void SetPaneLookup(PaneLookup lookup) { m_paneLookup = std::move(lookup); }

    void ResetContents() override;
    void OnUpdate(CPaneView* sender, int hint) override;
    bool UpdateCommand(int id, CCommandState& state) override;
    void RunCommand(int id) override;
    const IPrintableRows* PrintableRows() const override { return &m_printRows; }
    // A row pane made its own selection: the list's chosen block is no longer shown there.
    void ClearChosenBlocks() override;

    // Empties and refills the rows from the project's block set, in block-set order.
    void Rebuild();
    // Takes the values of that block's row again.
    void RefreshBlockRow(const CSimBlock& block);
    // Removes every block with a member on the molecule of that name; the blocks marked before
    // that still exist are marked again. Returns whether any block was removed.
    bool RemoveBlocksOfMolecule(const std::string& name);
    // The block of the focused row, of the first selected row; null when there is none.
    const CSimBlock* FocusedBlock() const;
    const CSimBlock* FirstSelectedBlock() const;

    // Sorts as a click on the column's header does.
    void SortByColumn(int column);
    // Narrows the rows shown (the filter line sets it too).
    void SetFilter(const CBlockListFilter& filter);
    // Deletes the selected blocks after asking; false when nothing was deleted.
    bool DeleteSelectedBlocks();
    // Puts the shown rows, or the selected ones only, on the clipboard as plain text and as Rich
    // Text.
    void CopyRows(bool selectionOnly) const;
    // Opens the block edit dialog for the block of `row`; true when the block was changed.
    bool EditBlockAt(int row);

    // Shows the pending changes in the schematic and alignment panes and forgets them (what
    // the posted clean-up does).
    void ShowPendingChanges();

    QTableView* Table() const { return m_table; }
    CBlockListModel& Model() { return m_model; }
    const CBlockListModel& Model() const { return m_model; }
    QLineEdit* MemberFilter() const { return m_memberFilter; }
    QSpinBox* MinSequencesFilter() const { return m_minSequencesFilter; }
    QCheckBox* SignificantFilter() const { return m_significantFilter; }
    int AnchorRow() const { return m_anchorRow; }
    bool IsDragMarking() const { return m_dragMarking; }
    const std::vector<CPendingChange>& PendingChanges() const { return m_pending; }

    // The commands of the context menu in order; 0 stands for a separator.
    static const std::vector<int>& ContextMenuCommands();
    QMenu* CreateContextMenu(QWidget* parent) const;

  signals:
    // The rows shown and all rows, after a rebuild or a filter change.
    void shownCountChanged(int shown, int total);
    // The chosen or marked blocks changed: commands may change their state.
    void commandStateChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    class QHBoxLayout* CreateFilterLine();
    void SizeColumnsToContent();
    void OnSelectionChanged(const class QItemSelection& selected,
                            const class QItemSelection& deselected);
    bool PressOnColourColumn(class QMouseEvent* event);
    void DragMarkTo(QPoint position);
    void ApplyShiftRule(int row);
    void SetMark(int row, bool marked);
    void AddPending(const CPendingChange& change);
    void ReadFilterLine();
    // The alignment and schematic panes that show rows (null for a pane that does not).
    std::vector<CSegmentView*> RowPanes() const;
    void RefreshRowPanes();
    // Queues the marked blocks and the chosen one to be shown again (after the row panes were
    // rebuilt).
    void ReshowChoices();
    void ClearRowPaneSelections();

    CBlockListModel m_model;
    CBlockListPrintRows m_printRows{m_model};
    QTableView* m_table = nullptr;
    QLineEdit* m_memberFilter = nullptr;
    QSpinBox* m_minSequencesFilter = nullptr;
    QCheckBox* m_significantFilter = nullptr;
    int m_anchorRow = -1;
    bool m_dragMarking = false;
    bool m_cleanupPosted = false;
    std::vector<CPendingChange> m_pending;
    Prompt m_prompt;
    BlockEditor m_editor;
    PaneLookup m_paneLookup;
};
