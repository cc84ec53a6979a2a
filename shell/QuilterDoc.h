#pragma once
// The document: owns the one block project, turns commands into project operations and tells
// the panes when the project changed. Files are read and written here, saves atomically.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "CommandTarget.h"
#include "PaneView.h"

class CBlockProject;
class CSxMolX;
class CSegmentView;
class CSettings;
class IMoleculeSelection;
class CProgressDlg;

// What the link commands say when there is nothing for them to do.
namespace DocMessages {
inline constexpr char kCannotLinkSelection[] =
    "The selection cannot be linked: select residues in at least two rows of molecules that took "
    "part in the block search.";
inline constexpr char kNothingToUnlink[] = "Nothing in the selection is linked.";
inline constexpr char kNoBlockInSelection[] =
    "The selection does not make a block: select residues in at least two rows of molecules "
    "that took part in the block search.";
inline constexpr char kNothingToUndo[] = "There is no link operation to undo.";
inline constexpr char kNothingToRedo[] = "There is no link operation to redo.";
}  // namespace DocMessages

class CQuilterDoc : public QObject, public ICommandTarget, public IPaneDocument {
    Q_OBJECT
  public:
    // Runs a prepared progress dialog; returns its result. Tests replace it to press Cancel.
    using DialogRunner = std::function<int(CProgressDlg&)>;

    explicit CQuilterDoc(CSettings& settings, QObject* parent = nullptr);
    ~CQuilterDoc() override;

    CBlockProject* Project() const override { return m_project.get(); }
    void SetModifiedFlag(bool modified = true) override;
    bool IsModified() const { return m_modified; }
    QString PathName() const { return m_pathName; }
    // "Untitled" or the project's file name.
    QString Title() const;

    void AddView(CPaneView* view) {
        m_views.push_back(view);
        view->SetDocument(this);
    }
    const QList<CPaneView*>& Views() const { return m_views; }
    void SetMoleculeSelection(IMoleculeSelection* selection) { m_selection = selection; }
    // The pane whose selection the define-block, link and unlink commands take.
    using ActivePaneLookup = std::function<CPaneView*()>;
    void SetActivePaneLookup(ActivePaneLookup lookup) { m_activePane = std::move(lookup); }
    void UpdateAllViews(CPaneView* sender = nullptr, int hint = kHintAll);
    void ProjectChanged(CPaneView* sender, int hint) override { UpdateAllViews(sender, hint); }

    bool OnNewDocument();
    // Opens a block project; a file that is none leaves the current project as it was.
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);
    // Saves under `path`, or asks for a name when it is empty.
    bool DoSave(const QString& path);
    // Offers to save a modified project; false when the user cancelled.
    bool SaveModified();

    // Adds sequence files in order; returns whether any was added.
    bool AddFiles(const QStringList& paths);
    // Searches the selected molecules through the progress dialog; true when blocks were
    // installed. A search that stops for lack of room offers to search again with the lowest
    // cutoff that completes, or without the molecules that copy others.
    bool SearchSelected();
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // Whether a file is a block project (it begins with the project tag).
    static bool IsBlockProjectFile(const QString& path);

    bool UpdateCommand(int id, CCommandState& state) override;
    void RunCommand(int id) override;

  signals:
    // The project or its file changed: commands may change their state.
    void changed();
    void titleChanged(const QString& windowTitle);
    // The project now differs from its file (or no longer does).
    void modifiedChanged(bool modified);
    // A project file was opened or saved (for the recent-file list).
    void fileUsed(const QString& path);

  private:
    struct CSearchStop;
    bool SearchMolecules(std::vector<const CSxMolX*> molecules);
    // One search through the progress dialog; a search out of room fills `stop`.
    bool RunSearch(const std::vector<const CSxMolX*>& molecules, CSearchStop& stop);
    // A new project with the parameters of the user's "default.bp1".
    std::unique_ptr<CBlockProject> NewProject() const;
    void ReplaceProject(std::unique_ptr<CBlockProject> project);
    void SetPathName(const QString& path);
    void AddFilesWithDialog();
    void ExportMolecules();
    void ExportMsf();
    void LoadTemplate();
    void SaveTemplate();
    void PageSetup();
    // "Tiler Blocks Setup": the parameters sheet over the project's parameter record.
    void BlocksSetup();
    void LoadFromLocalDatabase();
    void SelectAligned();
    // The selection entries of the active pane.
    std::vector<ALN_BSEL_ENTRY> ActiveSelection() const;
    // The panes that lay the molecules out by the links.
    std::vector<CSegmentView*> SequencePanes() const;
    void DefineBlock();
    void LinkSelection();
    void UnlinkSelection();
    void UnlinkAll();
    void StepLinkHistory(bool forward);
    void ShowMessage(const char* text) const;
    bool HasBlockMolecules() const;
    bool HasLinks() const;
    int SelectedCount() const;
    QWidget* DialogParent() const;

    CSettings& m_settings;
    std::unique_ptr<CBlockProject> m_project;
    QList<CPaneView*> m_views;
    IMoleculeSelection* m_selection = nullptr;
    ActivePaneLookup m_activePane;
    QString m_pathName;
    bool m_modified = false;
    DialogRunner m_runDialog;
};
