// The stores. Drawing them is in MessageRendering.cpp.

#include "debugwriter/writer/MessageWriter.h"

#include "debugwriter/writer/Color.h"
#include "debugwriter/writer/DebugValue.h"
#include "framework/Format.h"
#include "host/FixedText.h"

#include <algorithm>
#include <cstring>

// The header gives these constants their values. The definitions give them storage, which is
// needed once one is bound to a reference or has its address taken.
const unsigned CMessageWriter::MW_uiTempStringLength;
const unsigned CMessageWriter::MW_uiMessageLength;
const unsigned CMessageWriter::MW_uiMessageFormatLength;
const unsigned CMessageWriter::MW_uiMessageIdenfifierLength;
const unsigned CMessageWriter::MW_uiPermanentMessages;
const unsigned CMessageWriter::MW_uiQuickLogMessages;
const unsigned CMessageWriter::MW_uiMessagesPlain;
const unsigned CMessageWriter::MW_uiMessagesPlainWC;
const unsigned CMessageWriter::MW_uiDebugMessages;
const unsigned CMessageWriter::MW_uiNormalMessages;
const int CMessageWriter::MW_bDebugInfo;

namespace {

// The longest text that each store takes.
constexpr std::size_t kLongestQuickLogText = CMessageWriter::MW_uiMessageLength - 2;
// The limits are compared with strlen, so they leave out the terminator. With a message length of
// 1023 they are 1021 here and for the quick log, 1022 for normal messages and 1023 for the other
// two.
constexpr std::size_t kLongestPlainText = CMessageWriter::MW_uiMessageLength - 2;
constexpr std::size_t kLongestNormalText = CMessageWriter::MW_uiMessageLength - 1;
constexpr std::size_t kLongestDebugText = CMessageWriter::MW_uiMessageLength;
constexpr std::size_t kLongestPermanentText = CMessageWriter::MW_uiMessageLength;

/// Fills the slot at a ring's write index with `text`, and moves the index on.
template <class Ring>
auto& Append(Ring& ring, unsigned& writeIndex, const char* text)
{
    // The caller must have checked the length of the text. Only `active` and `text` are written:
    // the other fields still hold what the slot's former message left, so the caller has to set
    // those it relies on. The index is reduced before use because AtParams lets others write to
    // it.
    auto& message = ring[writeIndex % ring.size()];
    writeIndex = static_cast<unsigned>((writeIndex + 1) % ring.size());
    message.active = 1;
    CopyText(message.text, text);
    return message;
}

// The slot before the write index: 5 gives 4, and 0 gives the last slot, 511 in a ring of 512. The
// size is added first so that 0 does not go below zero.
template <class Ring>
int LastSlot(const Ring& ring, unsigned writeIndex)
{
    return static_cast<int>((writeIndex + ring.size() - 1) % ring.size());
}

// A Refusal passed on as a slot turns into a huge unsigned number, so it ends in null as well.
template <class Ring>
auto* SlotOrNull(Ring& ring, unsigned slot)
{
    return slot < ring.size() ? &ring[slot] : nullptr;
}

void SetColor(MESSAGE& message, const D3DXVECTOR3& color)
{
    message.r = color.x;
    message.g = color.y;
    message.b = color.z;
}

} // namespace

CMessageWriter::~CMessageWriter() = default;

void CMessageWriter::SetupQL(int fadeDown, int alignRight, float activeTime, float fadeOutTime, unsigned x, unsigned y)
{
    params.qlFadeDown = fadeDown;
    params.qlAlignRight = alignRight;
    params.qlActiveTime = activeTime;
    params.qlFadeOutTime = fadeOutTime;
    params.qlX = x;
    params.qlY = y;

    // A line's row is its distance from the write index. The lines move with the index; left behind, they would jump
    // to the far end of the log, off the screen, and be the next to be overwritten.
    std::rotate(quickLog.begin(), quickLog.begin() + params.qlWriteIndex % quickLog.size(), quickLog.end());
    // The oldest line is now in slot 0. With a former index of 5, slot 5 moved to 0 and the newest
    // went from slot 4 to 63, so pointers taken earlier from AtQLMessage now refer to other lines.
    params.qlWriteIndex = 0;

    // Lines that waited for the first set-up start their times now. Later calls leave running
    // lines with the times they began with, and the new times apply to lines added afterwards.
    if (!quickLogSetUp)
        for (MESSAGE& line : quickLog)
            if (line.active)
                StartQuickLogTimes(line);
    quickLogSetUp = true;
}

void CMessageWriter::SetQLColor(eQLMTYPE type, const D3DXVECTOR3& color)
{
    // QLM_SYSTEM serves as the highest index into qlColors. AddQL copies the colour into the line,
    // so lines already in the log keep theirs.
    if (type <= QLM_SYSTEM)
        params.qlColors[type] = color;
}

void CMessageWriter::AddQL(const char* text, eQLMTYPE type)
{
    if (!text || type > QLM_SYSTEM)
        return;
    // The other stores report their refusals through this log. An overlong text here is therefore
    // replaced by a notice instead of being refused, and the notice takes the line's place.
    if (std::strlen(text) > kLongestQuickLogText) {
        text = "MW::AddQL() - message too long";
        type = QLM_SYSTEM;
    }

    MESSAGE& line = Append(quickLog, params.qlWriteIndex, text);
    SetColor(line, params.qlColors[type]);
    line.fadeInRate = 1.0f;
    line.fadeInPhase = -1.0f;
    if (quickLogSetUp)
        StartQuickLogTimes(line);
    else
        line.activePhase = line.fadeOutPhase = 1.0f; // and no rates yet, so it does not age
}

// Shared by AddQL and the first SetupQL, so that lines that waited get the same times as new ones.
void CMessageWriter::StartQuickLogTimes(MESSAGE& line) const
{
    StartPhase(line.activePhase, line.activeRate, params.qlActiveTime);
    StartPhase(line.fadeOutPhase, line.fadeOutRate, params.qlFadeOutTime);
}

void CMessageWriter::SetupDebug(unsigned x, unsigned y, DWORD color)
{
    params.debugX = x;
    params.debugY = y;
    params.debugColor = color;
}

void CMessageWriter::AddDebug_T(const char* text)
{
    if (!text)
        return;
    // The report goes to the quick log, since a debug line would be gone after one frame.
    if (std::strlen(text) > kLongestDebugText)
        AddQLSystem("MW::AddDebugMessage() - message too long!");
    else
        Append(debugMessages, params.debugWriteIndex, text);
}

void CMessageWriter::AddDebug_Void(const char* label, const char* format, const void* value)
{
    if (!label || !format)
        return;
    char line[128];
    // AddDebug_T copies the text into its slot, so the local buffer and the temporary value text
    // need to last no longer than this statement.
    AddDebug_T(SafeSprintf(line, sizeof(line), label, FormatDebugValue(format, value).data()));
}

void CMessageWriter::AddDebug_PTPTPT(const char* a, const char* b, const char* c)
{
    AddDebug_T(TTT(a, b, c));
}

char* CMessageWriter::TTT(const char* a, const char* b, const char* c)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    c = OrEmpty(c);
    char joined[MW_uiMessageLength]; // apart from `temp`, which may be one of the three
    // Three texts of 1019 characters in total are joined; from 1020 on, the notice is returned in
    // their place. The result therefore fits `joined` with its terminator.
    if (std::strlen(a) + std::strlen(b) + std::strlen(c) + 3 >= MW_uiMessageLength)
        CopyText(params.temp, "[too long message]");
    else
        CopyText(params.temp, SafeSprintf(joined, sizeof(joined), "%s%s%s", a, b, c));
    return params.temp;
}

// The part shared by screen and world messages. The position is left to the caller, which knows
// from the returned slot where to put it. Unlike AddNormalMessage, this accepts an empty text.
int CMessageWriter::AddPlainMessage(std::span<PLAINMESSAGE> store, unsigned& writeIndex, unsigned textWriter,
                                    const char* text, DWORD flags, DWORD color, int width, int height, int customId)
{
    if (!text)
        return kNullText;
    if (std::strlen(text) > kLongestPlainText) {
        AddQLSystem("MW::AddPlainMessage() - message too long");
        return kTextTooLong;
    }

    PLAINMESSAGE& message = Append(store, writeIndex, text);
    // An unknown number becomes 0 at the time of adding. That holds without any writer too, so
    // text added early is drawn by the first writer created.
    message.textWriter = ExistingOrDefault(textWriter);
    message.color = color;
    message.flags = flags;
    message.width = width;
    message.height = height;
    // The slot may still carry the request of its former message. A caller that wants a background
    // asks for it after the addition.
    message.background = 0;
    message.customId = customId;
    // Append has already moved the index on, so the slot just filled is the one before it.
    return LastSlot(store, writeIndex);
}

int CMessageWriter::AddPlainMessageDWORD(unsigned textWriter, const char* text, int x, int y, DWORD flags, DWORD color,
                                         int width, int height, int customId)
{
    const int slot =
        AddPlainMessage(plainMessages, params.plainWriteIndex, textWriter, text, flags, color, width, height, customId);
    // A Refusal is negative, and then no slot was filled.
    if (slot >= 0) {
        plainMessages[slot].x = x;
        plainMessages[slot].y = y;
    }
    return slot;
}

int CMessageWriter::AddPlainMessageRGBA(unsigned textWriter, const char* text, int x, int y, DWORD flags, float r,
                                        float g, float b, float a, int width, int height, int customId)
{
    // Alpha comes last in the arguments but goes into the top byte: 1, 0, 0, 1 becomes 0xFFFF0000.
    return AddPlainMessageDWORD(textWriter, text, x, y, flags, ColorVectorToARGB({r, g, b}, a), width, height,
                                customId);
}

int CMessageWriter::AddPlainMessageDWORD_WC(unsigned textWriter, const char* text, const D3DXVECTOR3& pos, DWORD flags,
                                            DWORD color, int width, int height, int customId)
{
    const int slot = AddPlainMessage(plainMessagesWC, params.plainWCWriteIndex, textWriter, text, flags, color, width,
                                     height, customId);
    if (slot >= 0) {
        PLAINMESSAGE& message = plainMessagesWC[slot];
        message.worldPos = pos;
        message.worldFlag = 1;
        // Placeholders. PlaceOnScreen works out the real position at each drawing, from the camera
        // of that moment.
        message.x = message.y = -1;
    }
    return slot;
}

int CMessageWriter::AddPlainMessageRGBA_WC(unsigned textWriter, const char* text, const D3DXVECTOR3& pos, DWORD flags,
                                           float r, float g, float b, float a, int width, int height, int customId)
{
    return AddPlainMessageDWORD_WC(textWriter, text, pos, flags, ColorVectorToARGB({r, g, b}, a), width, height,
                                   customId);
}

void CMessageWriter::ResetPlainMessages()
{
    // The write index stays, so the next addition goes on behind the dropped messages.
    for (PLAINMESSAGE& message : plainMessages)
        message.active = 0;
}

void CMessageWriter::ClearPlainMessages(unsigned customId)
{
    for (auto* store : {&plainMessages, &plainMessagesWC})
        for (PLAINMESSAGE& message : *store)
            if (message.customId == static_cast<int>(customId))
                message.active = 0;
}

int CMessageWriter::AddNormalMessage(unsigned textWriter, const char* text, int x, int y, float fadeIn, float active,
                                     float fadeOut, DWORD flags, const D3DXVECTOR3& color, float alpha, int width,
                                     int height)
{
    if (!text)
        return kNullText;
    if (!*text)
        return kEmptyText;
    // Refusals come before Append, so they leave the ring and its write index untouched.
    if (std::strlen(text) > kLongestNormalText) {
        AddQLSystem("MW::AddNormalMessage() - message too long");
        return kTextTooLong;
    }

    MESSAGE& message = Append(normalMessages, params.normalWriteIndex, text);
    message.textWriter = ExistingOrDefault(textWriter);
    // Each phase gets its own time in seconds, and Update moves them on from here.
    StartPhase(message.fadeInPhase, message.fadeInRate, fadeIn);
    StartPhase(message.activePhase, message.activeRate, active);
    StartPhase(message.fadeOutPhase, message.fadeOutRate, fadeOut);
    message.x = x;
    message.y = y;
    SetColor(message, color);
    // Kept apart from the colour, because drawing multiplies it by the current visibility.
    message.alpha = alpha;
    message.flags = flags;
    message.width = width;
    message.height = height;
    message.background = 0;
    return LastSlot(normalMessages, params.normalWriteIndex);
}

int CMessageWriter::AddNormalMessage(unsigned textWriter, const char* text, int x, int y, float fadeIn, float active,
                                     float fadeOut, DWORD flags, DWORD color, int width, int height)
{
    // 0x80FF0000 unpacks to the colour (1, 0, 0) and an alpha of 128 / 255, about 0.5.
    const DebugColor unpacked(color);
    return AddNormalMessage(textWriter, text, x, y, fadeIn, active, fadeOut, flags, unpacked.rgb, unpacked.alpha, width,
                            height);
}

int CMessageWriter::PRM_Float(unsigned textWriter, int, const char* identifier, const char* text, float* value, float,
                              int x, int y, DWORD flags, DWORD color)
{
    // Gives the reason in the quick log and supplies the return value for a refusal.
    const auto refuse = [this](const char* reason) {
        AddQLSystem(reason);
        return 1;
    };
    identifier = OrEmpty(identifier);
    text = OrEmpty(text);
    if (std::strlen(identifier) > MW_uiMessageIdenfifierLength)
        return refuse("MW::PRM_Float() - permanent message identifier too long");
    if (std::strlen(text) > kLongestPermanentText)
        return refuse("MW::PRM_Float() - permanent message text too long!");
    if (!value)
        return refuse("MW::PRM_Float() - null value pointer");

    // Not a ring: a message takes the first inactive slot and overwrites none. When all 64 are in
    // use it is refused without a notice in the log.
    const auto message = std::ranges::find(permanentMessages, 0, &PERMANENTMESSAGE::active);
    if (message == permanentMessages.end())
        return 1;
    *message = {ExistingOrDefault(textWriter), 1, {}, {}, value, x, y, flags, color};
    CopyText(message->text, text);
    CopyText(message->identifier, identifier);
    return 0;
}

void CMessageWriter::Update(float dt)
{
    // Just these two stores age. Plain and debug messages end when they are drawn, and permanent
    // ones have no times. The spans let one loop serve arrays of different sizes without copying
    // them.
    for (const std::span<MESSAGE> store : std::initializer_list<std::span<MESSAGE>>{quickLog, normalMessages})
        for (MESSAGE& message : store)
            if (message.active)
                message.Advance(dt);
}

PLAINMESSAGE* CMessageWriter::AtPlainMessage(unsigned slot)
{
    return SlotOrNull(plainMessages, slot);
}

PLAINMESSAGE* CMessageWriter::AtPlainMessageWC(unsigned slot)
{
    return SlotOrNull(plainMessagesWC, slot);
}

MESSAGE* CMessageWriter::AtQLMessage(unsigned slot)
{
    return SlotOrNull(quickLog, slot);
}

// Meant for use right after an addition. Drawing sets the write index back to 0, and from then
// until the next addition this gives slot 511, as it does before the first one. It does not return
// null.
PLAINMESSAGE* CMessageWriter::AtLastPlainMessage()
{
    return &plainMessages[LastSlot(plainMessages, params.plainWriteIndex)];
}

PLAINMESSAGE* CMessageWriter::AtLastPlainMessageWC()
{
    return &plainMessagesWC[LastSlot(plainMessagesWC, params.plainWCWriteIndex)];
}

// Drawing leaves this index alone. After a refused addition the result is still the message before
// it, so look at the returned slot first.
MESSAGE* CMessageWriter::AtLastNormalMessage()
{
    return &normalMessages[LastSlot(normalMessages, params.normalWriteIndex)];
}
