#pragma once

#include "framework/Links.h"
#include "host/ValueChannels.h"

#include <vector>

struct ModeRecord {
    char name[128]; // what projects store
    char desc[128]; // what the editor shows
};

/// One operation out of a table, picked in the editor. The pick decides the links; the float is the result code.
///
/// This is what all commands share, and all that a host needs to drive one. A command class derives from
/// `CommandChannelInterface<T>`, which feeds it from a mode table.
class CommandChannel : public Vor_FloatChannel {
public:
    static constexpr unsigned kMaxLinks = 64;

    enum Result {
        kDone = 0,
        kRefused = 1,
        kAlreadyCurrent = 2
    };

    CommandChannel();

    /// Writes one engine block and the mode.
    bool SaveChannel(Hx4FileSaver& saver) override;
    /// Reads one engine block and the mode, and declares that mode's links over the loaded ones.
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;
    void DoDependencyInit(Hx4_List* dependencies) override;
    float GetFloat() override { return returnValue; }
    float GetOldFloat() override { return returnValue; }
    void SetFloat(float value) override;
    /// Replaces the links with those of the current mode.
    virtual void CCI_CreateChildLinks() = 0;

    /// Refuses null; an empty or overlong text is replaced by one that says so.
    int CCI_SetPrefix(const char* text);
    /// Likewise for each of the two texts. The first record is the placeholder "Undefined".
    int CCI_AddMode(const char* name, const char* desc);
    /// How many records follow the placeholder.
    unsigned CCI_GetModes() const;
    /// Selects a real mode by its description, which renames the channel, declares its links and clears the result.
    int CCI_SetMode(const char* desc);

    const char* GetModeName(unsigned record) const { return modes[record].name; }
    const char* GetModeDesc(unsigned record) const { return modes[record].desc; }
    const char* GetPrefix() const { return prefix; }
    const char* GetCurrModeName() const { return currModeName; }
    int IsCurrMode(const char* name) const;

    /// Adds the descriptions of the real modes to the editor's combo box and selects the current one.
    void FillModesList(HWND& comboBox);
    /// Selects the mode that is chosen in the combo box.
    int SetNewMode(HWND& comboBox);

    void CCI_SetReturnValue(float value) { SetFloat(value); }
    float CCI_GetReturnValue() { return GetFloat(); }

    /// Remembers the present links, so that declarations from now on keep their connections.
    void InterceptExistingChildLinks();
    void CCI_CreateChildLink(GUID typeGuid, const char* typeName, unsigned& index, ChildCreation* cc, const char* label,
                             int advanceIndex, int createFlag, int unindexed);
    void CCI_CreateFloatChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                  int createFlag, int unindexed);
    void CCI_CreateVectorChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                   int createFlag, int unindexed);
    void CCI_CreateStringChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                   int createFlag, int unindexed);
    void CCI_CreateMatrixChildLink(unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                                   int createFlag, int unindexed);

protected:
    /// Called last when `CCI_SetMode` has changed the mode, for a command whose value follows from its mode.
    virtual void OnModeChosen() {}
    /// The record of the current mode; 0 also when its name is empty or unknown.
    unsigned CurrentRecord() const { return currRecord; }
    /// Declares a whole list of links from index 0 on.
    void DeclareLinks(const Links& declarations, int createFlag = 1);
    /// Tells the engine's user that the current mode was cut short.
    void ReportOutOfMemory();

private:
    void DeclareLink(const ChannelId& type, unsigned& index, ChildCreation* cc, const char* label, int advanceIndex,
                     int createFlag, int unindexed);
    /// The first real mode whose `field` is `text`, or 0.
    unsigned FindRecord(const char (ModeRecord::*field)[128], const char* text) const;

    char prefix[128] = {};
    char currModeName[128] = {};
    std::vector<ModeRecord> modes;
    ChildInfo* existingChildInfo[kMaxLinks] = {};
    float returnValue = 0.0f;
    unsigned currRecord = 0; // follows `currModeName`, so that an evaluation compares no texts
};
