// EMBL (nucleic acids) and SWISS-PROT (proteins) flat files.

#include <algorithm>
#include <cstdio>

#include "export/FlatFileWriter.h"
#include "export/SequenceWriters.h"
#include "export/TextWrap.h"
#include "import/SeqText.h"
#include "import/SuiteData.h"

namespace {

// The column where field text begins: five is the width of a two-letter line code and its three
// blanks, as in "ID   ". The writer receives it when it is built.
constexpr std::size_t kTextColumn = 5;

// Glue goes only between items, based on whether the text so far is empty. {"A", "B"} with "; "
// gives "A; B". No items give an empty string, and a leading empty item adds no glue before the
// next one.
std::string Joined(const std::vector<std::string>& items, const std::string& glue) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : glue) + item;
    return text;
}

// Picks one of two ID layouts by molecule kind, after blanks in the name become backslashes.
// Proteins get the name padded to 12 and the length right-aligned in 5. Other molecules fall back
// to DNA and UNC when the type or division is empty: "my seq", 1200 bp, linear, gives "ID
// my\seq; SV 1; linear; DNA; STD; UNC; 1200 BP."
std::string IdLine(const CSxMol& molecule) {
    const CSxDescription& desc = molecule.Description();
    std::string name = molecule.Name();
    std::replace(name.begin(), name.end(), ' ', '\\');
    const std::string length = std::to_string(molecule.SequenceLength());
    if (molecule.Kind() == kKindProtein)
        return "ID   " + PadRight(name, 12) + " STANDARD;      PRT; " + PadLeft(length, 5) + " AA.";
    return "ID   " + name + "; SV 1; " + (molecule.IsLinear() ? "linear" : "circular") + "; " +
           (desc.moleculeType.empty() ? "DNA" : desc.moleculeType) + "; STD; " +
           (desc.division.empty() ? "UNC" : desc.division) + "; " + length + " BP.";
}

void WriteReference(CFlatFileWriter& writer, const CSxReference& reference) {
    writer.Line("RN   [" + std::to_string(reference.number) + "]");
    writer.Filled("RP", "RP", reference.positions);
    writer.Filled("RC", "RC", reference.comment);
    // RX gathers both database numbers on one line, with a blank between them only when both are
    // set, as in "MEDLINE=1; PubMed=2;".
    std::string crossReferences;
    if (!reference.medline.empty())
        crossReferences += "MEDLINE=" + reference.medline + ";";
    if (!reference.pubmed.empty()) {
        crossReferences +=
            (crossReferences.empty() ? "" : " ") + ("PubMed=" + reference.pubmed + ";");
    }
    writer.Filled("RX", "RX", crossReferences);
    // Authors and title are written only when present, so their added punctuation never stands
    // alone.
    if (!reference.authors.empty())
        writer.Filled("RA", "RA", reference.authors + ";");
    if (!reference.title.empty())
        writer.Filled("RT", "RT", "\"" + reference.title + "\";");
    writer.Filled("RL", "RL", reference.journal);
}

void WriteSequence(CFlatFileWriter& writer, const CSxMol& molecule) {
    const std::string& sequence = molecule.Sequence();
    bool protein = molecule.Kind() == kKindProtein;
    if (protein) {
        writer.Line("SQ   SEQUENCE " + std::to_string(sequence.size()) + " AA;");
    } else {
        writer.Line("SQ   Sequence " + std::to_string(sequence.size()) + " BP;");
    }
    std::vector<std::string> lines =
        SequenceBlocks(protein ? ToUpper(sequence) : ToLower(sequence));
    char text[128];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (protein) {
            writer.Line("     " + lines[i]);
        } else {
            // Each nucleic line ends with the position of its last residue, counted as 60 per line
            // and capped at the sequence length: 130 bp gives 60, 120 and 130. The block text is
            // padded to 66 and the number is right-aligned in 9.
            std::size_t end = std::min(sequence.size(), (i + 1) * 60);
            std::snprintf(text, sizeof text, "     %-66s%9zu", lines[i].c_str(), end);
            writer.Line(text);
        }
    }
}

}  // namespace

void WriteEmbl(const CSxMol& molecule, std::string& out) {
    const CSxDescription& desc = molecule.Description();
    CFlatFileWriter writer(out, kTextColumn);
    writer.Line(IdLine(molecule));
    // Accessions are joined with "; " and closed with ";". With no accessions the text is empty.
    writer.Filled("AC", "AC", desc.accessions.empty() ? "" : Joined(desc.accessions, "; ") + ";");
    if (!desc.dbDate.empty()) {
        bool protein = molecule.Kind() == kKindProtein;
        writer.Line("DT   " + desc.dbDate +
                    (protein ? ", entry version 1." : " (Rel. 1, Last updated, Version 1)"));
    }
    writer.Filled("DE", "DE", desc.definition);
    if (!desc.organism.empty())
        writer.Filled("OS", "OS", desc.organism + ".");
    if (!desc.taxonomy.empty())
        writer.Filled("OC", "OC", Joined(desc.taxonomy, "; ") + ".");
    for (const CSxReference& reference : desc.references)
        WriteReference(writer, reference);
    // The comments are copied so that suite data lines can follow them under the same CC label
    // without changing the description.
    std::vector<std::string> comments = desc.comments;
    for (std::string& line : SuiteDataLines(molecule))
        comments.push_back(std::move(line));
    writer.Lines("CC", "CC", comments);
    writer.Lines("DR", "DR", desc.dbLinks);
    if (!desc.keywords.empty())
        writer.Filled("KW", "KW", Joined(desc.keywords, "; ") + ".");
    writer.Features("FT   ", desc.features);
    WriteSequence(writer, molecule);
    writer.Line("//");
}
