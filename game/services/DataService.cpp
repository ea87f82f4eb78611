/*
 * Runs a refresh as a chain of steps. RefreshData marks the service busy, DownloadFile starts a
 * transfer, and HandleDownloadComplete sorts the answer into unchanged, new or failed. New content
 * goes to HandleDownloadedFile, which unpacks, checks and swaps folders and reports trouble by
 * throwing. A failure goes to RetryCheck, which either downloads again after a wait or gives up.
 * The chain closes in Finish, which frees the service and calls the caller back.
 */
#include "game/services/DataService.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Paths.h"

namespace lw {

namespace fs = std::filesystem;

// The page is read to its end, not just looked up. An empty index.html is refused too, because
// inserting a stream buffer that yields no characters sets the fail bit on text.
bool CrossPromoPopupDataVerifier::Verify(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    const fs::path index = path / "index.html";
    if (!fs::is_regular_file(index, ec)) return false;
    std::ifstream in(index, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return !in.bad() && !text.fail();
}

bool DownloadURL::IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

std::string DownloadURL::ProductCode(const std::string& packageId) {
    for (const App& app : apps)
        if (app.packageId == packageId) return app.productCode;
    return "default";
}

// Trailing slashes are cut so that the join has just one. A build that is not for Android asks for
// "ios", so an unlisted package there gets /cross-promo-popup/default/ios/Data.zip.
std::string DownloadURL::GetDownloadURL() {
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/cross-promo-popup/" + ProductCode(AppInfo::PackageId()) + "/" + (IsAndroid() ? "gps" : "ios") +
           "/Data.zip";
}

fs::path DataService::PathProvider::BaseDirectory() { return DataDirectory() / BASE_DIRECTORY; }
fs::path DataService::PathProvider::TemporaryDataPath() { return BaseDirectory() / TMP_DIRECTORY; }
fs::path DataService::PathProvider::TemporaryArchive() {
    return TemporaryDataPath() / (std::string(TMP_ZIP_FILE_BASENAME) + ".zip");
}
// The archive is unpacked into the TMP folder itself, so the page has to be stored in it as
// Data/index.html to land here.
fs::path DataService::PathProvider::TemporaryContentPath() { return TemporaryDataPath() / TMP_ZIP_FILE_BASENAME; }
fs::path DataService::PathProvider::FinalContentPath() { return BaseDirectory() / FINAL_DIRECTORY; }
std::string DataService::PathProvider::FinalContentRelativePath() {
    return std::string(BASE_DIRECTORY) + FINAL_DIRECTORY;
}

DataService::DataService()
    : _dataVerifier(std::make_shared<CrossPromoPopupDataVerifier>()), _mainThreadExecutor(nullptr) {}

DataService::~DataService() {
    *_alive = false;
    // Stops a running transfer and a pending retry before the state they report to goes away.
    _retryTimer.reset();
    _webClient.reset();
}

void DataService::Setup() {
    std::error_code ec;
    fs::create_directories(PathProvider::BaseDirectory(), ec);
    // Cleared first so that a missing ETag file leaves it empty; the next request then carries no
    // If-None-Match and asks for the full archive.
    currentETag.clear();
    const fs::path etagFile = PathProvider::FinalContentPath() / ETAG_FILENAME;
    if (fs::exists(PathProvider::FinalContentPath(), ec) && fs::is_regular_file(etagFile, ec)) {
        std::ifstream in(etagFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        currentETag = text.str();
        Log::Info("[DataService::GetCurrentETag] Loaded etag={0}", currentETag);
    }
}

void DataService::SetDataVerifier(std::shared_ptr<IDataVerifier> verifier) {
    if (verifier) _dataVerifier = std::move(verifier);
}

void DataService::SetMainThreadExecutor(std::shared_ptr<IMainThreadExecutor> executor) {
    if (executor) _mainThreadExecutor = std::move(executor);
}

bool DataService::GetDataAvailable() const {
    std::error_code ec;
    return fs::exists(PathProvider::FinalContentPath(), ec);
}

std::string DataService::GetUrl() const { return DownloadURL::GetDownloadURL(); }

// The executor may hold an action longer than the service lives, so the action runs only while
// _alive still has an owner. That hold is released before the action starts, so the service has to
// be destroyed on the thread that runs the actions. Set an executor before refreshing: without one
// the answer is dropped and the refresh never ends.
void DataService::Post(std::function<void()> action) {
    if (!_mainThreadExecutor) return;
    std::weak_ptr<bool> alive = _alive;
    _mainThreadExecutor->ExecuteOnMainThread([alive, action = std::move(action)] {
        if (alive.lock()) action();
    });
}

void DataService::RefreshData(std::function<void()> onFinished, bool retry) {
    if (_isBusy) return;
    _onDownloadFinished = std::move(onFinished);
    _isBusy = true;
    _shouldRetry = retry;
    _currentRetryCount = 0;
    DownloadFile();
}

void DataService::DownloadFile() {
    std::error_code ec;
    fs::remove_all(PathProvider::TemporaryDataPath(), ec);
    fs::create_directories(PathProvider::TemporaryDataPath(), ec);
    HttpRequest request;
    request.url = GetUrl();
    if (!currentETag.empty()) request.headers.push_back("If-None-Match: " + currentETag);
    request.outputPath = PathProvider::TemporaryArchive().string();
    request.caFile = caFile;
    request.allowLoopbackHttp = allowLoopbackHttp;
    request.maxBytes = maxArchiveBytes;
    request.timeoutSeconds = timeoutSeconds;
    ++attempts;
    _webClient = std::make_unique<HttpDownload>();
    _webClient->Start(std::move(request), [this](const HttpResult& result) {
        // Worker thread: only hand the answer on.
        Post([this, result] { HandleDownloadComplete(result); });
    });
    Log::Info("[DataService::DownloadFile] Downloading data from url={0} etag={1}", GetUrl(), currentETag);
}

void DataService::HandleDownloadComplete(const HttpResult& result) {
    std::string error = result.error;
    if (error.empty() && result.status != 200) error = "HTTP " + std::to_string(result.status);
    Log::Info("[DataService::HandleDownloadComplete] Download completed! Error={0} {1}", error,
              std::string(error.empty() ? "True" : "False"));
    if (!error.empty()) {
        // A 304 got an error text above like other non-200 answers, but it means the stored
        // version is current, so it ends the refresh without using a retry.
        if (result.error.empty() && result.status == 304) {
            Log::Info("[DataService::HandleDownloadComplete] NOT MODIFIED");
            std::error_code ec;
            fs::remove_all(PathProvider::TemporaryDataPath(), ec);
            Finish();
        } else {
            std::error_code ec;
            fs::remove_all(PathProvider::TemporaryDataPath(), ec);
            RetryCheck();
        }
        return;
    }
    // Finish is called outside the try block, because an exception from the caller's callback
    // would otherwise count as a failed download and start a retry.
    bool handled = false;
    try {
        HandleDownloadedFile(result.etag);
        handled = true;
    } catch (const std::exception& e) {
        Log::Error("[DataService::HandleDownloadComplete] Handling the downloaded file failed with exception={0}",
                   std::string(e.what()));
    }
    std::error_code ec;
    fs::remove_all(PathProvider::TemporaryDataPath(), ec);
    if (handled)
        Finish();
    else
        RetryCheck();
}

void DataService::HandleDownloadedFile(const std::string& etag) {
    if (!ExtractFiles()) throw std::runtime_error("File extraction failed");
    const fs::path content = PathProvider::TemporaryContentPath();
    // Written into the new folder before the swap, so page and ETag move in one rename. This also
    // throws when the archive brought no Data folder, since opening a file does not create its
    // directory.
    WriteETag(etag, content);
    if (!_dataVerifier || !_dataVerifier->Verify(content)) throw std::runtime_error("Data verification failed");
    // The stored version moves aside first and goes only once the new one is in place, so an interruption
    // between the two steps leaves one of them where the page is looked for.
    const fs::path final = PathProvider::FinalContentPath();
    const fs::path old = PathProvider::BaseDirectory() / "Previous";
    std::error_code ec;
    // A leftover "Previous" folder would make the rename below fail, as a directory cannot be
    // renamed onto one that holds files.
    fs::remove_all(old, ec);
    if (fs::exists(final, ec)) fs::rename(final, old);
    try {
        fs::rename(content, final);
    } catch (...) {
        // Puts the former version back if the new one could not be moved in. The error_code form
        // reports a failed rename without throwing, so the caller still logs the first exception.
        if (fs::exists(old, ec) && !fs::exists(final, ec)) fs::rename(old, final, ec);
        throw;
    }
    fs::remove_all(old, ec);
    // Only a version that is stored whole is the current one: a failed attempt keeps the ETag of what is
    // stored, so the next request cannot be answered "not modified" for content that never arrived.
    currentETag = etag;
}

bool DataService::ExtractFiles() {
    ZipArchive::Options options;
    options.limits = unpackLimits;
    options.skip = [](const std::string& name) {
        return name.find("__MACOSX") != std::string::npos || name.find(".DS_Store") != std::string::npos;
    };
    options.onEntry = [](const std::string& name, bool ok) {
        Log::Info("[DataService::ExtractFiles] file={0} result={1}", name, std::string(ok ? "True" : "False"));
    };
    std::string error;
    if (ZipArchive::Extract(PathProvider::TemporaryArchive(), PathProvider::TemporaryDataPath(), options, error))
        return true;
    Log::Warning("[DataService::ExtractFiles] Archive refused: {0}", error);
    return false;
}

void DataService::WriteETag(const std::string& etag, const fs::path& folder) {
    const fs::path file = folder / ETAG_FILENAME;
    Log::Info("[DataService::WriteETag] Saving etag={0} to path={1}", etag, file.string());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << etag;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The count covers retries already queued: the first failure sees 0 and the tenth sees 9, so ten
// retries may follow the first download. The eleventh failure sees 10 and gives up.
void DataService::RetryCheck() {
    if (_shouldRetry && _currentRetryCount < MAX_RETRY_AMOUNT)
        QueueRetry();
    else
        Finish();
}

// On the third retry the count becomes 3 and the delay 30 s, which a retryTimeScale of 0.5 turns
// into 15000 ms. _isBusy stays true during the wait, so RefreshData calls made meanwhile are
// ignored.
void DataService::QueueRetry() {
    _currentRetryCount += 1;
    const int delay = _currentRetryCount * DOWNLOAD_RETRY_DELAY_STEP;
    Log::Info("[DataService::QueueRetry] Queuing retry with delay={0}s", delay);
    _webClient.reset();
    const auto wait = std::chrono::milliseconds(static_cast<long long>(delay * 1000.0 * retryTimeScale));
    _retryTimer = std::make_unique<OneShotTimer>(wait, [this] {
        // Timer thread: only hand the attempt on; the main thread drops the spent timer.
        Post([this] {
            _retryTimer.reset();
            DownloadFile();
        });
    });
}

// The busy flag is cleared and the callback moved out before the call, so the callback may itself
// start a refresh without its new callback being wiped here.
void DataService::Finish() {
    _webClient.reset();
    _isBusy = false;
    _currentRetryCount = 0;
    if (_onDownloadFinished) {
        auto done = std::move(_onDownloadFinished);
        _onDownloadFinished = nullptr;
        done();
    }
}

} // namespace lw
