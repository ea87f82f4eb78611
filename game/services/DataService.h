#pragma once
// DataService: keeps the cross-promotion page in the persistent data directory. A refresh downloads the
// archive (sending the stored ETag in If-None-Match, so an unchanged version costs a 304 and nothing else),
// unpacks it into a temporary folder, checks it and only then puts it in place of the stored version, so a
// failed or interrupted attempt never touches what is stored. Failures are retried after 10, 20 ... 100 s,
// at most 11 attempts per refresh. The download and the retry timer report on worker threads; they only
// queue work on the main-thread executor, and all state is read and written on the main thread.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HttpDownload.h"
#include "engine/platform/OneShotTimer.h"
#include "engine/platform/ZipArchive.h"
#include "game/services/MainThreadExecutor.h"

namespace lw {

class IDataVerifier {
public:
    virtual ~IDataVerifier() = default;
    virtual bool Verify(const std::filesystem::path& path) = 0;
};

/// True when the folder holds a readable "index.html".
class CrossPromoPopupDataVerifier final : public IDataVerifier {
public:
    bool Verify(const std::filesystem::path& path) override;
};

/// Where the download address comes from: the content server and this game's product code.
class DownloadURL final {
public:
    struct App {
        std::string packageId;
        std::string productCode;
    };
    /// The content server's base address ("https://promo.example"), from the configuration.
    static inline std::string server;
    /// The maker's apps, from the configuration.
    static inline std::vector<App> apps;
    /// server + "/cross-promo-popup/{product code}/{gps|ios}/Data.zip".
    static std::string GetDownloadURL();
    static bool IsAndroid();
    /// The product code of this package identifier, "default" when it is not in the list.
    static std::string ProductCode(const std::string& packageId);
};

class DataService final {
public:
    static constexpr const char* ETAG_FILENAME = "etag";
    static constexpr int DOWNLOAD_RETRY_DELAY_STEP = 10;
    static constexpr int MAX_RETRY_AMOUNT = 10;

    struct PathProvider {
        static constexpr const char* BASE_DIRECTORY = "CrossPromotionPopup/";
        static constexpr const char* TMP_DIRECTORY = "TMP/";
        static constexpr const char* FINAL_DIRECTORY = "Current";
        static constexpr const char* TMP_ZIP_FILE_BASENAME = "Data";
        static std::filesystem::path BaseDirectory();
        static std::filesystem::path TemporaryDataPath();
        static std::filesystem::path TemporaryArchive();
        static std::filesystem::path TemporaryContentPath();
        static std::filesystem::path FinalContentPath();
        /// "CrossPromotionPopup/Current", relative to the persistent data directory.
        static std::string FinalContentRelativePath();
    };

    DataService();
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    /// Creates the base folder and reads the stored version's ETag.
    void Setup();
    /// Starts a refresh unless one is running (then onFinished is dropped). onFinished runs once when the
    /// refresh ends, whether it brought new content, found none changed, or gave up.
    void RefreshData(std::function<void()> onFinished, bool retry);
    bool GetDataAvailable() const;
    void SetDataVerifier(std::shared_ptr<IDataVerifier> verifier);
    void SetMainThreadExecutor(std::shared_ptr<IMainThreadExecutor> executor);
    std::string GetUrl() const;
    bool IsBusy() const { return _isBusy; }

    /// The ETag of the stored content; empty when there is none.
    std::string currentETag;

    /// Plain http is accepted from the loopback interface only when this is set (a local test server).
    bool allowLoopbackHttp = false;
    /// Authorities to trust instead of the system's (empty: the system's).
    std::string caFile;
    /// Seconds of real waiting per second of retry delay (tests shorten the waits; the schedule stays).
    double retryTimeScale = 1.0;
    /// Limits on one download and on what it unpacks to.
    long long maxArchiveBytes = 16ll * 1024 * 1024;
    long timeoutSeconds = 120;
    ZipLimits unpackLimits{256, 32ull * 1024 * 1024};
    /// Attempts started so far in this process (tests and logs).
    int attempts = 0;

private:
    void DownloadFile();
    void HandleDownloadComplete(const HttpResult& result);
    void HandleDownloadedFile(const std::string& etag);
    bool ExtractFiles();
    void WriteETag(const std::string& etag, const std::filesystem::path& folder);
    void RetryCheck();
    void QueueRetry();
    void Finish();
    void Post(std::function<void()> action);

    std::unique_ptr<HttpDownload> _webClient;
    std::unique_ptr<OneShotTimer> _retryTimer;
    bool _isBusy = false;
    bool _shouldRetry = false;
    std::function<void()> _onDownloadFinished;
    int _currentRetryCount = 0;
    std::shared_ptr<IDataVerifier> _dataVerifier;
    std::shared_ptr<IMainThreadExecutor> _mainThreadExecutor;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace lw
