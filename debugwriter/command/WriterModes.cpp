/*
 * Turns the command's links into calls on the message writer, the debug renderer and the writer
 * channel. MakeModes lists each mode with its links and its handler, and the handler reads those
 * links through a cursor in the same order. A link that is added, dropped or moved therefore needs
 * the same change in both places. Handlers generally read everything into locals first and test
 * afterwards, so that a missing link does not shift the ones behind it.
 */
#include "debugwriter/command/WriterCommand.h"
#include "debugwriter/writer/DebugRenderer.h"
#include "debugwriter/writer/MessageWriter.h"
#include "debugwriter/writer/WriterChannel.h"

namespace {

using Inputs = Vor_DebugMessageWriterCommand::Inputs;

const D3DXVECTOR3 kWhite(1.0f, 1.0f, 1.0f);

// ---- Set-up

void SetupQuickLog(Inputs in)
{
    // Reads a number and refuses it while it is still a float, so that -0.5 cannot be rounded to a
    // valid 0.
    const auto readFlag = [&in] {
        const auto value = in.Float();
        return IsAtLeastZero(value) ? ToInt(*value) : std::nullopt;
    };
    // Each read is a statement of its own because C++ does not fix the order in which a call's
    // arguments are evaluated.
    const auto fadeDown = readFlag();
    const auto alignRight = readFlag();
    const auto activeTime = in.Float();
    const auto fadeOutTime = in.Float();
    const auto x = in.Int();
    const auto y = in.Int();
    // The bare names test whether a value is there, not what it is: a flag of 0 passes, and so
    // does a negative offset.
    if (fadeDown && alignRight && IsAtLeastZero(activeTime) && IsAtLeastZero(fadeOutTime) && x && y)
        CMessageWriter::Instance().SetupQL(*fadeDown, *alignRight, *activeTime, *fadeOutTime, *x, *y);
}

template <eQLMTYPE type>
void SetupQuickLogColor(Inputs in)
{
    const auto color = in.Vector();
    if (color && HasNoNegativePart(*color))
        CMessageWriter::Instance().SetQLColor(type, *color);
}

void SetupDebug(Inputs in)
{
    const auto x = in.Int();
    const auto y = in.Int();
    const auto color = in.Vector();
    const auto alpha = in.Float();
    if (x && y && color && alpha)
        CMessageWriter::Instance().SetupDebug(*x, *y, ColorVectorToARGB(*color, *alpha));
}

// ---- Messages

template <eQLMTYPE type>
void AddQuickLogMessage(Inputs in)
{
    CMessageWriter::Instance().AddQL(in.Text(), type);
}

void AddDebugMessage(Inputs in)
{
    // The message is passed as an argument behind the formats, so a percent sign in it is not
    // taken for a placeholder.
    if (const char* text = in.Text())
        CMessageWriter::Instance().AddDebug_Void("%s", "%s", text);
}

// Tells whether a mode has a link for the text writer. It has to agree with the mode's row in
// MakeModes.
enum class Font {
    Default,
    Linked
};

/// The links that follow the position in all four message modes.
struct MessageStyle {
    // Takes the cursor by reference and reads on from where the handler stopped, so the handler
    // must have read text and position before. Each missing link gets a default, so a style by
    // itself never stops a message.
    MessageStyle(Inputs& in, Font font)
    {
        align = in.Int().value_or(0);
        color = in.Vector().value_or(kWhite);
        alpha = in.Float().value_or(1.0f);
        // Without such a link nothing may be read here, or the cursor would take the custom id for
        // the text writer and leave the width at -1.
        textWriterId = font == Font::Linked ? in.Float().value_or(0.0f) : 0.0f;
        width = in.Int().value_or(-1); // labelled "message custom id", but stored projects set the box width with it
    }

    /// An id without a text writer means the default one.
    unsigned TextWriter() const
    {
        // With two text writers, an id of 5 fits neither and gives 0.
        return ToIndex(textWriterId, CMessageWriter::Instance().GetTextWriters()).value_or(0);
    }

    DWORD align;
    D3DXVECTOR3 color;
    float alpha;
    // Kept as it was linked, so that AddWorldMessage can still refuse a negative id, which
    // TextWriter() would turn into the default.
    float textWriterId;
    int width;
};

template <Font font>
void AddScreenMessage(Inputs in)
{
    const char* text = in.Text();
    const auto x = in.Int();
    const auto y = in.Int();
    const MessageStyle style(in, font);
    // Just the position is tested: unlike in the world, an alpha of 0 or a negative text writer id
    // does not hold the message back.
    if (x && y)
        CMessageWriter::Instance().AddPlainMessageRGBA(style.TextWriter(), text, *x, *y, style.align, style.color.x,
                                                       style.color.y, style.color.z, style.alpha, style.width, -1, -1);
}

template <Font font>
void AddWorldMessage(Inputs in)
{
    const char* text = in.Text();
    const auto position = in.Vector();
    const MessageStyle style(in, font);
    if (position && IsAboveZero(style.alpha) && IsAtLeastZero(style.textWriterId))
        CMessageWriter::Instance().AddPlainMessageRGBA_WC(style.TextWriter(), text, *position, style.align,
                                                          style.color.x, style.color.y, style.color.z, style.alpha,
                                                          style.width, -1, -1);
}

void RenderMessages(Inputs in)
{
    // Updates the messages before drawing them. The first argument of Ext_Render is 0 for messages
    // here and 1 for primitives in RenderPrimitives, where a container index follows.
    in.channel.Ext_Update();
    in.channel.Ext_Render(0, -1);
}

// ---- Primitives

CDebugPrimitivesContainer* ReadContainer(Inputs& in, bool create)
{
    // A missing or negative index gives null before the renderer is asked. `create` decides
    // whether a container that does not exist yet is made.
    const auto index = in.Int();
    return index && *index >= 0 ? CDebugRenderer::Instance().AtContainer(*index, create) : nullptr;
}

/// Creates the container on first use; null while it is disabled.
CDebugPrimitivesContainer* ReadEnabledContainer(Inputs& in)
{
    // For the handlers a disabled container is the same as none: what they would add is dropped,
    // not kept for later.
    CDebugPrimitivesContainer* container = ReadContainer(in, true);
    return container && container->IsEnabled() ? container : nullptr;
}

template <bool enabled>
void SetEnabled(Inputs in)
{
    // Uses ReadContainer, because ReadEnabledContainer would hide a disabled container and it
    // could not be enabled again. Passing false means that switching an unused index creates
    // nothing.
    if (CDebugPrimitivesContainer* container = ReadContainer(in, false))
        container->SetEnabled(enabled);
}

void SetGlobalAlpha(Inputs in)
{
    CDebugPrimitivesContainer* container = ReadEnabledContainer(in);
    // A missing alpha becomes 0, which the test below refuses, so the container keeps the alpha it
    // has.
    const float alpha = in.Float().value_or(0.0f);
    if (container && IsAboveZero(alpha))
        container->SetGlobalAlpha(alpha);
}

void PurgePrimitives(Inputs in)
{
    // A negative index is passed on here, whereas ReadContainer would refuse it.
    if (const auto index = in.Int())
        CDebugRenderer::Instance().PurgePrimitives(*index);
}

// What lines and arrows have in common. ReadLine fills it only when the container is enabled and
// both ends are linked, so users need not test the pointer again.
struct Line {
    CDebugPrimitivesContainer* container;
    D3DXVECTOR3 begin, end;
    DebugColor beginColor, endColor;
};

// Reads six links before it tests any. The cursor then stands behind them even when the result is
// empty, and AddArrow can go on with the tip's two links.
std::optional<Line> ReadLine(Inputs& in)
{
    CDebugPrimitivesContainer* container = ReadEnabledContainer(in);
    const auto begin = in.Vector();
    const auto end = in.Vector();
    const D3DXVECTOR3 beginColor = in.Vector().value_or(kWhite);
    const D3DXVECTOR3 endColor = in.Vector().value_or(kWhite);
    const float alpha = in.Float().value_or(1.0f);
    if (!container || !begin || !end || !IsAboveZero(alpha))
        return std::nullopt;
    return Line{container, *begin, *end, {beginColor, alpha}, {endColor, alpha}};
}

void AddLine(Inputs in)
{
    if (const auto line = ReadLine(in))
        line->container->AddLine(line->begin, line->end, line->beginColor, line->endColor);
}

void AddArrow(Inputs in)
{
    // The line has to be read first, since the tip's links follow it in the row.
    const auto line = ReadLine(in);
    const float tipLength = in.Float().value_or(1.0f);
    const float tipRadius = in.Float().value_or(1.0f);
    if (line && IsAboveZero(tipLength) && IsAboveZero(tipRadius))
        line->container->AddArrow(line->begin, line->end, tipLength, tipRadius, line->beginColor, line->endColor);
}

void AddSphere(Inputs in)
{
    CDebugPrimitivesContainer* container = ReadEnabledContainer(in);
    const auto center = in.Vector();
    const auto radius = in.Float();
    const D3DXVECTOR3 color = in.Vector().value_or(kWhite);
    const float alpha = in.Float().value_or(1.0f);
    // Container, centre and radius must be there, while a missing colour means white and a missing
    // alpha 1.
    if (container && center && radius && IsAboveZero(alpha))
        container->AddSphere(*center, *radius, {color, alpha}, kIdentityMatrix);
}

void RenderPrimitives(Inputs in)
{
    // As with purging, the index goes on unchecked, negative ones included.
    if (const auto index = in.Int())
        in.channel.Ext_Render(1, *index);
}

// Builds the table from shared groups of links, which are joined in the order written. The screen
// message with a text writer thus has eight links: text, x, y, align, color, alpha, text writer
// and custom id. Changing a group changes every row that uses it, and all of their handlers have
// to follow.
std::vector<Vor_DebugMessageWriterCommand::Mode> MakeModes()
{
    using namespace links;
    const Links quickLogLayout = {Float("fade down [0|1]"), Float("align to right [0|1]"),
                                  Float("active time"),     Float("fade out time"),
                                  Float("x offset"),        Float("y offset")};
    const Links color = Vector("color");
    const Links alpha = Float("alpha");
    const Links text = Text("message text");
    const Links onScreen = {text, Float("x"), Float("y"), Float("align"), color, alpha};
    const Links inWorld = {text, Vector("position [world coords]"), Float("align"), color, alpha};
    const Links textWriter = Float("custom text writer id");
    const Links customId = Float("message custom id");
    const Links container = Float("container index");
    // Shared by lines and arrows, and read by ReadLine in this order.
    const Links line = {container, Vector("begin"), Vector("end"), Vector("begin color"), Vector("end color"), alpha};

    // clang-format off
    return {
        {"SetupQuickLog",            "[MW] Setup QuickLog",                quickLogLayout, SetupQuickLog},
        {"SetupQuickLogColorNormal", "[MW] Setup QuickLog Color [normal]", color, SetupQuickLogColor<QLM_NORMAL>},
        {"SetupQuickLogColorInfo",   "[MW] Setup QuickLog Color [info]",   color, SetupQuickLogColor<QLM_INFO>},
        {"SetupQuickLogColorSystem", "[MW] Setup QuickLog Color [system]", color, SetupQuickLogColor<QLM_SYSTEM>},
        {"SetupDebug",               "[MW] Setup Debug Messages", {Float("x"), Float("y"), color, alpha}, SetupDebug},

        {"QuickLogMessageNormal", "[MW] Add QuickLog Message [normal]", text, AddQuickLogMessage<QLM_NORMAL>},
        {"QuickLogMessageInfo",   "[MW] Add QuickLog Message [info]",   text, AddQuickLogMessage<QLM_INFO>},
        {"QuickLogMessageSystem", "[MW] Add QuickLog Message [system]", text, AddQuickLogMessage<QLM_SYSTEM>},
        {"DebugMessage",          "[MW] Add Debug Message",             text, AddDebugMessage},
        {"Message",           "[MW] Add Message",                {onScreen, customId}, AddScreenMessage<Font::Default>},
        {"MessageWC",         "[MW] Add Message [world coords]", {inWorld, customId},  AddWorldMessage<Font::Default>},
        {"MessageCustomTW",   "[MW] Add Message [custom TextWriter]",
            {onScreen, textWriter, customId}, AddScreenMessage<Font::Linked>},
        {"MessageCustomTWWC", "[MW] Add Message [custom TextWriter][world coords]",
            {inWorld, textWriter, customId}, AddWorldMessage<Font::Linked>},
        {"Render",            "[MW] Render", {}, RenderMessages},

        {"DR_Enable",          "[DR] Enable",           container, SetEnabled<true>},
        {"DR_Disable",         "[DR] Disable",          container, SetEnabled<false>},
        {"DR_SetGlobalSlpha",  "[DR] Set Global Alpha", {container, Float("global alpha")}, SetGlobalAlpha},
        {"DR_PurgePrimitives", "[DR] Purge Primitives", container, PurgePrimitives},
        {"DR_AddLine",         "[DR] Add Line",         line, AddLine},
        {"DR_AddArrow",        "[DR] Add Arrow", {line, Float("tip length scale"), Float("tip radius scale")}, AddArrow},
        {"DR_AddSphere",       "[DR] Add Sphere", {container, Vector("center"), Float("radius"), color, alpha}, AddSphere},
        {"DR_Render",          "[DR] Render",           container, RenderPrimitives},
    };
    // clang-format on
}

} // namespace

std::span<const Vor_DebugMessageWriterCommand::Mode> Vor_DebugMessageWriterCommand::Modes()
{
    // Built on the first call and never changed afterwards, so the spans handed out stay valid
    // until the program's statics are destroyed.
    static const std::vector<Mode> modes = MakeModes();
    return modes;
}
