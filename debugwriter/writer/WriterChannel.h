#pragma once

#include "debugwriter/writer/Export.h"
#include "host/DeviceChannel.h"

/// Looks after the device objects of the message writer and the debug renderer. Evaluating it does nothing; the writer
/// command drives it.
///
/// A call that has to initialise or restore does only that, and the next one does the work.
class DEBUGWRITER_API Vor_DebugMessageWriter final : public Vor_DX8_D3DDeviceUse {
public:
    static constexpr ChannelId kId{"quon_MWPR", MakeGuid("BF4BD0E3-30C8-475B-A07A-F0074F145331")};

    Vor_DebugMessageWriter();
    ~Vor_DebugMessageWriter() override;

    void DoDependencyInit(Hx4_List* dependencies) override;
    void InvalidateDeviceObjects() override;

    /// Ages the messages by the real time since the last call.
    void Ext_Update();
    /// Draws either the primitives of a container (all for -1), which stay, or the messages.
    void Ext_Render(int renderPrimitives, int containerIndex);
    /// Restores now, if that is due, instead of in the next `Ext_Render`.
    void Ext_ForceRestoreSingletons();
    void ForceRestoreSingleton() { restoreNeeded = 1; }
    int AreSingletonsRestored() const { return !restoreNeeded; }

protected:
    HRESULT InitializeSingletons();
    HRESULT CreateTextWriters(IDirect3DDevice9* device);

private:
    void TryToInitialize();
    void Restore(IDirect3DDevice9* device);

    int singletonsInitialized = 0;
    int restoreNeeded = 1;
    DWORD lastTick = 0; // milliseconds
    bool madeDeviceObjects = false;
};
