/*
 * Shows the project's molecules as an outline of folders in a CTextArea and turns the program's
 * commands on that outline into project changes. Rebuild has CTextOutline describe every molecule
 * again through Describe, and it carries over the open folders, the focus, the scroll position and
 * the selection. The selection is kept by molecule name. CTextArea shows rows laid out by the
 * CTextRows that this pane also hands out for printing. Deleting, renaming and adding to the block
 * set change the project and then tell the document, with a hint saying what changed. Most dialogs
 * and the desktop are reached through replaceable callbacks, whose defaults the constructor
 * installs.
 */
#include "TextPane.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "BlockProject.h"
#include "CameraDlg.h"
#include "CommandIds.h"
#include "RichClipboard.h"
#include "SafeSave.h"
#include "text/Anchors.h"
#include "text/MoleculeRtf.h"

namespace {

// Any outcome other than Yes, Yes To All or No To All returns kDeleteNo, and No is also the
// default button, so pressing Enter alone never deletes.
CBlockTextView::DeleteAnswer AskDelete(QWidget* parent, const QString& question, bool several) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Delete Molecule"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* yesToAll = box.addButton(QStringLiteral("Yes To &All"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    QPushButton* noToAll = box.addButton(QStringLiteral("No To All"), QMessageBox::NoRole);
    // The two All answers only mean something while more than one molecule is waiting to be asked
    // about.
    yesToAll->setEnabled(several);
    noToAll->setEnabled(several);
    box.setDefaultButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        return CBlockTextView::kDeleteYes;
    if (box.clickedButton() == yesToAll)
        return CBlockTextView::kDeleteYesToAll;
    if (box.clickedButton() == noToAll)
        return CBlockTextView::kDeleteNoToAll;
    return CBlockTextView::kDeleteNo;
}

// These commands share one enabling rule in UpdateCommand, as each acts on the focused row of the
// outline.
bool IsFolderCommand(int id) {
    return id == ID_TOGGLE_FOLDER || id == ID_EXPAND_ONE_LEVEL || id == ID_EXPAND_BRANCH ||
           id == ID_COLLAPSE_BRANCH || id == ID_COLLAPSE_AROUND || id == ID_SELECT_FOLDER;
}

}  // namespace

// m_outline is declared before m_rows and m_area, so it is built before either takes it by
// reference; the layout below makes this pane the area's parent.
CBlockTextView::CBlockTextView(QWidget* parent)
    : CPaneView(kTextPane, parent), m_rows(m_outline), m_area(new CTextArea(m_outline, m_rows)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    setFocusProxy(m_area);
    // CTextRows derives its line height, indent and table columns from this font, so rows are
    // measured with the font the area draws in.
    m_rows.SetFont(m_area->font());
    // Each default below can be replaced through its setter; the commands call the member rather
    // than the dialog.
    m_deletePrompt = [this](const QString& question, bool several) {
        return AskDelete(this, question, several);
    };
    m_renamePrompt = [this](const QString& name) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("Rename molecule"),
                                  QStringLiteral("Molecule name:"), QLineEdit::Normal, name, &ok);
        // Cancel yields nothing, while an accepted text is passed on even when it is empty.
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    m_message = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Tiler Blocks"), text);
    };
    m_linkOpener = [](const QString& href) { return QDesktopServices::openUrl(QUrl(href)); };
    m_savePathPrompt = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Camera"), {},
                                            QStringLiteral("Rich Text (*.rtf)"));
    };
    // The area's selection change is re-emitted as this pane's own signal; link clicks, context
    // menu requests and F3 repeats go to the handlers below.
    connect(m_area, &CTextArea::selectionChanged, this, &CBlockTextView::selectionChanged);
    connect(m_area, &CTextArea::linkActivated, this, &CBlockTextView::OpenLink);
    connect(m_area, &CTextArea::contextMenuRequested, this, &CBlockTextView::ShowContextMenu);
    connect(m_area, &CTextArea::findAgainRequested, this, &CBlockTextView::FindAgain);
}

// Clears the outline without consulting the project, then has the area reload its rows.
void CBlockTextView::ResetContents() {
    m_outline.Reset({}, {});
    m_area->RowsChanged();
}

void CBlockTextView::OnUpdate(CPaneView*, int hint) {
    // Links change nothing the browser shows.
    if (hint != kHintLinks)
        Rebuild();
}

// Every update describes the project anew; the selection, the open folders, the focus and the
// scroll position are kept. The focus stays on its row when that row still shows the same text
// (an analysis added below it); otherwise it goes to its molecule's folder, found by title
// since indices move when molecules go.
void CBlockTextView::Rebuild() {
    // Everything that must survive is read before Reset replaces the rows, including the paragraph
    // texts it compares against afterwards.
    const std::vector<CTextOutline::FolderPath> open = m_outline.OpenFolderPaths();
    const int focusRow = m_area->FocusRow();
    const int focus = FocusMolecule();
    const std::string focusTitle =
        focus >= 0 ? m_outline.Row(m_outline.MoleculeRow(focus)).paragraph->text : "";
    // Example: with the focus on an analysis line of molecule 2, focusTitle is molecule 2's folder
    // text and focusText is that line's text.
    const std::string focusText = focus >= 0 ? m_outline.Row(focusRow).paragraph->text : "";
    const int scroll = m_area->verticalScrollBar()->value();
    // The selection is kept by name, because deleting a molecule shifts the indices of the ones
    // after it.
    const std::vector<std::string> selected = SelectedMolecules();
    const CBlockProject* project = Project();
    std::vector<std::string> titles;
    for (int m = 0; project && m < project->MoleculeCount(); ++m)
        titles.push_back(MoleculeFolderTitle(*project->MoleculeAt(m)));
    // Reset gets every folder title and a callback that builds the paragraph of molecule m.
    m_outline.Reset(titles, [this](int m) { return Describe(m); });
    m_outline.OpenFolders(open);
    m_area->RowsChanged();
    // The old focus row is kept only if it still exists, still shows the same text and still sits
    // under a folder with the same title; only then is the old scroll position restored too.
    if (focus >= 0 && focusRow < m_outline.RowCount() &&
        m_outline.Row(focusRow).paragraph->text == focusText &&
        m_outline.Row(m_outline.MoleculeRow(m_outline.Row(focusRow).molecule)).paragraph->text ==
            focusTitle) {
        m_area->verticalScrollBar()->setValue(scroll);
        m_area->SetFocusRow(focusRow);
    } else {
        // Otherwise the focus goes to the folder whose title matches the old one, or to molecule
        // 0's folder when no title matches.
        const auto molecule = std::find(titles.begin(), titles.end(), focusTitle);
        m_area->SetFocusRow(m_outline.MoleculeRow(
            molecule == titles.end() ? 0 : static_cast<int>(molecule - titles.begin())));
    }
    // Restored after the reset; names no longer in the project are dropped by SelectMolecules.
    SelectMolecules(selected);
}

// Example: the sequence panes mark first 4, last 10 for this molecule; the folder is then
// described with residues 5 to 10, because the selection's first counts from zero and the range's
// counts from one, the reverse of what ShowStretch does.
CTextPar CBlockTextView::Describe(int molecule) const {
    const CSxMolX& record = *Project()->MoleculeAt(molecule);
    std::optional<CResidueRange> marked;
    if (m_markedRegion) {
        if (const auto region = m_markedRegion(record.Name()))
            marked = CResidueRange{region->first + 1, region->last};
    }
    return DescribeMolecule(record, marked);
}

// Several calls before the event loop runs post one queued rebuild. The flag is cleared inside the
// posted call, so a change arriving during or after the rebuild posts another.
void CBlockTextView::MarkedRegionsChanged() {
    if (m_rebuildPosted)
        return;
    m_rebuildPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildPosted = false;
            Rebuild();
        },
        Qt::QueuedConnection);
}

// Returns -1 when no row has the focus or the focus row lies past the rows.
int CBlockTextView::FocusMolecule() const {
    const int row = m_area->FocusRow();
    return row >= 0 && row < m_outline.RowCount() ? m_outline.Row(row).molecule : -1;
}

std::vector<std::string> CBlockTextView::SelectedMolecules() const {
    std::vector<std::string> names;
    const CBlockProject* project = Project();
    // Indices from the area are checked against the project, so any index beyond a shrunken
    // project is dropped.
    for (const int m : m_area->SelectedMolecules()) {
        if (project && m < project->MoleculeCount())
            names.push_back(project->MoleculeAt(m)->Name());
    }
    return names;
}

int CBlockTextView::SelectedCount() const {
    return static_cast<int>(m_area->SelectedMolecules().size());
}

void CBlockTextView::SelectMolecules(const std::vector<std::string>& names) {
    std::vector<int> molecules;
    if (const CBlockProject* project = Project()) {
        for (const std::string& name : names) {
            // Names not in the project, or whose index lies beyond the outline's molecules, are
            // skipped without notice.
            const int index = project->IndexOfName(name);
            if (index >= 0 && index < m_outline.MoleculeCount())
                molecules.push_back(index);
        }
    }
    m_area->SetSelectedMolecules(molecules);
}

QString CBlockTextView::DeleteMenuText() const {
    const std::vector<std::string> names = SelectedMolecules();
    // Example: one selected molecule gives its own name; three give "&Delete 3 molecules from
    // Project".
    const QString what = names.size() == 1 ? QString::fromStdString(names.front())
                                           : QStringLiteral("%1 molecules").arg(names.size());
    return QStringLiteral("&Delete ") + what + QStringLiteral(" from Project");
}

bool CBlockTextView::UpdateCommand(int id, CCommandState& state) {
    const int row = m_area->FocusRow();
    const bool focused = row >= 0 && row < m_outline.RowCount();
    const CBlockProject* project = Project();
    if (IsFolderCommand(id)) {
        const bool folder = focused && m_outline.Row(row).paragraph->IsFolder();
        // Collapse Around and Select Folder need only a focused row; the other folder commands
        // need that row to be a folder.
        state.enabled = id == ID_COLLAPSE_AROUND || id == ID_SELECT_FOLDER ? focused : folder;
        return true;
    }
    switch (id) {
        case ID_EDIT_SELECT_ALL:
        case ID_EDIT_FIND:
        case ID_EDIT_CAMERA:
            // These work on the whole outline, so they need at least one molecule.
            state.enabled = m_outline.MoleculeCount() > 0;
            return true;
        case ID_EDIT_COPY:
            state.enabled = focused;
            // The menu says what Copy takes only when there is a focused row to copy.
            state.text = focused ? QStringLiteral("&Copy Item Data") : QStringLiteral("&Copy");
            return true;
        case ID_EDIT_CUT:
            // Nothing in the browser can be cut, so Cut stays off.
            state.enabled = false;
            return true;
        case ID_EDIT_DELETE:
            state.enabled = SelectedCount() > 0;
            if (state.enabled)
                state.text = DeleteMenuText();
            return true;
        case ID_RENAME_MOLECULE:
            state.enabled = SelectedCount() == 1;
            return true;
        case ID_ADD_SEQUENCE: {
            // Only a focused molecule not yet in a non-empty block set can be added to it.
            const int m = FocusMolecule();
            state.enabled =
                m >= 0 && project && project->BlockSet().MoleculeCount() > 0 &&
                project->MoleculeUse(project->MoleculeAt(m)->Name()) == CSimBlockSet::kNotInSet;
            return true;
        }
        default:
            return CPaneView::UpdateCommand(id, state);
    }
}

void CBlockTextView::RunFolderCommand(const std::function<int(int row)>& command) {
    const int row = m_area->FocusRow();
    if (row < 0 || row >= m_outline.RowCount())
        return;
    const int focus = command(row);
    // RowsChanged comes first because the command opened or closed folders, and the focus row it
    // returned refers to the new rows.
    m_area->RowsChanged();
    m_area->SetFocusRow(focus);
}

void CBlockTextView::RunCommand(int id) {
    switch (id) {
        case ID_TOGGLE_FOLDER:
            return RunFolderCommand([this](int row) { return m_outline.Toggle(row); });
        case ID_EXPAND_ONE_LEVEL:
            return RunFolderCommand([this](int row) { return m_outline.ExpandOneLevel(row); });
        case ID_EXPAND_BRANCH:
            return RunFolderCommand([this](int row) { return m_outline.SetBranchOpen(row, true); });
        case ID_COLLAPSE_BRANCH:
            return RunFolderCommand(
                [this](int row) { return m_outline.SetBranchOpen(row, false); });
        case ID_COLLAPSE_AROUND:
            return RunFolderCommand([this](int row) { return m_outline.CollapseAround(row); });
        case ID_SELECT_FOLDER:
            // UpdateCommand enables this only with a focused row; that row's molecule becomes the
            // whole selection.
            m_area->SetSelectedMolecules({FocusMolecule()});
            return;
        case ID_EDIT_SELECT_ALL:
            m_area->SelectAll();
            return;
        case ID_EDIT_COPY:
            return CopyFocused();
        case ID_EDIT_DELETE:
            return DeleteSelected();
        case ID_RENAME_MOLECULE:
            return RenameFocused();
        case ID_ADD_SEQUENCE:
            return AddFocusedToBlockSet();
        case ID_EDIT_FIND:
            return AskFind();
        case ID_EDIT_CAMERA:
            return TakePicture();
        default:
            CPaneView::RunCommand(id);
    }
}

// Each selected molecule is asked about in turn unless "Yes To All" answered for the rest.
void CBlockTextView::DeleteSelected() {
    CBlockProject* project = Project();
    // The names are taken before anything is deleted and each delete goes by name, so the indices
    // that shift during the loop don't matter.
    const std::vector<std::string> names = SelectedMolecules();
    if (!project || names.empty())
        return;
    bool all = false;
    bool deleted = false;
    for (const std::string& name : names) {
        if (!all) {
            const DeleteAnswer answer = m_deletePrompt(
                QString::fromStdString(project->DeleteQuestion(name)), names.size() > 1);
            // No To All stops at once; molecules deleted before it stay deleted.
            if (answer == kDeleteNoToAll)
                break;
            if (answer == kDeleteNo)
                continue;
            // Example: three names answered No, then Yes To All: the first is kept and the other
            // two are deleted, the third without asking.
            all = answer == kDeleteYesToAll;
        }
        project->DeleteMolecule(name);
        deleted = true;
    }
    // The document hears of the change once, after the loop, and only if at least one molecule was
    // deleted.
    if (deleted && Document()) {
        Document()->ProjectChanged(this, kHintMolecules);
        Document()->SetModifiedFlag(true);
    }
}

void CBlockTextView::RenameFocused() {
    CBlockProject* project = Project();
    const std::vector<std::string> names = SelectedMolecules();
    if (!project || names.size() != 1)
        return;
    const std::optional<QString> name = m_renamePrompt(QString::fromStdString(names.front()));
    // Cancel, or giving the same name again, changes nothing.
    if (!name || name->toStdString() == names.front())
        return;
    // The prompt records what RenameMolecule reports instead of showing it; on failure each
    // recorded message is shown in turn.
    CRecordingPrompt prompt;
    if (!project->RenameMolecule(names.front(), name->toStdString(), prompt)) {
        for (const auto& message : prompt.Messages())
            m_message(QString::fromStdString(message.text));
        return;
    }
    if (Document()) {
        Document()->ProjectChanged(this, kHintMolecules);
        Document()->SetModifiedFlag(true);
    }
    // The selection follows the molecule to its new name.
    SelectMolecules({name->toStdString()});
}

void CBlockTextView::AddFocusedToBlockSet() {
    CBlockProject* project = Project();
    const int m = FocusMolecule();
    if (!project || m < 0)
        return;
    const CSxMolX& molecule = *project->MoleculeAt(m);
    // The block set gets its own entry, built from the molecule's key, name and sequence.
    project->BlockSet().AddMolecule(
        CSxMolEntry(molecule.Key(), molecule.Name(), molecule.Sequence()));
    if (Document()) {
        // kHintAll rather than kHintMolecules, since the block set changed and not only the
        // molecule list.
        Document()->ProjectChanged(this, kHintAll);
        Document()->SetModifiedFlag(true);
    }
}

bool CBlockTextView::FindText(const QString& text, bool forward) {
    m_lastFind = text;  // F3 repeats it, found or not
    // The search starts at the focus row; CTextOutline opens the folders around a hit, so the area
    // must reload its rows before focusing it.
    const std::optional<int> row = m_outline.Find(text.toStdString(), m_area->FocusRow(), forward);
    if (!row) {
        // A miss clears any earlier highlight and leaves the focus where it was.
        m_area->SetMatch(-1, 0, 0);
        return false;
    }
    m_area->RowsChanged();
    m_area->SetFocusRow(*row);
    // The match position is counted in characters of the shown text, with anchor markup removed
    // and case ignored, matching the text that PaintRow draws.
    const QString shown =
        QString::fromStdString(ParseAnchors(m_outline.Row(*row).paragraph->text).text);
    m_area->SetMatch(*row, static_cast<int>(shown.indexOf(text, 0, Qt::CaseInsensitive)),
                     static_cast<int>(text.size()));
    return true;
}

void CBlockTextView::AskFind() {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                              QLineEdit::Normal, m_lastFind, &ok);
    // Cancel or an empty text does nothing; only a real miss is reported.
    if (ok && !text.isEmpty() && !FindText(text, true))
        m_message(QStringLiteral("Cannot find \"%1\".").arg(text));
}

void CBlockTextView::FindAgain(bool forward) {
    // With nothing searched yet, F3 opens the Find dialog instead.
    if (m_lastFind.isEmpty())
        return AskFind();
    if (!FindText(m_lastFind, forward))
        m_message(QStringLiteral("Cannot find \"%1\".").arg(m_lastFind));
}

QString CBlockTextView::FocusedText() const {
    const int row = m_area->FocusRow();
    if (row < 0 || row >= m_outline.RowCount())
        return {};
    return QString::fromStdString(PlainText(*m_outline.Row(row).paragraph));
}

// The clipboard gets the paragraph twice: as plain text and as Rich Text for word processors.
void CBlockTextView::CopyFocused() const {
    const int row = m_area->FocusRow();
    if (row < 0 || row >= m_outline.RowCount())
        return;
    PutOnClipboard(FocusedText(),
                   QByteArray::fromStdString(MoleculeRtf({m_outline.Row(row).paragraph}, {0})));
}

std::vector<CTextPar> CBlockTextView::MoleculeFolders(bool selectionOnly) const {
    std::vector<CTextPar> folders;
    const CBlockProject* project = Project();
    if (!project)
        return folders;
    std::vector<int> molecules = m_area->SelectedMolecules();
    // For all molecules the selection is replaced by 0 to count-1; for example, 4 molecules give
    // 0, 1, 2, 3.
    if (!selectionOnly) {
        molecules.resize(static_cast<std::size_t>(project->MoleculeCount()));
        std::iota(molecules.begin(), molecules.end(), 0);
    }
    for (const int m : molecules) {
        // Selected indices beyond the project are skipped; each folder is described afresh rather
        // than taken from the outline's rows.
        if (m < project->MoleculeCount())
            folders.push_back(Describe(m));
    }
    return folders;
}

void CBlockTextView::CopyMolecules(bool selectionOnly) const {
    const std::vector<CTextPar> folders = MoleculeFolders(selectionOnly);
    PutOnClipboard(QString::fromStdString(PlainText(folders)),
                   QByteArray::fromStdString(MoleculeRtf(folders)));
}

bool CBlockTextView::SaveMolecules(bool selectionOnly, const QString& path) const {
    QString reason;
    // On failure SaveFileContents fills reason, which is shown under the path.
    if (SaveFileContents(path, MoleculeRtf(MoleculeFolders(selectionOnly)), &reason))
        return true;
    m_message(QStringLiteral("Cannot write %1:\n%2").arg(path, reason));
    return false;
}

// The whole text or the selected molecules, every folder open, as the Camera dialog chooses.
void CBlockTextView::TakePicture() {
    CCameraDlg dialog(SelectedCount() > 0, true, true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The clipboard needs no file; otherwise an empty path from the prompt means cancel, and
    // nothing is written.
    if (dialog.ClipboardChosen())
        return CopyMolecules(dialog.SelectionChosen());
    const QString path = m_savePathPrompt();
    if (!path.isEmpty())
        SaveMolecules(dialog.SelectionChosen(), path);
}

// A feature's position shows its stretch in the sequence panes; database links open at their
// public address in the desktop's browser.
void CBlockTextView::OpenLink(const QString& href) {
    const std::string target = href.toStdString();
    // Stretch links are handled inside the program and never reach the desktop.
    if (const std::optional<CStretchTarget> stretch = ParseStretchHref(target))
        return ShowStretch(*stretch);
    const std::optional<std::string> address = PublicAddress(target);
    // A link with no public address, or one the desktop fails to open, ends in the message. The
    // message names the address if there was one, and the raw link otherwise.
    if (address && m_linkOpener(QString::fromStdString(*address)))
        return;
    m_message(QStringLiteral("Nothing on this computer opens the link \"%1\".")
                  .arg(QString::fromStdString(address.value_or(target))));
}

// Positions past the molecule's end (a feature read from a damaged record) are cut off there.
void CBlockTextView::ShowStretch(const CStretchTarget& stretch) {
    const CBlockProject* project = Project();
    const CSxMolX* molecule = project ? project->FindByKey(stretch.key) : nullptr;
    // A key matching no molecule does nothing.
    if (!molecule)
        return;
    const long length = molecule->SequenceLength();
    // Only a start past the end is refused; an end past it is clipped below. Example: for a
    // 300-residue molecule, a stretch of 290 to 320 shows first 289, last 300, with the start made
    // zero-based.
    if (stretch.first > length) {
        m_message(QStringLiteral("Residues %1 to %2 lie beyond the end of %3 (%4 residues).")
                      .arg(stretch.first)
                      .arg(stretch.last)
                      .arg(QString::fromStdString(molecule->Name()))
                      .arg(length));
        return;
    }
    // Without a StretchShow set, nothing is shown and no rebuild is posted.
    if (!m_stretchShow)
        return;
    m_stretchShow({molecule->Name(), static_cast<int>(stretch.first - 1),
                   static_cast<int>(std::min(stretch.last, length))});
    // The folders are described again so Describe can pick up the region now marked.
    MarkedRegionsChanged();
}

// A molecule's folder has the molecule menu, other folders the folder commands, everything
// else Collapse Around.
const std::vector<int>& CBlockTextView::ContextMenuCommands(int row) const {
    // The vectors are static, so the returned reference stays valid after the call; the 0 entries
    // sit between groups of commands.
    static const std::vector<int> kMoleculeMenu = {ID_SEARCH_BLOCKS,
                                                   ID_EDIT_DELETE,
                                                   ID_ADD_SEQUENCE,
                                                   0,
                                                   ID_TOGGLE_FOLDER,
                                                   ID_EXPAND_ONE_LEVEL,
                                                   ID_EXPAND_BRANCH,
                                                   ID_COLLAPSE_BRANCH,
                                                   ID_COLLAPSE_AROUND,
                                                   ID_SELECT_FOLDER,
                                                   0,
                                                   ID_FILE_PRINT_PREVIEW,
                                                   ID_EDIT_CAMERA,
                                                   ID_RENAME_MOLECULE};
    static const std::vector<int> kFolderMenu = {ID_TOGGLE_FOLDER,   ID_EXPAND_ONE_LEVEL,
                                                 ID_EXPAND_BRANCH,   ID_COLLAPSE_BRANCH,
                                                 ID_COLLAPSE_AROUND, ID_SELECT_FOLDER};
    static const std::vector<int> kOtherMenu = {ID_COLLAPSE_AROUND};
    if (row < 0 || row >= m_outline.RowCount())
        return kOtherMenu;
    const COutlineRow& place = m_outline.Row(row);
    // Level 0 rows are the molecules' own folders.
    if (place.level == 0)
        return kMoleculeMenu;
    return place.paragraph->IsFolder() ? kFolderMenu : kOtherMenu;
}

void CBlockTextView::ShowContextMenu(const QPoint& globalPos, int row) {
    QMenu* menu = CreateCommandMenu(ContextMenuCommands(row), this);
    // popup returns at once, and WA_DeleteOnClose frees the menu when it closes, since nothing
    // else holds it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}
