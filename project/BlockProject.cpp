/*
 * Carries out the project's commands on its molecule list, block set, links, link history and
 * parameters. A search moves data one way: Search refuses an oversized selection, PrepareSearch
 * copies the matrix, parameters, selected entries and current block set into a CSearchJob, the
 * runner fills job.result, and InstallSearchResult swaps that result in, clears the links, colours
 * the blocks and restarts the history. Link, Unlink and UnlinkAll push a snapshot of the links
 * onto the history after each change, while a search or a molecule deletion that touches the block
 * set restarts it. Layout builds the rows that link requests, user-defined blocks and the MSF
 * export all work on, pairing each molecule with its block-set entry by key.
 */
#include "BlockProject.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "SimTool.h"
#include "molecule/MolEntryOf.h"
#include "molecule/MolListException.h"
#include "search/IdenticalSequences.h"

// CSimTool writes its blocks into job.result through the pointer; only a Run() result of exactly 1
// counts as a completed search.
bool RunSearchJob(CSearchJob& job) {
    CSimTool tool(job.matrix, job.parameters, job.molecules, &job.result);
    return tool.Run() == 1;
}

// sequences, names and copyOf run parallel to `molecules`, index for index; a molecule is kept
// only when its copyOf value is negative, and the kept ones stay in input order.
std::vector<const CSxMolX*> WithoutCopies(const std::vector<const CSxMolX*>& molecules,
                                          std::string& leftOut) {
    std::vector<std::string_view> sequences;
    std::vector<std::string> names;
    for (const CSxMolX* molecule : molecules) {
        sequences.push_back(molecule->Sequence());
        names.push_back(molecule->Name());
    }
    const std::vector<int> copyOf = FindIdenticalSequences(sequences);
    leftOut = DescribeCopies(copyOf, names);
    std::vector<const CSxMolX*> kept;
    for (std::size_t i = 0; i < molecules.size(); ++i) {
        if (copyOf[i] < 0)
            kept.push_back(molecules[i]);
    }
    return kept;
}

// The list is owned through a unique_ptr, so the copy constructor has to copy it explicitly rather
// than share it.
CBlockProject::CBlockProject() : m_molecules(std::make_unique<CMolList>(kTypeProtein)) {}

CBlockProject::CBlockProject(const std::string& settingsDir) : CBlockProject() {
    // For a settingsDir of "cfg", this reads "cfg/default.bp1".
    const std::filesystem::path path = std::filesystem::path(settingsDir) / kDefaultTemplateName;
    m_params.LoadTemplate(path.string(), nullptr);
}

CBlockProject::CBlockProject(const CBlockProject& other)
    : m_molecules(std::make_unique<CMolList>(*other.m_molecules)),
      m_blockSet(other.m_blockSet),
      m_links(other.m_links),
      m_params(other.m_params),
      m_history(other.m_history) {
    // Must run after m_molecules is copied: it pairs the two projects' molecules by index to learn
    // each old key's new key.
    RemapEntryKeys(other);
}

CBlockProject& CBlockProject::operator=(const CBlockProject& other) {
    // Builds the whole copy first and then move-assigns it, so a copy that throws leaves this
    // project unchanged.
    if (this != &other)
        *this = CBlockProject(other);
    return *this;
}

CBlockProject::~CBlockProject() = default;

void CBlockProject::RemapEntryKeys(const CBlockProject& source) {
    // Old key to new key, e.g. source molecule 0 with key "k1" and this project's molecule 0 with
    // "k7" maps "k1" to "k7"; an entry whose key no molecule has keeps it.
    std::map<std::string, std::string> newKeys;
    for (int i = 0; i < source.MoleculeCount(); ++i) {
        newKeys[source.MoleculeAt(i)->Key()] = MoleculeAt(i)->Key();
    }
    CSimBlockSet remapped;
    remapped.SetSearchParameters(m_blockSet.Cutoff(), m_blockSet.MinSequences());
    // Entries are re-added in their old order, so the member indices held by the blocks still
    // point at the same entries.
    for (const auto& entry : m_blockSet.Molecules().items) {
        auto key = newKeys.find(entry->Key());
        remapped.AddMolecule(CSxMolEntry(key == newKeys.end() ? entry->Key() : key->second,
                                         entry->Name(), entry->Sequence()));
    }
    // The blocks are in block order already, so adding them in turn keeps that order.
    for (int b = 0; b < m_blockSet.BlockCount(); ++b) {
        remapped.AddBlockSorted(std::make_unique<CSimBlock>(*m_blockSet.BlockAt(b)));
    }
    m_blockSet = std::move(remapped);
}

std::string CBlockProject::ImportExceptionMessage(const CMolListException& exception) {
    return std::string("CMolListException occured\n") + exception.what();
}

bool CBlockProject::AddFile(const std::string& path, IUserPrompt& prompt) {
    try {
        // Only CMolListException is turned into a message here; any other exception reaches the
        // caller.
        return m_molecules->AddFile(path, prompt);
    } catch (const CMolListException& e) {
        prompt.ShowMessage(ImportExceptionMessage(e), MessageIcon::error);
        return false;
    }
}

CSxMolX* CBlockProject::BlockMoleculeAt(int entryIndex) const {
    const CSxMolEntry* entry = m_blockSet.MoleculeAt(entryIndex);
    // Null when the entry index is out of range or no project molecule carries the entry's key.
    return entry ? FindByKey(entry->Key()) : nullptr;
}

std::vector<const CSxMolX*> CBlockProject::AllMolecules() const {
    std::vector<const CSxMolX*> molecules;
    for (int i = 0; i < MoleculeCount(); ++i)
        molecules.push_back(MoleculeAt(i));
    return molecules;
}

int CBlockProject::MoleculeUse(const std::string& name) const {
    const CSxMolX* molecule = FindByName(name);
    return molecule ? m_blockSet.MoleculeUse(molecule->Key()) : CSimBlockSet::kNotInSet;
}

std::string CBlockProject::DeleteQuestion(const std::string& name) const {
    std::string question = "Are you sure you want to delete '" + name + "' from the project?";
    if (MoleculeUse(name) == CSimBlockSet::kInBlocks) {
        question += "\n(all blocks it participates in will be dismissed)";
    }
    return question;
}

void CBlockProject::DeleteMolecule(const std::string& name) {
    const CSxMolX* molecule = FindByName(name);
    if (!molecule)
        return;
    const std::string key = molecule->Key();
    const int entry = m_blockSet.IndexOfMolecule(key);
    if (entry >= 0) {
        // Runs from the last block down so that removing a block does not shift any block still to
        // be visited.
        for (int b = m_blockSet.BlockCount() - 1; b >= 0; --b) {
            const CSimBlock* block = m_blockSet.BlockAt(b);
            if (m_blockSet.BlockHasMolecule(*block, key))
                m_blockSet.RemoveBlock(block);
        }
        m_blockSet.RemoveMolecule(key);
        // The removed entry's index is passed so that the entries above it, which move down, stay
        // matched in the blocks and the links.
        m_blockSet.ShiftMemberIndices(entry);
        m_links.RemoveMolecule(entry);
        RestartHistory();
    }
    // A molecule without a block entry only leaves the list; the blocks, links and history stay as
    // they were.
    m_molecules->DeleteByName(name);
}

bool CBlockProject::RenameMolecule(const std::string& oldName, const std::string& newName,
                                   IUserPrompt& prompt) {
    return m_molecules->Rename(oldName, newName, prompt);
}

CSearchJob CBlockProject::PrepareSearch(const std::vector<const CSxMolX*>& selected) const {
    // The job starts from a copy of the current block set, so the running search never touches the
    // project's own.
    CSearchJob job{m_params.Matrix(), m_params.SearchParameters(), {}, m_blockSet};
    // Never below the lower limit, so that a project file always holds a valid minimum (a
    // search of fewer molecules fails anyway).
    const int count = std::max(static_cast<int>(selected.size()), kMinMinSequences);
    // With 5 molecules selected and a minimum of 8, count is 5 (unless kMinMinSequences is larger)
    // and the minimum drops to count; a minimum of 3 stays 3.
    if (job.parameters.MinSequences() > count)
        job.parameters.SetMinSequences(count);
    for (const CSxMolX* molecule : selected)
        job.molecules.push_back(MolEntryOf(molecule));
    return job;
}

void CBlockProject::InstallSearchResult(CSearchJob&& job) {
    m_params.SetMinSequences(job.parameters.MinSequences());
    m_links.RemoveAll();
    m_blockSet = std::move(job.result);
    for (int b = 0; b < m_blockSet.BlockCount(); ++b) {
        // Colours follow block order: block b gets palette entry b.
        m_blockSet.BlockAt(b)->SetColour(BlockColour(b));
    }
    // Comes after the links were cleared, so the history's only state is the empty link list.
    RestartHistory();
}

bool CBlockProject::Search(const std::vector<const CSxMolX*>& selected, const SearchRunner& run,
                           IUserPrompt& prompt) {
    const std::string refusal = CSimTool::TooManyMoleculesMessage(selected.size());
    if (!refusal.empty()) {
        prompt.ShowMessage(refusal, MessageIcon::exclamation);
        return false;
    }
    CSearchJob job = PrepareSearch(selected);
    // A failed run returns before anything is installed, so the project keeps its blocks, links
    // and history.
    if (!run(job))
        return false;
    InstallSearchResult(std::move(job));
    return true;
}

std::uint32_t CBlockProject::BlockColourById(int identifier) const {
    const CSimBlock* block = m_blockSet.FindBlock(identifier);
    return block ? block->Colour() : kNoColour;
}

CAlignmentLayout CBlockProject::Layout() const {
    std::vector<CAlignmentRowSource> sources;
    for (int i = 0; i < MoleculeCount(); ++i) {
        const CSxMolX* molecule = MoleculeAt(i);
        sources.push_back(
            {molecule->Name(), molecule->Sequence(), m_blockSet.IndexOfMolecule(molecule->Key())});
    }
    return CAlignmentLayout(std::move(sources), m_links);
}

void CBlockProject::RestartHistory() {
    m_history.Clear();
    m_history.Push(m_links);
}

bool CBlockProject::Link(std::span<const ALN_BSEL_ENTRY> selection, IUserPrompt& prompt,
                         std::vector<ALN_BSEL_ENTRY>* linkedColumns) {
    // The request is built against the current layout, so its molecules are block-set entry
    // indices as the rows show them.
    std::unique_ptr<CLink> request = MakeLinkRequest(Layout(), selection);
    if (!request)
        return false;
    // Read before the request is moved into m_links, after which it can no longer be reached here.
    const int molecule = request->Molecule(0);
    const int position = request->Position(0);
    if (!m_links.Add(std::move(request))) {
        prompt.ShowMessage(kCannotLinkMessage, MessageIcon::exclamation);
        return false;
    }
    m_history.Push(m_links);
    if (linkedColumns)
        *linkedColumns = ColumnsOfLinkHolding(molecule, position);
    return true;
}

std::vector<ALN_BSEL_ENTRY> CBlockProject::ColumnsOfLinkHolding(int molecule, int position) const {
    const CAlignmentLayout layout = Layout();
    for (const auto& link : m_links) {
        // The link holds the position when Position(k) <= position < Position(k) + Length(k): a
        // stretch at 10 of length 5 covers 10 to 14. Only the first such link is used; members
        // with no row or an empty stretch are skipped.
        const int k = link->IndexOfMolecule(molecule);
        if (k < 0 || position < link->Position(k) ||
            position >= link->Position(k) + link->Length(k)) {
            continue;
        }
        std::vector<ALN_BSEL_ENTRY> columns;
        for (int i = 0; i < link->MoleculeCount(); ++i) {
            const int row = layout.RowOfEntry(link->Molecule(i));
            if (row < 0 || link->Length(i) <= 0)
                continue;
            columns.push_back(
                {layout.RowAt(row).name, link->Column(), link->Column() + link->Length(i)});
        }
        return columns;
    }
    return {};
}

bool CBlockProject::Unlink(std::span<const ALN_BSEL_ENTRY> selection) {
    std::unique_ptr<CLink> request = MakeUnlinkRequest(Layout(), selection);
    // History gets a snapshot only when something was actually unlinked.
    if (!request || !m_links.Unlink(*request))
        return false;
    m_history.Push(m_links);
    return true;
}

void CBlockProject::UnlinkAll() {
    // Pushes a snapshot even when there were no links.
    m_links.RemoveAll();
    m_history.Push(m_links);
}

std::string CBlockProject::NextDefinedBlockName() const {
    long highest = 0;
    for (int b = 0; b < m_blockSet.BlockCount(); ++b) {
        const CSimBlock* block = m_blockSet.BlockAt(b);
        // Only flagged blocks with "ud" in the name count; strtol reads the digits after the first
        // "ud", giving 0 when there are none. Blocks "ud3" and "ud7" yield "ud8"; no such block
        // yields "ud1".
        const std::size_t at = block->Name().find("ud");
        if (block->Flag() == 0 || at == std::string::npos)
            continue;
        highest = std::max(highest, std::strtol(block->Name().c_str() + at + 2, nullptr, 10));
    }
    return "ud" + std::to_string(highest + 1);
}

const CSimBlock* CBlockProject::DefineBlock(std::span<const ALN_BSEL_ENTRY> selection) {
    const std::optional<CBlockRequest> request = MakeBlockRequest(Layout(), selection);
    if (!request)
        return nullptr;
    constexpr int kUserDefined = 1;
    auto block = std::make_unique<CSimBlock>();
    // Initialised once with score 0 only so that LayoutScore can score the original layout against
    // the block set's entries, then again with that score.
    block->Init(request->members, request->starts, request->width, 0, kUserDefined);
    const int score =
        block->LayoutScore(CSimBlock::kOriginal, m_blockSet.Molecules(), m_params.Matrix(), 0);
    block->Init(request->members, request->starts, request->width, score, kUserDefined);
    block->SetName(NextDefinedBlockName());
    // The raw pointer is taken before the move; the set owns the block afterwards.
    CSimBlock* added = block.get();
    m_blockSet.AddBlockSorted(std::move(block));
    // Uses the block count after adding, so a fifth block gets palette entry 5 whatever its
    // position in block order.
    added->SetColour(BlockColour(m_blockSet.BlockCount()));
    return added;
}

CMsfExport CBlockProject::BuildMsf() const {
    CMsfExport msf;
    msf.Build(Layout(), m_blockSet.MoleculeCount());
    return msf;
}
