#pragma once
// The molecule browser's paragraphs as a Rich Text document for the clipboard and files:
// folder titles in Arial with a wider line, lines in Times indented by a tab per level, tables
// as bordered rows with shaded header cells.

#include <string>
#include <vector>

#include "text/MoleculeText.h"

// Each paragraph with everything inside it, in order; `levels` gives the indentation level of
// each (0 for a molecule folder).
std::string MoleculeRtf(const std::vector<const CTextPar*>& paragraphs,
                        const std::vector<int>& levels);
// Molecule folders, each with everything inside it, as one document.
std::string MoleculeRtf(const std::vector<CTextPar>& folders);
