#pragma once
// The text pane: the project's molecule browser. One folder per molecule holding its
// description, feature map and protein analysis; the folders selected here are the program's
// molecule selection (the search, the export and the delete and rename commands act on them).

#include <functional>
#include <optional>

#include "MoleculeSelection.h"
#include "PaneView.h"
#include "TextArea.h"
#include "TextRows.h"
#include "text/LinkTargets.h"
#include "text/TextOutline.h"

class CBlockTextView : public CPaneView, public IMoleculeSelection {
    Q_OBJECT
  public:
    enum DeleteAnswer { kDeleteYes, kDeleteYesToAll, kDeleteNo, kDeleteNoToAll };
    // Asks whether to delete one molecule; `several` enables the two "All" answers.
    using DeletePrompt = std::function<DeleteAnswer(const QString& question, bool several)>;
    // Asks for a molecule's new name; nothing when cancelled.
    using RenamePrompt = std::function<std::optional<QString>(const QString& name)>;
    using MessageShow = std::function<void(const QString& text)>;
    // Hands a link to the desktop; false when nothing could open it.
    using LinkOpener = std::function<bool(const QString& href)>;
    // Shows residues of a molecule in the sequence panes.
    using StretchShow = std::function<void(const CResidueSelection& residues)>;
    // The residues of a molecule selected in the sequence panes, whose analysis the molecule's
    // folder shows beside the entire protein's.
    using MarkedRegion = std::function<std::optional<CResidueSelection>(const std::string& name)>;
    // Asks where the Camera writes its file; empty when cancelled.
    using SavePathPrompt = std::function<QString()>;

    explicit CBlockTextView(QWidget* parent = nullptr);

    void ResetContents() override;
    void OnUpdate(CPaneView* sender, int hint) override;
    bool UpdateCommand(int id, CCommandState& state) override;
    void RunCommand(int id) override;
    const IPrintableRows* PrintableRows() const override { return &m_rows; }

    std::vector<std::string> SelectedMolecules() const override;
    int SelectedCount() const override;
    void SelectMolecules(const std::vector<std::string>& names) override;

    // Finds the next (or previous) paragraph holding `text` from the focus, opening the folders
    // around it; false when there is none.
    bool FindText(const QString& text, bool forward);
    // The plain text of the focused paragraph with everything inside it.
    QString FocusedText() const;
    // The folders of the selected molecules (or of all), every folder open, to the clipboard as
    // plain text and Rich Text, or to a Rich Text file; false (with a message) when the file
    // could not be written.
    void CopyMolecules(bool selectionOnly) const;
    bool SaveMolecules(bool selectionOnly, const QString& path) const;
    // The context menu's commands at `row` (-1: below the rows).
    const std::vector<int>& ContextMenuCommands(int row) const;

    void SetDeletePrompt(DeletePrompt prompt) { m_deletePrompt = std::move(prompt); }
    void SetRenamePrompt(RenamePrompt prompt) { m_renamePrompt = std::move(prompt); }
    void SetMessageShow(MessageShow show) { m_message = std::move(show); }
    void SetLinkOpener(LinkOpener opener) { m_linkOpener = std::move(opener); }
    void SetSavePathPrompt(SavePathPrompt prompt) { m_savePathPrompt = std::move(prompt); }
    void SetStretchShow(StretchShow show) { m_stretchShow = std::move(show); }
    void SetMarkedRegion(MarkedRegion region) { m_markedRegion = std::move(region); }
    // The sequence panes' selection changed: the folders are described again once the events
    // of the moment are handled (several changes in a row cost one update).
    void MarkedRegionsChanged();

    CTextArea* Area() const { return m_area; }
    const CTextOutline& Outline() const { return m_outline; }

  signals:
    void selectionChanged();

  private:
    void Rebuild();
    CTextPar Describe(int molecule) const;
    int FocusMolecule() const;
    // Runs a folder command on the focused row; `command` returns the focus row afterwards.
    void RunFolderCommand(const std::function<int(int row)>& command);
    void DeleteSelected();
    void RenameFocused();
    void AddFocusedToBlockSet();
    void AskFind();
    // F3 and Shift+F3: the last text again, forward or back; asked for when there is none.
    void FindAgain(bool forward);
    void TakePicture();
    std::vector<CTextPar> MoleculeFolders(bool selectionOnly) const;
    void CopyFocused() const;
    void OpenLink(const QString& href);
    void ShowStretch(const CStretchTarget& stretch);
    void ShowContextMenu(const QPoint& globalPos, int row);
    QString DeleteMenuText() const;

    CTextOutline m_outline;
    CTextRows m_rows;
    CTextArea* m_area;
    QString m_lastFind;
    DeletePrompt m_deletePrompt;
    RenamePrompt m_renamePrompt;
    MessageShow m_message;
    LinkOpener m_linkOpener;
    SavePathPrompt m_savePathPrompt;
    StretchShow m_stretchShow;
    MarkedRegion m_markedRegion;
    bool m_rebuildPosted = false;
};
