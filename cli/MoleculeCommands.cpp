// tiler-blocks-cli import|export|describe: sequence files read into a molecule list, molecules
// written by the export writers, and their descriptions as the molecule browser shows them.

#include <map>
#include <memory>
#include <ostream>

#include "Cli.h"
#include "UserPrompt.h"
#include "archive/FileIO.h"
#include "export/SequenceWriters.h"
#include "molecule/MolList.h"
#include "molecule/MolListException.h"
#include "text/MoleculeRtf.h"
#include "text/MoleculeText.h"

namespace {

// Parses the import, export and describe subcommands into one option set per subcommand, reads
// every named file into a CMolList through AddFiles, and then lists, exports or describes the
// molecules read. Whenever a file's format is not recognised, reading asks CCliPrompt, which
// answers from --raw as converted by kRawTypes. If a file fails, import and describe still go on
// with what was read and set kCliBadInput, while export writes nothing. The callbacks use the
// CCliContext's streams by reference, so the context must outlive the parsed app.
const std::map<std::string, int> kRawTypes = {{"protein", kTypeProtein}, {"dna", kTypeNucleic}};
// The keys match the --format choices checked in AddMoleculeCommands, so kFormats.at in RunExport
// never meets an unknown key.
const std::map<std::string, int> kFormats = {{"genpept", kExportFlatFile},
                                             {"swissprot", kExportSwissEmbl},
                                             {"fasta", kExportFasta},
                                             {"raw", kExportRaw}};

// Messages go to stderr; the raw-sequence question is answered by --raw.
class CCliPrompt : public IUserPrompt {
  public:
    CCliPrompt(std::ostream& err, int rawType) : m_err(err), m_rawType(rawType) {}

    void ShowMessage(const std::string& text, MessageIcon) override { m_err << text << "\n"; }

    // Refuses by returning kTypeUnknown in two cases: when no --raw was given, or when presetType
    // already names the other type. For example, presetType protein with --raw dna is refused,
    // while presetType kTypeUnknown accepts whatever --raw names.
    int AskRawSequenceType(const std::string& path, int presetType) override {
        if (m_rawType == kTypeUnknown) {
            m_err << "Unrecognized file format: " << path << "\n";
            return kTypeUnknown;
        }
        if (presetType != kTypeUnknown && presetType != m_rawType) {
            m_err << "Unrecognized file format: " << path << "\n"
                  << "--raw names the other molecule type than the molecule list holds.\n";
            return kTypeUnknown;
        }
        return m_rawType;
    }

  private:
    std::ostream& m_err;
    int m_rawType;
};

struct CMoleculeOptions {
    std::vector<std::string> files;
    std::string raw;
    std::string format;
    std::string output;
    bool rtf = false;
};

// An empty --raw means unrecognised files get no answer. Any other value has passed the IsMember
// check of AddRawOption, so at() always finds it.
int RawTypeOf(const CMoleculeOptions& options) {
    return options.raw.empty() ? kTypeUnknown : kRawTypes.at(options.raw);
}

// Adds every file to the list; false when any file was refused or could not be read.
bool AddFiles(CMolList& list, const CMoleculeOptions& options, CCliContext& context) {
    CCliPrompt prompt(context.err, RawTypeOf(options));
    bool allAdded = true;
    for (const std::string& path : options.files) {
        try {
            // AddFile stands before the && so that every file is still tried after an earlier one
            // failed; with the operands swapped, the first failure would skip all remaining files.
            allAdded = list.AddFile(path, prompt) && allAdded;
        } catch (const CMolListException& e) {
            // A file the list throws on counts as a failure, and the loop carries on with the next
            // path.
            context.err << "tiler-blocks-cli: cannot read " << e.what() << "\n";
            allAdded = false;
        }
    }
    return allAdded;
}

void RunImport(const CMoleculeOptions& options, CCliContext& context) {
    CMolList list(kTypeProtein);  // the list of a new project
    bool allAdded = AddFiles(list, options, context);
    for (int i = 0; i < list.Count(); ++i) {
        context.out << list.At(i)->Name() << "\t" << list.At(i)->SequenceLength() << "\n";
    }
    // The molecules that were read are listed first; the failed files only show in the exit
    // status.
    if (!allAdded)
        context.status = kCliBadInput;
}

void RunExport(const CMoleculeOptions& options, CCliContext& context) {
    CMolList list;  // the first file decides the molecule type
    // One refused or unreadable file stops the export before the output file is touched, even when
    // the other files were read.
    if (!AddFiles(list, options, context)) {
        throw CCliError(kCliBadInput, "tiler-blocks-cli: nothing written to " + options.output);
    }
    std::vector<const CSxMol*> molecules;
    for (int i = 0; i < list.Count(); ++i)
        molecules.push_back(list.At(i));
    try {
        WriteFileAtomically(options.output,
                            ExportMolecules(molecules, kFormats.at(options.format)));
    } catch (const CFileException& e) {
        // The file error's message is kept, turned into a kCliBadInput error.
        throw CCliError(kCliBadInput, std::string("tiler-blocks-cli: ") + e.what());
    }
}

// Every folder written open: the description of each molecule in the browser's words, as plain
// text (a tab per level) or as one Rich Text document.
void RunDescribe(const CMoleculeOptions& options, CCliContext& context) {
    CMolList list;
    const bool allAdded = AddFiles(list, options, context);
    // Only an empty list stops describe. A partial read still describes what was read and reports
    // the failure through the status afterwards.
    if (list.Count() == 0)
        throw CCliError(kCliBadInput, "tiler-blocks-cli: no molecule to describe");
    std::vector<CTextPar> folders;
    for (int i = 0; i < list.Count(); ++i)
        folders.push_back(DescribeMolecule(*list.At(i)));
    context.out << (options.rtf ? MoleculeRtf(folders) : PlainText(folders));
    if (!allAdded)
        context.status = kCliBadInput;
}

void AddRawOption(CLI::App* command, CMoleculeOptions& options) {
    // IsMember limits --raw to the keys of kRawTypes, which RawTypeOf relies on.
    command->add_option("--raw", options.raw, "How to read unrecognised files: protein or dna")
        ->check(CLI::IsMember({"protein", "dna"}));
}

}  // namespace

void AddMoleculeCommands(CLI::App& app, CCliContext& context) {
    // Each subcommand gets its own options object. CLI11 writes into it through the references
    // bound below, and the shared_ptr captured by the callback keeps it alive after this function
    // returns.
    auto importOptions = std::make_shared<CMoleculeOptions>();
    CLI::App* importer = app.add_subcommand(
        "import", "Reads sequence files into a new project: NAME<TAB>LENGTH per molecule");
    AddRawOption(importer, *importOptions);
    // required() makes CLI11 reject a call with no file, so AddFiles always has at least one path.
    importer->add_option("FILE", importOptions->files, "Sequence files")->required();
    importer->callback([importOptions, &context] { RunImport(*importOptions, context); });

    auto exportOptions = std::make_shared<CMoleculeOptions>();
    CLI::App* exporter =
        app.add_subcommand("export", "Writes every molecule of the files in one sequence format");
    exporter->add_option("--format", exportOptions->format, "genpept, swissprot, fasta or raw")
        ->required()
        ->check(CLI::IsMember({"genpept", "swissprot", "fasta", "raw"}));
    AddRawOption(exporter, *exportOptions);
    exporter->add_option("-o", exportOptions->output, "Output file")->required();
    exporter->add_option("FILE", exportOptions->files, "Sequence files")->required();
    exporter->callback([exportOptions, &context] { RunExport(*exportOptions, context); });

    auto describeOptions = std::make_shared<CMoleculeOptions>();
    CLI::App* describe = app.add_subcommand(
        "describe", "Writes each molecule's description and analysis as the text pane shows it");
    describe->add_flag("--rtf", describeOptions->rtf, "Rich Text instead of plain text");
    AddRawOption(describe, *describeOptions);
    describe->add_option("FILE", describeOptions->files, "Sequence files")->required();
    describe->callback([describeOptions, &context] { RunDescribe(*describeOptions, context); });
}
