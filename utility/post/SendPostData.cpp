#include "utility/post/SendPostData.h"

#include "framework/ChannelExtension.h"
#include "framework/Plugin.h"
#include "host/TextureChannel.h"
#include "utility/post/FormBody.h"
#include "utility/post/HostText.h"
#include "utility/post/HttpPost.h"

#include <algorithm>
#include <string_view>

namespace {

using Position = Vor_SendPostData::Position;
using enum Vor_SendPostData::Position;

constexpr float kNotCompleted = -1.0f;

bool IsHostText(std::string_view text)
{
    return ParseHostText(text, INTERNET_DEFAULT_HTTP_PORT).has_value();
}

struct RequiredText {
    Position position;
    const char* PostTarget::*field;
    const char* whenUnlinked;
    const char* whenUnset;
    const char* whenUnsafe;
    bool (*isWellFormed)(std::string_view text) = nullptr;
    const char* whenMalformed = nullptr;
};

constexpr RequiredText kRequiredTexts[] = {
    {kHost, &PostTarget::host, "No Host Text Channel linked", "No Host text set", "Control character in Host text",
     IsHostText, "Host text is not a host name or address"},
    {kScript, &PostTarget::script, "No Script Text Channel linked", "No Script text set",
     "Control character in Script text"},
    {kUserAgent, &PostTarget::userAgent, "No User Agent Text Channel linked", "No User Agent text set",
     "Control character in User Agent text"},
};

/// WinINet puts these texts into the request line and the headers as they stand, and a peer can set them. A line
/// break would let whoever sets them add headers, or a whole request of their own.
bool HoldsControlCharacter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

/// The child of a plain link. Every variable moves the links behind the list on by one child number.
template <class T>
T* Child(const Hx4_Channel& form, Position position)
{
    const int shift = position > kVariables ? form.GetChildLinkPositionCount(kVariables) : 0;
    return static_cast<T*>(form.GetChild(position + shift));
}

/// The separator goes by the field's place, so a body whose first variable is gone starts with one.
void BeginField(std::string& body, int place, const Hx4_Channel& source)
{
    if (place > 0)
        body += '&';
    AppendFormText(body, source.GetChannelName());
    body += '=';
}

void AppendFields(std::string& body, const Hx4_Channel& form)
{
    const int variableCount = form.GetChildLinkPositionCount(kVariables);
    for (int i = 0; i < variableCount; ++i) {
        if (auto* variable = static_cast<Vor_StringChannel*>(form.GetChildFromLinkPosition(kVariables, i))) {
            BeginField(body, i, *variable);
            if (const char* text = variable->GetString())
                AppendFormText(body, text);
        }
    }
    if (auto* image = Child<TextureChannel>(form, kImage)) {
        BeginField(body, variableCount, *image);
        if (const BYTE* bytes = image->GetImageBytes())
            AppendFormBytes(body, {bytes, image->GetImageByteCount()});
    }
}

/// Nothing when the body is too large for memory, or for a request.
std::optional<PostOutcome> Submit(const Hx4_Channel& form)
{
    PostTarget target{};
    for (const RequiredText& required : kRequiredTexts) {
        auto* channel = Child<Vor_StringChannel>(form, required.position);
        if (!channel)
            return PostOutcome{PostOutcome::kFailed, required.whenUnlinked};
        target.*required.field = channel->GetString();
        if (!(target.*required.field))
            return PostOutcome{PostOutcome::kFailed, required.whenUnset};
        if (HoldsControlCharacter(target.*required.field))
            return PostOutcome{PostOutcome::kFailed, required.whenUnsafe};
        if (required.isWellFormed && !required.isWellFormed(target.*required.field))
            return PostOutcome{PostOutcome::kFailed, required.whenMalformed};
    }

    // WinINet takes the port apart from the host.
    const HostAndPort server = *ParseHostText(target.host, INTERNET_DEFAULT_HTTP_PORT);
    target.port = server.port;
    std::string host;
    std::string body;
    if (!TryAllocating([&] {
            host = server.host;
            AppendFields(body, form);
        }) ||
        body.size() > MAXDWORD)
        return std::nullopt;
    target.host = host.c_str();
    return PostForm(target, body, Child<Vor_FloatChannel>(form, kProgress));
}

} // namespace

Vor_SendPostData::Vor_SendPostData()
{
    using namespace links;
    SetChannelName(kId.name);
    SetChildCreationCount(0);
    // The last three are written, although the engine is not told so.
    ChildLinkAccess(this).CE_CreateChildLinks({Text("Host"), Text("Script"), Text("User agent"), List(Text("Variable")),
                                               Channel<TextureChannel>("Image Texture"), Float("Progress"),
                                               Float("Error Code"), Text("Error Text")},
                                              /*createFlag=*/0);
}

void Vor_SendPostData::CallChannel()
{
    auto* errorCode = Child<Vor_FloatChannel>(*this, kErrorCode);
    if (errorCode)
        errorCode->SetFloat(kNotCompleted);
    auto* errorText = Child<Vor_StringChannel>(*this, kErrorText);
    if (!errorText)
        return;
    errorText->SetString("");

    const auto outcome = Submit(*this);
    if (!outcome)
        return;
    if (outcome->errorText)
        errorText->SetString(outcome->errorText);
    if (errorCode)
        errorCode->SetFloat(static_cast<float>(outcome->code));
    if (outcome->bytesSent)
        SetFloat(static_cast<float>(*outcome->bytesSent));
}

bool Vor_SendPostData::SaveChannel(Hx4FileSaver& saver)
{
    return Hx4_Channel::SaveChannel(saver); // NOLINT(bugprone-parent-virtual-call)
}

bool Vor_SendPostData::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    return Hx4_Channel::LoadChannel(loader, group); // NOLINT(bugprone-parent-virtual-call)
}

DEFINE_PLUGIN(Vor_SendPostData, .category = 1)
