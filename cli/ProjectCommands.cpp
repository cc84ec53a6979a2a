// tiler-blocks-cli info|msf|link|unlink|define-block: reading a saved project, exporting its
// alignment, and the alignment pane's link, unlink and define-block operations on a selection
// given as --rows NAME:FIRST-LAST (1-based residue positions, inclusive, as the block table
// prints them) or --columns NAME:FIRST-LAST (1-based display columns).

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "BlockProject.h"
#include "BlockTable.h"
#include "Cli.h"
#include "archive/FileIO.h"

namespace {

// Loads a saved block project and then prints its parameters, molecules, block table and links,
// writes its alignment as MSF, or applies link, unlink or define-block to a selection and saves
// the result. A selection is built from each --rows and --columns value: ParseRowRange checks the
// NAME:FIRST-LAST form, ResidueRowEntry or ColumnRowEntry turn it into an ALN_BSEL_ENTRY of
// 0-based start and exclusive end columns in the project's layout, and TrimSelection shortens the
// entries at gaps. Each failure raised here is thrown as a CCliError with kCliBadInput. A
// selection command saves only after its operation succeeded, by default over the file it loaded.
std::string Printf(const char* format, double value) {
    char text[64];
    // snprintf cuts anything beyond 63 characters and always ends the buffer with a terminator, so
    // the string built from it stays inside the buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Turns both kinds of load exception, and a null result, into kCliBadInput errors, so a caller
// gets either a project or an exception.
std::unique_ptr<CBlockProject> LoadProject(const std::string& path) {
    std::unique_ptr<CBlockProject> project;
    try {
        project = CBlockProject::Load(path);
    } catch (const CFileException& e) {
        throw CCliError(kCliBadInput, e.what());
    } catch (const CArchiveException& e) {
        // The program's message and, beyond it, which part of the file is damaged.
        throw CCliError(kCliBadInput, path + "\n" + e.what());
    }
    // A null project that arrives without an exception is reported as a file that is not a block
    // project.
    if (!project)
        throw CCliError(kCliBadInput, path + " is not a block project");
    return project;
}

void SaveProject(const CBlockProject& project, const std::string& path) {
    try {
        // Only file errors are converted. The path is either the -o path or the one the project
        // was loaded from.
        project.Save(path);
    } catch (const CFileException& e) {
        throw CCliError(kCliBadInput, e.what());
    }
}

// One row of the block table, as the search command prints it.
std::string BlockTableLine(const CBlockProject& project, int index) {
    // The row's scores and limits come from the project's own matrix and expectation limit, the
    // same ones PrintInfo passes to WriteBlockTable.
    return BlockTableRow(project.BlockSet(), index, project.Params().Matrix(),
                         project.Params().ExpectationLimit());
}

void PrintInfo(const CBlockProject& project, std::ostream& out) {
    const CQuilterParams& params = project.Params();
    out << "# parameters\n"
        << "matrix\t" << params.Matrix().Name() << "\n"
        << "cutoff\t" << params.Cutoff() << "\n"
        << "min-seqs\t" << params.MinSequences() << "\n"
        << "evalue\t" << Printf("%g", params.ExpectationLimit()) << "\n";
    out << "# molecules\n";
    for (int i = 0; i < project.MoleculeCount(); ++i) {
        out << project.MoleculeAt(i)->Name() << "\t" << project.MoleculeAt(i)->SequenceLength()
            << "\n";
    }
    out << "# blocks\n";
    WriteBlockTable(out, project.BlockSet(), params.Matrix(), params.ExpectationLimit());
    // Each link: its first display column and, per molecule, the residues it holds (1-based).
    out << "# links\n";
    for (const auto& link : project.Links()) {
        // Column is 0-based; adding 1 gives the display column that --columns takes.
        out << link->Column() + 1 << "\t";
        for (int k = 0; k < link->MoleculeCount(); ++k) {
            const CSxMolEntry* entry = project.BlockSet().MoleculeAt(link->Molecule(k));
            // Positions are 0-based starts and Length counts residues, so position 4 with length 6
            // prints as 5-10, the inclusive 1-based form that --rows takes. A molecule index the
            // block set does not resolve prints as '?'.
            out << (k ? "," : "") << (entry ? entry->Name() : "?") << ":" << link->Position(k) + 1
                << "-" << link->Position(k) + link->Length(k);
        }
        out << "\n";
    }
}

void ExportMsf(const CBlockProject& project, const std::string& path) {
    CMsfExport msf = project.BuildMsf();
    // An MSF without aligned rows is refused before anything is written.
    if (!msf.IsWritable()) {
        throw CCliError(kCliBadInput, "the project has no aligned molecules");
    }
    try {
        msf.Save(path);
    } catch (const CFileException& e) {
        // The message joins the export's own text for the path with the reason the file error
        // gives.
        throw CCliError(kCliBadInput, MsfWriteErrorMessage(path) + "\n" + e.Reason());
    }
}

// What a selected row names: a molecule and a 1-based inclusive range, in either order.
struct CRowRange {
    std::string name;
    int first = 0;
    int last = 0;
};

std::string UsageHint(const std::string& command) {
    return "\nRun 'tiler-blocks-cli " + command + " --help' for usage.";
}

// "NAME:FIRST-LAST"; the name may itself hold colons, the numbers start at 1.
CRowRange ParseRowRange(const std::string& text, const std::string& command,
                        const std::string& option) {
    // rfind takes the last colon, so in 'sp:P1:3-10' the name is 'sp:P1', and the dash is sought
    // only after that colon, at index 7.
    const std::size_t colon = text.rfind(':');
    // Without a colon, dash stays npos and the text is refused just below.
    const std::size_t dash = colon == std::string::npos ? colon : text.find('-', colon);
    int first = 0;
    int last = 0;
    std::size_t used = 0;
    try {
        if (dash == std::string::npos)
            throw std::invalid_argument(text);
        // The used check demands that the whole field is a number. In 'A:3x-5', stoi reads 3 but
        // uses 1 of 2 characters, so the text is refused. In 'A:-3-5' the first field is empty and
        // stoi throws.
        first = std::stoi(text.substr(colon + 1, dash - colon - 1), &used);
        if (used != dash - colon - 1)
            throw std::invalid_argument(text);
        last = std::stoi(text.substr(dash + 1), &used);
        // For 'sp:P1:3-10': size 10 minus dash 7 minus 1 leaves 2 characters, and stoi must use
        // both.
        if (used != text.size() - dash - 1)
            throw std::invalid_argument(text);
    } catch (const std::exception&) {
        throw CCliError(kCliBadInput,
                        option + " wants NAME:FIRST-LAST, not '" + text + "'" + UsageHint(command));
    }
    // Zero and negatives are refused. The order of first and last is not checked, so 9-3 passes.
    if (first < 1 || last < 1) {
        throw CCliError(kCliBadInput, option + " counts from 1, not from 0, in '" + text + "'" +
                                          UsageHint(command));
    }
    return {text.substr(0, colon), first, last};
}

void RequireRow(const CAlignmentLayout& layout, const CRowRange& range) {
    // IndexOfRow gives a negative index for a name the layout lacks.
    if (layout.IndexOfRow(range.name) < 0)
        throw CCliError(kCliBadInput, "the project has no molecule named '" + range.name + "'");
}

// Residue positions as the display columns they stand in today.
ALN_BSEL_ENTRY ResidueRowEntry(const CAlignmentLayout& layout, const CRowRange& range) {
    RequireRow(layout, range);
    std::optional<ALN_BSEL_ENTRY> entry =
        ResidueSelection(layout, range.name, range.first - 1, range.last - 1);
    if (!entry) {
        const int length = layout.RowAt(layout.IndexOfRow(range.name)).segments.SequenceLength();
        throw CCliError(kCliBadInput, "residues " + std::to_string(range.first) + "-" +
                                          std::to_string(range.last) + " lie outside " +
                                          range.name + ", which has " + std::to_string(length) +
                                          " residues");
    }
    return *entry;
}

ALN_BSEL_ENTRY ColumnRowEntry(const CAlignmentLayout& layout, const CRowRange& range) {
    RequireRow(layout, range);
    // min and max accept either order. start becomes 0-based and end keeps the larger 1-based
    // number as an exclusive end, so 'A:5-3' gives start 2 and end 5, which is columns 3 to 5.
    return {range.name, std::min(range.first, range.last) - 1, std::max(range.first, range.last)};
}

struct CSelectionOptions {
    std::string command;
    std::string project;
    std::vector<std::string> rows;     // residue positions
    std::vector<std::string> columns;  // display columns
    std::string output;
};

// The entries keep the order of the options, with all --rows before all --columns. A bad entry
// throws before the project is changed.
std::vector<ALN_BSEL_ENTRY> SelectionOf(const CSelectionOptions& options,
                                        const CAlignmentLayout& layout) {
    std::vector<ALN_BSEL_ENTRY> selection;
    for (const std::string& row : options.rows)
        selection.push_back(ResidueRowEntry(layout, ParseRowRange(row, options.command, "--rows")));
    for (const std::string& row : options.columns)
        selection.push_back(
            ColumnRowEntry(layout, ParseRowRange(row, options.command, "--columns")));
    // As in the alignment pane, a selection stops at gaps.
    return TrimSelection(layout, selection);
}

// Each linked stretch as the residues --rows takes, then the display columns it now holds.
void PrintLinkedStretches(const CBlockProject& project, const std::vector<ALN_BSEL_ENTRY>& columns,
                          std::ostream& out) {
    // Taken from the project after Link has run, so the columns are those of the changed
    // alignment.
    const CAlignmentLayout layout = project.Layout();
    for (const ALN_BSEL_ENTRY& entry : columns) {
        const CSegmentRow& segments = layout.RowAt(layout.IndexOfRow(entry.name)).segments;
        const int first = segments.ColumnToPosition(entry.start);
        const int residues = segments.ResiduesInColumns(entry.start, entry.end);
        // ColumnToPosition gives the 0-based residue at the start column and ResiduesInColumns
        // counts the residues up to the exclusive end. First 9 with 4 residues therefore prints
        // 10-13, followed by the 1-based inclusive columns.
        out << entry.name << ":" << first + 1 << "-" << first + residues << "\t" << entry.start + 1
            << "-" << entry.end << "\n";
    }
}

enum class SelectionOperation { link, unlink, defineBlock };

// Messages of the project's operations go to stderr as errors of the tool.
class CProjectPrompt : public IUserPrompt {
  public:
    explicit CProjectPrompt(std::ostream& err) : m_err(err) {}
    void ShowMessage(const std::string& text, MessageIcon) override {
        m_err << "tiler-blocks-cli: " << text << "\n";
    }
    // Every raw-type question is answered with a refusal.
    int AskRawSequenceType(const std::string&, int) override { return kTypeUnknown; }

  private:
    std::ostream& m_err;
};

void RunSelectionOperation(SelectionOperation operation, const CSelectionOptions& options,
                           CCliContext& context) {
    // Checked before loading, so a call without a selection fails without reading the project
    // file.
    if (options.rows.empty() && options.columns.empty()) {
        throw CCliError(kCliBadInput,
                        "--rows or --columns names the selection" + UsageHint(options.command));
    }
    std::unique_ptr<CBlockProject> project = LoadProject(options.project);
    const std::vector<ALN_BSEL_ENTRY> selection = SelectionOf(options, project->Layout());
    CProjectPrompt prompt(context.err);
    switch (operation) {
        case SelectionOperation::link: {
            std::vector<ALN_BSEL_ENTRY> columns;
            // Link fills columns with the linked stretches, which are printed only on success.
            if (!project->Link(selection, prompt, &columns)) {
                throw CCliError(kCliBadInput, "nothing linked");
            }
            PrintLinkedStretches(*project, columns, context.out);
            break;
        }
        case SelectionOperation::unlink:
            if (!project->Unlink(selection)) {
                throw CCliError(kCliBadInput, "nothing was linked there");
            }
            break;
        case SelectionOperation::defineBlock: {
            const CSimBlock* block = project->DefineBlock(selection);
            if (!block) {
                throw CCliError(kCliBadInput, "the selection does not make a block");
            }
            // IndexOfBlock finds the new block's index, so the printed line is that block's row of
            // the block table.
            context.out << BlockTableLine(*project, project->BlockSet().IndexOfBlock(*block))
                        << "\n";
            break;
        }
    }
    // Reached only on success, since every failure above throws. Without -o, the loaded file is
    // overwritten.
    SaveProject(*project, options.output.empty() ? options.project : options.output);
}

void AddSelectionCommand(CLI::App& app, CCliContext& context, const std::string& name,
                         const std::string& description, SelectionOperation operation) {
    auto options = std::make_shared<CSelectionOptions>();
    // Kept so that usage hints and parse errors name the subcommand.
    options->command = name;
    CLI::App* command = app.add_subcommand(name, description);
    command->add_option("PROJECT", options->project, "Block project (.bpr)")->required();
    // delimiter(',') splits one value into several ranges, so a comma cannot appear in a name
    // here, while colons are handled by ParseRowRange.
    command
        ->add_option("--rows", options->rows,
                     "Selected residues as NAME:FIRST-LAST,... (1-based, inclusive, as the block "
                     "table prints them)")
        ->delimiter(',');
    command
        ->add_option("--columns", options->columns,
                     "Selected display columns as NAME:FIRST-LAST,... (1-based, inclusive)")
        ->delimiter(',');
    command->add_option("-o", options->output, "Write the changed project here instead");
    command->callback(
        [options, operation, &context] { RunSelectionOperation(operation, *options, context); });
}

}  // namespace

void AddProjectCommands(CLI::App& app, CCliContext& context) {
    auto infoPath = std::make_shared<std::string>();
    CLI::App* info =
        app.add_subcommand("info", "Parameters, molecules, block table and links of a project");
    info->add_option("PROJECT", *infoPath, "Block project (.bpr)")->required();
    // The loaded project lives in a temporary unique_ptr until PrintInfo returns.
    info->callback([infoPath, &context] { PrintInfo(*LoadProject(*infoPath), context.out); });

    // first holds the project path and second the MSF path.
    auto msfPaths = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* msf = app.add_subcommand("msf", "Writes the project's linked alignment as MSF");
    msf->add_option("PROJECT", msfPaths->first, "Block project (.bpr)")->required();
    msf->add_option("OUT", msfPaths->second, "MSF file to write")->required();
    msf->callback([msfPaths] { ExportMsf(*LoadProject(msfPaths->first), msfPaths->second); });

    // The three selection commands differ only in name, help text and the operation
    // RunSelectionOperation switches on.
    AddSelectionCommand(app, context, "link", "Links the selected columns of the rows",
                        SelectionOperation::link);
    AddSelectionCommand(app, context, "unlink", "Unlinks the selected columns of the rows",
                        SelectionOperation::unlink);
    AddSelectionCommand(app, context, "define-block", "Defines a block on the selected rows",
                        SelectionOperation::defineBlock);
}
