/*
 * Moves values between a channel and the children linked to it, and declares those links. Each
 * typed access fetches the child at the running index, remembers it in the pointer for its kind
 * and gives up with 0 if there is none. Since the index alone decides which child is met, accesses
 * have to follow the order in which the links were declared. The declaring methods add the type's
 * identity and forward to `DeclareChildLink` for the owner, which must not be null.
 */
#include "framework/ChannelExtension.h"

#include "host/FixedText.h"

int ChildLinkAccess::CE_SafeGetValueFromChildLink(float& value, unsigned& index)
{
    // The index moves on even when the link is empty: from 2 it becomes 3 either way, so the next
    // access still meets its own link. The cast inside `Fetch` is unchecked, and the null test
    // below catches an empty link but not a child of another type.
    auto* child = Fetch<Vor_FloatChannel>(lastFloatChild, index);
    if (!child)
        return 0;
    value = child->GetFloat();
    return 1;
}

int ChildLinkAccess::CE_SafeSetValueToChildLink(float value, unsigned& index)
{
    auto* child = Fetch<Vor_FloatChannel>(lastFloatChild, index);
    if (!child)
        return 0;
    child->SetFloat(value);
    return 1;
}

int ChildLinkAccess::CE_SafeGetVectorFromChildLink(D3DXVECTOR3& vector, unsigned& index)
{
    auto* child = Fetch<Vor_VectorChannel>(lastVectorChild, index);
    if (!child)
        return 0;
    vector = child->GetVector();
    return 1;
}

int ChildLinkAccess::CE_SafeSetVectorToChildLink(const D3DXVECTOR3& vector, unsigned& index)
{
    auto* child = Fetch<Vor_VectorChannel>(lastVectorChild, index);
    if (!child)
        return 0;
    child->SetVector(vector);
    return 1;
}

int ChildLinkAccess::CE_SafeGetStringPointerFromChildLink(const char** out, unsigned& index)
{
    // Fetched before `out` is tested, so a null `out` also uses up the link.
    auto* child = Fetch<Vor_StringChannel>(lastStringChild, index);
    if (!child || !out)
        return 0;
    *out = child->GetString();
    return 1;
}

int ChildLinkAccess::CE_SafeCopyStringFromChildLink(char* dst, unsigned size, unsigned& index)
{
    const char* text = nullptr;
    // The result can be ignored because `text` stays null on failure. A linked channel without
    // text ends the same way, so this method returns 0 where the pointer form returns 1.
    CE_SafeGetStringPointerFromChildLink(&text, index);
    if (!text || !dst || size == 0)
        return 0;
    CopyText({dst, size}, text);
    return 1;
}

int ChildLinkAccess::CE_SafeSetStringToChildLink(const char* text, unsigned& index)
{
    auto* child = Fetch<Vor_StringChannel>(lastStringChild, index);
    // A null text is refused only after the fetch, so the link is used up and the child keeps its
    // old text.
    if (!child || !text)
        return 0;
    child->SetString(text);
    return 1;
}

int ChildLinkAccess::CE_SafeGetMatrixFromChildLink(D3DXMATRIX& matrix, unsigned& index)
{
    auto* child = Fetch<Vor_MatrixChannel>(lastMatrixChild, index);
    if (!child)
        return 0;
    matrix = child->GetMatrix();
    return 1;
}

int ChildLinkAccess::CE_SafeSetMatrixToChildLink(const D3DXMATRIX& matrix, unsigned& index)
{
    auto* child = Fetch<Vor_MatrixChannel>(lastMatrixChild, index);
    if (!child)
        return 0;
    child->SetMatrix(matrix);
    return 1;
}

void ChildLinkAccess::CE_CreateChildLink(GUID typeGuid, const char* typeName, unsigned& index, ChildCreation* cc,
                                         const char* label, int advanceIndex, int createFlag, int unindexed)
{
    // `ChannelId` takes the name first and the GUID second, the reverse of this parameter list.
    DeclareChildLink(*owner, {typeName, typeGuid}, index, cc, label, advanceIndex, createFlag, unindexed);
}

void ChildLinkAccess::CE_CreateFloatChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                              int createFlag, int)
{
    DeclareChildLink(*owner, Vor_FloatChannel::kId, index, cc, label, advanceIndex, createFlag, 0);
}

void ChildLinkAccess::CE_CreateVectorChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                               int createFlag, int)
{
    DeclareChildLink(*owner, Vor_VectorChannel::kId, index, cc, label, advanceIndex, createFlag, 0);
}

void ChildLinkAccess::CE_CreateStringChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                               int createFlag, int)
{
    DeclareChildLink(*owner, Vor_StringChannel::kId, index, cc, label, advanceIndex, createFlag, 0);
}

void ChildLinkAccess::CE_CreateMatrixChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                               int createFlag, int)
{
    DeclareChildLink(*owner, Vor_MatrixChannel::kId, index, cc, label, advanceIndex, createFlag, 0);
}

void ChildLinkAccess::CE_CreateChildLinks(const Links& declarations, int createFlag)
{
    ChildCreation cc;
    unsigned index = 0;
    for (const LinkDeclaration& link : declarations) {
        // One `cc` serves all declarations, so the direction must be set anew for each link.
        cc.isInput = link.isInput;
        // The 1 is `advanceIndex`: the loop never moves `index` itself and relies on the call to
        // do so. `isList` goes in as `unindexed`, the argument for which the typed forms pass 0.
        CE_CreateChildLink(link.type.guid, link.type.name, index, &cc, link.label.c_str(), 1, createFlag, link.isList);
    }
}
