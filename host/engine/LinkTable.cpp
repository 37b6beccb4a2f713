/*
 * Stores a channel's links by position, with the children of each. A record moves between dropped,
 * loaded and declared: Load can fill it before the channel declares it, Declare puts it in use,
 * and DropFrom and FinishLoading retire it without freeing it. Children are served from declared
 * records only. Both Declare and Load filter children by the declared type, on which the unchecked
 * casts in channels rely.
 */
#include "host/engine/LinkTable.h"

#include <algorithm>

namespace {

Hx4_Channel* EntryOrNull(std::span<Hx4_Channel* const> children, int entry)
{
    return entry < std::ssize(children) ? children[entry] : nullptr;
}

/// Removes what the record's declaration does not allow, and tells whether there was any.
bool RemoveMisfits(ChildInfo& record)
{
    const std::size_t before = record.children.size();
    // Nulls stay, as they hold the numbers of the children behind them.
    std::erase_if(record.children, [&](Hx4_Channel* child) { return child && !record.Accepts(*child); });
    // A link that is not a list keeps its first child.
    while (!record.IsList() && record.children.size() > 1)
        record.children.pop_back();
    return record.children.size() != before;
}

} // namespace

bool ChildInfo::Accepts(Hx4_Channel& child) const
{
    const GUID& wanted = declaration.childType.typeGuid;
    const ChannelType type = child.GetChannelType();
    // The GUID of kSupportedTypes acts as a wildcard that accepts any child.
    return wanted == kSupportedTypes.guid || wanted == type.typeGuid || wanted == type.baseTypeGuid;
}

void LinkTable::Declare(int position, const ChildCreation& declaration)
{
    if (position < 0 || position >= kMaxLinks)
        return;
    ChildInfo& record = Record(position);
    // The pointer is compared with the table's own records before it is followed. Without existing
    // info the children are cleared, even those just loaded from a file, so a channel that wants
    // them must pass the record it got from Find.
    if (declaration.useExistingInfo && Owns(declaration.existingInfo))
        record.children = declaration.existingInfo->children;
    else
        record.children.clear();
    record.declaration = declaration;
    record.state = ChildInfo::State::Declared;

    // The record may have served a link of another type, and channels cast their children unchecked.
    RemoveMisfits(record);
    // May end up lower than the first real list after a redeclaration. That is harmless, because
    // ChildByNumber asks each record from there on whether it is a list.
    if (record.IsList())
        firstList = std::min(firstList, position);
}

void LinkTable::DropFrom(int position)
{
    for (int i = std::max(position, 0); i < Size(); ++i)
        if (records[i]->state == ChildInfo::State::Declared)
            records[i]->state = ChildInfo::State::Dropped;
    if (firstList >= position)
        firstList = INT_MAX;
}

bool LinkTable::Load(int position, std::vector<Hx4_Channel*> children)
{
    if (position < 0 || position >= kMaxLinks)
        return false;
    ChildInfo& record = Record(position);
    record.children = std::move(children);
    // On a declared link the fitting children are kept even when the result is false.
    if (record.state == ChildInfo::State::Declared)
        return !RemoveMisfits(record);
    record.state = ChildInfo::State::Loaded;
    return true;
}

void LinkTable::FinishLoading()
{
    for (const auto& record : records)
        if (record->state == ChildInfo::State::Loaded)
            record->state = ChildInfo::State::Dropped;
}

void LinkTable::Forget(const Hx4_Channel* child)
{
    for (const auto& record : records) {
        // With children A, B, C, forgetting B leaves A, null, C, so C stays entry 2. Forgetting C
        // next trims both trailing slots and leaves A.
        std::ranges::replace(record->children, child, nullptr);
        while (!record->children.empty() && !record->children.back())
            record->children.pop_back();
    }
}

ChildInfo* LinkTable::Find(int position) const
{
    if (position < 0 || position >= Size() || records[position]->state == ChildInfo::State::Dropped)
        return nullptr;
    return records[position].get();
}

ChildInfo* LinkTable::FindDeclared(int position) const
{
    ChildInfo* record = Find(position);
    return record && record->state == ChildInfo::State::Declared ? record : nullptr;
}

std::span<Hx4_Channel* const> LinkTable::ChildrenAt(int position) const
{
    if (const ChildInfo* record = FindDeclared(position))
        return record->children;
    return {};
}

Hx4_Channel* LinkTable::ChildByNumber(int number) const
{
    if (number < firstList)
        return EntryOrNull(ChildrenAt(number), 0);

    // A list takes one number more than it has children, the extra one giving null. With a single
    // link at 0, a list of two at 1 and a single link at 2, numbers 1 to 3 belong to the list.
    // Number 4 starts as entry 3, loses 3 at the list, and becomes entry 0 of link 2.
    int entry = number - firstList;
    for (int position = firstList; position < Size(); ++position) {
        const auto children = ChildrenAt(position);
        const int numbersTaken = records[position]->IsList() ? static_cast<int>(children.size()) + 1 : 1;
        if (entry < numbersTaken)
            return EntryOrNull(children, entry);
        entry -= numbersTaken;
    }
    return nullptr;
}

int LinkTable::DeclaredCount() const
{
    int count = Size();
    // Gaps below the last declared position are counted.
    while (count > 0 && !FindDeclared(count - 1))
        --count;
    return count;
}

ChildInfo& LinkTable::Record(int position)
{
    // Fills any gap with dropped records. Callers have already checked the position against
    // kMaxLinks.
    while (Size() <= position)
        records.push_back(std::make_unique<ChildInfo>());
    return *records[position];
}

bool LinkTable::Owns(const ChildInfo* record) const
{
    return std::ranges::any_of(records, [record](const auto& own) { return own.get() == record; });
}
