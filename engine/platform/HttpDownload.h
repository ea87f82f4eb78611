#pragma once
// HttpDownload: one HTTP GET into a file on a worker thread. Only https leaves the machine, with the server's
// certificate and host name checked against the system's (or the given) authorities; plain http is allowed
// only to the loopback interface and only when the request asks for it (a local test server). Redirects are
// not followed. The answer body goes to the file whatever the status, so the caller decides what to keep.
// The completion runs on the worker thread; the caller hands it on to its own thread. Destroying the download
// cancels a running transfer and waits for the worker.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lw {

struct HttpRequest {
    std::string url;
    /// Extra request headers ("If-None-Match: \"abc\"").
    std::vector<std::string> headers;
    std::string outputPath;
    /// File of certificate authorities to trust instead of the system's (a test's own authority).
    std::string caFile;
    /// Lets plain http through to 127.0.0.1, ::1 and localhost (never anywhere else).
    bool allowLoopbackHttp = false;
    /// The whole transfer may take this long.
    long timeoutSeconds = 120;
    /// An answer larger than this is cut off and reported as an error.
    long long maxBytes = 32ll * 1024 * 1024;
};

struct HttpResult {
    /// Empty when the transfer finished (whatever the HTTP status).
    std::string error;
    long status = 0;
    /// The "ETag" response header as sent, or empty.
    std::string etag;
    long long bytes = 0;
    bool Ok() const { return error.empty(); }
};

class HttpDownload final {
public:
    HttpDownload() = default;
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    /// Starts the transfer; onComplete runs once, on the worker thread, unless the download is destroyed first.
    void Start(HttpRequest request, std::function<void(const HttpResult&)> onComplete);
    /// Runs the transfer on the calling thread.
    static HttpResult Run(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
    /// True for http(s) addresses whose host is 127.0.0.1, [::1] or localhost.
    static bool IsLoopback(const std::string& url);

private:
    std::thread _worker;
    std::atomic<bool> _cancel{false};
};

} // namespace lw
