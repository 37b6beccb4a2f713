/*
 * Builds flat lists of link declarations and passes single declarations on to a channel. The typed
 * helpers each make a list of one entry, while `Out` and `List` take their list by value, so a
 * list shared by several modes keeps its own flags.
 */
#include "framework/Links.h"

#include "host/FixedText.h"
#include "host/ValueChannels.h"

// Out of line, because a mode table makes hundreds of these.
Links::Links() = default;
Links::Links(const Links&) = default;
Links::Links(Links&&) noexcept = default;
Links& Links::operator=(const Links&) = default;
Links& Links::operator=(Links&&) noexcept = default;
Links::~Links() = default;

Links::Links(const ChannelId& type, std::string_view label) : declarations{{type, std::string(label)}} {}

Links::Links(std::initializer_list<Links> parts)
{
    // Nested lists are flattened in order: {model, {a, b}} ends as three entries.
    for (const Links& part : parts)
        *this += part;
}

Links& Links::operator+=(const Links& more)
{
    declarations.insert(declarations.end(), more.begin(), more.end());
    return *this;
}

namespace links {

Links Float(std::string_view label)
{
    return Channel<Vor_FloatChannel>(label);
}

Links Vector(std::string_view label)
{
    return Channel<Vor_VectorChannel>(label);
}

Links Text(std::string_view label)
{
    return Channel<Vor_StringChannel>(label);
}

Links Matrix(std::string_view label)
{
    return Channel<Vor_MatrixChannel>(label);
}

Links Any(std::string_view label)
{
    return {kSupportedTypes, label};
}

Links Out(Links written)
{
    for (LinkDeclaration& declaration : written)
        declaration.isInput = false;
    return written;
}

Links List(Links link)
{
    for (LinkDeclaration& declaration : link)
        declaration.isList = true;
    return link;
}

} // namespace links

void DeclareChildLink(Hx4_Channel& owner, const ChannelId& type, unsigned& index, ChildCreation* cc, const char* label,
                      int advanceIndex, int createFlag, int unindexed)
{
    if (!cc)
        return;
    cc->childType.typeGuid = type.guid;
    // A type without a name declares nothing and leaves the index alone, though the GUID is
    // already in the record.
    if (!type.name)
        return;
    CopyText(cc->childType.typeName, type.name);
    // The record of an unindexed link says kList, yet the owner still gets the real position
    // below.
    cc->index = unindexed ? ChildCreation::kList : static_cast<int>(index);
    if (label)
        CopyText(cc->label, label);
    cc->createFlag = static_cast<unsigned char>(createFlag);
    owner.SetChildCreateType(*cc, static_cast<int>(index));
    if (advanceIndex)
        ++index;
}
