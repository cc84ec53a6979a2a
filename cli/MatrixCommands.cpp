// tiler-blocks-cli matrix list|show|info|stats: the built-in and file score matrices.

#include <chrono>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <ostream>

#include "BuiltinMatrices.h"
#include "Cli.h"
#include "ColumnStatistics.h"
#include "ScoreMatrix.h"

namespace {

// The matrix named by a built-in name or, failing that, a file path.
CScoreMatrix LoadMatrix(const std::string& nameOrPath) {
    // Tries a built-in name first, then a file; on failure, the two throws tell a path that does
    // not exist apart from a file that exists but did not load.
    CScoreMatrix matrix;
    if (matrix.LoadBuiltinOrFile(nameOrPath))
        return matrix;
    // Uses the non-throwing overload; a filesystem error counts as not existing and gives the
    // "neither" message.
    std::error_code ignored;
    if (!std::filesystem::exists(nameOrPath, ignored)) {
        throw CCliError(kCliBadInput, "tiler-blocks-cli: \"" + nameOrPath +
                                          "\" is neither a built-in matrix nor a file");
    }
    throw CCliError(kCliBadInput,
                    "tiler-blocks-cli: matrix file \"" + nameOrPath + "\": " + matrix.LastError());
}

std::string TypeName(std::int32_t type) {
    switch (type) {
        case kProteinType:
            return "protein";
        case kNucleotideType:
            return "nucleotide";
        default:
            // Any other type code prints "none".
            return "none";
    }
}

std::string OptionalValue(std::optional<int> value) {
    // An empty optional prints "none", e.g. for a matrix without a default cutoff.
    return value ? std::to_string(*value) : "none";
}

void WriteInfo(const CScoreMatrix& matrix, std::ostream& out) {
    const CStatTable& statistics = matrix.Statistics();
    out << "name: " << matrix.Name() << "\n"
        << "type: " << TypeName(matrix.Type()) << "\n"
        << "size: " << matrix.Size() << "\n"
        << "default cutoff: " << OptionalValue(matrix.DefaultCutoff()) << "\n"
        << "expected window score: " << OptionalValue(matrix.ExpectedWindowScore()) << "\n"
        << "statistics: "
        << (statistics.IsEmpty() ? std::string("none") : std::to_string(statistics.Count()))
        << "\n";
    // The note on approximate P is printed only when the matrix carries statistics.
    if (!statistics.IsEmpty()) {
        out << "significance: P is approximate for blocks of more than "
            << CStatTable::kLargestSequences << " sequences, which use the constants of "
            << CStatTable::kLargestSequences
            << ", and for sequences of strongly biased composition\n";
    }
}

// Percent done on stderr, at most a few times a second, when it is a terminal.
ColumnProgress TerminalProgress(CCliContext& context) {
    // Without a terminal, the callback is default-constructed, so no carriage-return output lands
    // in a redirected stderr.
    if (!context.errIsTerminal)
        return {};
    // Shared so every copy of the callback reads and updates the same last-print time; it starts
    // at the clock's epoch, so the first call prints.
    auto lastShown = std::make_shared<std::chrono::steady_clock::time_point>();
    return [&context, lastShown](double done) {
        const auto now = std::chrono::steady_clock::now();
        // Updates closer than 200 ms apart are dropped, except the final one at 100%, which always
        // prints.
        if (now - *lastShown >= std::chrono::milliseconds(200) || done >= 1.0) {
            *lastShown = now;
            // The \r returns to the line start and the escape erases the rest of the line, so each
            // update overwrites the previous one in place.
            context.err << "\rcomputing statistics: " << std::fixed << std::setprecision(1)
                        << 100 * done << "%\x1b[K" << std::flush;
        }
        return true;
    };
}

// Computes the statistics of a matrix file and saves them into it; for a built-in name
// prints the statistics section instead.
void AddStatistics(const std::string& nameOrPath, bool replace, CCliContext& context) {
    CScoreMatrix matrix = LoadMatrix(nameOrPath);
    // Built-in names are recognized by name alone; their statistics are printed and never written
    // back.
    const bool builtin = FindBuiltinMatrix(nameOrPath) != nullptr;
    // A file that already has statistics is refused unless --replace is given; a built-in matrix
    // is always recomputed.
    if (!builtin && !matrix.Statistics().IsEmpty() && !replace) {
        throw CCliError(kCliBadInput, "tiler-blocks-cli: matrix file \"" + nameOrPath +
                                          "\" already has statistics (--replace computes "
                                          "them anew)");
    }
    const CColumnStatisticsResult result = AddColumnStatistics(matrix, TerminalProgress(context));
    // Erases the progress line before any output or error message follows it.
    if (context.errIsTerminal)
        context.err << "\r\x1b[K" << std::flush;
    // An empty constants list means the computation failed, and result.error gives the reason.
    if (result.constants.empty()) {
        throw CCliError(kCliBadInput,
                        "tiler-blocks-cli: matrix \"" + nameOrPath + "\": " + result.error);
    }
    if (builtin) {
        std::string section;
        matrix.Statistics().AppendText(section);
        context.out << section;
        return;
    }
    // Overwrites the matrix file in place with text that now includes the new statistics.
    if (!matrix.WriteTextFile(nameOrPath)) {
        throw CCliError(kCliBadInput,
                        "tiler-blocks-cli: matrix file \"" + nameOrPath + "\": " + matrix.LastError());
    }
    context.out << "statistics for 2 to " << CStatTable::kLargestSequences
                << " sequences added to " << nameOrPath << "\n";
}

}  // namespace

void AddMatrixCommands(CLI::App& app, CCliContext& context) {
    CLI::App* group = app.add_subcommand("matrix", "Built-in and file score matrices");
    // Exactly one of list, show, info and stats must be given.
    group->require_subcommand(1);

    group->add_subcommand("list", "Built-in matrix names, one a line")->callback([&context] {
        for (const CBuiltinMatrix& matrix : BuiltinMatrices())
            context.out << matrix.name << "\n";
    });

    // Kept alive by the callbacks, which run after parsing has filled it.
    auto nameOrPath = std::make_shared<std::string>();
    CLI::App* show =
        group->add_subcommand("show", "The matrix in the layout of a matrix text file");
    // show, info and stats all bind this one string; only one subcommand runs per parse, so they
    // never clash.
    show->add_option("matrix", *nameOrPath, "Built-in name or matrix file")->required();
    // Loads only when the callback runs after parsing, so a bad name fails with the CCliError from
    // LoadMatrix.
    show->callback([&context, nameOrPath] { context.out << LoadMatrix(*nameOrPath).ToText(); });

    CLI::App* info = group->add_subcommand("info", "Name, type, size, cutoff and statistics");
    info->add_option("matrix", *nameOrPath, "Built-in name or matrix file")->required();
    info->callback([&context, nameOrPath] { WriteInfo(LoadMatrix(*nameOrPath), context.out); });

    CLI::App* stats = group->add_subcommand(
        "stats", "Compute lambda and K for 2 to 16 sequences and save them into a matrix file "
                 "(for a built-in name, print them)");
    stats->add_option("matrix", *nameOrPath, "Matrix file or built-in name")->required();
    // Shared like nameOrPath, so the flag's storage outlives this function and is still valid when
    // the callback runs.
    auto replace = std::make_shared<bool>(false);
    stats->add_flag("--replace", *replace, "Replace statistics the file already has");
    stats->callback(
        [&context, nameOrPath, replace] { AddStatistics(*nameOrPath, *replace, context); });
}
