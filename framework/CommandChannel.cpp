/*
 * Keeps a command's table of modes and the one that is current, and rebuilds links and result when
 * that changes. A mode becomes current either by its description, from the editor, or by its
 * stored name, on loading; both paths look up the record, have the derived class declare the links
 * and set the result to 0. Record 0 is a placeholder and doubles as "no mode", so the table must
 * be filled, placeholder first, before a mode is chosen or loaded. Declarations pass through
 * `DeclareLink`, which reuses the link infos last remembered by `InterceptExistingChildLinks`.
 */
#include "framework/CommandChannel.h"

#include "framework/Format.h"
#include "host/ChannelHost.h"
#include "host/FixedText.h"
#include "host/SavedBlocks.h"

namespace {

constexpr const char* kModeTag = "MODE";

void StoreText(std::span<char> field, std::string_view text, const char* ifEmpty, const char* ifTooLong)
{
    // Equal size is already too long because the terminator needs a byte: a field of 128 takes 127
    // characters, and a text of 128 is replaced whole, not cut.
    if (text.empty())
        text = ifEmpty;
    else if (text.size() >= field.size())
        text = ifTooLong;
    CopyText(field, text);
}

} // namespace

CommandChannel::CommandChannel()
{
    // No links are declared here: `CCI_CreateChildLinks` is still pure virtual at this point, and
    // the mode table is empty until the derived constructor fills it.
    CCI_SetPrefix("NO_PREFIX_");
    SetChildCreationCount(0);
}

// A command's value is a result and is not saved, so these two pass over the float channel.
bool CommandChannel::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver)) // NOLINT(bugprone-parent-virtual-call)
        return false;
    SaveArray(saver, kModeTag, std::string_view(currModeName));
    return true;
}

bool CommandChannel::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group)) // NOLINT(bugprone-parent-virtual-call)
        return false;
    // If the tag is there but its text cannot be copied, the name is emptied. If the tag is
    // absent, the name stays as it was.
    if (loader.GetInfoIfTag(kModeTag) && !CopyTagText(loader, currModeName))
        currModeName[0] = '\0';
    // A name that the table does not know gives record 0 but stays in `currModeName`, so saving
    // again without choosing a mode writes it back unchanged.
    currRecord = FindRecord(&ModeRecord::name, currModeName);

    // Has to come before the declarations, which take over the connections remembered here.
    InterceptExistingChildLinks();
    SetChildCreationCount(0);
    CCI_CreateChildLinks();
    SetFloat(0.0f);
    return true;
}

void CommandChannel::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(Vor_FloatChannel::kId.guid, dependencies);
}

void CommandChannel::SetFloat(float value)
{
    // `GetFloat` and `GetOldFloat` both answer from this copy; the base class is given the same
    // value.
    returnValue = value;
    Vor_FloatChannel::SetFloat(value);
}

int CommandChannel::CCI_SetPrefix(const char* text)
{
    if (!text)
        return kRefused;
    StoreText(prefix, text, "ZERO_LENGTH_PREFIX_", "TOO_LONG_PREFIX_");
    return kDone;
}

int CommandChannel::CCI_AddMode(const char* name, const char* desc)
{
    if (!name || !desc)
        return kRefused;
    ModeRecord record{};
    StoreText(record.name, name, "MODE_NAME_UNDEFINED", "MODE_NAME_TOO_LONG");
    StoreText(record.desc, desc, "MODE_DESC_UNDEFINED", "MODE_DESC_TOO_LONG");
    // Duplicates are accepted, but a lookup finds only the first of them.
    modes.push_back(record);
    return kDone;
}

unsigned CommandChannel::CCI_GetModes() const
{
    // The placeholder is not counted, so four records give 3. The test for an empty table keeps
    // the unsigned subtraction from wrapping around.
    return modes.empty() ? 0 : static_cast<unsigned>(modes.size() - 1);
}

int CommandChannel::CCI_SetMode(const char* desc)
{
    // The search starts after the placeholder, so "Undefined" cannot be chosen through record 0.
    const unsigned record = desc ? FindRecord(&ModeRecord::desc, desc) : 0;
    if (record == 0)
        return kRefused;
    // Choosing the current mode again leaves its links and its last result untouched.
    if (IsCurrMode(modes[record].name))
        return kAlreadyCurrent;

    // Name and record change together, and before the links are declared, because the derived
    // class picks them by `CurrentRecord()`.
    CopyText(currModeName, modes[record].name);
    currRecord = record;
    char name[128];
    SetChannelName(SafeSprintf(name, sizeof(name), "%s%s", prefix, currModeName));
    CCI_CreateChildLinks();
    // Cleared before `OnModeChosen`, so that a result set there survives.
    SetFloat(0.0f);
    OnModeChosen();
    return kDone;
}

int CommandChannel::IsCurrMode(const char* name) const
{
    return name && std::strcmp(name, currModeName) == 0;
}

void CommandChannel::FillModesList(HWND& comboBox)
{
    for (unsigned record = 1; record <= CCI_GetModes(); ++record)
        SendMessageA(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(modes[record].desc));
    // Record 1 is item 0, hence the `record - 1`. This holds only if the box was empty before and
    // does not sort its items. With no current mode, no selection is made.
    for (unsigned record = 1; record <= CCI_GetModes(); ++record)
        if (IsCurrMode(modes[record].name))
            SendMessageA(comboBox, CB_SETCURSEL, record - 1, 0);
}

int CommandChannel::SetNewMode(HWND& comboBox)
{
    // Zeroed so that a failed copy leaves an empty text, which matches no record because
    // `StoreText` replaces empty descriptions.
    char desc[sizeof(ModeRecord::desc)] = {};
    const LRESULT item = SendMessageA(comboBox, CB_GETCURSEL, 0, 0);
    // The box is the editor's and may hold texts that are not ours, and it copies an item without asking for a size.
    if (item == CB_ERR || SendMessageA(comboBox, CB_GETLBTEXTLEN, item, 0) >= std::ssize(desc))
        return kRefused;
    SendMessageA(comboBox, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(desc));
    // Goes by text and not by position, so the order of the items does not matter here.
    return CCI_SetMode(desc);
}

void CommandChannel::InterceptExistingChildLinks()
{
    // Rewrites every slot, so nothing remembered earlier remains. Only pointers are kept, not
    // copies.
    for (unsigned index = 0; index < kMaxLinks; ++index)
        existingChildInfo[index] = GetChildInfo(static_cast<int>(index));
}

void CommandChannel::CCI_CreateChildLink(GUID typeGuid, const char* typeName, unsigned& index, ChildCreation* cc,
                                         const char* label, int advanceIndex, int createFlag, int unindexed)
{
    DeclareLink({typeName, typeGuid}, index, cc, label, advanceIndex, createFlag, unindexed);
}

void CommandChannel::CCI_CreateFloatChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                              int createFlag, int unindexed)
{
    DeclareLink(Vor_FloatChannel::kId, index, cc, label, advanceIndex, createFlag, unindexed);
}

void CommandChannel::CCI_CreateVectorChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                               int createFlag, int unindexed)
{
    DeclareLink(Vor_VectorChannel::kId, index, cc, label, advanceIndex, createFlag, unindexed);
}

void CommandChannel::CCI_CreateStringChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                               int createFlag, int unindexed)
{
    DeclareLink(Vor_StringChannel::kId, index, cc, label, advanceIndex, createFlag, unindexed);
}

void CommandChannel::CCI_CreateMatrixChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                               int createFlag, int unindexed)
{
    DeclareLink(Vor_MatrixChannel::kId, index, cc, label, advanceIndex, createFlag, unindexed);
}

void CommandChannel::DeclareLinks(const Links& declarations, int createFlag)
{
    ChildCreation cc;
    unsigned index = 0;
    for (const LinkDeclaration& link : declarations) {
        cc.isInput = link.isInput;
        CCI_CreateChildLink(link.type.guid, link.type.name, index, &cc, link.label.c_str(), 1, createFlag, link.isList);
    }
}

void CommandChannel::ReportOutOfMemory()
{
    // The buffer is on the stack because memory has just run out.
    char message[320];
    if (host)
        host->ShowDebugMessage(SafeSprintf(message, sizeof(message), "%s ran out of memory", GetChannelName()));
}

void CommandChannel::DeclareLink(const ChannelId& type, unsigned& index, ChildCreation* cc, const char* label,
                                 int advanceIndex, int createFlag, int unindexed)
{
    // The last usable index is 63. From 64 on a declaration is dropped without notice and `index`
    // stays where it is.
    if (!cc || index >= kMaxLinks)
        return;
    // Assigned in both cases because `DeclareLinks` reuses one `cc`; otherwise a new link would
    // inherit the flag, and with it the info, of the link before it.
    cc->useExistingInfo = existingChildInfo[index] != nullptr;
    if (cc->useExistingInfo)
        cc->existingInfo = existingChildInfo[index];
    DeclareChildLink(*this, type, index, cc, label, advanceIndex, createFlag, unindexed);
}

unsigned CommandChannel::FindRecord(const char (ModeRecord::*field)[128], const char* text) const
{
    // Starting at 1 leaves 0 free to mean "not found". The member pointer lets loading search by
    // name and the editor by description.
    for (unsigned record = 1; record <= CCI_GetModes(); ++record)
        if (std::strcmp(modes[record].*field, text) == 0)
            return record;
    return 0;
}
