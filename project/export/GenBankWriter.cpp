// GenBank (nucleic acids) and GenPept (proteins) flat files.

#include <algorithm>
#include <cstdio>

#include "export/FlatFileWriter.h"
#include "export/SequenceWriters.h"
#include "export/TextWrap.h"
#include "import/SeqText.h"
#include "import/SuiteData.h"

namespace {

// The column where field text begins, the width of "LOCUS       ". kBlank is passed wherever a
// line and its continuations carry no label.
constexpr std::size_t kTextColumn = 12;
const std::string kBlank;

std::string Joined(const std::vector<std::string>& items, const std::string& glue) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : glue) + item;
    return text;
}

// Builds the LOCUS line in fixed columns: the name with blanks turned into backslashes and padded
// to 16, then the length right-aligned in 11, then " aa" or " bp". Division and date follow only
// when they are set.
std::string LocusLine(const CSxMol& molecule) {
    const CSxDescription& desc = molecule.Description();
    std::string name = molecule.Name();
    std::replace(name.begin(), name.end(), ' ', '\\');
    bool protein = molecule.Kind() == kKindProtein;
    std::string line = "LOCUS       " + PadRight(name, 16) + " " +
                       PadLeft(std::to_string(molecule.SequenceLength()), 11) +
                       (protein ? " aa" : " bp");
    if (protein) {
        line += "            linear  ";
    } else {
        // LOCUS holds one word: "genomic DNA" is written as "DNA".
        std::string type = desc.moleculeType.substr(desc.moleculeType.find_last_of(' ') + 1);
        if (type.empty())
            type = "DNA";
        line += "    " + PadRight(type, 7) + " " +
                PadRight(molecule.IsLinear() ? "linear" : "circular", 8);
    }
    if (!desc.division.empty())
        line += " " + desc.division;
    if (!desc.dbDate.empty())
        line += " " + desc.dbDate;
    return line;
}

void WriteReference(CFlatFileWriter& writer, const CSxReference& reference) {
    // The REFERENCE text is the number, followed by two blanks and the positions when those are
    // set.
    std::string head = std::to_string(reference.number);
    if (!reference.positions.empty())
        head += "  " + reference.positions;
    writer.Filled("REFERENCE", kBlank, head);
    writer.Filled("  AUTHORS", kBlank, reference.authors);
    writer.Filled("  TITLE", kBlank, reference.title);
    writer.Filled("  JOURNAL", kBlank, reference.journal);
    writer.Filled("  MEDLINE", kBlank, reference.medline);
    writer.Filled("   PUBMED", kBlank, reference.pubmed);
    writer.Filled("  REMARK", kBlank, reference.comment);
}

void WriteSource(CFlatFileWriter& writer, const CSxDescription& desc) {
    // SOURCE gets "." when no source is set. ORGANISM and the taxonomy follow only when at least
    // one of them is present.
    writer.Filled("SOURCE", kBlank, desc.sequenceSource.empty() ? "." : desc.sequenceSource);
    if (desc.organism.empty() && desc.taxonomy.empty())
        return;
    writer.Line(writer.Padded("  ORGANISM") + desc.organism);
    if (!desc.taxonomy.empty()) {
        // Taxonomy is joined with "; ", ended with "." and wrapped at blanks to 79 - 12 = 67
        // characters, so that with the text column each line stays within 79. These lines carry no
        // label.
        writer.Lines(kBlank, kBlank,
                     WrapWords(Joined(desc.taxonomy, "; ") + ".", 79 - kTextColumn));
    }
}

void WriteComments(CFlatFileWriter& writer, const CSxMol& molecule) {
    // Description comments come first and suite data lines after them, all under one COMMENT
    // label.
    std::vector<std::string> lines = molecule.Description().comments;
    for (std::string& line : SuiteDataLines(molecule))
        lines.push_back(std::move(line));
    writer.Lines("COMMENT", kBlank, lines);
}

}  // namespace

void WriteGenBank(const CSxMol& molecule, std::string& out) {
    const CSxDescription& desc = molecule.Description();
    CFlatFileWriter writer(out, kTextColumn);
    writer.Line(LocusLine(molecule));
    writer.Filled("DEFINITION", kBlank, desc.definition, true);
    writer.Filled("ACCESSION", kBlank, Joined(desc.accessions, " "));
    writer.Lines("DBLINK", kBlank, desc.dbLinks);
    // KEYWORDS is written even when there are none: an empty list gives ".".
    writer.Filled("KEYWORDS", kBlank, Joined(desc.keywords, "; ") + ".");
    WriteSource(writer, desc);
    for (const CSxReference& reference : desc.references)
        WriteReference(writer, reference);
    WriteComments(writer, molecule);
    if (!desc.features.empty()) {
        writer.Line("FEATURES             Location/Qualifiers");
        writer.Features("     ", desc.features);
    }
    writer.Line("ORIGIN");
    std::vector<std::string> lines = SequenceBlocks(ToLower(molecule.Sequence()));
    char number[16];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each sequence line starts with the position of its first residue, counted as 60 per
        // line, right-aligned in 9 and followed by a blank. The third line starts "      121 ".
        std::snprintf(number, sizeof number, "%9zu ", i * 60 + 1);
        writer.Line(number + lines[i]);
    }
    writer.Line("//");
}
