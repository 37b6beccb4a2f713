#include "particles/manager/Effect.h"

#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "host/ComPtr.h"
#include "particles/manager/Result.h"

namespace {

ComPtr<ID3DXEffect> sharedEffect;

int Fail(const char* identifier, int result)
{
    LogError(identifier);
    return result;
}

} // namespace

EPM_Effect::~EPM_Effect()
{
    sharedEffect.Reset();
}

int EPM_Effect::CreateEffect(IDirect3DDevice9* device, const char* fileName)
{
    Report("EPM_Effect::CreateEffect()...");
    if (!device)
        return Fail("EPMEFFECT::CreateEffect().NoDevice", EPM_NODEVICE);
    if (!fileName)
        return Fail("EPMEFFECT::CreateEffect().NoEffectFileName", EPM_INVALIDINPUT);
    if (!*fileName)
        return Fail("EPMEFFECT::CreateEffect().InvalidEffectFileName", EPM_INVALIDINPUT);

    const HRESULT result = D3DXCreateEffectFromFileA(device, fileName, nullptr, nullptr, D3DXFX_NOT_CLONEABLE, nullptr,
                                                     sharedEffect.ReleaseAndGetAddressOf(), nullptr);
    if (FAILED(result))
        return Fail("EPM_Effect::CreateEffect().D3DXCreateEffectFromFile()", result);
    Report("EPM_Effect::CreateEffect().OK");
    return EPM_OK;
}

ID3DXEffect* EPM_Effect::AtEffect()
{
    return sharedEffect.Get();
}

void EPM_Effect::SetCurrStampToEffect(float stamp)
{
    if (sharedEffect)
        sharedEffect->SetFloat("g_fCurrStamp", stamp);
}

HRESULT EPM_Effect::OnRestore(IDirect3DDevice9* device)
{
    Report("EPM_Effect::OnRestore()...");
    if (ComPtr<IDirect3DDevice9> own; sharedEffect && SUCCEEDED(sharedEffect->GetDevice(&own)) && own.Get() != device)
        sharedEffect.Reset();
    if (sharedEffect)
        sharedEffect->OnResetDevice();
    Report("EPM_Effect::OnRestore().OK");
    return S_OK;
}

void EPM_Effect::OnDeviceLost()
{
    Report("EPM_Effect::OnDeviceLost()");
    if (sharedEffect)
        sharedEffect->OnLostDevice();
}

ScopedTechnique::ScopedTechnique(ID3DXEffect& source, const char* technique, IDirect3DTexture9* texture,
                                 const char* refusedLine)
    : effect(source)
{
    if (FAILED(effect.SetTechnique(technique))) {
        ReportThisFrame(FormatToBuffer(refusedLine, technique));
    } else if (FAILED(effect.Begin(&passes, 0))) {
        ReportThisFrame("[EFFECT-BEGIN-FAILED]");
    } else {
        begun = true;
        effect.SetTexture("g_Texture", texture);
    }
}

ScopedTechnique::~ScopedTechnique()
{
    if (begun)
        effect.End();
}
