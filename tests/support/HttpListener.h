#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpRequest {
    std::string head; // the request line and the headers, each with its line break
    std::string body;
};

/// A web server on a free loopback port that makes itself the process's WinINet proxy. It therefore gets the requests
/// for every host, and none leaves the machine. The setting outlives it: from then on, connections are refused.
class HttpListener {
public:
    /// Throws `std::runtime_error` if WinINet does not take the proxy, as it will not outside Wine.
    HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;
    ~HttpListener();

    /// The status of the coming answers, 200 at first.
    void AnswerWith(int newStatus) { status = newStatus; }

    /// The requests that have arrived whole since the last call. Each is here before it is answered.
    std::vector<HttpRequest> TakeRequests();

private:
    void Listen(const std::stop_token& stop);
    void Serve(std::uintptr_t client);

    std::uintptr_t listening; // a SOCKET
    std::atomic<int> status = 200;
    std::mutex mutex; // guards `requests`
    std::vector<HttpRequest> requests;
    std::jthread server;
};
