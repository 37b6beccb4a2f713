/*
 * Keeps the device objects of two shared singletons, the message writer and the debug renderer, in
 * step with the Direct3D device. The first Ext_Update or Ext_Render that finds a device sets them
 * up, a later Ext_Render or Ext_ForceRestoreSingletons restores them, and only then is anything
 * drawn. The flag restoreNeeded steers this: it starts at 1, InvalidateDeviceObjects raises it
 * again, and a successful Restore clears it.
 */
#include "debugwriter/writer/WriterChannel.h"

#include "debugwriter/writer/DebugRenderer.h"
#include "debugwriter/writer/MessageWriter.h"
#include "framework/Plugin.h"

Vor_DebugMessageWriter::Vor_DebugMessageWriter()
{
    SetChannelName(kId.name);
}

Vor_DebugMessageWriter::~Vor_DebugMessageWriter()
{
    // A channel that never got as far as CreateTextWriters leaves the singletons to the others.
    if (!madeDeviceObjects)
        return;

    // The singletons live on, and with no writer channel left to hear of a lost device they would block its reset.
    InvalidateDeviceObjects();
    for (int i = 0; auto* other = FindChannel<Vor_DebugMessageWriter>(host, i); ++i)
        other->ForceRestoreSingleton();
}

void Vor_DebugMessageWriter::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(Vor_DX8_D3DDeviceUse::kLibraryGuid, dependencies);
}

void Vor_DebugMessageWriter::InvalidateDeviceObjects()
{
    CMessageWriter::Instance().OnDeviceLost();
    CMessageWriter::Instance().Release();
    CDebugRenderer::Instance().OnDeviceLost();
    restoreNeeded = 1;
}

void Vor_DebugMessageWriter::Ext_Update()
{
    if (!singletonsInitialized)
        return TryToInitialize();
    const DWORD now = GetTickCount();
    // With lastTick 0xFFFFFFF0 and now 0x10 the difference is 32, so the messages age by 0.032
    // seconds.
    CMessageWriter::Instance().Update(static_cast<float>(now - lastTick) * 0.001f); // unsigned, so the clock may wrap
    lastTick = now;
}

void Vor_DebugMessageWriter::Ext_Render(int renderPrimitives, int containerIndex)
{
    if (!singletonsInitialized)
        return TryToInitialize();
    IDirect3DDevice9* device = FindDevice(host);
    if (!device)
        return;

    // After initialising, one call still goes to Restore, so with Ext_Render alone the third call
    // is the first to draw.
    if (restoreNeeded)
        Restore(device);
    else if (renderPrimitives)
        CDebugRenderer::Instance().Render(containerIndex, device, 0);
    else
        CMessageWriter::Instance().Render(device);
}

void Vor_DebugMessageWriter::Ext_ForceRestoreSingletons()
{
    if (IDirect3DDevice9* device = FindDevice(host); device && restoreNeeded)
        Restore(device);
}

HRESULT Vor_DebugMessageWriter::InitializeSingletons()
{
    IDirect3DDevice9* device = FindDevice(host);
    if (!device)
        return E_FAIL;
    if (const HRESULT result = CreateTextWriters(device); FAILED(result))
        return result;

    CMessageWriter& writer = CMessageWriter::Instance();
    writer.SetupQL(/*fadeDown=*/0, /*alignRight=*/1, /*activeTime=*/5.0f, /*fadeOutTime=*/1.0f, /*x=*/10, /*y=*/10);
    writer.SetupDebug(/*x=*/10, /*y=*/50, 0xFFFFFFFF);
    CDebugRenderer::Instance();
    return S_OK;
}

HRESULT Vor_DebugMessageWriter::CreateTextWriters(IDirect3DDevice9* device)
{
    // Set before anything is made, so the destructor also cleans up when the second writer fails
    // after the first.
    madeDeviceObjects = true;
    CMessageWriter& writer = CMessageWriter::Instance();
    if (const HRESULT result = writer.CreateDefaultTextWriter(device); FAILED(result))
        return result;
    return FAILED(writer.AddTextWriter(device, "Verdana", VARIABLE_PITCH | FF_SWISS, 11, FW_NORMAL, 0)) ? E_FAIL : S_OK;
}

void Vor_DebugMessageWriter::TryToInitialize()
{
    if (SUCCEEDED(InitializeSingletons())) {
        singletonsInitialized = 1;
        // Without this the first Ext_Update would age the messages by the whole time since the
        // system started.
        lastTick = GetTickCount();
    } else if (host) {
        host->ShowDebugMessage("Vor_DebugMessageWriter::Update() - InitializeSingleton() - failed");
    }
}

void Vor_DebugMessageWriter::Restore(IDirect3DDevice9* device)
{
    // The first Restore follows InitializeSingletons, so the writers made there go before a new
    // set is added.
    CMessageWriter::Instance().Release();
    // On failure restoreNeeded stays 1, and the next Ext_Render starts over.
    if (FAILED(CreateTextWriters(device)))
        return;
    CMessageWriter::Instance().OnRestore(device);
    CDebugRenderer::Instance().OnRestore(device); // without meshes, text and lines are still drawn
    restoreNeeded = 0;
}

DEFINE_PLUGIN(Vor_DebugMessageWriter, .category = 8)
