#include "utility/post/HttpPost.h"

#include "framework/Format.h"
#include "host/ValueChannels.h"

#include <wininet.h>

#include <memory>

namespace {

constexpr std::string_view kHeader = "Content-Type: application/x-www-form-urlencoded";
constexpr std::size_t kChunkSize = 4096;
constexpr DWORD kPauseBetweenChunks = 1; // milliseconds
constexpr DWORD kPauseAfterBody = 25;    // milliseconds

struct HandleCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, HandleCloser>;

/// For the call that has just failed. One that left no error number must still not read as a success.
PostOutcome Failure(const char* text, std::optional<std::size_t> bytesSent = std::nullopt)
{
    const DWORD error = GetLastError();
    return {error != ERROR_SUCCESS ? error : PostOutcome::kFailed, text, bytesSent};
}

void Show(Vor_FloatChannel* progress, float share)
{
    if (progress)
        progress->SetFloat(share);
}

bool SendHeader(HINTERNET request, std::size_t bodySize)
{
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = sizeof(buffers);
    buffers.lpcszHeader = kHeader.data();
    buffers.dwHeadersLength = static_cast<DWORD>(kHeader.size());
    buffers.dwBufferTotal = static_cast<DWORD>(bodySize);
    return HttpSendRequestExA(request, &buffers, nullptr, 0, 0);
}

/// Gives the number of bytes that went out. It stops at the first write that fails or falls short, and leaves that
/// write's error number behind.
std::size_t SendBody(HINTERNET request, std::string_view body, Vor_FloatChannel* progress)
{
    // Twice on purpose: a linked channel may react to each write.
    Show(progress, 0.0f);
    Show(progress, 0.0f);
    if (body.empty())
        Show(progress, 1.0f);

    std::size_t sent = 0;
    while (sent < body.size()) {
        const std::string_view chunk = body.substr(sent, kChunkSize);
        DWORD written = 0;
        SetLastError(ERROR_SUCCESS);
        if (!InternetWriteFile(request, chunk.data(), static_cast<DWORD>(chunk.size()), &written))
            break;
        sent += written;
        if (written < chunk.size())
            break;
        if (sent < body.size())
            Sleep(kPauseBetweenChunks);
        Show(progress, static_cast<float>(sent) / static_cast<float>(body.size()));
    }
    return sent;
}

PostOutcome AwaitAnswer(HINTERNET request, std::size_t bytesSent)
{
    Sleep(kPauseAfterBody);
    HttpEndRequestA(request, nullptr, 0, 0);

    char digits[4] = {};
    DWORD size = sizeof(digits);
    const char* status = HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, digits, &size, nullptr) ? digits : "";
    if (std::string_view(status) == "200")
        return {.bytesSent = bytesSent};
    return {PostOutcome::kFailed, FormatToBuffer("No HTTP 200 OK response received. Response from server = %s", status),
            bytesSent};
}

} // namespace

PostOutcome PostForm(const PostTarget& target, std::string_view body, Vor_FloatChannel* progress)
{
    const InternetHandle session(InternetOpenA(target.userAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return Failure("Could not open session.");

    const InternetHandle connection(
        InternetConnectA(session.get(), target.host, target.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return Failure("Could not create connection.");

    const InternetHandle request(HttpOpenRequestA(connection.get(), "POST", target.script, nullptr, nullptr, nullptr,
                                                  INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!request)
        return Failure("Could not create connection.");

    if (!SendHeader(request.get(), body.size()))
        return Failure("Could not send header.");
    if (const std::size_t sent = SendBody(request.get(), body, progress); sent < body.size())
        return Failure("Could not send data.", sent);
    return AwaitAnswer(request.get(), body.size());
}
