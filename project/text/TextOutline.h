#pragma once
// What the molecule browser shows: one folder per molecule, described only when first opened
// (so that a project of thousands of molecules opens at once), the folders' open state, and the
// list of visible rows that the pane draws and hit-tests.

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "text/MoleculeText.h"

struct COutlineRow {
    int molecule = -1;
    const CTextPar* paragraph = nullptr;
    int level = 0;                     // 0 for a molecule folder
    const CTextPar* parent = nullptr;  // null for a molecule folder
};

class CTextOutline {
  public:
    using Describe = std::function<CTextPar(int molecule)>;
    // An open folder, named by the titles from its molecule's folder down to its own.
    using FolderPath = std::vector<std::string>;

    // One closed folder per title; `describe` makes a molecule's folder when it is first needed.
    void Reset(const std::vector<std::string>& titles, Describe describe);

    int MoleculeCount() const { return static_cast<int>(m_folders.size()); }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const COutlineRow& Row(int row) const { return m_rows[row]; }
    // The row of a molecule's folder.
    int MoleculeRow(int molecule) const;
    // The row of the folder or group holding `row`'s paragraph; -1 for a molecule folder.
    int ParentRow(int row) const;

    bool IsOpen(int row) const;
    // Folder commands on the folder at `row` (or, for Collapse Around, the paragraph there).
    // Each returns the row the same paragraph has afterwards.
    int SetOpen(int row, bool open);
    int Toggle(int row) { return SetOpen(row, !IsOpen(row)); }
    int ExpandOneLevel(int row);
    int SetBranchOpen(int row, bool open);
    // Closes every folder that does not hold the paragraph at `row`.
    int CollapseAround(int row);
    // The folder at `row` and everything inside it, as rows, when it is open, with its own row
    // first: [first, end).
    std::pair<int, int> FolderSpan(int row) const;

    // Every open folder, so that a new outline of the same molecules can open them again.
    std::vector<FolderPath> OpenFolderPaths() const;
    // Opens the folders of `paths` that are there (describing their molecules).
    void OpenFolders(const std::vector<FolderPath>& paths);

    // The next paragraph after (or before) `row` whose shown text holds `text`, ignoring case,
    // going round once; the folders around it are opened. Folders that are closed and never
    // described are searched too.
    std::optional<int> Find(const std::string& text, int row, bool forward);

  private:
    CTextPar& Folder(int molecule);
    void Rebuild();
    void AddRows(int molecule, const CTextPar& paragraph, int level, const CTextPar* parent);
    int RowOf(const CTextPar* paragraph) const;
    void SetAllOpen(CTextPar& paragraph, bool open);
    void CollectOpen(const CTextPar& paragraph, FolderPath& path,
                     std::vector<FolderPath>& paths) const;
    // Opens every folder on the way to `target` within `folder`; false when it is not there.
    bool OpenPathTo(CTextPar& folder, const CTextPar* target);

    std::vector<CTextPar> m_folders;
    std::vector<bool> m_described;
    Describe m_describe;
    std::unordered_set<const CTextPar*> m_open;
    std::vector<COutlineRow> m_rows;
};
