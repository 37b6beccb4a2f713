#pragma once

#include "framework/Links.h"
#include "host/TriggerTarget.h"
#include "host/ValueChannels.h"

/// Guarded, typed access to the links of a channel. Derive from `ChannelExtension<T>`; the code lives here once.
///
/// Every access uses up one link, connected or not, and moves `index` on. The result is 1 if a value changed hands;
/// with 0, the caller's variable is as it was.
/// The link must have been declared with the type of the access.
class ChildLinkAccess : public TriggerTarget {
public:
    explicit ChildLinkAccess(Hx4_Channel* channel) : owner(channel) {}

    int CE_SafeGetValueFromChildLink(float& value, unsigned& index);
    int CE_SafeSetValueToChildLink(float value, unsigned& index);
    int CE_SafeGetVectorFromChildLink(D3DXVECTOR3& vector, unsigned& index);
    int CE_SafeSetVectorToChildLink(const D3DXVECTOR3& vector, unsigned& index);
    /// The pointer is null, with result 1, for a linked channel that holds no text.
    int CE_SafeGetStringPointerFromChildLink(const char** out, unsigned& index);
    /// Cuts a text that does not fit into `size` bytes.
    int CE_SafeCopyStringFromChildLink(char* dst, unsigned size, unsigned& index);
    int CE_SafeSetStringToChildLink(const char* text, unsigned& index);
    int CE_SafeGetMatrixFromChildLink(D3DXMATRIX& matrix, unsigned& index);
    int CE_SafeSetMatrixToChildLink(const D3DXMATRIX& matrix, unsigned& index);

    void CE_CreateChildLink(GUID typeGuid, const char* typeName, unsigned& index, ChildCreation* cc, const char* label,
                            int advanceIndex, int createFlag, int unindexed);
    /// The typed forms never declare a list: they ignore their last argument.
    void CE_CreateFloatChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                 int createFlag, int);
    void CE_CreateVectorChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                  int createFlag, int);
    void CE_CreateStringChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                  int createFlag, int);
    void CE_CreateMatrixChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                  int createFlag, int);
    /// Declares a whole list of links from index 0 on.
    void CE_CreateChildLinks(const Links& declarations, int createFlag = 1);

    /// The child at the running index, whatever its type.
    Hx4_Channel* CE_NextChild(unsigned& index) const { return owner->GetChild(static_cast<int>(index++)); }

protected:
    Hx4_Channel* owner;
    // The child that the last access of each kind met; null when its link was empty.
    Hx4_Channel* lastFloatChild = nullptr;
    Hx4_Channel* lastVectorChild = nullptr;
    Hx4_Channel* lastStringChild = nullptr;
    Hx4_Channel* lastMatrixChild = nullptr;

private:
    template <class Child>
    Child* Fetch(Hx4_Channel*& remembered, unsigned& index)
    {
        remembered = CE_NextChild(index);
        return static_cast<Child*>(remembered);
    }
};

/// The base through which the channel class `T` reads and writes its links and receives triggers.
template <class T>
class ChannelExtension : public ChildLinkAccess {
public:
    using ChildLinkAccess::ChildLinkAccess;
};
