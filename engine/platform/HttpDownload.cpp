/*
 * Downloads one URL into a file with libcurl, either on the calling thread (Run) or on a worker
 * that calls Run (Start). During the transfer libcurl calls back into WriteBody, ReadHeader and
 * Progress, which share one Transfer on Run's stack; Run then turns it into an HttpResult. The
 * atomic cancel flag is how Start and the destructor stop a worker before joining it.
 */
#include "engine/platform/HttpDownload.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <mutex>

namespace lw {

namespace {

void GlobalInit() {
    // curl_global_init has to finish before other libcurl use, and several downloads may begin at
    // once on different threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State the callbacks reach through their user pointer. Run opens and closes the file; cancel may
// be null, which means the transfer cannot be cancelled.
struct Transfer {
    std::FILE* file = nullptr;
    long long bytes = 0;
    long long maxBytes = 0;
    bool tooLarge = false;
    std::string etag;
    const std::atomic<bool>* cancel = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before writing, so the file never exceeds maxBytes; an answer of exactly that size
    // passes. Returning fewer bytes than given makes libcurl abort, and tooLarge lets Run tell
    // this from a disk error.
    if (t.bytes + static_cast<long long>(n) > t.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, n, t.file) != n) return 0;
    t.bytes += static_cast<long long>(n);
    return n;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    // A new status line starts a new set of headers (an interim answer may come first).
    if (line.rfind("HTTP/", 0) == 0) t.etag.clear();
    // The status line and the blank line that ends the headers normally have no colon and are
    // skipped. Names are lowercased because HTTP header names ignore case; Trimmed removes the
    // line ending from the value.
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "etag") t.etag = Trimmed(line.substr(colon + 1));
    }
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // A nonzero result makes libcurl abort the transfer.
    return t.cancel && t.cancel->load() ? 1 : 0;
}

} // namespace

bool HttpDownload::IsLoopback(const std::string& url) {
    std::string lower;
    for (char c : url) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : std::string::npos;
    if (at == std::string::npos) return false;
    const size_t end = lower.find_first_of("/?#", at);
    std::string authority = lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // With user information the real host follows the '@', while the cut at ':' below would take
    // "localhost" from "localhost:x@other".
    if (authority.find('@') != std::string::npos) return false;
    std::string host;
    // An IPv6 host contains colons itself, so it ends at the bracket instead of the first ':'.
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

HttpResult HttpDownload::Run(const HttpRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
    HttpResult result;
    Transfer t;
    t.maxBytes = request.maxBytes;
    t.cancel = cancel;
    // Opening with "wb" empties an existing file at once, so its old content is lost even if the
    // transfer then fails.
    t.file = std::fopen(request.outputPath.c_str(), "wb");
    if (!t.file) {
        result.error = "cannot write " + request.outputPath;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(t.file);
        result.error = "cannot start a transfer";
        return result;
    }
    const bool plainAllowed = request.allowLoopbackHttp && IsLoopback(request.url);
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Plain http needs both the request's flag and a loopback host; otherwise libcurl refuses the
    // URL.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl calls the progress function only with NOPROGRESS off, so cancelling depends on this
    // line.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Keeps libcurl from using signals for timeouts, which do not suit a transfer on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "lanternwing");
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Closing flushes buffered data, so a full disk may show only here. The checks below may
    // replace this message: the size limit comes first, as libcurl itself would report just a
    // write error.
    if (std::fclose(t.file) != 0 && code == CURLE_OK) result.error = "cannot write " + request.outputPath;
    result.etag = t.etag;
    result.bytes = t.bytes;
    if (t.tooLarge)
        result.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    else if (code != CURLE_OK)
        result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    return result;
}

void HttpDownload::Start(HttpRequest request, std::function<void(const HttpResult&)> onComplete) {
    // Blocks until the previous worker has left. The flag is cleared only after the join, or the
    // old transfer could miss its cancellation; assigning to a still joinable thread would end the
    // program.
    if (_worker.joinable()) {
        _cancel = true;
        _worker.join();
    }
    _cancel = false;
    _worker = std::thread([this, request = std::move(request), onComplete = std::move(onComplete)] {
        HttpResult result = Run(request, &_cancel);
        // Checked again because cancellation may come after the transfer has finished; onComplete
        // is then skipped.
        if (!_cancel && onComplete) onComplete(result);
    });
}

HttpDownload::~HttpDownload() {
    // The worker uses this object's members, so it has to end first. A completion already running
    // is waited for too, so it must not wait for the destroying thread.
    _cancel = true;
    if (_worker.joinable()) _worker.join();
}

} // namespace lw
