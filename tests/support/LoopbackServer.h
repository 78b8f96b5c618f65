// A one-shot HTTP server on the loopback interface for tests of web requests: it answers the
// first request with a fixed response, at once or only once the test releases it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace nc {

class LoopbackServer {
public:
    enum class Answer { AtOnce, WhenReleased };

    explicit LoopbackServer(std::string response, Answer answer = Answer::AtOnce)
        : _response(std::move(response)), _release(answer == Answer::AtOnce) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 1);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        _release = true;
        ::shutdown(_listen, SHUT_RDWR);  // unblocks an accept that never got a client
        _thread.join();
        ::close(_listen);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/version.txt"; }
    // Lets a held answer go.
    void Release() { _release = true; }

    // A whole HTTP answer with this status and body.
    static std::string HttpAnswer(int status, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // An address nobody listens on.
    static std::string UnreachableUrl() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    }

private:
    void Serve() {
        int c = ::accept(_listen, nullptr, nullptr);
        if (c < 0) return;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        while (!_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        size_t sent = 0;
        while (sent < _response.size()) {
            ssize_t n = ::send(c, _response.data() + sent, _response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }

    std::string _response;
    std::atomic<bool> _release;
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
};

}  // namespace nc
