#pragma once
// Base of the panes that show the molecules as rows laid out by the block links: builds the
// rows from the project, marks blocks as selected or coloured, and trims mouse selections at
// gaps.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SelectionMirror.h"
#include "layout/AlignmentLayout.h"
#include "layout/Selection.h"
#include "rows/SegmentWnd.h"
#include "rows/TilxView.h"

class CSimBlock;
class QMenu;

// The alignment and schematic panes repeat each other's selections, current row and row order
// (ISelectionMirror); the events one pane receives from the other are not sent back.
class CSegmentView : public CTilxView, public ISelectionMirror {
    Q_OBJECT
  public:
    // `scrollsMirror`: whether the other pane scrolls to a mouse selection made in this one.
    CSegmentView(int paneNumber, bool scrollsMirror, QWidget* parent = nullptr);

    // The pane whose selections this one repeats and which repeats this one's (or null).
    void SetMirror(ISelectionMirror* mirror) { m_mirror = mirror; }

    // The rows refer to the project: drop them before it goes.
    void ResetContents() override;

    // Rebuilds every row from the project: one row per molecule in project order, the ruler,
    // the links applied.
    void BuildRows();
    const CAlignmentLayout& Layout() const { return m_layout; }
    // The molecule row of that name, or null.
    CSegmentWnd* MoleculeRow(const std::string& name) const;

    // The selected columns of every row, in row order.
    std::vector<ALN_BSEL_ENTRY> SelectionEntries() const override;
    // Replaces the selection by these entries (rows that are missing are skipped).
    void SetSelectionEntries(const std::vector<ALN_BSEL_ENTRY>& entries);

    // Shows a block as selected: with `add` its residues are coloured in its colour (and the
    // block is remembered), otherwise the selection becomes the block's columns. With `scroll`
    // the control scrolls to show the block's first column.
    void ShowBlockSelected(const CSimBlock& block, bool add, bool scroll);
    void RemoveBlockSelection(int blockIdentifier);
    // Clears the selection and every coloured block.
    void ClearBlockSelection();
    const std::vector<int>& AddedBlocks() const { return m_addedBlocks; }

    // Selects the columns a link now holds and scrolls to show its first column.
    void ShowLinkedColumns(const std::vector<ALN_BSEL_ENTRY>& columns);

    // The selected residues of the current row, and showing residues received from a sibling
    // program on the row of that molecule.
    std::optional<CResidueSelection> SelectionForBroadcast() const override;
    // The residues selected on the row of `molecule`, or nothing.
    std::optional<CResidueSelection> SelectedResidues(const std::string& molecule) const;
    bool ShowReceivedSelection(const CResidueSelection& selection) override;

    void MirrorSelectionCompleted(const std::vector<ALN_BSEL_ENTRY>& entries, bool scroll) override;
    void MirrorSelectionCleared() override;
    void MirrorRowRange(const std::string& row, int start, int end) override;
    void MirrorRowMoved(const std::string& row, int index) override;
    void MirrorCurrentRow(const std::string& row) override;

    // The pane's context menu built from the frame's actions (commands without one are left
    // out).
    QMenu* CreateContextMenu(QWidget* parent) const;

  signals:
    // A mouse selection was completed: the blocks chosen in the block list no longer stand for
    // the selection (sent before the selection is trimmed and repeated in the other pane).
    void chosenBlocksDropped();
    // A mouse selection was completed and trimmed at gaps.
    void selectionCompleted();

  protected:
    // The commands of the context menu in order; 0 stands for a separator.
    virtual const std::vector<int>& ContextMenuIds() const = 0;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Makes the row of one molecule; panes make their own kind.
    virtual std::unique_ptr<CSegmentWnd> CreateMoleculeRow(const std::string& name,
                                                           const std::string& sequence);
    const CSegmentColours& Colours() const { return m_colours; }

  private:
    std::string RowName(int index) const;
    std::optional<CResidueSelection> ResiduesSelectedOnRow(int index) const;
    void TrimSelectionAtGaps();
    void ConnectMirroring();

    ISelectionMirror* m_mirror = nullptr;
    bool m_scrollsMirror;
    bool m_mirroring = false;  // set while repeating the other pane's event

    CAlignmentLayout m_layout;
    CSegmentColours m_colours;
    // Block colours by identifier, taken from the block set at every build.
    std::unordered_map<int, std::uint32_t> m_blockColours;
    std::vector<int> m_addedBlocks;
};
