/*
 * Owns the open block project and the list of panes showing it, and carries out the document's
 * commands: opening and saving projects, adding sequence files, block searches, defining and
 * linking blocks, exports, parameter templates and page setup. Every change to the project is
 * followed by UpdateAllViews, with a hint saying what changed, and by SetModifiedFlag. Together
 * these drive the panes and the window's title and modified mark. The molecule selection and the
 * active pane come from the main window through a pointer and a lookup. SelectedCount,
 * SearchSelected, SelectAligned and ActiveSelection treat a missing one as no selection.
 */
#include "QuilterDoc.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "BlockProject.h"
#include "CommandIds.h"
#include "DeskTopSimTool.h"
#include "GuiPrompt.h"
#include "MoleculeSelection.h"
#include "PageSetupDlg.h"
#include "ProgressDlg.h"
#include "SafeSave.h"
#include "Settings.h"
#include "TcxMsgBox.h"
#include "archive/FileIO.h"
#include "export/SequenceWriters.h"
#include "search/IdenticalSequences.h"
#include "params/ParamsPropSht.h"
#include "rows/SegmentView.h"

namespace {

// Filter for the Save As dialog; DoSave also appends the .bpr suffix by default.
const char kProjectFilter[] = "Tiler Blocks Projects (*.bpr)";
// Besides being shown, this text is the key SearchMolecules compares the chosen action against.
const char kSearchWithoutCopies[] = "Search without identical sequences";
const char kTemplateFilters[] = "Tiler Blocks templates(*.bp1);;All files(*.*)";

// The message of a failed save, with the system's reason on its own line.
QString SaveFailureText(const QString& message, const QString& reason) {
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}

}  // namespace

// Each new project is given the user settings folder.
std::unique_ptr<CBlockProject> CQuilterDoc::NewProject() const {
    return std::make_unique<CBlockProject>(m_settings.UserSettingsDir().toStdString());
}

// m_runDialog runs the search progress dialog modally. RunSearch calls it through this member
// rather than calling exec directly.
CQuilterDoc::CQuilterDoc(CSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_project(NewProject()) {
    m_runDialog = [](CProgressDlg& dialog) { return dialog.exec(); };
}

CQuilterDoc::~CQuilterDoc() = default;

// Dialogs are parented to whatever window is active at the time, which may be null.
QWidget* CQuilterDoc::DialogParent() const {
    return QApplication::activeWindow();
}

QString CQuilterDoc::Title() const {
    return m_pathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_pathName).fileName();
}

// modifiedChanged is emitted only on a real transition, while changed is emitted on every call, so
// listeners that refresh command state hear about repeated edits too.
void CQuilterDoc::SetModifiedFlag(bool modified) {
    const bool was = m_modified;
    m_modified = modified;
    if (was != modified)
        emit modifiedChanged(modified);
    emit changed();
}

// Paths are stored as absolute paths, and an empty path means an untitled project. fileUsed is
// emitted only for a real path.
void CQuilterDoc::SetPathName(const QString& path) {
    m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    // "[*]" is where the window shows its modified mark.
    emit titleChanged(Title() + QStringLiteral("[*] - Tiler Blocks"));
    if (!m_pathName.isEmpty()) {
        emit fileUsed(m_pathName);
    }
}

// The sender already shows its own change and is skipped; passing nullptr updates every view. The
// hint tells each view what changed; for example, kHintLinks lets the text pane skip its rebuild.
void CQuilterDoc::UpdateAllViews(CPaneView* sender, int hint) {
    for (CPaneView* view : m_views) {
        if (view != sender) {
            view->OnUpdate(sender, hint);
        }
    }
    emit changed();
}

// Views drop their contents before the assignment destroys the old project, and then all of them
// are refreshed from the new one.
void CQuilterDoc::ReplaceProject(std::unique_ptr<CBlockProject> project) {
    for (CPaneView* view : m_views) {
        view->ResetContents();
    }
    m_project = std::move(project);
    UpdateAllViews();
}

bool CQuilterDoc::OnNewDocument() {
    ReplaceProject(NewProject());
    SetPathName(QString());
    SetModifiedFlag(false);
    return true;
}

// Only a ClassifyFile result of 1 counts as a block project here; anything else is treated as a
// sequence file.
bool CQuilterDoc::IsBlockProjectFile(const QString& path) {
    return CMolList::ClassifyFile(path.toStdString()) == 1;
}

bool CQuilterDoc::OnOpenDocument(const QString& path) {
    // Anything but a block project leaves the current project and its file name alone, so that
    // a later save cannot write the project over that file.
    if (!IsBlockProjectFile(path)) {
        return false;
    }
    // The wait cursor is restored before any message box appears. Load errors arrive either as
    // archive exceptions, whose report names the file, or as file exceptions. The current project
    // is replaced only after a successful load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<CBlockProject> loaded;
    QString error;
    try {
        loaded = CBlockProject::Load(path.toStdString());
    } catch (const CArchiveException& exception) {
        error = QString::fromStdString(exception.Report(FileNameOf(path.toStdString())));
    } catch (const CFileException&) {
        error = QStringLiteral("Error opening '%1' file").arg(path);
    }
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        CTcxMsgBox::Show(DialogParent(), error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ReplaceProject(std::move(loaded));
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

// Writes the project but changes neither the path nor the modified flag; DoSave does that after
// success. A file exception is reported together with the system's reason and turns into false.
bool CQuilterDoc::OnSaveDocument(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    QString reason;
    try {
        m_project->Save(path.toStdString());
    } catch (const CFileException& e) {
        ok = false;
        reason = QString::fromLocal8Bit(e.Reason());
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        CTcxMsgBox::Show(
            DialogParent(),
            SaveFailureText(QStringLiteral("Error saving '%1' file").arg(path), reason),
            MB_OK | MB_ICONEXCLAMATION);
    }
    return ok;
}

// An empty path means Save As. The dialog suggests the current file, or Untitled.bpr in the home
// folder, and appends .bpr when no suffix is typed. A cancelled dialog or failed save returns
// false and leaves the name and modified flag as they were.
bool CQuilterDoc::DoSave(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        const QString suggested = m_pathName.isEmpty()
                                      ? QDir::home().filePath(QStringLiteral("Untitled.bpr"))
                                      : m_pathName;
        QFileDialog dialog(DialogParent(), QStringLiteral("Save As"), suggested,
                           QString::fromLatin1(kProjectFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("bpr"));
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        target = dialog.selectedFiles().value(0);
    }
    if (target.isEmpty() || !OnSaveDocument(target)) {
        return false;
    }
    SetPathName(target);
    SetModifiedFlag(false);
    return true;
}

// True means the caller may go on: there was nothing to save, the project was saved, or the
// changes were discarded. Cancel, closing the box, or a failed save gives false.
bool CQuilterDoc::SaveModified() {
    if (!m_modified) {
        return true;
    }
    switch (CTcxMsgBox::Show(DialogParent(), QStringLiteral("Save changes to %1?").arg(Title()),
                             MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return DoSave(m_pathName);
        case IDNO:
            return true;
        default:
            return false;
    }
}

// Each file is added on its own with the same prompt, so one failure does not stop the rest. The
// views are refreshed once, and only if at least one file was added; the return value says whether
// any was.
bool CQuilterDoc::AddFiles(const QStringList& paths) {
    CGuiPrompt prompt(DialogParent());
    bool added = false;
    for (const QString& path : paths) {
        if (m_project->AddFile(path.toStdString(), prompt)) {
            added = true;
            SetModifiedFlag();
        }
    }
    if (added) {
        UpdateAllViews(nullptr, kHintMolecules);
    }
    return added;
}

void CQuilterDoc::AddFilesWithDialog() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        DialogParent(), QStringLiteral("Add files to project"), QString(),
        QStringLiteral("All files(*.*);;Text files(*.txt)"));
    AddFiles(paths);
}

int CQuilterDoc::SelectedCount() const {
    return m_selection ? m_selection->SelectedCount() : 0;
}

// How a search that did not complete ended; the message is empty unless it ran out of room.
struct CQuilterDoc::CSearchStop {
    std::string message;
    // The cutoff the search could work with; -1 means none is offered.
    int workingCutoff = -1;
    int copies = 0;  // molecules whose sequence copies an earlier one's
};

// Selected names that are not found in the project are skipped.
bool CQuilterDoc::SearchSelected() {
    if (!m_selection) {
        return false;
    }
    std::vector<const CSxMolX*> molecules;
    for (const std::string& name : m_selection->SelectedMolecules()) {
        if (const CSxMolX* molecule = m_project->FindByName(name)) {
            molecules.push_back(molecule);
        }
    }
    return SearchMolecules(molecules);
}

// Repeats the search until it completes or the user stops. A stop without a message is a plain
// failure or cancel. Otherwise the message offers a retry with the cutoff the search suggests, a
// retry without copied sequences, or both. For example, 5 molecules with 2 copies leave 3, so the
// second retry is offered; 3 molecules with 2 copies leave 1, so it is not.
bool CQuilterDoc::SearchMolecules(std::vector<const CSxMolX*> molecules) {
    std::string leftOut;
    for (;;) {
        CSearchStop stop;
        if (RunSearch(molecules, stop)) {
            UpdateAllViews(nullptr, kHintBlocks);
            SetModifiedFlag();
            if (!leftOut.empty()) {
                CTcxMsgBox::Show(DialogParent(),
                                 QStringLiteral("Searched without the identical sequences: %1.")
                                     .arg(QString::fromStdString(leftOut)),
                                 MB_OK | MB_ICONASTERISK);
            }
            return true;
        }
        if (stop.message.empty()) {
            return false;
        }
        QStringList actions;
        if (stop.workingCutoff >= 0) {
            actions << QStringLiteral("Search with cutoff %1").arg(stop.workingCutoff);
        }
        // Offered while at least two molecules would remain to compare.
        if (stop.copies > 0 && static_cast<int>(molecules.size()) - stop.copies >= 2) {
            actions << QString::fromLatin1(kSearchWithoutCopies);
        }
        const int answer =
            CTcxMsgBox::ShowWithActions(DialogParent(), QString::fromStdString(stop.message),
                                        actions, MB_OK | MB_ICONEXCLAMATION);
        // An answer below kFirstAction is the plain OK. Higher answers index actions counting from
        // kFirstAction.
        if (answer < CTcxMsgBox::kFirstAction) {
            return false;
        }
        // Only the two actions can be offered, so any chosen action other than dropping copies is
        // the cutoff retry below.
        if (actions[answer - CTcxMsgBox::kFirstAction] == QLatin1String(kSearchWithoutCopies)) {
            // The copies are dropped from the molecules and the search runs again. leftOut, passed
            // to WithoutCopies, is reported once a search completes.
            molecules = WithoutCopies(molecules, leftOut);
            continue;
        }
        // As if the user had entered the cutoff in the parameters before searching again: the
        // project keeps it whether or not that search completes.
        m_project->Params().SetCutoff(stop.workingCutoff);
        SetModifiedFlag();
    }
}

// The project calls run with its search job. run shows a progress dialog whose worker builds the
// search tool, runs it, and copies its stop message, working cutoff and number of copies into
// stop, which SearchMolecules uses to offer retries. The search succeeds only when the dialog is
// accepted.
bool CQuilterDoc::RunSearch(const std::vector<const CSxMolX*>& molecules, CSearchStop& stop) {
    CGuiPrompt prompt(DialogParent());
    const auto run = [this, &stop](CSearchJob& job) {
        CProgressDlg dialog(
            QStringLiteral("Block search progress"),
            [&job, &stop](CProgressDlg& progress) {
                CDeskTopSimTool tool(job.matrix, job.parameters, job.molecules, &job.result,
                                     progress);
                const int ok = tool.Run();
                stop.message = tool.StoppedMessage();
                stop.workingCutoff = tool.WorkingCutoff();
                stop.copies = CountCopies(tool.CopyOf());
                return ok;
            },
            true, true, DialogParent());
        return m_runDialog(dialog) == QDialog::Accepted;
    };
    return m_project->Search(molecules, run, prompt);
}

// True once the block set holds at least one molecule; Export MSF, Select Aligned and Define Block
// require it.
bool CQuilterDoc::HasBlockMolecules() const {
    return m_project->BlockSet().MoleculeCount() > 0;
}

bool CQuilterDoc::HasLinks() const {
    return m_project->HasLinks();
}

// Selects in the molecule selection exactly the molecules found in the block set and deselects all
// others; null entries are skipped.
void CQuilterDoc::SelectAligned() {
    if (!m_selection) {
        return;
    }
    std::vector<std::string> names;
    const CSimBlockSet& blocks = m_project->BlockSet();
    for (int i = 0; i < blocks.MoleculeCount(); ++i) {
        if (const CSxMolX* molecule = m_project->BlockMoleculeAt(i)) {
            names.push_back(molecule->Name());
        }
    }
    m_selection->SelectMolecules(names);
}

// Empty when no lookup is set or no pane is active.
std::vector<ALN_BSEL_ENTRY> CQuilterDoc::ActiveSelection() const {
    const CPaneView* pane = m_activePane ? m_activePane() : nullptr;
    return pane ? pane->SelectionEntries() : std::vector<ALN_BSEL_ENTRY>{};
}

// Only views that are CSegmentView are returned.
std::vector<CSegmentView*> CQuilterDoc::SequencePanes() const {
    std::vector<CSegmentView*> panes;
    for (CPaneView* view : m_views) {
        if (auto* pane = dynamic_cast<CSegmentView*>(view))
            panes.push_back(pane);
    }
    return panes;
}

void CQuilterDoc::ShowMessage(const char* text) const {
    CTcxMsgBox::Show(DialogParent(), QString::fromLatin1(text), MB_OK | MB_ICONEXCLAMATION);
}

// Builds a block from the active pane's selection. On success every view is refreshed and each
// sequence pane shows the new block selected.
void CQuilterDoc::DefineBlock() {
    const CSimBlock* block = m_project->DefineBlock(ActiveSelection());
    if (!block) {
        ShowMessage(DocMessages::kNoBlockInSelection);
        return;
    }
    UpdateAllViews(nullptr, kHintBlocks);
    // The new block stands selected where it was made.
    for (CSegmentView* pane : SequencePanes())
        pane->ShowBlockSelected(*block, false, true);
    SetModifiedFlag();
}

void CQuilterDoc::LinkSelection() {
    const std::vector<ALN_BSEL_ENTRY> selection = ActiveSelection();
    // A selection that makes no link at all is told apart from one that contradicts the links.
    if (!MakeLinkRequest(m_project->Layout(), selection)) {
        ShowMessage(DocMessages::kCannotLinkSelection);
        return;
    }
    CGuiPrompt prompt(DialogParent());
    std::vector<ALN_BSEL_ENTRY> linked;
    // When Link returns false, nothing is refreshed or marked modified. Otherwise the sequence
    // panes show the linked columns it reports.
    if (!m_project->Link(selection, prompt, &linked))
        return;
    UpdateAllViews(nullptr, kHintLinks);
    for (CSegmentView* pane : SequencePanes())
        pane->ShowLinkedColumns(linked);
    SetModifiedFlag();
}

// Unlink works on the active selection. When it finds nothing to unlink, a message says so and the
// project is not marked modified.
void CQuilterDoc::UnlinkSelection() {
    if (!m_project->Unlink(ActiveSelection())) {
        ShowMessage(DocMessages::kNothingToUnlink);
        return;
    }
    UpdateAllViews(nullptr, kHintLinks);
    SetModifiedFlag();
}

// Removing all links always marks the project modified, even when there were none.
void CQuilterDoc::UnlinkAll() {
    m_project->UnlinkAll();
    UpdateAllViews(nullptr, kHintLinks);
    SetModifiedFlag();
}

// Undo and redo change the links the file holds, so the project then differs from its file.
void CQuilterDoc::StepLinkHistory(bool forward) {
    // Redo when forward and Undo otherwise; a false result means no step was available.
    if (!(forward ? m_project->Redo() : m_project->Undo())) {
        ShowMessage(forward ? DocMessages::kNothingToRedo : DocMessages::kNothingToUndo);
        return;
    }
    UpdateAllViews(nullptr, kHintLinks);
    SetModifiedFlag();
}

// The filter list depends on the molecule type. The chosen filter's position, counted from 1,
// picks the writer format: for proteins, "FASTA(*.txt)" gives 3. A filter not found in the list
// gives -1 from indexOf, so the format becomes 0. Only selected molecules found in the project are
// exported.
void CQuilterDoc::ExportMolecules() {
    const bool nucleic = m_project->MoleculeType() == kTypeNucleic;
    const QStringList filters =
        nucleic ? QStringList{"GenBank(*.gb)", "EMBL(*.txt)", "FASTA(*.txt)", "raw sequence(*.txt)"}
                : QStringList{"GenPept(*.gp)", "SWISS-PROT(*.txt)", "FASTA(*.txt)",
                              "raw sequence(*.txt)"};
    QFileDialog dialog(DialogParent(), nucleic ? QStringLiteral("Export DNA...")
                                               : QStringLiteral("Export Proteins..."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const int filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    std::vector<const CSxMol*> molecules;
    for (const std::string& name : m_selection->SelectedMolecules()) {
        if (const CSxMolX* molecule = m_project->FindByName(name)) {
            molecules.push_back(molecule);
        }
    }
    const QString path = dialog.selectedFiles().front();
    QString reason;
    // SaveFileContents reports a failure through reason, which is appended to the message.
    if (!SaveFileContents(path, ::ExportMolecules(molecules, filter), &reason)) {
        CTcxMsgBox::Show(
            DialogParent(),
            SaveFailureText(QStringLiteral("Error opening '%1' file").arg(path), reason),
            MB_OK | MB_ICONEXCLAMATION);
    }
}

// The MSF text is built before a file is asked for, and no dialog appears if it cannot be written.
void CQuilterDoc::ExportMsf() {
    CMsfExport msf = m_project->BuildMsf();
    if (!msf.IsWritable()) {
        return;
    }
    QFileDialog dialog(DialogParent(), QStringLiteral("Export MSF Format"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("msf"));
    dialog.setNameFilters({"MSF projects(*.msf)", "Text files(*.txt)", "All files(*.*)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().front();
    QString reason;
    if (!SaveFileContents(path, msf.Write(), &reason)) {
        CTcxMsgBox::Show(
            DialogParent(),
            SaveFailureText(QStringLiteral("Error opening '%1' file").arg(path), reason), MB_OK);
    }
}

// Only an existing file can be chosen, and .bp1 is the default suffix.
void CQuilterDoc::LoadTemplate() {
    QFileDialog dialog(DialogParent(), QStringLiteral("Open Template"), QString(),
                       QString::fromLatin1(kTemplateFilters));
    dialog.setDefaultSuffix(QStringLiteral("bp1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    CGuiPrompt prompt(DialogParent());
    // Whatever the file held, the parameters may have been reset: the project changed.
    m_project->Params().LoadTemplate(dialog.selectedFiles().front().toStdString(), &prompt);
    {
        SetModifiedFlag();
        UpdateAllViews(nullptr, kHintLinks);
    }
}

// Saving a template writes only the template file, so the project is not marked modified.
void CQuilterDoc::SaveTemplate() {
    QFileDialog dialog(DialogParent(), QStringLiteral("Save Template"), QString(),
                       QString::fromLatin1(kTemplateFilters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bp1"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    CGuiPrompt prompt(DialogParent());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_project->Params().SaveTemplate(dialog.selectedFiles().front().toStdString(), prompt);
    QApplication::restoreOverrideCursor();
}

// Nothing changes unless the sheet is accepted.
void CQuilterDoc::BlocksSetup() {
    CParamsPropSht sheet(m_project->Params(), DialogParent());
    if (sheet.Run() == QDialog::Accepted) {
        // A new expectation limit changes which blocks are significant; colours and the
        // search values take effect at the next search.
        SetModifiedFlag();
        UpdateAllViews(nullptr, kHintBlocks);
    }
}

// Page setup lives in the settings, not the project. It neither marks the project modified nor
// reaches the views, and printing reads it from the settings.
void CQuilterDoc::PageSetup() {
    CPageSetupDlg dialog(m_settings.LoadPageSetup(), DialogParent());
    if (dialog.exec() == QDialog::Accepted) {
        m_settings.SavePageSetup(dialog.Result());
    }
}

// The program keeps no molecule database of its own: the command offers the sequence folders
// of this computer, starting with the examples that come with the program.
void CQuilterDoc::LoadFromLocalDatabase() {
    // The examples folder beside the program is preferred, then the home folder. If neither
    // exists, the dialog opens with no start folder. Chosen files go through AddFiles, so a
    // cancelled dialog adds nothing.
    const QString programDir = QCoreApplication::applicationDirPath();
    QString start;
    for (const QString& dir : {programDir + QStringLiteral("/../share/tiler-blocks/examples"),
                               QStandardPaths::writableLocation(QStandardPaths::HomeLocation)}) {
        if (QFileInfo(dir).isDir()) {
            start = QDir(dir).absolutePath();
            break;
        }
    }
    AddFiles(QFileDialog::getOpenFileNames(DialogParent(),
                                           QStringLiteral("Load from Local Database"), start,
                                           QStringLiteral("All files(*.*)")));
}

// Returns false for ids the document does not handle. Search needs at least two selected
// molecules. Define Block needs block molecules and at least two selection entries, and Link needs
// at least two entries.
bool CQuilterDoc::UpdateCommand(int id, CCommandState& state) {
    switch (id) {
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_ADD_FILES:
        case ID_LOAD_LOCAL_DATABASE:
        case ID_SETUP_LOAD:
        case ID_SETUP_SAVE:
        case ID_FILE_PAGE_SETUP:
            state.enabled = m_project != nullptr;
            return true;
        case ID_SEARCH_BLOCKS:
            state.enabled = SelectedCount() >= 2;
            return true;
        case ID_EXPORT_MOLECULES:
            state.enabled = SelectedCount() > 0;
            return true;
        case ID_EXPORT_MSF:
        case ID_SELECT_ALIGNED:
            state.enabled = HasBlockMolecules();
            return true;
        case ID_DEFINE_BLOCK:
            state.enabled = HasBlockMolecules() && ActiveSelection().size() >= 2;
            return true;
        case ID_LINK:
            state.enabled = ActiveSelection().size() >= 2;
            return true;
        case ID_UNLINK:
            state.enabled = HasLinks() && !ActiveSelection().empty();
            return true;
        case ID_UNLINK_ALL:
            state.enabled = HasLinks();
            return true;
        case ID_UNDO_LINK:
            state.enabled = m_project->CanUndo();
            return true;
        case ID_REDO_LINK:
            state.enabled = m_project->CanRedo();
            return true;
        case ID_BLOCKS_SETUP:
            state.enabled = m_project != nullptr;
            return true;
        default:
            return false;
    }
}

// Save passes the current path, so an untitled project goes through the Save As dialog, as Save As
// always does.
void CQuilterDoc::RunCommand(int id) {
    switch (id) {
        case ID_FILE_SAVE:
            DoSave(m_pathName);
            break;
        case ID_FILE_SAVE_AS:
            DoSave(QString());
            break;
        case ID_ADD_FILES:
            AddFilesWithDialog();
            break;
        case ID_LOAD_LOCAL_DATABASE:
            LoadFromLocalDatabase();
            break;
        case ID_SETUP_LOAD:
            LoadTemplate();
            break;
        case ID_SETUP_SAVE:
            SaveTemplate();
            break;
        case ID_FILE_PAGE_SETUP:
            PageSetup();
            break;
        case ID_SEARCH_BLOCKS:
            SearchSelected();
            break;
        case ID_BLOCKS_SETUP:
            BlocksSetup();
            break;
        case ID_EXPORT_MOLECULES:
            ExportMolecules();
            break;
        case ID_EXPORT_MSF:
            ExportMsf();
            break;
        case ID_SELECT_ALIGNED:
            SelectAligned();
            break;
        case ID_DEFINE_BLOCK:
            DefineBlock();
            break;
        case ID_LINK:
            LinkSelection();
            break;
        case ID_UNLINK:
            UnlinkSelection();
            break;
        case ID_UNLINK_ALL:
            UnlinkAll();
            break;
        case ID_UNDO_LINK:
            StepLinkHistory(false);
            break;
        case ID_REDO_LINK:
            StepLinkHistory(true);
            break;
        default:
            break;
    }
}
