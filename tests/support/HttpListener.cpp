/*
 * Points WinINet at a listening loopback socket through the `http_proxy` variable, then answers
 * clients one at a time on a server thread. `Listen` accepts a connection, and `Serve` reads the
 * request, stores it and sends an answer without a body. The test's thread shares the request
 * list, under the mutex, and the atomic status with it. The proxy is set before the thread starts,
 * and the thread is joined before the socket closes.
 */
#include "tests/support/HttpListener.h"

#include "host/OutOfMemory.h"

#include <winsock2.h>

#include <wininet.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Limits each single receive, not the whole request: every arrival of bytes starts the wait anew.
constexpr DWORD kPatience = 5000;         // milliseconds that a client may stay silent
constexpr timeval kPollInterval{0, 5000}; // how soon the server notices that it is to stop

void Check(bool succeeded)
{
    if (!succeeded)
        throw std::runtime_error("cannot set up an HTTP listener on the loopback interface");
}

SOCKET OpenLoopbackPort()
{
    WSADATA winsock;
    Check(WSAStartup(MAKEWORD(2, 2), &winsock) == 0);
    const SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays 0, so that `bind` picks a free one. `MakeProxy` asks the socket for it
    // afterwards.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
    Check(listen(listening, SOMAXCONN) == 0);
    return listening;
}

std::string ProxyOfNewSessions()
{
    // WinINet puts the strings that `info` points to behind the structure in the same buffer,
    // hence `texts`. They are copied into the returned string before the buffer goes.
    struct {
        INTERNET_PROXY_INFO info;
        char texts[1024];
    } proxy{};
    DWORD size = sizeof(proxy);
    HINTERNET session = InternetOpenA("", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    InternetQueryOptionA(session, INTERNET_OPTION_PROXY, &proxy, &size);
    InternetCloseHandle(session);
    return proxy.info.lpszProxy ? proxy.info.lpszProxy : "";
}

void MakeProxy(SOCKET listening)
{
    sockaddr_in address{};
    int size = sizeof(address);
    Check(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) == 0);
    const std::string name = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    // Wine's WinINet looks at the environment of its own C runtime, which is not ours.
    const auto setVariable = reinterpret_cast<int (*)(const char*, const char*)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ucrtbase.dll"), "_putenv_s")));
    Check(setVariable && setVariable("http_proxy", name.c_str()) == 0 && setVariable("no_proxy", "") == 0);
    // Setting the variables does not show that WinINet heeds them, so the proxy is read back
    // through a new session.
    Check(ProxyOfNewSessions() == name);
}

// False when the client has closed the connection, on an error, and when nothing came within
// `kPatience`.
bool ReceiveMore(SOCKET client, std::string& text)
{
    char buffer[65536];
    const int count = recv(client, buffer, sizeof(buffer), 0);
    if (count > 0)
        text.append(buffer, count);
    return count > 0;
}

std::size_t ContentLength(const std::string& head)
{
    // The leading line break makes the name match only at the start of a line. `strtoul` skips the
    // blank and stops at the next line break, so "Content-Length: 12" gives 12.
    constexpr std::string_view kField = "\r\nContent-Length:";
    const std::size_t start = head.find(kField);
    return start == std::string::npos ? 0 : std::strtoul(&head[start + kField.size()], nullptr, 10);
}

std::optional<HttpRequest> Receive(SOCKET client)
{
    std::string text;
    std::size_t headEnd = 0;
    while ((headEnd = text.find("\r\n\r\n")) == std::string::npos)
        if (!ReceiveMore(client, text))
            return std::nullopt;

    // The head keeps the line break of its last header, the first 2 of the 4 characters found.
    // What follows the 4 arrived along with the head and already belongs to the body.
    HttpRequest request{text.substr(0, headEnd + 2), text.substr(headEnd + 4)};
    for (const std::size_t length = ContentLength(request.head); request.body.size() < length;)
        if (!ReceiveMore(client, request.body))
            return std::nullopt;
    return request;
}

} // namespace

HttpListener::HttpListener() : listening(OpenLoopbackPort())
{
    MakeProxy(listening);
    server = std::jthread([this](const std::stop_token& stop) { Listen(stop); });
}

HttpListener::~HttpListener()
{
    server.request_stop();
    server.join();
    closesocket(listening);
    WSACleanup();
}

std::vector<HttpRequest> HttpListener::TakeRequests()
{
    const std::scoped_lock lock(mutex);
    return std::exchange(requests, {});
}

void HttpListener::Listen(const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        // `select` overwrites the set, so each round needs a fresh one.
        fd_set waiting{1, {listening}};
        timeval wait = kPollInterval;
        if (select(0, &waiting, nullptr, nullptr, &wait) != 1)
            continue;
        const SOCKET client = accept(listening, nullptr, nullptr);
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&kPatience), sizeof(kPatience));
        TryAllocating([&] { Serve(client); }); // a test's shortage of memory reaches this thread too
        closesocket(client);
    }
}

void HttpListener::Serve(SOCKET client)
{
    auto request = Receive(client);
    if (!request)
        return;
    {
        const std::scoped_lock lock(mutex);
        requests.push_back(std::move(*request));
    }
    const std::string answer =
        "HTTP/1.1 " + std::to_string(status) + " Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send(client, answer.data(), static_cast<int>(answer.size()), 0);
}
