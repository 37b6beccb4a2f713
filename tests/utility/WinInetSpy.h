#pragma once

#include "tests/support/ImportHook.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <wininet.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// Lists the form channel's dealings with the real WinINet, and fails one of them on request. The steps are "session",
/// "connection", "request", "header", "write <bytes>", "sleep <milliseconds>", "end", "status" and "close <handle's
/// step>".
class WinInetSpy {
public:
    WinInetSpy() { active = this; }

    /// From now on that step is not passed on to WinINet. An `error` of 0 leaves the thread's error number as it is.
    void Fail(std::string step, DWORD error)
    {
        failingStep = std::move(step);
        failure = error;
    }

    std::vector<std::string> TakeSteps() { return std::exchange(steps, {}); }
    std::size_t OpenHandles() const { return handles.size(); }

    DWORD longestWrite = MAXDWORD; // bytes; a longer one succeeds, but falls short
    std::function<void()> beforeWrite = [] {};

private:
    /// Tells whether the step is to go ahead.
    static bool Begin(const std::string& step)
    {
        const DWORD before = GetLastError();
        active->steps.push_back(step);
        const bool fails = step == active->failingStep;
        SetLastError(fails && active->failure != 0 ? active->failure : before);
        return !fails;
    }

    template <class Call>
    static HINTERNET Open(const char* step, Call call)
    {
        HINTERNET handle = Begin(step) ? call() : nullptr;
        if (handle)
            active->handles[handle] = step;
        return handle;
    }

    static HINTERNET WINAPI OpenSession(LPCSTR agent, DWORD access, LPCSTR proxy, LPCSTR bypass, DWORD flags)
    {
        return Open("session", [&] { return InternetOpenA(agent, access, proxy, bypass, flags); });
    }

    static HINTERNET WINAPI Connect(HINTERNET session, LPCSTR host, INTERNET_PORT port, LPCSTR user, LPCSTR password,
                                    DWORD service, DWORD flags, DWORD_PTR context)
    {
        return Open("connection",
                    [&] { return InternetConnectA(session, host, port, user, password, service, flags, context); });
    }

    static HINTERNET WINAPI OpenRequest(HINTERNET connection, LPCSTR verb, LPCSTR path, LPCSTR version, LPCSTR referrer,
                                        LPCSTR* types, DWORD flags, DWORD_PTR context)
    {
        EXPECT_EQ(flags, 0x84000000);
        return Open("request",
                    [&] { return HttpOpenRequestA(connection, verb, path, version, referrer, types, flags, context); });
    }

    static BOOL WINAPI SendHeader(HINTERNET request, INTERNET_BUFFERSA* in, INTERNET_BUFFERSA* out, DWORD flags,
                                  DWORD_PTR context)
    {
        EXPECT_EQ(in->dwStructSize, sizeof(*in));
        EXPECT_EQ(in->dwHeadersLength, 47u);
        return Begin("header") && HttpSendRequestExA(request, in, out, flags, context);
    }

    static BOOL WINAPI Write(HINTERNET request, LPCVOID bytes, DWORD count, DWORD* written)
    {
        active->beforeWrite();
        *written = MAXDWORD; // what Wine leaves there after a failure
        return Begin("write " + std::to_string(count)) &&
               InternetWriteFile(request, bytes, std::min(count, active->longestWrite), written);
    }

    static BOOL WINAPI EndRequest(HINTERNET request, INTERNET_BUFFERSA* out, DWORD flags, DWORD_PTR context)
    {
        return Begin("end") && HttpEndRequestA(request, out, flags, context);
    }

    static BOOL WINAPI QueryStatus(HINTERNET request, DWORD what, void* buffer, DWORD* size, DWORD* index)
    {
        return Begin("status") && HttpQueryInfoA(request, what, buffer, size, index);
    }

    static void WINAPI Pause(DWORD milliseconds)
    {
        Begin("sleep " + std::to_string(milliseconds));
        SetLastError(ERROR_BUSY); // so that a stale error number shows
    }

    static BOOL WINAPI Close(HINTERNET handle)
    {
        Begin("close " + active->handles[handle]);
        active->handles.erase(handle);
        SetLastError(ERROR_INVALID_HANDLE); // so that an error number that is read too late shows
        return InternetCloseHandle(handle);
    }

    static constexpr const char* kPlugin = "Vor_SendPostData.dll";
    static inline WinInetSpy* active = nullptr;

    std::vector<std::string> steps;
    std::map<HINTERNET, std::string> handles;
    std::string failingStep;
    DWORD failure = 0;
    const ImportHook hooks[9] = {
        {kPlugin, "wininet.dll", "InternetOpenA", &InternetOpenA, &OpenSession},
        {kPlugin, "wininet.dll", "InternetConnectA", &InternetConnectA, &Connect},
        {kPlugin, "wininet.dll", "HttpOpenRequestA", &HttpOpenRequestA, &OpenRequest},
        {kPlugin, "wininet.dll", "HttpSendRequestExA", &HttpSendRequestExA, &SendHeader},
        {kPlugin, "wininet.dll", "InternetWriteFile", &InternetWriteFile, &Write},
        {kPlugin, "wininet.dll", "HttpEndRequestA", &HttpEndRequestA, &EndRequest},
        {kPlugin, "wininet.dll", "HttpQueryInfoA", &HttpQueryInfoA, &QueryStatus},
        {kPlugin, "wininet.dll", "InternetCloseHandle", &InternetCloseHandle, &Close},
        {kPlugin, "kernel32.dll", "Sleep", &Sleep, &Pause},
    };
};
