#pragma once
// ContentServer: a tiny HTTP/1.1 server on 127.0.0.1 for download tests. It listens on a free loopback port,
// answers one connection at a time with whatever the test's handler returns, and can misbehave on purpose:
// cut the body short (the length header promises more) or send it slowly, a few bytes at a time.
// It never listens on any other interface.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lw::test {

class ContentServer {
public:
    struct Request {
        std::string path;
        /// The If-None-Match header's value, or empty.
        std::string ifNoneMatch;
    };
    struct Response {
        int status = 200;
        std::string body;
        std::string etag;
        enum class Mode { Whole, Truncated, Slow } mode = Mode::Whole;
        /// Slow: pause after each chunk of 64 bytes.
        std::chrono::milliseconds pause{20};
    };

    explicit ContentServer(std::function<Response(const Request&)> handler) : _handler(std::move(handler)) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~ContentServer() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        ::close(_listen);
    }

    /// "http://127.0.0.1:port"
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }
    void SetHandler(std::function<Response(const Request&)> handler) {
        std::lock_guard<std::mutex> lock(_mutex);
        _handler = std::move(handler);
    }

private:
    static const char* Reason(int status) {
        switch (status) {
        case 200: return "OK";
        case 304: return "Not Modified";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }
    bool Wait(int fd, short events, int ms) {
        pollfd p{fd, events, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    bool Send(int fd, const char* data, size_t n) {
        while (n > 0) {
            ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
    void Serve() {
        while (!_stop) {
            if (!Wait(_listen, POLLIN, 50)) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            Handle(fd);
            ::close(fd);
        }
    }
    void Handle(int fd) {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos && !_stop) {
            if (!Wait(fd, POLLIN, 100)) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, static_cast<size_t>(n));
        }
        Request req;
        const size_t sp = head.find(' ');
        req.path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t inm = lower.find("\r\nif-none-match:");
        if (inm != std::string::npos) {
            size_t start = inm + 16;
            while (start < head.size() && head[start] == ' ') ++start;
            req.ifNoneMatch = head.substr(start, head.find("\r\n", start) - start);
        }
        std::function<Response(const Request&)> handler;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _requests.push_back(req);
            handler = _handler;
        }
        Response r = handler(req);
        const bool noBody = r.status == 304;
        size_t promised = r.body.size();
        if (r.mode == Response::Mode::Truncated) promised = r.body.size() * 2 + 100;
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
        if (!r.etag.empty()) out += "ETag: " + r.etag + "\r\n";
        if (!noBody) out += "Content-Length: " + std::to_string(promised) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (!Send(fd, out.data(), out.size()) || noBody) return;
        if (r.mode == Response::Mode::Slow) {
            for (size_t at = 0; at < r.body.size() && !_stop; at += 64) {
                if (!Send(fd, r.body.data() + at, std::min<size_t>(64, r.body.size() - at))) return;
                std::this_thread::sleep_for(r.pause);
            }
        } else {
            Send(fd, r.body.data(), r.body.size());
        }
    }

    std::function<Response(const Request&)> _handler;
    std::mutex _mutex;
    std::vector<Request> _requests;
    std::atomic<bool> _stop{false};
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
};

} // namespace lw::test
