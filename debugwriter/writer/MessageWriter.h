#pragma once

#include "debugwriter/writer/Messages.h"
#include "debugwriter/writer/Singleton.h"
#include "debugwriter/writer/TextWriter.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

/// The process's on-screen text. Any plug-in may add to it at any time, with or without a device; the writer channel
/// draws it. Adding and drawing allocate nothing, and a full store overwrites its oldest entry.
class DEBUGWRITER_API CMessageWriter : public Singleton<CMessageWriter> {
public:
    static const unsigned MW_uiTempStringLength = 4095;
    static const unsigned MW_uiMessageLength = 1023;
    static const unsigned MW_uiMessageFormatLength = 31;
    static const unsigned MW_uiMessageIdenfifierLength = 31;
    static const unsigned MW_uiPermanentMessages = 64;
    static const unsigned MW_uiQuickLogMessages = 64;
    static const unsigned MW_uiMessagesPlain = 512;
    static const unsigned MW_uiMessagesPlainWC = 512;
    static const unsigned MW_uiDebugMessages = 64;
    static const unsigned MW_uiNormalMessages = 128;
    static const int MW_bDebugInfo = 0;

    /// What an addition returns in place of the slot it would have taken.
    enum Refusal {
        kNullText = -1,
        kEmptyText = -2,
        kTextTooLong = -3
    };

    struct PARAMS {
        int qlFadeDown = 0; // the log hangs from the top instead of standing on the bottom
        int qlAlignRight = 0;
        unsigned qlX = 0, qlY = 0;                       // pixels from the screen's edges
        float qlActiveTime = 0.0f, qlFadeOutTime = 0.0f; // seconds
        unsigned qlWriteIndex = 0;
        D3DXVECTOR3 qlColors[3] = {{1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}; // by eQLMTYPE
        unsigned debugX = 0, debugY = 0;
        unsigned debugWriteIndex = 0;
        DWORD debugColor = 0;
        unsigned plainWriteIndex = 0, plainWCWriteIndex = 0, normalWriteIndex = 0;
        char temp[MW_uiTempStringLength + 1] = {};
    };

    virtual ~CMessageWriter();

    // The quick log: lines that stay for a while, then fade. Lines added before the first set-up wait for its times.

    void SetupQL(int fadeDown, int alignRight, float activeTime, float fadeOutTime, unsigned x, unsigned y);
    void SetQLColor(eQLMTYPE type, const D3DXVECTOR3& color);
    void AddQL(const char* text, eQLMTYPE type);
    void AddQLNormal(const char* text) { AddQL(text, QLM_NORMAL); }
    void AddQLInfo(const char* text) { AddQL(text, QLM_INFO); }
    void AddQLSystem(const char* text) { AddQL(text, QLM_SYSTEM); }

    // Debug lines: a column that lasts one frame.

    void SetupDebug(unsigned x, unsigned y, DWORD color);
    void AddDebug_T(const char* text);
    /// `label` is a format with one %s, which takes the value as FormatDebugValue prints it.
    void AddDebug_Void(const char* label, const char* format, const void* value);
    void AddDebug_PTPTPT(const char* a, const char* b, const char* c);
    /// Joins the texts that are not null. The result is valid until the next call.
    char* TTT(const char* a, const char* b, const char* c);

    // Plain messages last one frame. Each addition returns its slot or a Refusal.

    int AddPlainMessageDWORD(unsigned textWriter, const char* text, int x, int y, DWORD flags, DWORD color, int width,
                             int height, int customId);
    int AddPlainMessageRGBA(unsigned textWriter, const char* text, int x, int y, DWORD flags, float r, float g, float b,
                            float a, int width, int height, int customId);
    int AddPlainMessageDWORD_WC(unsigned textWriter, const char* text, const D3DXVECTOR3& pos, DWORD flags, DWORD color,
                                int width, int height, int customId);
    int AddPlainMessageRGBA_WC(unsigned textWriter, const char* text, const D3DXVECTOR3& pos, DWORD flags, float r,
                               float g, float b, float a, int width, int height, int customId);
    /// Drops the screen messages, but not the world-anchored ones.
    void ResetPlainMessages();
    void ClearPlainMessages(unsigned customId);

    // Normal messages fade in, stay and fade out for their three times in seconds.

    int AddNormalMessage(unsigned textWriter, const char* text, int x, int y, float fadeIn, float active, float fadeOut,
                         DWORD flags, const D3DXVECTOR3& color, float alpha, int width, int height);
    int AddNormalMessage(unsigned textWriter, const char* text, int x, int y, float fadeIn, float active, float fadeOut,
                         DWORD flags, DWORD color, int width, int height);

    /// Adds a permanent message, of which only the text is drawn. Returns 0, or 1 when it is refused.
    int PRM_Float(unsigned textWriter, int, const char* identifier, const char* text, float* value, float, int x, int y,
                  DWORD flags, DWORD color);

    /// Does nothing; it is there for the callers that link to it.
    void AddMessage(const char*, int, int, float, float, float, DWORD) {}

    /// Ages the quick log and the normal messages by `dt` seconds.
    void Update(float dt);

    // The records, for giving a message its background. Null for a slot that does not exist.

    PLAINMESSAGE* AtPlainMessage(unsigned slot);
    PLAINMESSAGE* AtPlainMessageWC(unsigned slot);
    MESSAGE* AtQLMessage(unsigned slot);
    PLAINMESSAGE* AtLastPlainMessage();
    PLAINMESSAGE* AtLastPlainMessageWC();
    MESSAGE* AtLastNormalMessage();
    PARAMS* AtParams() { return &params; }

    // Text writers are numbered in order of creation. The quick log and the debug lines use number 0.

    HRESULT CreateDefaultTextWriter(IDirect3DDevice9* device);
    /// Falls back to the default font when the wanted one cannot be created.
    HRESULT AddTextWriter(IDirect3DDevice9* device, const char* face, int pitchAndFamily, int height, int weight,
                          int width);
    unsigned GetTextWriters() const { return static_cast<unsigned>(textWriters.size()); }
    /// -1 when there is no such text writer.
    int GetLineHeight(unsigned textWriter) const;
    /// Deletes every text writer.
    void Release();
    /// Deletes all but number 0.
    void ReleaseTextWriters();
    void OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();

    /// Draws everything and drops what lasts one frame. Without a text writer it does neither.
    void Render(IDirect3DDevice9* device);
    /// Draws the plain messages with that id, or all for a negative one. Only -1 also drops them.
    void ForceRenderPlainMessages(IDirect3DDevice9* device, int customId);

protected:
    int screenWidth = 0, screenHeight = 0;
    std::array<MESSAGE, MW_uiQuickLogMessages> quickLog;
    std::array<MESSAGE, MW_uiDebugMessages> debugMessages;
    std::array<MESSAGE, MW_uiNormalMessages> normalMessages;
    std::array<PLAINMESSAGE, MW_uiMessagesPlain> plainMessages;
    std::array<PLAINMESSAGE, MW_uiMessagesPlainWC> plainMessagesWC;
    std::array<PERMANENTMESSAGE, MW_uiPermanentMessages> permanentMessages;
    PARAMS params;
    std::vector<std::unique_ptr<C3DTextWriter>> textWriters;
    bool quickLogSetUp = false;

private:
    void StartQuickLogTimes(MESSAGE& line) const;
    int AddPlainMessage(std::span<PLAINMESSAGE> store, unsigned& writeIndex, unsigned textWriter, const char* text,
                        DWORD flags, DWORD color, int width, int height, int customId);
    unsigned ExistingOrDefault(unsigned textWriter) const { return textWriter < GetTextWriters() ? textWriter : 0; }
    C3DTextWriter* FindTextWriter(unsigned textWriter) const;
    HRESULT KeepTextWriter(std::unique_ptr<C3DTextWriter> writer);

    void TakeViewportSize(IDirect3DDevice9* device);
    void RenderQuickLog();
    void RenderNormalMessages(IDirect3DDevice9* device);
    void RenderPlainMessages(IDirect3DDevice9* device, int customId);
    void RenderPermanentMessages();
    void RenderDebugLines();
    bool PlaceOnScreen(PLAINMESSAGE& message, const D3DXMATRIX& view, const D3DXMATRIX& projection) const;
    template <class Message>
    void DrawBackground(IDirect3DDevice9* device, Message& message) const;
    template <class Message>
    void DrawMessage(const Message& message, DWORD color) const;
};
