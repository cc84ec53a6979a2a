// The alignment and schematic panes and the block list on the offscreen platform: building the
// panes' rows from a project and painting them, linking and undoing with the rebuild of the
// panes, the list's filling, sorting, choosing, marking and filtering, and the memory they take.
//
//   tb_bench_views                                   every benchmark
//   tb_bench_views --benchmark_filter=Kinase         the protein kinases only
//
// Inputs: 64 random proteins of 5,000 residues, and the protein kinase family (Pkinase.sto of
// Debian's hmmer-examples, when installed) searched by tiler-blocks-cli with every block shown
// in its colour.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include "AlignmentPane.h"
#include "BenchSupport.h"
#include "BlockProject.h"
#include "Cli.h"
#include "SchematicPane.h"
#include "SimBlockSet.h"
#include "blocklist/BlockListView.h"
#include "params/MatrixEditor.h"
#include "params/MatrixGridCtrl.h"
#include "print/ProjectHolder.h"

namespace {

constexpr int kPaneWidth = 1600;
constexpr int kPaneHeight = 1000;

std::string RandomFasta(int count, int length) {
    const std::string residues = "ACDEFGHIKLMNPQRSTVWY";
    std::mt19937 random(1);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(residues.size()) - 1);
    std::string fasta;
    for (int i = 0; i < count; ++i) {
        fasta += ">r" + std::to_string(i) + "\n";
        for (int k = 0; k < length; ++k) {
            fasta += residues[pick(random)];
        }
        fasta += "\n";
    }
    return fasta;
}

std::unique_ptr<CBlockProject> RandomProject() {
    auto project = std::make_unique<CBlockProject>();
    CRecordingPrompt prompt;
    project->AddFile(WriteScratch("random64x5000.fa", RandomFasta(64, 5000)), prompt);
    return project;
}

// Stockholm to FASTA: sequence lines joined per name, gaps removed, upper case.
std::string StockholmToFasta(std::istream& in) {
    std::vector<std::string> order;
    std::map<std::string, std::string> sequences;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, residues;
        if (line.empty() || line[0] == '#' || line.rfind("//", 0) == 0 ||
            !(words >> name >> residues)) {
            continue;
        }
        if (!sequences.contains(name)) {
            order.push_back(name);
        }
        for (char c : residues) {
            if (c != '-' && c != '.') {
                sequences[name] += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
    }
    std::string fasta;
    for (const std::string& name : order) {
        fasta += ">" + name + "\n" + sequences[name] + "\n";
    }
    return fasta;
}

// The kinase family searched by the command-line tool; null when the examples are missing.
std::unique_ptr<CBlockProject> KinaseProject() {
    std::ifstream stockholm(TB_EXAMPLES_DIR "/Pkinase.sto");
    if (!stockholm) {
        return nullptr;
    }
    const std::string fasta = WriteScratch("pkinase.fa", StockholmToFasta(stockholm));
    const std::string saved = Scratch().filePath("pkinase.bpr").toStdString();
    std::ostringstream out, err;
    if (RunCli({"search", "--quiet", "--format", "json", "--save", saved, fasta}, out, err) != 0) {
        return nullptr;
    }
    return CBlockProject::Load(saved);
}

// A pane of 1600 x 1000 pixels showing `project`.
template <class Pane>
struct CBenchPane {
    CProjectHolder document;
    Pane pane;

    explicit CBenchPane(std::unique_ptr<CBlockProject> project) : document(std::move(project)) {
        pane.resize(kPaneWidth, kPaneHeight);
        pane.SetDocument(&document);
    }
    // The rows from the project, with its first `coloured` blocks (-1: all) shown in their
    // colours.
    void Build(int coloured) {
        pane.OnUpdate(nullptr, kHintAll);
        const CSimBlockSet& blocks = document.Project()->BlockSet();
        const int count =
            coloured < 0 ? blocks.BlockCount() : std::min(coloured, blocks.BlockCount());
        for (int i = 0; i < count; ++i) {
            pane.ShowBlockSelected(*blocks.BlockAt(i), true, false);
        }
    }
};

// Panes made on first use and destroyed by main before the application object.
using CAlnBench = CBenchPane<CBlockAlnView>;
using CSchemBench = CBenchPane<CBlockSchemView>;
std::unique_ptr<CAlnBench> g_randomPane;
std::unique_ptr<CAlnBench> g_kinasePane;
std::unique_ptr<CSchemBench> g_kinaseSchem;
bool g_kinaseTried = false;
bool g_kinaseSchemTried = false;

CAlnBench& RandomPane() {
    if (!g_randomPane) {
        g_randomPane = std::make_unique<CAlnBench>(RandomProject());
    }
    return *g_randomPane;
}

// The pane on the kinase project, made on first use; null when the examples are missing.
template <class Bench>
Bench* KinaseBench(std::unique_ptr<Bench>& made, bool& tried) {
    if (!tried) {
        tried = true;
        if (std::unique_ptr<CBlockProject> project = KinaseProject()) {
            made = std::make_unique<Bench>(std::move(project));
        }
    }
    return made.get();
}

CAlnBench* KinasePane() {
    return KinaseBench(g_kinasePane, g_kinaseTried);
}

CSchemBench* KinaseSchem() {
    return KinaseBench(g_kinaseSchem, g_kinaseSchemTried);
}

template <class Bench>
void BuildRows(benchmark::State& state, Bench* pane, int coloured) {
    if (!pane) {
        state.SkipWithError("Pkinase.sto of hmmer-examples is not installed");
        return;
    }
    for (auto _ : state) {
        pane->Build(coloured);
    }
    state.counters["rows"] = pane->pane.Layout().RowCount();
    state.counters["columns"] = pane->pane.Layout().ColumnCount();
    state.counters["blocks"] = static_cast<double>(pane->pane.AddedBlocks().size());
}

template <class Bench>
void Repaint(benchmark::State& state, Bench* pane, int coloured) {
    if (!pane) {
        state.SkipWithError("Pkinase.sto of hmmer-examples is not installed");
        return;
    }
    pane->Build(coloured);
    QImage image(kPaneWidth, kPaneHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pane->pane.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BuildRows_Random64x5000(benchmark::State& state) {
    BuildRows(state, &RandomPane(), 0);
}
void BM_Repaint_Random64x5000(benchmark::State& state) {
    Repaint(state, &RandomPane(), 0);
}
// The argument: how many of the 73,564 blocks are coloured, in block-set order (-1: all).
void BM_BuildRows_KinaseColoured(benchmark::State& state) {
    BuildRows(state, KinasePane(), static_cast<int>(state.range(0)));
}
void BM_Repaint_KinaseColoured(benchmark::State& state) {
    Repaint(state, KinasePane(), static_cast<int>(state.range(0)));
}

void BM_Repaint_KinaseSchematic(benchmark::State& state) {
    Repaint(state, KinaseSchem(), static_cast<int>(state.range(0)));
}

// Both sequence panes of the kinase project, and a link of the first block's stretches on its
// first two molecules: the command the document runs on a selection of those columns.
struct CLinkBench {
    CProjectHolder document;
    CBlockAlnView aln;
    CBlockSchemView schem;
    std::vector<ALN_BSEL_ENTRY> selection;

    explicit CLinkBench(std::unique_ptr<CBlockProject> project) : document(std::move(project)) {
        for (CSegmentView* pane :
             {static_cast<CSegmentView*>(&aln), static_cast<CSegmentView*>(&schem)}) {
            pane->resize(kPaneWidth, kPaneHeight);
            pane->SetDocument(&document);
        }
        Rebuild();
        const CBlockProject& p = *document.Project();
        const CAlignmentLayout layout = p.Layout();
        for (const CBlockRowRange& range : BlockRowRanges(layout, *p.BlockSet().BlockAt(0))) {
            if (selection.size() < 2) {
                selection.push_back({layout.RowAt(range.row).name, range.start, range.end});
            }
        }
    }
    // What every pane does after a link operation (the text and block list panes skip it).
    void Rebuild() {
        aln.OnUpdate(nullptr, kHintLinks);
        schem.OnUpdate(nullptr, kHintLinks);
    }
    bool Link() {
        CRecordingPrompt prompt;
        std::vector<ALN_BSEL_ENTRY> linked;
        if (!document.Project()->Link(selection, prompt, &linked)) {
            return false;
        }
        Rebuild();
        aln.ShowLinkedColumns(linked);
        schem.ShowLinkedColumns(linked);
        return true;
    }
    bool Undo() {
        if (!document.Project()->Undo()) {
            return false;
        }
        Rebuild();
        return true;
    }
};

std::unique_ptr<CLinkBench> g_linkBench;
bool g_linkTried = false;

CLinkBench* LinkBench() {
    return KinaseBench(g_linkBench, g_linkTried);
}

// Link then, untimed, undo; or the other way round.
void LinkOrUndo(benchmark::State& state, bool timeLink) {
    CLinkBench* bench = LinkBench();
    if (!bench) {
        state.SkipWithError("Pkinase.sto of hmmer-examples is not installed");
        return;
    }
    for (auto _ : state) {
        if (!timeLink) {
            state.PauseTiming();
        }
        const bool linked = bench->Link();
        if (timeLink) {
            state.PauseTiming();
        } else {
            state.ResumeTiming();
        }
        const bool undone = bench->Undo();
        if (!timeLink) {
            state.PauseTiming();
        }
        if (!linked || !undone) {
            state.SkipWithError("the first block's stretches could not be linked");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["links"] = static_cast<double>(bench->document.Project()->Links().Count());
}

void BM_Link_Kinase(benchmark::State& state) {
    LinkOrUndo(state, true);
}
void BM_UndoLink_Kinase(benchmark::State& state) {
    LinkOrUndo(state, false);
}

// Resident memory of a 64 x 5,000 pane: above the program before the project was read, and
// above the project alone.
void BM_Memory_Random64x5000(benchmark::State& state) {
    for (auto _ : state) {
        const double empty = ResidentBytes();
        std::unique_ptr<CBlockProject> project = RandomProject();
        const double withProject = ResidentBytes();
        auto pane = std::make_unique<CAlnBench>(std::move(project));
        pane->Build(0);
        QImage image(kPaneWidth, kPaneHeight, QImage::Format_ARGB32_Premultiplied);
        pane->pane.render(&image);
        const double withPane = ResidentBytes();
        state.counters["pane_MB"] = (withPane - withProject) / 1e6;
        state.counters["above_empty_MB"] = (withPane - empty) / 1e6;
    }
}

// The matrix editor: opening it on a matrix of 24 letters (blosum62mt with one letter added) or
// of 255 (the most a matrix holds), up to its first paint, and one cell edit with the repaint
// it causes.
CScoreMatrix MatrixOf(int letters) {
    CScoreMatrix matrix = CScoreMatrix::Default();
    std::string extra;
    for (int i = matrix.Size(); i < letters; ++i) {
        extra += i == matrix.Size() ? 'J' : matrix.Alphabet()[i % matrix.Size()];
    }
    matrix.InsertLetters(matrix.Alphabet().size(), extra);
    return matrix;
}

CScoreMatrix Matrix24() {
    return MatrixOf(24);
}

void BM_MatrixEditorOpen(benchmark::State& state) {
    const CScoreMatrix matrix = MatrixOf(static_cast<int>(state.range(0)));
    QImage image(640, 560, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CMatrixEditor editor;
        editor.resize(image.size());
        editor.LoadMatrix(matrix);
        editor.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["letters"] = matrix.Size();
}

void BM_MatrixCellEdit24(benchmark::State& state) {
    CMatrixEditor editor;
    editor.resize(640, 560);
    editor.LoadMatrix(Matrix24());
    QImage image(editor.size(), QImage::Format_ARGB32_Premultiplied);
    editor.render(&image);
    CMatrixModel& model = editor.Grid()->Model();
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    int value = 0;
    for (auto _ : state) {
        model.setData(model.index(3, 7), QString::number(++value % 20));
        editor.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["grid_rebuilds"] = resets;
}

// The block list of the kinases beside two row panes (both alignment panes: the schematic
// pane's rows cost the same), sharing the kinase pane's project. The list is a quarter of a
// 1600 x 1000 window, as the default layout places it; the row panes have the whole window.
constexpr int kListWidth = kPaneWidth / 2;
constexpr int kListHeight = kPaneHeight / 2;

struct CBenchList {
    CBlockListView list;
    CBlockAlnView alignment;
    CBlockAlnView schematic;

    explicit CBenchList(IPaneDocument& document) {
        for (CPaneView* pane : {static_cast<CPaneView*>(&list), static_cast<CPaneView*>(&alignment),
                                static_cast<CPaneView*>(&schematic)}) {
            pane->SetDocument(&document);
            pane->resize(kPaneWidth, kPaneHeight);
        }
        list.resize(kListWidth, kListHeight);
        list.SetPaneLookup([this](int number) -> CPaneView* {
            return number == kAlnPane ? &alignment : number == kSchemPane ? &schematic : nullptr;
        });
        alignment.OnUpdate(nullptr, kHintAll);
        schematic.OnUpdate(nullptr, kHintAll);
        // Shown, so that the table has its size (the offscreen platform draws nowhere).
        list.show();
        list.OnUpdate(nullptr, kHintAll);
    }
    // Both row panes drawn, as the screen would after a change.
    void RepaintRowPanes(QImage& image) {
        alignment.render(&image);
        schematic.render(&image);
    }
    void Mouse(QEvent::Type type, QPoint position) {
        QMouseEvent event(
            type, position, list.Table()->viewport()->mapToGlobal(position), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.Table()->viewport(), &event);
    }
};

std::unique_ptr<CBenchList> g_kinaseList;

CBenchList* KinaseList(benchmark::State& state) {
    CAlnBench* pane = KinasePane();
    if (!pane) {
        state.SkipWithError("Pkinase.sto of hmmer-examples is not installed");
        return nullptr;
    }
    if (!g_kinaseList)
        g_kinaseList = std::make_unique<CBenchList>(pane->document);
    return g_kinaseList.get();
}

void BM_ListFill_Kinase(benchmark::State& state) {
    CBenchList* bench = KinaseList(state);
    if (!bench)
        return;
    for (auto _ : state)
        bench->list.Rebuild();
    state.counters["rows"] = bench->list.Model().rowCount();
}

// The argument is the column whose header is clicked (each click flips the direction).
void BM_ListSort_Kinase(benchmark::State& state) {
    CBenchList* bench = KinaseList(state);
    if (!bench)
        return;
    bench->list.Rebuild();
    for (auto _ : state)
        bench->list.SortByColumn(static_cast<int>(state.range(0)));
}

// Choosing a row (the list's selection) until both row panes have shown and drawn it.
void BM_ListChoose_Kinase(benchmark::State& state) {
    CBenchList* bench = KinaseList(state);
    if (!bench)
        return;
    bench->list.Rebuild();
    QTableView& table = *bench->list.Table();
    QImage image(kPaneWidth, kPaneHeight, QImage::Format_ARGB32_Premultiplied);
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % bench->list.Model().rowCount();
        table.selectionModel()->setCurrentIndex(
            bench->list.Model().index(row, 1),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        bench->list.ShowPendingChanges();
        bench->RepaintRowPanes(image);
    }
}

// A press on the colour column and mouse moves, one row each, down past the bottom of the list
// (which then scrolls a row per move) until 1,000 rows are marked; then both row panes show
// the marked blocks in their colours and are drawn.
void BM_ListDragMark1000_Kinase(benchmark::State& state) {
    CBenchList* bench = KinaseList(state);
    if (!bench)
        return;
    QTableView& table = *bench->list.Table();
    QImage image(kPaneWidth, kPaneHeight, QImage::Format_ARGB32_Premultiplied);
    const int rowHeight = table.verticalHeader()->defaultSectionSize();
    const int bottom = table.viewport()->height();
    for (auto _ : state) {
        state.PauseTiming();
        bench->list.Rebuild();
        bench->alignment.ClearBlockSelection();
        bench->schematic.ClearBlockSelection();
        // The table takes its new scroll range from posted events.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        bench->Mouse(QEvent::MouseButtonPress, {5, rowHeight / 2});
        for (int move = 1; move < 1000; ++move) {
            const int y = std::min(move * rowHeight + rowHeight / 2, bottom + 5);
            bench->Mouse(QEvent::MouseMove, {5, y});
        }
        bench->Mouse(QEvent::MouseButtonRelease, {5, bottom + 5});
        bench->list.ShowPendingChanges();
        bench->RepaintRowPanes(image);
    }
    state.counters["marked"] = static_cast<double>(bench->list.Model().MarkedRows().size());
    state.counters["coloured"] = static_cast<double>(bench->alignment.AddedBlocks().size());
}

// One keystroke in the member filter (typing a molecule's name, then clearing it), with the
// list drawn after it.
void BM_ListFilterKeystroke_Kinase(benchmark::State& state) {
    CBenchList* bench = KinaseList(state);
    if (!bench)
        return;
    bench->list.Rebuild();
    const QString name =
        QString::fromStdString(bench->list.Project()->BlockSet().MoleculeAt(3)->Name());
    QImage image(kListWidth, kListHeight, QImage::Format_ARGB32_Premultiplied);
    qsizetype typed = 0;
    for (auto _ : state) {
        typed = (typed + 1) % (name.size() + 1);
        bench->list.MemberFilter()->setText(name.left(typed));
        bench->list.render(&image);
    }
    bench->list.MemberFilter()->clear();
}

// Heap bytes in use (resident memory hardly moves: the search before freed more than the list
// takes).
// Memory of the list of every kinase block, drawn once: heap in use and resident, above the
// process before it.
void BM_ListMemory_Kinase(benchmark::State& state) {
    CAlnBench* pane = KinasePane();
    if (!pane) {
        state.SkipWithError("Pkinase.sto of hmmer-examples is not installed");
        return;
    }
    for (auto _ : state) {
        const double before = ResidentBytes();
        const double heapBefore = HeapBytes();
        auto list = std::make_unique<CBlockListView>();
        list->SetDocument(&pane->document);
        list->resize(kListWidth, kListHeight);
        list->show();
        list->OnUpdate(nullptr, kHintAll);
        QImage image(kListWidth, kListHeight, QImage::Format_ARGB32_Premultiplied);
        list->render(&image);
        const double after = ResidentBytes();
        // The picture is the benchmark's, not the list's.
        state.counters["list_heap_MB"] = (HeapBytes() - heapBefore - image.sizeInBytes()) / 1e6;
        state.counters["list_resident_MB"] = (after - before - image.sizeInBytes()) / 1e6;
        state.counters["rows"] = list->Model().rowCount();
    }
}

// First, while the process holds nothing else.
BENCHMARK(BM_Memory_Random64x5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildRows_Random64x5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint_Random64x5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRows_KinaseColoured)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(-1);
BENCHMARK(BM_Repaint_KinaseColoured)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(-1);
BENCHMARK(BM_Repaint_KinaseSchematic)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(-1);
BENCHMARK(BM_Link_Kinase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoLink_Kinase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListMemory_Kinase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListFill_Kinase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSort_Kinase)->Unit(benchmark::kMillisecond)->DenseRange(0, 7);
BENCHMARK(BM_ListChoose_Kinase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDragMark1000_Kinase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFilterKeystroke_Kinase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixEditorOpen)->Unit(benchmark::kMillisecond)->Arg(24)->Arg(255);
BENCHMARK(BM_MatrixCellEdit24)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_kinaseList.reset();
    g_randomPane.reset();
    g_kinasePane.reset();
    g_kinaseSchem.reset();
    g_linkBench.reset();
    return 0;
}
