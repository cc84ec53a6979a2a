/*
 * Keeps a set of similarity blocks, the molecule entries they refer to, and the cutoff and
 * minimum-sequence parameters of the search that made them. Both lists own their elements through
 * unique_ptr wrappers that serialize as object lists. The sorted-insert methods keep blocks in the
 * order CSimBlock::IsGreater defines, while molecules stay in insertion order. Blocks name
 * molecules by position: BlockHasMolecule reads each member as an index into the molecule list.
 * Lookups give null or -1 when nothing matches.
 */
#include "SimBlockSet.h"

#include <algorithm>

namespace {

// Reads or writes a list of owned records; a stored null element is a format error, so a list
// read from a file never holds one.
template <class T>
void SerializeOwnedList(CArchive& ar, std::vector<std::unique_ptr<T>>& items) {
    // Loading starts from an empty list, whatever the list held before.
    if (ar.IsLoading())
        items.clear();
    ar.XObjectList(items);
    if (ar.IsLoading() && std::find(items.begin(), items.end(), nullptr) != items.end()) {
        // The list is emptied before throwing, so a caller that catches the exception is not left
        // with a partly read list holding nulls.
        items.clear();
        throw CArchiveException(CArchiveException::genericError,
                                std::string("empty element in a list of ") + T::kClassTag);
    }
}

}  // namespace

void CSimBlockSerialList::Serialize(CArchive& ar) {
    SerializeOwnedList(ar, items);
}

void CSxMolEntrySerialList::Serialize(CArchive& ar) {
    SerializeOwnedList(ar, items);
}

CSimBlockSet::CSimBlockSet(const CSimBlockSet& other) {
    *this = other;
}

CSimBlockSet& CSimBlockSet::operator=(const CSimBlockSet& other) {
    // Without this check, Clear would empty the source before its elements were copied.
    if (this == &other)
        return *this;
    Clear();
    m_cutoff = other.m_cutoff;
    m_minSequences = other.m_minSequences;
    // Blocks and entries are copied one by one, so the two sets share no objects, and the copied
    // blocks keep the source's order.
    for (const auto& block : other.m_blocks.items) {
        m_blocks.items.push_back(std::make_unique<CSimBlock>(*block));
    }
    for (const auto& entry : other.m_molecules.items)
        AddMolecule(*entry);
    return *this;
}

void CSimBlockSet::SetSearchParameters(int cutoff, int minSequences) {
    m_cutoff = cutoff;
    m_minSequences = minSequences;
}

// Inserts before the first block that the new one IsGreater than, so the new block goes after
// every block it is not greater than, its equals included. With no such block, or an empty list,
// it is appended. Returns the index where it landed.
int CSimBlockSet::AddBlockSorted(std::unique_ptr<CSimBlock> block) {
    auto& blocks = m_blocks.items;
    auto position = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const auto& existing) { return block->IsGreater(*existing); });
    const int index = static_cast<int>(position - blocks.begin());
    blocks.insert(position, std::move(block));
    return index;
}

namespace {

// A stable sort by OrderKey(), descending, on the keys alone: comparing through the pointers
// would reach into every block at each comparison.
void SortInBlockOrder(std::vector<std::unique_ptr<CSimBlock>>& blocks) {
    std::vector<std::pair<std::int64_t, std::size_t>> keys;
    keys.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        keys.emplace_back(blocks[i]->OrderKey(), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::unique_ptr<CSimBlock>> sorted;
    sorted.reserve(blocks.size());
    // Each block is moved out by its original index, which leaves nulls in blocks; the final
    // assignment discards them.
    for (const auto& key : keys)
        sorted.push_back(std::move(blocks[key.second]));
    blocks = std::move(sorted);
}

}  // namespace

void CSimBlockSet::AddBlocksSorted(std::vector<std::unique_ptr<CSimBlock>> blocks) {
    auto& existing = m_blocks.items;
    auto greater = [](const auto& a, const auto& b) { return a->IsGreater(*b); };
    // In a list in block order each insertion goes after every block that is not smaller, so
    // adding many at once is a stable sort of the new blocks merged behind their equals.
    if (!std::is_sorted(existing.begin(), existing.end(), greater)) {
        // An unsorted list has no order to merge into, so each block goes in one at a time under
        // AddBlockSorted's rule.
        for (auto& block : blocks)
            AddBlockSorted(std::move(block));
        return;
    }
    SortInBlockOrder(blocks);
    if (existing.empty()) {
        existing = std::move(blocks);
        return;
    }
    std::vector<std::unique_ptr<CSimBlock>> merged;
    merged.reserve(existing.size() + blocks.size());
    // On ties, std::merge takes from the first range, so existing blocks stay ahead of new blocks
    // that equal them, as one-at-a-time insertion would place them.
    std::merge(std::make_move_iterator(existing.begin()), std::make_move_iterator(existing.end()),
               std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()),
               std::back_inserter(merged), greater);
    existing = std::move(merged);
}

CSimBlock* CSimBlockSet::BlockAt(int index) {
    // Any index out of range, negative included, gives null.
    return index >= 0 && index < BlockCount() ? m_blocks.items[index].get() : nullptr;
}

const CSimBlock* CSimBlockSet::BlockAt(int index) const {
    return const_cast<CSimBlockSet*>(this)->BlockAt(index);
}

CSimBlock* CSimBlockSet::FindBlock(int identifier) {
    for (auto& block : m_blocks.items) {
        if (block->Identifier() == identifier)
            return block.get();
    }
    return nullptr;
}

const CSimBlock* CSimBlockSet::FindBlock(int identifier) const {
    return const_cast<CSimBlockSet*>(this)->FindBlock(identifier);
}

// Matches by Identifier, not address, so a copy of a block held elsewhere finds its position here;
// returns -1 when there is none.
int CSimBlockSet::IndexOfBlock(const CSimBlock& block) const {
    for (int i = 0; i < BlockCount(); ++i) {
        if (m_blocks.items[i]->Identifier() == block.Identifier())
            return i;
    }
    return -1;
}

// Matches by address, and a pointer not in the set is ignored. The erased block is destroyed, so
// the pointer must not be used after the call.
void CSimBlockSet::RemoveBlock(const CSimBlock* block) {
    auto& blocks = m_blocks.items;
    auto position = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const auto& existing) { return existing.get() == block; });
    if (position != blocks.end())
        blocks.erase(position);
}

void CSimBlockSet::ClearBlocks() {
    m_blocks.items.clear();
}

void CSimBlockSet::Clear() {
    ClearBlocks();
    m_molecules.items.clear();
}

const CSxMolEntry* CSimBlockSet::MoleculeAt(int index) const {
    return index >= 0 && index < MoleculeCount() ? m_molecules.items[index].get() : nullptr;
}

void CSimBlockSet::AddMolecule(const CSxMolEntry& entry) {
    m_molecules.items.push_back(std::make_unique<CSxMolEntry>(entry));
}

const CSxMolEntry* CSimBlockSet::FindMolecule(const std::string& key) const {
    // IndexOfMolecule's -1 for a missing key falls outside MoleculeAt's range, so the result is
    // null.
    return MoleculeAt(IndexOfMolecule(key));
}

int CSimBlockSet::IndexOfMolecule(const std::string& key) const {
    for (int i = 0; i < MoleculeCount(); ++i) {
        if (EntryHasKey(i, key))
            return i;
    }
    return -1;
}

void CSimBlockSet::RemoveMolecule(const std::string& key) {
    // Removes only the first entry with the key; the member indices held by blocks are not changed
    // here.
    const int index = IndexOfMolecule(key);
    if (index >= 0)
        m_molecules.items.erase(m_molecules.items.begin() + index);
}

void CSimBlockSet::ShiftMemberIndices(int removedIndex) {
    for (auto& block : m_blocks.items)
        block->ShiftMembersAbove(removedIndex);
}

bool CSimBlockSet::EntryHasKey(int index, const std::string& key) const {
    // An index outside the list is reported as false, not as an error.
    const CSxMolEntry* entry = MoleculeAt(index);
    return entry && entry->Key() == key;
}

bool CSimBlockSet::BlockHasMolecule(const CSimBlock& block, const std::string& key) const {
    for (int i = 0; i < block.MemberCount(); ++i) {
        if (EntryHasKey(block.Member(i), key))
            return true;
    }
    return false;
}

// Returns kNotInSet when no entry has the key, kInBlocks when any block has a member whose entry
// has it, and kInSetNoBlock otherwise.
int CSimBlockSet::MoleculeUse(const std::string& key) const {
    if (IndexOfMolecule(key) < 0)
        return kNotInSet;
    for (const auto& block : m_blocks.items) {
        if (BlockHasMolecule(*block, key))
            return kInBlocks;
    }
    return kInSetNoBlock;
}

// Writes the cutoff, the minimum, the blocks and the molecules in that order; loading reads them
// back in the same order.
void CSimBlockSet::Serialize(CArchive& ar) {
    ar.XMember(m_cutoff);
    ar.XMember(m_minSequences);
    ar.XData(m_blocks);
    if (ar.IsLoading()) {
        m_molecules.items.clear();
        // An archive that ends after the blocks loads with an empty molecule list instead of
        // failing.
        if (!ar.AtEnd())
            ar.XData(m_molecules);
    } else {
        ar.XData(m_molecules);
    }
}

TB_REGISTER_CLASS(CSimBlockSerialList);
TB_REGISTER_CLASS(CSxMolEntrySerialList);
TB_REGISTER_CLASS(CSimBlockSet);
