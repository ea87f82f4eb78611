/*
 * Serves canned HTTP responses to a download under test from a thread of its own. The port is open
 * before the constructor returns, so a test can connect at once. From then on the thread accepts a
 * connection, reads one request head, records it, asks the handler for a response, sends that and
 * closes the connection. The test's thread and the server's thread share the request list and the
 * handler under one mutex, and the stop flag as an atomic.
 */
#pragma once
// ContentServer: a tiny HTTP/1.1 server on 127.0.0.1 for download tests. It listens on a free loopback port,
// answers one connection at a time with whatever the test's handler returns, and can misbehave on purpose:
// cut the body short (the length header promises more) or send it slowly, a few bytes at a time.
// It never listens on any other interface. With a TlsIdentity it speaks https with that certificate.

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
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

/// A self-signed certificate for 127.0.0.1 and its key, made fresh for a test, and its PEM file (to trust it).
class TlsIdentity {
public:
    explicit TlsIdentity(const std::string& pemPath) : pem(pemPath) {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts a minute in the past, so a slightly slow clock does not reject the
        // certificate, and ends an hour from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name; with the signature by its own key below, that
        // makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Clients match a numeric host against an IP entry of the alternative name. CA:TRUE lets
        // the certificate act as its own trust root.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}})
            if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
                // X509_add_ext stores a copy, so ext still has to be freed here.
                X509_add_ext(cert, ext, -1);
                X509_EXTENSION_free(ext);
            }
        // Signing comes after all the fields are set, because the signature covers them and a
        // later change would make it invalid.
        X509_sign(cert, key, EVP_sha256());
        if (FILE* f = std::fopen(pem.c_str(), "w")) {
            PEM_write_X509(f, cert);
            std::fclose(f);
        }
    }
    ~TlsIdentity() {
        X509_free(cert);
        EVP_PKEY_free(key);
        std::remove(pem.c_str());
    }
    // The destructor frees the key and the certificate and deletes the file, so a copy would
    // release them twice.
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;
    std::string pem;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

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
        // Sent exactly as given, so the handler supplies the quotes; when empty, the header is
        // left out.
        std::string etag;
        enum class Mode { Whole, Truncated, Slow } mode = Mode::Whole;
        /// Slow: pause after each chunk of 64 bytes.
        std::chrono::milliseconds pause{20};
    };

    explicit ContentServer(std::function<Response(const Request&)> handler, const TlsIdentity* tls = nullptr)
        : _handler(std::move(handler)) {
        if (tls) {
            _tls = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate(_tls, tls->cert);
            SSL_CTX_use_PrivateKey(_tls, tls->key);
        }
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started last, since Serve uses the listening socket and the TLS context right away.
        _thread = std::thread([this] { Serve(); });
    }
    ~ContentServer() {
        // The thread notices the flag between its short waits. It must be joined before the socket
        // and context it uses are released.
        _stop = true;
        if (_thread.joinable()) _thread.join();
        ::close(_listen);
        if (_tls) SSL_CTX_free(_tls);
    }

    /// "http://127.0.0.1:port" ("https://..." with a certificate)
    std::string Address() const { return (_tls ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(_port); }
    // Returns a copy, so the test can walk the list while the server adds to it.
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }
    // Takes effect with the next request; one already being answered keeps the handler it copied.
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
    // One write may take only part of the data, so this loops until all is sent. MSG_NOSIGNAL
    // turns a plain connection closed by the client into an error return instead of a SIGPIPE that
    // would end the test program.
    bool Send(int fd, const char* data, size_t n) {
        while (n > 0) {
            ssize_t w = _ssl ? SSL_write(_ssl, data, static_cast<int>(n)) : ::send(fd, data, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
    void Serve() {
        while (!_stop) {
            // The 50 ms limit brings the loop back to check _stop even when nobody connects.
            if (!Wait(_listen, POLLIN, 50)) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            if (_tls) {
                _ssl = SSL_new(_tls);
                SSL_set_fd(_ssl, fd);
                // A failed handshake skips Handle, so such a connection leaves no entry in
                // Requests().
                if (SSL_accept(_ssl) == 1) Handle(fd);
                SSL_shutdown(_ssl);
                SSL_free(_ssl);
                _ssl = nullptr;
            } else {
                Handle(fd);
            }
            ::close(fd);
        }
    }
    void Handle(int fd) {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos && !_stop) {
            // TLS may already hold decrypted bytes that poll on the socket cannot see, so these
            // are checked first; otherwise the loop could wait for data that has already arrived.
            if (!(_ssl && SSL_pending(_ssl) > 0) && !Wait(fd, POLLIN, 100)) continue;
            ssize_t n = _ssl ? SSL_read(_ssl, buf, sizeof buf) : ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, static_cast<size_t>(n));
        }
        Request req;
        const size_t sp = head.find(' ');
        // For "GET /a.zip HTTP/1.1" sp is 3 and the next space is at 10, so the 6 characters from
        // index 4 are taken: "/a.zip".
        req.path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t inm = lower.find("\r\nif-none-match:");
        if (inm != std::string::npos) {
            // 16 is the length of the searched text, line break and colon included. Lowercasing
            // keeps every offset, so the value is cut from head with its case intact.
            size_t start = inm + 16;
            while (start < head.size() && head[start] == ' ') ++start;
            req.ifNoneMatch = head.substr(start, head.find("\r\n", start) - start);
        }
        // The handler is copied under the lock but called outside it, so it may itself call
        // Requests() or SetHandler() without a deadlock.
        std::function<Response(const Request&)> handler;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _requests.push_back(req);
            handler = _handler;
        }
        Response r = handler(req);
        const bool noBody = r.status == 304;
        size_t promised = r.body.size();
        // A 50-byte body promises 200 bytes, and an empty one still promises 100, so the client
        // sees the connection close too early.
        if (r.mode == Response::Mode::Truncated) promised = r.body.size() * 2 + 100;
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
        if (!r.etag.empty()) out += "ETag: " + r.etag + "\r\n";
        if (!noBody) out += "Content-Length: " + std::to_string(promised) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (!Send(fd, out.data(), out.size()) || noBody) return;
        if (r.mode == Response::Mode::Slow) {
            // A 640-byte body goes out in 10 chunks, about 200 ms at the default pause. Checking
            // _stop keeps the destructor from waiting for the rest.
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
    SSL_CTX* _tls = nullptr;
    // Set only while a TLS connection is being served; null makes Send and Handle use the plain
    // socket. Only the server thread touches it.
    SSL* _ssl = nullptr;
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
};

} // namespace lw::test
