// The text pane (the molecule browser) on the offscreen platform: rebuilding and first painting
// 64 GenPept molecules with every folder open, and opening, scrolling through and holding 5,000
// molecules, as after a large import.
//
//   tb_bench_views --benchmark_filter=Text

#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

#include "BenchSupport.h"
#include "BlockProject.h"
#include "CommandIds.h"
#include "print/ProjectHolder.h"
#include "text/TextPane.h"

namespace {

// The pane and the image it renders into share this size, so one image holds 1000 x 1000 ARGB32
// pixels, 4,000,000 bytes, which the memory benchmark subtracts from the pane's figure.
constexpr int kWidth = 1000;
constexpr int kHeight = 1000;

// Letters are drawn uniformly from the 20 residues; with a fixed seed the caller gets the same
// string every run, so every run reads the same project.
std::string RandomResidues(std::mt19937& random, int length) {
    static const std::string kResidues = "ACDEFGHIKLMNPQRSTVWY";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kResidues.size()) - 1);
    std::string residues;
    for (int i = 0; i < length; ++i)
        residues += kResidues[pick(random)];
    return residues;
}

// One GenPept entry with a full description: definition, source, lineage, two references,
// a comment and 40 features of five kinds with their qualifiers.
std::string GenPeptEntry(int index, std::mt19937& random) {
    // At 60 residues per line this fills five ORIGIN lines, numbered 1, 61, 121, 181 and 241.
    const int length = 300;
    const std::string name = "PROT" + std::to_string(index);
    std::string entry = "LOCUS       " + name + "                " + std::to_string(length) +
                        " aa            linear   MAM 01-NOV-1990\n"
                        "DEFINITION  Benchmark protein " +
                        std::to_string(index) +
                        ".\n"
                        "ACCESSION   P" +
                        std::to_string(10000 + index) +
                        "\n"
                        "KEYWORDS    Heme; Iron; Metal-binding; Transport.\n"
                        "SOURCE      Procavia capensis (Cape rock hyrax)\n"
                        "  ORGANISM  Procavia capensis\n"
                        "            Eukaryota; Metazoa; Chordata; Craniata; Vertebrata.\n";
    // Two references, whose PUBMED numbers are 27001 and 27002.
    for (int reference = 1; reference <= 2; ++reference) {
        entry += "REFERENCE   " + std::to_string(reference) +
                 "  (residues 1 to 300)\n"
                 "  AUTHORS   Author,A. and Writer,B.\n"
                 "  TITLE     On the evolution of a protein family\n"
                 "  JOURNAL   J. Mol. Biol. 12, 34-56 (1990)\n"
                 "   PUBMED   " +
                 std::to_string(27000 + reference) + "\n";
    }
    entry +=
        "COMMENT     Serves as a reserve supply of oxygen.\n"
        "FEATURES             Location/Qualifiers\n"
        "     source          1..300\n"
        "                     /organism=\"Procavia capensis\"\n"
        "                     /db_xref=\"taxon:9813\"\n";
    static const char* kKinds[] = {"Region", "Site", "Bond", "SecStr", "Het"};
    // Feature f covers residues 1 + 7f to 7 + 7f, so the last, feature 39, ends at 280, inside the
    // 300 residues. Each kind is padded to 16 characters (the longest, "Region" and "SecStr", get
    // 10 spaces), so every location starts after 21 characters.
    for (int feature = 0; feature < 40; ++feature) {
        const int from = 1 + feature * 7;
        entry += std::string("     ") + kKinds[feature % 5] +
                 std::string(16 - std::string(kKinds[feature % 5]).size(), ' ') +
                 std::to_string(from) + ".." + std::to_string(from + 6) + "\n" +
                 "                     /note=\"feature " + std::to_string(feature) + "\"\n" +
                 "                     /db_xref=\"CDD:" + std::to_string(1000 + feature) + "\"\n";
    }
    entry += "ORIGIN      \n";
    const std::string residues = RandomResidues(random, length);
    // The last step starts at 240 and takes exactly the final 60 residues.
    for (int at = 0; at < length; at += 60)
        entry += "        " + std::to_string(at + 1) + " " + residues.substr(at, 60) + "\n";
    return entry + "//\n";
}

// The text becomes a file in the scratch folder, which is read through AddFile; the file stays
// there until the process exits.
std::unique_ptr<CBlockProject> ProjectFrom(const std::string& name, const std::string& text) {
    auto project = std::make_unique<CBlockProject>();
    CRecordingPrompt prompt;
    project->AddFile(WriteScratch(name, text), prompt);
    return project;
}

// Seeded with 1, so every call builds the same 64 entries.
std::unique_ptr<CBlockProject> GenPeptProject() {
    std::mt19937 random(1);
    std::string text;
    for (int i = 0; i < 64; ++i)
        text += GenPeptEntry(i, random);
    return ProjectFrom("genpept64.gp", text);
}

// Each record is a header "m<i> imported protein" and 300 residues on one line, from seed 2.
std::unique_ptr<CBlockProject> FastaProject(int count) {
    std::mt19937 random(2);
    std::string text;
    for (int i = 0; i < count; ++i)
        text +=
            ">m" + std::to_string(i) + " imported protein\n" + RandomResidues(random, 300) + "\n";
    return ProjectFrom("molecules.fa", text);
}

// CPU time of the calling thread only, in milliseconds, so time spent waiting for a core is not
// counted.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The pane is declared after the holder, so it is destroyed first and never outlives the document
// it shows.
struct CTextBench {
    explicit CTextBench(std::unique_ptr<CBlockProject> project) : document(std::move(project)) {
        pane.resize(kWidth, kHeight);
        pane.SetDocument(&document);
    }
    // Each caller has already run OnUpdate with kHintAll, so the outline lists the molecules; the
    // expand command acts on the focused row, hence the focus first.
    void OpenEveryFolder() {
        for (int m = 0; m < pane.Outline().MoleculeCount(); ++m) {
            pane.Area()->SetFocusRow(pane.Outline().MoleculeRow(m));
            pane.RunCommand(ID_EXPAND_BRANCH);
        }
    }
    void Paint() {
        pane.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    CProjectHolder document;
    CBlockTextView pane;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

// An update of the document with every folder of the 64 molecules open: each molecule is
// described anew and its folders opened again.
void BM_TextRebuild_GenPept64(benchmark::State& state) {
    // The first update and the opening of the folders happen once, untimed; each iteration then
    // times only the repeated full update.
    CTextBench bench(GenPeptProject());
    bench.pane.OnUpdate(nullptr, kHintAll);
    bench.OpenEveryFolder();
    for (auto _ : state)
        bench.pane.OnUpdate(nullptr, kHintAll);
    state.counters["rows"] = bench.pane.Outline().RowCount();
}

void BM_TextFirstPaint_GenPept64(benchmark::State& state) {
    CTextBench bench(GenPeptProject());
    bench.pane.OnUpdate(nullptr, kHintAll);
    bench.OpenEveryFolder();
    for (auto _ : state) {
        state.PauseTiming();
        // Each untimed update discards the pane's measurements, so every timed paint is a first
        // paint.
        bench.pane.OnUpdate(nullptr, kHintAll);  // forgets what was measured
        state.ResumeTiming();
        bench.Paint();
    }
}

// Opening the pane on 5,000 molecules: building its folders and the first paint.
void BM_TextOpen_5000(benchmark::State& state) {
    // Building the 5,000-molecule project and destroying the bench are both excluded from the
    // timing; only the first update and paint count.
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CTextBench>(FastaProject(5000));
        state.ResumeTiming();
        bench->pane.OnUpdate(nullptr, kHintAll);
        bench->Paint();
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

// Scrolling from top to bottom a page at a time, with every tenth molecule's folder open:
// the slowest frame and the mean.
void BM_TextScroll_5000(benchmark::State& state) {
    CTextBench bench(FastaProject(5000));
    bench.pane.OnUpdate(nullptr, kHintAll);
    // Opens 500 of the 5,000 molecules' folders: molecules 0, 10, 20 and so on.
    for (int m = 0; m < bench.pane.Outline().MoleculeCount(); m += 10) {
        bench.pane.Area()->SetFocusRow(bench.pane.Outline().MoleculeRow(m));
        bench.pane.RunCommand(ID_EXPAND_BRANCH);
    }
    QScrollBar* bar = bench.pane.Area()->verticalScrollBar();
    double slowest = 0;
    double slowestCpu = 0;
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        // A page step of zero would keep the value from advancing, so the step is at least 1.
        for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            bar->setValue(value);
            bench.Paint();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            slowest = std::max(slowest, ms);
            // The slowest CPU frame is tracked on its own, so it may come from a different frame
            // than the slowest wall-clock one.
            slowestCpu = std::max(slowestCpu, ThreadCpuMs() - cpuStart);
            total += ms;
            ++frames;
        }
    }
    // Wall time includes waiting for a core on a loaded machine; CPU time does not.
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["slowest_frame_cpu_ms"] = slowestCpu;
    // With no frames recorded, the division falls back to 1 instead of 0.
    state.counters["mean_frame_ms"] = total / std::max(1, frames);
    state.counters["rows"] = bench.pane.Outline().RowCount();
}

// Memory of the pane on 5,000 molecules above the program before they were read, and above
// the project alone.
void BM_TextMemory_5000(benchmark::State& state) {
    for (auto _ : state) {
        // Measured before the project exists, so above_empty_MB covers the project, the bench and
        // the pane together.
        const double empty = ResidentBytes();
        auto bench = std::make_unique<CTextBench>(FastaProject(5000));
        const double withProject = ResidentBytes();
        bench->pane.OnUpdate(nullptr, kHintAll);
        bench->Paint();
        const double withPane = ResidentBytes();
        // The image belongs to the bench rather than the pane, so its bytes are taken out of the
        // pane's share.
        state.counters["pane_MB"] = (withPane - withProject - bench->image.sizeInBytes()) / 1e6;
        state.counters["above_empty_MB"] = (withPane - empty) / 1e6;
    }
}

// Memory is measured once and registered first, so it runs while the process holds the least.
BENCHMARK(BM_TextMemory_5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextRebuild_GenPept64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFirstPaint_GenPept64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOpen_5000)->Unit(benchmark::kMillisecond);
// Each iteration scrolls the whole outline, so three iterations are enough to give the slowest
// frame and the mean.
BENCHMARK(BM_TextScroll_5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
