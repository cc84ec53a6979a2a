/*
 * Keeps one top-level paragraph per molecule, replaced by its full description the first time
 * Folder() needs it. It also keeps a set of open folders keyed by paragraph address and a flat row
 * list rebuilt after every change. Each command edits the open set, calls Rebuild(), which walks
 * all folders but stops descending at closed ones, and returns RowOf the paragraph it acted on
 * because rows shift. Addresses stay valid because m_folders is sized only in Reset and each
 * folder is replaced by assignment at most once, so a molecule folder keeps its address when it is
 * described.
 */
#include "TextOutline.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "text/Anchors.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every paragraph of `paragraph`, itself first, in reading order.
void Flatten(const CTextPar& paragraph, std::vector<const CTextPar*>& order) {
    // Preorder, so a folder's title comes before its contents and reversing the list gives the
    // exact backward reading order.
    order.push_back(&paragraph);
    for (const CTextPar& child : paragraph.children)
        Flatten(child, order);
}

}  // namespace

void CTextOutline::Reset(const std::vector<std::string>& titles, Describe describe) {
    // The open set is cleared together with the folders because it holds addresses into them.
    m_folders.clear();
    for (const std::string& title : titles)
        m_folders.push_back({CTextPar::kFolder, title, -1, {}});
    m_described.assign(titles.size(), false);
    m_describe = std::move(describe);
    m_open.clear();
    Rebuild();
}

CTextPar& CTextOutline::Folder(int molecule) {
    // Precondition: molecule is in range. The description is assigned into the placeholder's slot,
    // so an open mark already on the molecule folder is kept.
    if (!m_described[molecule]) {
        m_folders[molecule] = m_describe(molecule);
        m_described[molecule] = true;
    }
    return m_folders[molecule];
}

void CTextOutline::Rebuild() {
    m_rows.clear();
    for (int molecule = 0; molecule < MoleculeCount(); ++molecule)
        AddRows(molecule, m_folders[molecule], 0, nullptr);
}

void CTextOutline::AddRows(int molecule, const CTextPar& paragraph, int level,
                           const CTextPar* parent) {
    // The paragraph's own row is always added; only its children depend on it being open. Groups
    // are never checked, so their contents show whenever their enclosing folders are open.
    m_rows.push_back({molecule, &paragraph, level, parent});
    if (paragraph.IsFolder() && !m_open.contains(&paragraph))
        return;
    for (const CTextPar& child : paragraph.children)
        AddRows(molecule, child, level + 1, &paragraph);
}

int CTextOutline::RowOf(const CTextPar* paragraph) const {
    // Linear scan; -1 when the paragraph lies inside a closed folder and so has no row.
    for (int row = 0; row < RowCount(); ++row) {
        if (m_rows[row].paragraph == paragraph)
            return row;
    }
    return -1;
}

int CTextOutline::MoleculeRow(int molecule) const {
    return molecule >= 0 && molecule < MoleculeCount() ? RowOf(&m_folders[molecule]) : -1;
}

int CTextOutline::ParentRow(int row) const {
    const CTextPar* parent = m_rows[row].parent;
    // A parent always precedes its children in the rows, so scanning backwards suffices; for a
    // molecule folder the parent is null and the loop never runs.
    for (int r = row - 1; parent && r >= 0; --r) {
        if (m_rows[r].paragraph == parent)
            return r;
    }
    return -1;
}

bool CTextOutline::IsOpen(int row) const {
    return m_rows[row].paragraph->IsFolder() && m_open.contains(m_rows[row].paragraph);
}

int CTextOutline::SetOpen(int row, bool open) {
    const COutlineRow target = m_rows[row];
    // Lines, table rows and groups have no open state, so the row comes back unchanged.
    if (!target.paragraph->IsFolder())
        return row;
    // A molecule folder is described before it is opened, otherwise opening would show only the
    // empty placeholder.
    if (target.level == 0)
        Folder(target.molecule);
    if (open)
        m_open.insert(target.paragraph);
    else
        m_open.erase(target.paragraph);
    Rebuild();
    return RowOf(target.paragraph);
}

int CTextOutline::ExpandOneLevel(int row) {
    return SetOpen(row, true);
}

// Groups are not marked but are still descended into, so folders nested inside groups are reached.
void CTextOutline::SetAllOpen(CTextPar& paragraph, bool open) {
    if (paragraph.IsFolder()) {
        if (open)
            m_open.insert(&paragraph);
        else
            m_open.erase(&paragraph);
    }
    for (CTextPar& child : paragraph.children)
        SetAllOpen(child, open);
}

int CTextOutline::SetBranchOpen(int row, bool open) {
    const COutlineRow target = m_rows[row];
    if (!target.paragraph->IsFolder())
        return row;
    // The rows hold const pointers to paragraphs this object owns.
    CTextPar& paragraph =
        target.level == 0 ? Folder(target.molecule) : const_cast<CTextPar&>(*target.paragraph);
    SetAllOpen(paragraph, open);
    Rebuild();
    return RowOf(target.paragraph);
}

int CTextOutline::CollapseAround(int row) {
    const CTextPar* focused = m_rows[row].paragraph;
    std::unordered_set<const CTextPar*> keep;
    // The focused paragraph stays open only if it already was; its ancestors, folders or groups,
    // are kept, and every other folder in every molecule closes.
    if (m_open.contains(focused))
        keep.insert(focused);
    for (int r = ParentRow(row); r >= 0; r = ParentRow(r))
        keep.insert(m_rows[r].paragraph);
    m_open = std::move(keep);
    Rebuild();
    return RowOf(focused);
}

std::pair<int, int> CTextOutline::FolderSpan(int row) const {
    // Following rows at a deeper level belong to it: a level-1 folder at row 4, rows 5 and 6 at
    // level 2 and row 7 at level 1 give {4, 7}; a closed folder gives {row, row + 1}.
    int end = row + 1;
    while (end < RowCount() && m_rows[end].level > m_rows[row].level)
        ++end;
    return {row, end};
}

bool CTextOutline::OpenPathTo(CTextPar& folder, const CTextPar* target) {
    if (&folder == target)
        return true;
    for (CTextPar& child : folder.children) {
        // Ancestors are marked on the way back up; the target itself is not opened, and groups
        // need no mark.
        if (OpenPathTo(child, target)) {
            if (folder.IsFolder())
                m_open.insert(&folder);
            return true;
        }
    }
    return false;
}

std::optional<int> CTextOutline::Find(const std::string& text, int row, bool forward) {
    const int count = MoleculeCount();
    if (count == 0 || text.empty())
        return std::nullopt;
    const std::string needle = Lower(text);
    // Without a valid row the search starts at the first molecule going forward or the last going
    // backward, visiting each molecule once with nothing skipped.
    const bool fromRow = row >= 0 && row < RowCount();
    const int first = fromRow ? m_rows[row].molecule : (forward ? 0 : count - 1);
    const CTextPar* current = fromRow ? m_rows[row].paragraph : nullptr;
    // Each molecule once, then the start molecule again up to where the search began.
    for (int step = 0; step <= count; ++step) {
        if (step == count && !current)
            break;
        // The double modulo keeps backward steps non-negative: with 3 molecules, first 0 and step
        // 1 backwards, ((0 - 1) % 3 + 3) % 3 = 2.
        const int molecule = ((first + (forward ? step : -step)) % count + count) % count;
        std::vector<const CTextPar*> order;
        // Folder() describes every molecule it reaches, so a search that goes all the way round
        // describes them all.
        Flatten(Folder(molecule), order);
        if (!forward)
            std::reverse(order.begin(), order.end());
        const auto at = std::find(order.begin(), order.end(), current);
        auto begin = order.begin();
        auto end = order.end();
        if (current && at != order.end()) {
            if (step == 0)
                begin = at + 1;
            else if (step == count)
                end = at + 1;
        }
        for (auto it = begin; it != end; ++it) {
            // Matches against the `text` that ParseAnchors returns for the paragraph, lowered like
            // the needle.
            if (Lower(ParseAnchors((*it)->text).text).find(needle) == std::string::npos)
                continue;
            OpenPathTo(Folder(molecule), *it);
            Rebuild();
            return RowOf(*it);
        }
    }
    return std::nullopt;
}

void CTextOutline::CollectOpen(const CTextPar& paragraph, FolderPath& path,
                               std::vector<FolderPath>& paths) const {
    // The path includes group titles, because OpenFolders walks down by container titles, groups
    // included.
    path.push_back(paragraph.text);
    if (paragraph.IsFolder() && m_open.contains(&paragraph))
        paths.push_back(path);
    for (const CTextPar& child : paragraph.children) {
        if (child.IsContainer())
            CollectOpen(child, path, paths);
    }
    path.pop_back();
}

std::vector<CTextOutline::FolderPath> CTextOutline::OpenFolderPaths() const {
    std::vector<FolderPath> paths;
    FolderPath path;
    for (int molecule = 0; molecule < MoleculeCount(); ++molecule) {
        // An undescribed molecule has no nested folders, so only its own open mark can matter.
        if (m_described[molecule] || m_open.contains(&m_folders[molecule]))
            CollectOpen(m_folders[molecule], path, paths);
    }
    return paths;
}

void CTextOutline::OpenFolders(const std::vector<FolderPath>& paths) {
    std::unordered_map<std::string, int> molecules;
    // Filled from the last molecule down, so when titles repeat the first molecule with that title
    // wins.
    for (int molecule = MoleculeCount() - 1; molecule >= 0; --molecule)
        molecules[m_folders[molecule].text] = molecule;
    for (const FolderPath& path : paths) {
        const auto found = path.empty() ? molecules.end() : molecules.find(path.front());
        if (found == molecules.end())
            continue;
        const CTextPar* paragraph = &Folder(found->second);
        // Each further title must name a container child; a missing step leaves that path
        // unapplied.
        for (std::size_t step = 1; paragraph && step < path.size(); ++step) {
            const auto& children = paragraph->children;
            const auto child = std::find_if(
                children.begin(), children.end(),
                [&](const CTextPar& c) { return c.IsContainer() && c.text == path[step]; });
            paragraph = child == children.end() ? nullptr : &*child;
        }
        if (paragraph && paragraph->IsFolder())
            m_open.insert(paragraph);
    }
    // One rebuild after all paths instead of one per path.
    Rebuild();
}
