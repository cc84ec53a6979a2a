#pragma once
// The molecule browser's text of one molecule, as a tree of paragraphs that the pane draws and
// the plain-text and Rich Text writers write: a folder per molecule holding the groups of its
// description, the feature map and, for proteins, the analysis tables.

#include <optional>
#include <string>
#include <vector>

class CSxMol;
class CSxMolX;

struct CTextPar {
    enum Kind {
        kFolder,         // collapsible, titled
        kFeatureFolder,  // collapsible, one feature kind of the feature map
        kGroup,          // titled, always open
        kLine,           // one line; may hold link markup (see Anchors.h)
        kTableRow,       // cells separated by tabs; rows of one table share `table`
    };
    Kind kind = kLine;
    std::string text;  // title, line or tab-separated cells
    int table = -1;    // kTableRow: rows of the same number share their column widths
    std::vector<CTextPar> children;

    bool IsFolder() const { return kind == kFolder || kind == kFeatureFolder; }
    bool IsContainer() const { return IsFolder() || kind == kGroup; }
};

// The folder title of a molecule.
std::string MoleculeFolderTitle(const CSxMol& molecule);
// Residues first..last of a molecule, 1-based and inclusive.
struct CResidueRange {
    long first = 0;
    long last = 0;
};

// The folder of `molecule` with its whole description. Feature positions link to their stretch
// of the molecule (by its key). A protein's analysis also covers its `marked` residues (cut at
// the sequence's end) when there are any.
CTextPar DescribeMolecule(const CSxMolX& molecule,
                          std::optional<CResidueRange> marked = std::nullopt);

// Plain text: one line per paragraph, indented by a tab per level, links as their text.
std::string PlainText(const CTextPar& paragraph, int level = 0);
// Molecule folders one after the other.
std::string PlainText(const std::vector<CTextPar>& folders);
