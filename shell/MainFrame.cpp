/*
 * Builds and runs the main window. Menus and toolbars are filled with the command router's shared
 * actions. The panes are created, registered with the document and the layout manager, and wired
 * to each other. Focus changes, pane requests and pane commands all lead to SetActivePane, which
 * switches the visible pane toolbar, rebuilds the View menu and asks the router to refresh command
 * states. UpdateCommand and RunCommand handle the window-level commands: pane switching, bars,
 * layout, printing, paste, broadcast and help pages. Create must run before the window is used,
 * because it sets up everything the other methods rely on.
 */
#include "MainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "AlignmentPane.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "CommandTable.h"
#include "QuilterApp.h"
#include "QuilterDoc.h"
#include "SchematicPane.h"
#include "Settings.h"
#include "TcxMsgBox.h"
#include "ViewManager.h"
#include "blocklist/BlockListView.h"
#include "print/PrintCommands.h"
#include "text/TextPane.h"

namespace {

// The layout that maximises each pane, by pane number.
const char* const kMaximizedLayouts[kPaneCount] = {"[0,{(1,2),3}]", "[1,{(0,2),3}]",
                                                   "[2,{(0,1),3}]", "[3,{(0,1),2}]"};
// The command id that activates each pane, indexed by pane number. UpdateCommand and RunCommand
// search it in a loop, so the ids must stay in the order of the pane constants.
const int kActivateIds[kPaneCount] = {ID_ACTIVATE_TEXT, ID_ACTIVATE_LIST, ID_ACTIVATE_SCHEM,
                                      ID_ACTIVATE_ALN};
// UpdateCommand swaps between these two texts for ID_SHOW_MAXIMIZED, depending on whether the
// layout is maximised.
const char kMaximizeText[] = "&Maximize Pane            Alt+F6 ";
const char kRestoreText[] = "&Restore Layout        Alt+F6";
// Pasted sequences go through a file of this name, in a folder made for each paste.
const char kClipboardFileName[] = "_clipseq";
// Paste refuses clipboard text whose UTF-8 form has at least this many bytes, before any file is
// written.
constexpr qsizetype kMaxClipboardBytes = 0x7FFFFFFF;

// Converts the stored page setup into the print layer's setup. isMetric is stored as a number, and
// any nonzero value counts as metric.
CPrintSetup PrintSetupOf(const CPageSetup& page) {
    return PrintSetupFromStored(page.marginL, page.marginR, page.marginT, page.marginB,
                                page.isMetric != 0, page.header, page.footer, page.pageSizeX,
                                page.pageSizeY);
}

}  // namespace

// Stores only the collaborators and window properties. Accepting drops here is what lets
// dragEnterEvent and dropEvent be called. No bars or panes exist until Create runs.
CMainFrame::CMainFrame(CQuilterApp& app, CQuilterDoc& document, CSettings& settings,
                       CCommandRouter& router)
    : m_app(app), m_document(document), m_settings(settings), m_router(router) {
    setObjectName(QStringLiteral("CMainFrame"));
    setAcceptDrops(true);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tiler-blocks.svg")));
}

CMainFrame::~CMainFrame() = default;

// Order matters. Menus and toolbars come first because the SetActivePane call at the end rebuilds
// m_viewMenu and shows one of m_paneBars. The panes must be added to the view manager before it
// arranges them with the saved or default layout. On a layout failure it returns false with error
// set, and the focus and broadcast hooks are never connected.
bool CMainFrame::Create(QString& error) {
    CreateMenus();
    CreateToolBars();
    statusBar()->showMessage(QString::fromLatin1(kIdleStatusText));
    // Whenever the status message is cleared, for example when a status tip or a timed message
    // ends, the idle text is put back so the bar is never left blank.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            statusBar()->showMessage(QString::fromLatin1(kIdleStatusText));
        }
    });
    // Alt+F6 is named in the menu text itself, which changes with the state.
    auto* maximize = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F6), this);
    connect(maximize, &QShortcut::activated, this, [this] { m_router.Run(ID_SHOW_MAXIMIZED); });

    CreatePanes();
    if (!m_viewManager->Create(QString::fromLatin1(kLayoutSection),
                               QString::fromLatin1(kDefaultLayout), error)) {
        return false;
    }
    // Walks up from the newly focused widget to the nearest pane view. The Pane() comparison makes
    // sure it is one of this frame's own panes before it becomes active. Focus moving to a widget
    // outside any pane leaves the active pane unchanged.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* widget = now; widget; widget = widget->parentWidget()) {
            if (auto* pane = qobject_cast<CPaneView*>(widget);
                pane && Pane(pane->PaneNumber()) == pane) {
                SetActivePane(pane);
                return;
            }
        }
    });
    // A record announced by the broadcast channel is read and passed to ReceiveBroadcast.
    connect(&m_broadcast, &CSelectionBroadcast::announced, this,
            [this] { ReceiveBroadcast(m_broadcast.Read()); });
    // The text pane starts out active, which also shows its toolbar and fills the View menu.
    SetActivePane(m_panes[kTextPane]);
    return true;
}

void CMainFrame::CreateMenus() {
    // Adds each command's shared router action to a menu. 0 is the separator marker, so no command
    // id may be 0.
    auto add = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0) {
                menu->addSeparator();
            } else {
                menu->addAction(m_router.Action(id));
            }
        }
    };
    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    // The recent-file slots are ID_FILE_MRU_FILE1, the two ids after it, and ID_FILE_MRU_FILE4.
    add(project, {ID_FILE_NEW,
                  ID_FILE_OPEN,
                  ID_FILE_SAVE,
                  ID_FILE_SAVE_AS,
                  0,
                  ID_ADD_FILES,
                  ID_LOAD_LOCAL_DATABASE,
                  0,
                  ID_EXPORT_MOLECULES,
                  ID_EXPORT_MSF,
                  0,
                  ID_FILE_PAGE_SETUP,
                  ID_FILE_PRINT,
                  ID_FILE_PRINT_PREVIEW,
                  ID_FILE_EXPORT_PDF,
                  ID_FILE_PRINT_SETUP,
                  0,
                  ID_FILE_MRU_FILE1,
                  ID_FILE_MRU_FILE1 + 1,
                  ID_FILE_MRU_FILE1 + 2,
                  ID_FILE_MRU_FILE4,
                  0,
                  ID_APP_EXIT});
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit,
        {ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0, ID_EDIT_FIND,
         ID_EDIT_CAMERA, 0, ID_SELECT_ALIGNED, ID_EDIT_SELECT_ALL, ID_RENAME_MOLECULE, 0});
    QMenu* setup = edit->addMenu(QStringLiteral("Set&up"));
    add(setup, {ID_SETUP_LOAD, ID_SETUP_SAVE});
    // The View menu stays empty here; RebuildViewMenu fills it for the active pane.
    m_viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* blocks = menuBar()->addMenu(QStringLiteral("&Blocks"));
    add(blocks, {ID_SEARCH_BLOCKS, 0, ID_DEFINE_BLOCK, ID_EDIT_BLOCK, ID_DELETE_BLOCK, 0, ID_LINK,
                 ID_UNLINK, ID_UNLINK_ALL, 0, ID_BLOCKS_SETUP});
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    add(window, {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, {ID_HELP_INDEX, 0, ID_APP_ABOUT});
    // Every command with keys works from anywhere in the window, menu or not.
    for (const CCommandInfo& info : CommandTable()) {
        // Qt fires an action's shortcut only when the action belongs to a shown widget. Adding the
        // action to the main window is therefore what makes the keys of commands that have no menu
        // entry work.
        if (!info.Keys().isEmpty()) {
            addAction(m_router.Action(info.id));
        }
    }
    // Every action's enabled and checked state is refreshed just before a menu opens. This keeps
    // menu items current even where no RequestUpdate was made.
    for (QMenu* menu : {project, edit, setup, m_viewMenu, blocks, window, help}) {
        connect(menu, &QMenu::aboutToShow, &m_router, &CCommandRouter::UpdateAll);
    }
}

// Creates a named toolbar, filled the same way as the menus (0 for a separator). ToolBar() later
// finds bars by this object name.
QToolBar* CMainFrame::MakeToolBar(const QString& name, std::initializer_list<int> ids) {
    QToolBar* bar = addToolBar(name);
    bar->setObjectName(name);
    bar->setIconSize(QSize(20, 20));
    for (int id : ids) {
        if (id == 0) {
            bar->addSeparator();
        } else {
            bar->addAction(m_router.Action(id));
        }
    }
    return bar;
}

void CMainFrame::CreateToolBars() {
    m_mainBar = MakeToolBar(QStringLiteral("MainTool Bar"), {ID_FILE_OPEN,
                                                             ID_FILE_SAVE,
                                                             0,
                                                             ID_ADD_FILES,
                                                             0,
                                                             ID_SEARCH_BLOCKS,
                                                             0,
                                                             ID_BLOCKS_SETUP,
                                                             0,
                                                             ID_LINK,
                                                             ID_UNLINK,
                                                             0,
                                                             ID_UNDO_LINK,
                                                             ID_REDO_LINK,
                                                             0,
                                                             ID_FILE_PRINT_PREVIEW,
                                                             ID_FILE_PRINT,
                                                             0,
                                                             ID_EDIT_CAMERA,
                                                             0,
                                                             ID_WEB_LINKS,
                                                             0,
                                                             ID_CONTEXT_HELP,
                                                             0,
                                                             ID_START_PAGE});
    // The Web Links button gets a drop-down holding the two help links, while clicking the button
    // itself still runs ID_WEB_LINKS. widgetForAction can return null, hence the checked cast.
    auto* links = new QMenu(this);
    links->addAction(m_router.Action(ID_WEB_LINK_1));
    links->addAction(m_router.Action(ID_WEB_LINK_2));
    if (auto* button =
            qobject_cast<QToolButton*>(m_mainBar->widgetForAction(m_router.Action(ID_WEB_LINKS)))) {
        button->setMenu(links);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    m_paneBar = MakeToolBar(QStringLiteral("PaneToolBar"), {ID_ACTIVATE_TEXT, ID_ACTIVATE_LIST,
                                                            ID_ACTIVATE_SCHEM, ID_ACTIVATE_ALN});
    m_paneBars[kTextPane] = MakeToolBar(QStringLiteral("TextToolBar"),
                                        {ID_EXPAND_ONE_LEVEL, ID_EXPAND_BRANCH, ID_COLLAPSE_BRANCH,
                                         0, ID_EDIT_DELETE, 0, ID_EDIT_FIND});
    m_paneBars[kListPane] = MakeToolBar(QStringLiteral("ListToolBar"), {ID_EDIT_BLOCK});
    m_paneBars[kSchemPane] = MakeToolBar(QStringLiteral("SchemeToolBar"), {ID_DEFINE_BLOCK});
    m_paneBars[kAlnPane] =
        MakeToolBar(QStringLiteral("AlignToolBar"), {ID_COLOR_SETUP, ID_DEFINE_BLOCK});
    // Every pane toolbar starts hidden. ShowPaneToolBar shows the active pane's bar once a pane
    // becomes active.
    for (QToolBar* bar : m_paneBars) {
        bar->hide();
    }
}

// The frame owns the host widget and the view manager through Qt parents. Each pane is registered
// with the document, so it receives OnUpdate calls, and with the view manager. Each pane also gets
// the router's actions through a lookup. The static_casts below rely on m_panes holding each pane
// class at the index of its constant: text, list, schematic, alignment.
void CMainFrame::CreatePanes() {
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("PaneHost"));
    setCentralWidget(host);
    m_viewManager = new CViewManager(host, m_settings, this);
    m_panes = {new CBlockTextView, new CBlockListView, new CBlockSchemView, new CBlockAlnView};
    for (CPaneView* pane : m_panes) {
        m_document.AddView(pane);
        m_viewManager->AddPane(pane);
        pane->SetActionLookup([this](int id) { return m_router.Action(id); });
        connect(pane, &CPaneView::activatePaneRequested, this, &CMainFrame::ActivatePane);
    }
    ConnectSequencePanes();
    ConnectBlockList(static_cast<CBlockListView*>(m_panes[kListPane]));
    auto* text = static_cast<CBlockTextView*>(m_panes[kTextPane]);
    // The text pane becomes the document's molecule selection, which searches, exports and Select
    // Aligned read.
    m_document.SetMoleculeSelection(text);
    text->SetStretchShow([this](const CResidueSelection& residues) { ShowResidues(residues); });
    // The analysis of a molecule's residues selected in the alignment (or, mirrored, in the
    // schematic) is shown in its folder.
    auto* aln = static_cast<CSegmentView*>(m_panes[kAlnPane]);
    // The text pane pulls the residues selected for a molecule from the alignment pane on demand.
    // It is told to refresh whenever an alignment mouse selection finishes or the selection is
    // cleared.
    text->SetMarkedRegion(
        [aln](const std::string& molecule) { return aln->SelectedResidues(molecule); });
    connect(aln->Ctrl(), &CTilxCtrl::mouseSelectionCompleted, text,
            &CBlockTextView::MarkedRegionsChanged);
    connect(aln->Ctrl(), &CTilxCtrl::selectionCleared, text,
            &CBlockTextView::MarkedRegionsChanged);
    // The document asks for the active pane at call time. The QPointer yields null if that pane
    // has been destroyed.
    m_document.SetActivePaneLookup([this] { return m_activePane.data(); });
    connect(text, &CBlockTextView::selectionChanged, &m_router, &CCommandRouter::RequestUpdate);
    // Requests from the layout manager arrive as plain widgets, and only pane views among them are
    // activated.
    connect(m_viewManager, &CViewManager::paneActivationRequested, this, [this](QWidget* pane) {
        if (auto* view = qobject_cast<CPaneView*>(pane)) {
            ActivatePane(view->PaneNumber());
        }
    });
}

// Each segment pane mirrors the other. Dropping chosen blocks in either one clears the block
// list's chosen blocks. Every kind of selection change asks the router to refresh command states,
// such as Link and Unlink.
void CMainFrame::ConnectSequencePanes() {
    auto* schem = static_cast<CSegmentView*>(m_panes[kSchemPane]);
    auto* aln = static_cast<CSegmentView*>(m_panes[kAlnPane]);
    schem->SetMirror(aln);
    aln->SetMirror(schem);
    for (CSegmentView* pane : {schem, aln}) {
        connect(pane, &CSegmentView::chosenBlocksDropped, this,
                [this] { m_panes[kListPane]->ClearChosenBlocks(); });
        // The link commands follow the selection.
        CTilxCtrl* ctrl = pane->Ctrl();
        connect(ctrl, &CTilxCtrl::mouseSelectionCompleted, &m_router,
                &CCommandRouter::RequestUpdate);
        connect(ctrl, &CTilxCtrl::selectionCleared, &m_router, &CCommandRouter::RequestUpdate);
        connect(ctrl, &CTilxCtrl::currentRowChanged, &m_router, &CCommandRouter::RequestUpdate);
        connect(ctrl, &CTilxCtrl::rowRangeSelected, &m_router, &CCommandRouter::RequestUpdate);
    }
}

void CMainFrame::ConnectBlockList(CBlockListView* list) {
    // The block list reaches other panes by number. Its prompt returns true only for a Yes answer,
    // so a plain OK message always yields false.
    list->SetPaneLookup([this](int number) { return Pane(number); });
    list->SetPrompt([this](const QString& text, bool question) {
        return CTcxMsgBox::Show(
                   this, text,
                   question ? MB_YESNO | MB_ICONQUESTION : MB_OK | MB_ICONEXCLAMATION) == IDYES;
    });
    connect(list, &CBlockListView::commandStateChanged, &m_router, &CCommandRouter::RequestUpdate);
    // "shown / total" blocks, beside the command texts.
    auto* count = new QLabel(statusBar());
    count->setObjectName(QStringLiteral("BlockCount"));
    statusBar()->addPermanentWidget(count);
    connect(list, &CBlockListView::shownCountChanged, count, [count](int shown, int total) {
        count->setText(total > 0 ? QStringLiteral("%1 / %2 blocks").arg(shown).arg(total)
                                 : QString());
    });
}

// Range-checked: any number outside 0..kPaneCount-1 gives nullptr instead of indexing past the
// array.
CPaneView* CMainFrame::Pane(int number) const {
    return number >= 0 && number < kPaneCount ? m_panes[number] : nullptr;
}

QToolBar* CMainFrame::ToolBar(const QString& name) const {
    return findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
}

// Same range check as Pane(): out-of-range numbers give nullptr.
QToolBar* CMainFrame::PaneToolBarOf(int paneNumber) const {
    return paneNumber >= 0 && paneNumber < kPaneCount ? m_paneBars[paneNumber] : nullptr;
}

// Brings the pane into view, which is needed when another pane is maximised, gives it focus and
// makes it active. Unknown numbers are ignored. The focus change also reaches the focusChanged
// hook, which then finds the pane already active and only requests an update.
void CMainFrame::ActivatePane(int number) {
    CPaneView* pane = Pane(number);
    if (!pane) {
        return;
    }
    m_viewManager->MakePaneVisible(pane);
    pane->setFocus(Qt::OtherFocusReason);
    SetActivePane(pane);
}

// The toolbar and View menu are rebuilt only when the active pane actually changes, but a command
// update is requested on every call.
void CMainFrame::SetActivePane(CPaneView* pane) {
    const bool changed = pane != m_activePane;
    m_activePane = pane;
    m_viewManager->MakePaneVisible(pane);
    if (changed) {
        ShowPaneToolBar();
        RebuildViewMenu();
    }
    m_router.RequestUpdate();
}

void CMainFrame::ShowPaneToolBar() {
    // When the user has switched the toolbars off, or no pane is active, the pane toolbars are
    // left as they are. Otherwise exactly the active pane's bar is shown and the others are
    // hidden.
    if (!m_toolbarsVisible || !m_activePane) {
        return;
    }
    for (int number = 0; number < kPaneCount; ++number) {
        m_paneBars[number]->setVisible(number == m_activePane->PaneNumber());
    }
}

// Rebuilds the View menu from scratch. Pane-specific entries come first (Delete Block for the
// list, colour setup for the alignment), followed by the layout and pane-switching entries common
// to all panes. With no active pane the menu stays empty.
void CMainFrame::RebuildViewMenu() {
    m_viewMenu->clear();
    if (!m_activePane) {
        return;
    }
    switch (m_activePane->PaneNumber()) {
        case kListPane:
            m_viewMenu->addAction(m_router.Action(ID_DELETE_BLOCK));
            m_viewMenu->addSeparator();
            break;
        case kAlnPane:
            m_viewMenu->addAction(m_router.Action(ID_COLOR_SETUP));
            m_viewMenu->addSeparator();
            break;
        default:
            break;
    }
    m_viewMenu->addAction(m_router.Action(ID_EDIT_PANE_LAYOUT));
    m_viewMenu->addAction(m_router.Action(ID_SHOW_MAXIMIZED));
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(m_router.Action(ID_NEXT_PANE));
}

// Maximising uses the layout listed for the active pane; for example, pane 2 gets
// kMaximizedLayouts[2]. When the layout is already maximised, the previous one is restored. On
// failure the error is shown, and in both cases the remembered pane is activated again.
void CMainFrame::ToggleMaximized() {
    // Rebuilding moves the focus between panes: remember which one was active.
    const int active = m_activePane->PaneNumber();
    QString error;
    const bool ok =
        m_viewManager->IsMaximized()
            ? m_viewManager->Restore(error)
            : m_viewManager->Maximize(QString::fromLatin1(kMaximizedLayouts[active]), error);
    if (!ok) {
        CTcxMsgBox::Show(this, error, MB_OK | MB_ICONEXCLAMATION);
    }
    ActivatePane(active);
}

// The main bar alone decides. If it is shown, all bars are hidden. Otherwise the main and
// pane-switch bars return and only the active pane's own bar is shown again. m_toolbarsVisible
// records the choice so that later pane switches respect it.
void CMainFrame::ToggleToolBars() {
    const bool show = !m_mainBar->isVisible();
    m_toolbarsVisible = show;
    m_mainBar->setVisible(show);
    m_paneBar->setVisible(show);
    if (show) {
        ShowPaneToolBar();
    } else {
        for (QToolBar* bar : m_paneBars) {
            bar->hide();
        }
    }
}

// Returns true after filling state when the id is a frame command. False leaves the id to other
// command targets. Each pane-activation command is checked only for the active pane.
bool CMainFrame::UpdateCommand(int id, CCommandState& state) {
    for (int number = 0; number < kPaneCount; ++number) {
        if (id == kActivateIds[number]) {
            state.checked = m_activePane && m_activePane->PaneNumber() == number;
            return true;
        }
    }
    switch (id) {
        case ID_EDIT_PASTE: {
            // Paste is offered only while the clipboard holds text.
            const QMimeData* data = QApplication::clipboard()->mimeData();
            state.enabled = data && data->hasText();
            return true;
        }
        case ID_VIEW_TOOLBAR:
            state.checked = !m_mainBar->isHidden();
            return true;
        case ID_VIEW_STATUS_BAR:
            state.checked = !statusBar()->isHidden();
            return true;
        case ID_BAR_ALIGN:
            state.checked = !m_paneBars[kAlnPane]->isHidden();
            return true;
        case ID_BAR_LIST:
            state.checked = !m_paneBars[kListPane]->isHidden();
            return true;
        case ID_EDIT_PANE_LAYOUT:
            state.enabled = !m_viewManager->IsMaximized();
            return true;
        case ID_SHOW_MAXIMIZED:
            state.enabled = m_activePane != nullptr;
            // The same command reads Restore Layout while maximised and Maximize Pane otherwise.
            state.text =
                QString::fromLatin1(m_viewManager->IsMaximized() ? kRestoreText : kMaximizeText);
            return true;
        case ID_PREV_PANE:
            state.enabled = m_activePane != nullptr;
            return true;
        case ID_BROADCAST_SELECTION:
            // Only the sequence panes have residues to send.
            state.enabled = m_activePane && m_activePane->SelectionForBroadcast().has_value();
            return true;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_FILE_EXPORT_PDF:
            // Printing needs an active pane whose printable rows CanPrint accepts.
            state.enabled = m_activePane && CanPrint(m_activePane->PrintableRows());
            return true;
        // The help-link commands count as handled and keep whatever state they were given.
        case ID_WEB_LINKS:
        case ID_WEB_LINK_1:
        case ID_WEB_LINK_2:
        case ID_START_PAGE:
            return true;
        default:
            return false;
    }
}

// Mirrors UpdateCommand: activation ids go to ActivatePane, the other ids go to their handlers,
// and unknown ids do nothing.
void CMainFrame::RunCommand(int id) {
    for (int number = 0; number < kPaneCount; ++number) {
        if (id == kActivateIds[number]) {
            ActivatePane(number);
            return;
        }
    }
    switch (id) {
        case ID_EDIT_PASTE:
            Paste();
            break;
        case ID_VIEW_TOOLBAR:
            ToggleToolBars();
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setVisible(statusBar()->isHidden());
            break;
        case ID_BAR_ALIGN:
            // Toggles one pane bar directly, regardless of the active pane or m_toolbarsVisible. A
            // later ShowPaneToolBar call can change it again.
            m_paneBars[kAlnPane]->setVisible(m_paneBars[kAlnPane]->isHidden());
            break;
        case ID_BAR_LIST:
            m_paneBars[kListPane]->setVisible(m_paneBars[kListPane]->isHidden());
            break;
        case ID_EDIT_PANE_LAYOUT: {
            // The pane to return to is noted before the layout dialog rearranges the panes. With
            // no active pane, the text pane is used.
            const int active = m_activePane ? m_activePane->PaneNumber() : kTextPane;
            QString error;
            if (!m_viewManager->TuneUp(QString::fromLatin1(kLayoutSection),
                                       QString::fromLatin1(kPredefinedLayouts), error)) {
                CTcxMsgBox::Show(this, error, MB_OK | MB_ICONEXCLAMATION);
            }
            ActivatePane(active);
            break;
        }
        case ID_SHOW_MAXIMIZED:
            ToggleMaximized();
            break;
        case ID_PREV_PANE:
            // Steps back one pane with wrap-around. Adding kPaneCount keeps the value
            // non-negative, so with four panes pane 0 goes to pane 3 and pane 2 goes to pane 1.
            ActivatePane((m_activePane->PaneNumber() + kPaneCount - 1) % kPaneCount);
            break;
        case ID_BROADCAST_SELECTION:
            SendBroadcast();
            break;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_FILE_EXPORT_PDF: {
            // The active pane's rows are printed, previewed or exported using the page setup
            // currently stored in the settings, and the document's path is passed along. An empty
            // result means success.
            const QString error =
                RunPrintCommand(id, this, m_app.Printer(), *m_activePane->PrintableRows(),
                                PrintSetupOf(m_settings.LoadPageSetup()), m_document.PathName());
            if (!error.isEmpty()) {
                CTcxMsgBox::Show(this, error, MB_OK | MB_ICONEXCLAMATION);
            }
            break;
        }
        // Web Links and Start Page both open the help index.
        case ID_WEB_LINKS:
        case ID_START_PAGE:
            m_app.OpenHelpPage(QStringLiteral("index.html"));
            break;
        case ID_WEB_LINK_1:
            m_app.OpenHelpPage(QStringLiteral("searching.html"));
            break;
        case ID_WEB_LINK_2:
            m_app.OpenHelpPage(QStringLiteral("linking.html"));
            break;
        default:
            break;
    }
}

// The clipboard text is written as UTF-8 to a file in a fresh temporary folder, then handed to
// AddFiles as if the user had added that file.
void CMainFrame::Paste() {
    const QString text = QApplication::clipboard()->text();
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() >= kMaxClipboardBytes) {
        CTcxMsgBox::Show(this, QStringLiteral("Clipboard text too large"),
                         MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A folder of its own per paste keeps the file name (the name of a raw sequence) and never
    // meets another program's file.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tiler-blocks-XXXXXX"));
    const QString path = folder.filePath(QString::fromLatin1(kClipboardFileName));
    QFile file(path);
    // If the folder cannot be made, the file cannot be opened, or the text is not fully written,
    // the paste ends without a message.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size()) {
        return;
    }
    // The file is closed so its contents are on disk before AddFiles reads it. Afterwards it is
    // removed, and the QTemporaryDir removes its folder when it goes out of scope.
    file.close();
    m_document.AddFiles({path});
    QFile::remove(path);
}

// Paths are collected in order until the first block project. The sequence files before it are
// added, then the project is opened, and any paths after it are ignored. For example, [a.txt,
// p.bpr, b.txt] adds a.txt and opens p.bpr. Without a project, all paths are added in one call.
void CMainFrame::DropFiles(const QStringList& paths) {
    QStringList sequenceFiles;
    for (const QString& path : paths) {
        if (CQuilterDoc::IsBlockProjectFile(path)) {
            m_document.AddFiles(sequenceFiles);
            m_app.OpenDocumentFile(path);
            return;
        }
        sequenceFiles << path;
    }
    m_document.AddFiles(sequenceFiles);
}

// Only drags carrying URLs are accepted; whether they are local files is checked at the drop.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// Non-local URLs are skipped. The drop is accepted even when none remain, and DropFiles then
// receives an empty list.
void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    event->acceptProposedAction();
    // Opening may ask questions: not inside the drop's own event.
    QMetaObject::invokeMethod(
        this, [this, paths] { DropFiles(paths); }, Qt::QueuedConnection);
}

// Only the alignment and schematic panes send. The selection's last position is written one lower:
// a selection 10..20 goes out as 10..19, and ReceiveBroadcast adds the 1 back. Nothing is sent
// without a selection.
void CMainFrame::SendBroadcast() {
    const int active = m_activePane ? m_activePane->PaneNumber() : -1;
    if (active != kAlnPane && active != kSchemPane) {
        return;
    }
    if (const auto selection = m_activePane->SelectionForBroadcast()) {
        CBroadcastRecord record;
        record.moleculeName = selection->molecule;
        record.firstPosition = selection->first;
        record.lastPosition = selection->last - 1;
        m_broadcast.Write(record);
    }
}

// Records without a molecule name, of a different molecule kind, or sent by this frame's own
// broadcaster are ignored.
void CMainFrame::ReceiveBroadcast(const CBroadcastRecord& record) {
    if (record.moleculeName.empty() || record.moleculeKind != 2 ||
        record.sender == m_broadcast.OwnSender()) {
        return;
    }
    ShowResidues({record.moleculeName, record.firstPosition, record.lastPosition + 1});
}

// Both sequence panes are given the same residues to show.
void CMainFrame::ShowResidues(const CResidueSelection& residues) {
    m_panes[kAlnPane]->ShowReceivedSelection(residues);
    m_panes[kSchemPane]->ShowReceivedSelection(residues);
}

// Closing stops when the user cancels or a save fails. The pane layout is saved only when the
// window actually closes.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_document.SaveModified()) {
        event->ignore();
        return;
    }
    m_viewManager->Save(QString::fromLatin1(kLayoutSection));
    event->accept();
}
