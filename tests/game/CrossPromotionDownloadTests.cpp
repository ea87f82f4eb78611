// The cross-promotion download against a local content server: each kind of answer, the retry schedule, and
// an interrupted download that must leave the stored page as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/platform/AppInfo.h"
#include "engine/platform/Paths.h"
#include "game/services/DataService.h"
#include "tests/support/ContentServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PromoArchive.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;
using Response = ContentServer::Response;
using Path = DataService::PathProvider;

// Runs DataService against a ContentServer held by the fixture and judges the outcome by the files
// on disk, the current ETag, the log and the requests the server saw. A test installs an answer
// with Serve or SetHandler, then calls Refresh, which starts the download and drains the
// main-thread queue until the service is idle. Most scenarios first store a good version and then
// check that a bad or broken-off transfer leaves it in place. The tests at the end call
// HttpDownload and ZipArchive directly, without the fixture.
class DownloadTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart, so each test starts with an empty directory.
        dir = fs::temp_directory_path() / ("lw-promo-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir);
        // The data directory has to be set before NewService, because a new service picks up the
        // ETag stored there.
        SetDataDirectory(dir);
        DownloadURL::server = server.Address();
        // Maps this app's package id to the name that appears as a folder in the requested
        // address, as in /cross-promo-popup/lanternwing/ios/Data.zip.
        DownloadURL::apps = {{AppInfo::PackageId(), "lanternwing"}};
        service = NewService();
    }
    void TearDown() override {
        // The service goes first, so that it no longer exists when its data directory is switched
        // back and deleted. With the error code, a failed removal does not throw.
        service.reset();
        SetDataDirectory({});
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineFixture::TearDown();
    }
    std::unique_ptr<DataService> NewService() {
        auto s = std::make_unique<DataService>();
        // Every service made in a test shares this queue, which lets a test replace the service
        // and still drain what the old one posted.
        s->SetMainThreadExecutor(queue);
        s->allowLoopbackHttp = true;
        // The schedule of 10, 20 ... 100 s stays; the test waits a two-thousandth of it.
        s->retryTimeScale = 0.0005;
        s->Setup();
        return s;
    }
    /// Refreshes and runs the main-thread queue until the refresh has finished; false on a time-out.
    bool Refresh(bool retry = false) {
        // Reset on each call, so a later check of finished speaks only of the latest refresh.
        finished = 0;
        service->RefreshData([this] { ++finished; }, retry);
        return WaitIdle();
    }
    // Draining here runs the service's posted callbacks on the test's own thread, between short
    // sleeps. The 20 s limit turns a hang into a false result.
    bool WaitIdle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (service->IsBusy() && std::chrono::steady_clock::now() < until) {
            queue->Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !service->IsBusy();
    }
    void Serve(Response r) {
        // The answer is captured by value, because the handler outlives this call and may serve
        // many requests, as it does with retries.
        server.SetHandler([r](const ContentServer::Request&) { return r; });
    }
    // Gets its starting state through a real download, so later checks compare against files and
    // an ETag that the service wrote itself.
    void StoreVersion(const std::string& version, const std::string& etag) {
        Serve({200, SampleArchive(version), etag});
        ASSERT_TRUE(Refresh());
        ASSERT_EQ(service->currentETag, etag);
    }
    std::string StoredIndex() { return ReadAll(Path::FinalContentPath() / "index.html"); }

    // Until a test installs its own handler, every request gets a 404.
    ContentServer server{[](const ContentServer::Request&) { return Response{404}; }};
    std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();
    std::unique_ptr<DataService> service;
    fs::path dir;
    int finished = 0;
};

TEST_F(DownloadTest, NewContentIsStoredWithItsETagAndAnUnchangedOneCostsA304) {
    auto entries = SamplePageEntries("version one");
    // Neither of these two entries may end up in the stored page: one sits in a folder beside
    // Data, the other is a hidden file within it.
    entries.push_back({"__MACOSX/Data/._index.html", "resource fork"});
    entries.push_back({"Data/.DS_Store", "finder"});
    server.SetHandler([&](const ContentServer::Request& r) {
        // The quotes are part of the ETag, so they must come back unchanged in the request for the
        // 304 to be sent.
        if (r.ifNoneMatch == "\"v1\"") return Response{304};
        return Response{200, MakeZip(entries), "\"v1\""};
    });
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(service->currentETag, "\"v1\"");
    EXPECT_EQ(ReadAll(Path::FinalContentPath() / "etag"), "\"v1\"");
    EXPECT_NE(StoredIndex().find("version one"), std::string::npos);
    EXPECT_TRUE(fs::exists(Path::FinalContentPath() / "images" / "glowmoth.png"));
    EXPECT_FALSE(fs::exists(Path::FinalContentPath() / ".DS_Store"));
    EXPECT_FALSE(fs::exists(Path::BaseDirectory() / "TMP" / "__MACOSX"));
    EXPECT_FALSE(fs::exists(Path::TemporaryDataPath()));
    EXPECT_EQ(server.Requests().at(0).path, "/cross-promo-popup/lanternwing/ios/Data.zip");
    EXPECT_EQ(server.Requests().at(0).ifNoneMatch, "");

    // The next refresh sends the ETag; "not modified" keeps everything and ends the refresh at once.
    ASSERT_TRUE(Refresh(true));
    // Although this refresh allowed retries, the callback ran once and the server counts just one
    // more request: a 304 counts as a final answer, not as a failure.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests().at(1).ifNoneMatch, "\"v1\"");
    EXPECT_TRUE(log->Contains("[DataService::HandleDownloadComplete] NOT MODIFIED"));
    EXPECT_NE(StoredIndex().find("version one"), std::string::npos);

    // A new service (the next run) reads the stored ETag back.
    service = NewService();
    EXPECT_EQ(service->currentETag, "\"v1\"");
    EXPECT_TRUE(service->GetDataAvailable());
}

// One bad answer for the parameterized test. The name becomes part of the test's name and, when it
// starts with "ZipSlip", also switches on extra log checks. The response body may be a keyword
// such as "slip", which the test replaces with an archive it builds.
struct FailureCase {
    const char* name;
    Response response;
    /// A file that must not exist afterwards, relative to the data directory.
    const char* mustNotExist = "";
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedAnswer : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedAnswer, LeavesTheStoredVersionAndItsETag) {
    StoreVersion("version one", "\"v1\"");
    // A copy is needed because the parameter is constant, while the body and ETag are filled in
    // below.
    FailureCase c = GetParam();
    // Keywords are swapped for real archives here; a body that matches none, such as "broken", is
    // sent as it is.
    if (c.response.body == "slip") c.response.body = MakeZip({{"Data/index.html", "<p>x</p>"}, {"../escaped.txt", "x"}});
    if (c.response.body == "absolute") c.response.body = MakeZip({{"/tmp/lw-escaped-absolute.txt", "x"}});
    if (c.response.body == "backslash") c.response.body = MakeZip({{"Data\\..\\..\\escaped.txt", "x"}});
    if (c.response.body == "drive") c.response.body = MakeZip({{"C:/escaped.txt", "x"}});
    if (c.response.body == "link")
        c.response.body = MakeZip({{"Data/index.html", "<p>x</p>"}, {"Data/images", "../../..", true}});
    if (c.response.body == "many") {
        std::vector<ZipEntry> many{{"Data/index.html", "<p>x</p>"}};
        // Together with the index page this makes 301 entries, each tiny, so it is the number of
        // files that is tested and not their size.
        for (int i = 0; i < 300; ++i) many.push_back({"Data/f" + std::to_string(i) + ".txt", "x"});
        c.response.body = MakeZip(many);
    }
    // 33u << 20 is 34,603,008 bytes, or 33 MiB, in a single otherwise ordinary page.
    if (c.response.body == "big") c.response.body = MakeZip({{"Data/index.html", std::string(33u << 20, 'a')}});
    if (c.response.body == "noindex") c.response.body = MakeZip({{"Data/other.html", "<p>x</p>"}});
    // This archive is valid; its case fails only because the server cuts the body short.
    if (c.response.body == "sample") c.response.body = SampleArchive("version two");
    // Every bad answer carries a new ETag, so still finding "v1" afterwards proves that a failed
    // download does not take over the ETag.
    c.response.etag = "\"v2\"";
    Serve(c.response);
    // Storing version one has logged messages of its own; clearing them makes the log checks below
    // speak only of the bad answer.
    log->Clear();
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(service->currentETag, "\"v1\"");
    EXPECT_EQ(ReadAll(Path::FinalContentPath() / "etag"), "\"v1\"");
    EXPECT_NE(StoredIndex().find("version one"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path::TemporaryDataPath()));
    if (*c.mustNotExist) {
        EXPECT_FALSE(fs::exists(dir / c.mustNotExist)) << c.mustNotExist;
    }
    // This path lies outside the test's directory, so it is checked by its full name rather than
    // through mustNotExist.
    EXPECT_FALSE(fs::exists("/tmp/lw-escaped-absolute.txt"));
    // Unsafe archives are refused as a whole before anything is written.
    if (std::string(c.name).rfind("ZipSlip", 0) == 0) {
        EXPECT_TRUE(log->Contains("[DataService::ExtractFiles] Archive refused: refused"));
        // The "slip" archive also holds a harmless Data/index.html ahead of the bad entry; that
        // one must not be unpacked either.
        EXPECT_FALSE(log->Contains("[DataService::ExtractFiles] file=Data/index.html result=True"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailedAnswer,
    ::testing::Values(FailureCase{"NotFound", {404, "missing"}}, FailureCase{"ServerError", {500, "broken"}},
                      FailureCase{"TruncatedBody", {200, "sample", "", Response::Mode::Truncated}},
                      FailureCase{"NotAnArchive", {200, "these bytes are no archive"}},
                      FailureCase{"ZipSlipParent", {200, "slip"}, "CrossPromotionPopup/escaped.txt"},
                      FailureCase{"ZipSlipAbsolute", {200, "absolute"}},
                      FailureCase{"ZipSlipBackslash", {200, "backslash"}, "escaped.txt"},
                      FailureCase{"ZipSlipDriveLetter", {200, "drive"}},
                      FailureCase{"ZipSlipLink", {200, "link"}},
                      FailureCase{"TooManyFiles", {200, "many"}},
                      FailureCase{"TooLargeUnpacked", {200, "big"}},
                      FailureCase{"NoIndexPage", {200, "noindex"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, FailuresAreRetriedAfterTenToOneHundredSecondsElevenAttemptsInAll) {
    Serve({500, "broken"});
    ASSERT_TRUE(Refresh(true));
    // One first attempt plus ten retries. The delays add up to 550 s, which the scale of 0.0005
    // shrinks to 275 ms, far inside the 20 s that WaitIdle allows.
    EXPECT_EQ(server.Requests().size(), 11u);
    // The callback comes once, after the last attempt, and not once per attempt.
    EXPECT_EQ(finished, 1);
    for (int delay = 10; delay <= 100; delay += 10)
        EXPECT_TRUE(log->Contains("[DataService::QueueRetry] Queuing retry with delay=" + std::to_string(delay) + "s"))
            << delay;
    EXPECT_FALSE(log->Contains("delay=110s"));
    EXPECT_FALSE(service->GetDataAvailable());

    // A later attempt that works ends the retries with the content stored; a request while busy is dropped.
    int calls = 0;
    server.SetHandler([&](const ContentServer::Request&) {
        // Calls 1 and 2 fail and call 3 delivers the archive, so the retries have to stop there
        // although more are allowed.
        return ++calls < 3 ? Response{500, "broken"} : Response{200, SampleArchive("third time"), "\"v3\""};
    });
    int dropped = 0;
    finished = 0;
    service->RefreshData([this] { ++finished; }, true);
    // The first refresh is still busy, so this one is ignored altogether: its callback never runs,
    // and the server sees no calls beyond the three.
    service->RefreshData([&] { ++dropped; }, true);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(service->currentETag, "\"v3\"");
}

TEST_F(DownloadTest, ASlowBodyArrivesWholeAndAStalledOneTimesOut) {
    Serve({200, SampleArchive("slowly"), "\"slow\"", Response::Mode::Slow, std::chrono::milliseconds(1)});
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(service->currentETag, "\"slow\"");

    // Lowered only now, so that the first slow download ran with the normal limit.
    service->timeoutSeconds = 1;
    Serve({200, SampleArchive("stalled"), "\"stalled\"", Response::Mode::Slow, std::chrono::milliseconds(400)});
    // Refresh returning true means the service went idle, not that the download worked; the
    // unchanged ETag below shows that it failed.
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(service->currentETag, "\"slow\"");
    EXPECT_EQ(StoredIndex().find("stalled"), std::string::npos);
}

TEST_F(DownloadTest, ARestartDuringADownloadKeepsTheOldPageUsable) {
    StoreVersion("version one", "\"v1\"");
    Serve({200, SampleArchive("version two"), "\"v2\"", Response::Mode::Slow, std::chrono::milliseconds(20)});
    // WaitIdle is deliberately not used, since the test needs the transfer to be still running.
    service->RefreshData([] {}, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Reports 0 while the temporary archive does not exist yet, so the loop below can simply wait
    // for the first bytes.
    auto received = [] {
        std::error_code ec;
        const auto size = fs::file_size(Path::TemporaryArchive(), ec);
        return ec ? 0u : size;
    };
    while (received() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Without any bytes on disk the restart would interrupt nothing, and the checks that follow
    // would pass without proving anything.
    ASSERT_GT(received(), 0u) << "the download should be under way";
    // The process ends mid-download: the service goes away with the transfer.
    service.reset();
    // Runs whatever the destroyed service left in the shared queue, which must do no harm now that
    // its owner is gone.
    queue->Drain();

    service = NewService();
    EXPECT_EQ(service->currentETag, "\"v1\"");
    EXPECT_TRUE(service->GetDataAvailable());
    EXPECT_TRUE(CrossPromoPopupDataVerifier().Verify(Path::FinalContentPath()));
    EXPECT_NE(StoredIndex().find("version one"), std::string::npos);

    // The next refresh starts clean and brings the new version in.
    Serve({200, SampleArchive("version two"), "\"v2\""});
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(service->currentETag, "\"v2\"");
    EXPECT_NE(StoredIndex().find("version two"), std::string::npos);
}

TEST_F(DownloadTest, HttpsTrustsOnlyAVerifiedCertificate) {
    TlsIdentity identity((dir / "server.pem").string());
    ContentServer https([](const ContentServer::Request&) { return Response{200, SampleArchive("secure"), "\"tls\""}; },
                        &identity);
    // From here on the download goes to the TLS server instead of the fixture's plain one; the
    // next test's SetUp sets the address again.
    DownloadURL::server = https.Address();
    // Turns off the exception for plain http that the fixture grants, so the download has to
    // succeed by its certificate alone.
    service->allowLoopbackHttp = false;
    // A certificate no trusted authority signed is refused before any byte of the answer is kept.
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(service->GetDataAvailable());
    EXPECT_TRUE(log->Contains("certificate")) << "the refusal names the certificate";
    // Trusting its authority (as a test may), the same server is answered and the page stored.
    service->caFile = identity.pem;
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(service->currentETag, "\"tls\"");
}

TEST(DownloadAddress, OnlyHttpsLeavesTheMachine) {
    EXPECT_TRUE(HttpDownload::IsLoopback("http://127.0.0.1:8080/x"));
    EXPECT_TRUE(HttpDownload::IsLoopback("http://localhost/x"));
    EXPECT_TRUE(HttpDownload::IsLoopback("http://[::1]:80/"));
    EXPECT_FALSE(HttpDownload::IsLoopback("http://127.0.0.1.example/x"));
    // What counts is the real host after the last @; a loopback address placed before it as user
    // information does not make the URL local.
    EXPECT_FALSE(HttpDownload::IsLoopback("http://user@127.0.0.1@evil.example/"));
    EXPECT_FALSE(HttpDownload::IsLoopback("http://localhost.evil.example/"));

    // Plain http elsewhere is refused before a connection is made, even when loopback http is allowed.
    HttpRequest request;
    request.url = "http://promo.quillmoor.example/cross-promo-popup/x/ios/Data.zip";
    request.outputPath = (fs::temp_directory_path() / ("lw-http-" + std::to_string(::getpid()))).string();
    request.allowLoopbackHttp = true;
    HttpResult result = HttpDownload::Run(request);
    EXPECT_FALSE(result.Ok());
    // Status 0 means that no HTTP answer was received at all.
    EXPECT_EQ(result.status, 0);
    // The output file need not exist here, as fs::remove merely returns false for a missing path.
    fs::remove(request.outputPath);
}

// Two dots are refused only as a whole path component, which is why "Data/..hidden" and
// "Data/x..y" are accepted.
TEST(ZipEntryNames, UnsafeNamesAreRefused) {
    for (const char* ok : {"Data/index.html", "Data/", "Data/images/a b.png", "Data/..hidden", "Data/x..y"})
        EXPECT_TRUE(ZipArchive::IsSafeEntryName(ok)) << ok;
    // Covers parent steps, absolute paths, drive letters and any other colon, backslashes, empty
    // and "." components, and control characters. In "\x01x" the escape ends before the x, which
    // is no hex digit, so the name holds byte 1 followed by x.
    for (const char* bad : {"", "../x", "Data/../../x", "/etc/passwd", "C:/x", "c:x", "Data\\x", "Data//x",
                            "Data/./x", "Data/..", "Data/\x01x", "Data/a:b"})
        EXPECT_FALSE(ZipArchive::IsSafeEntryName(bad)) << bad;
}

} // namespace
} // namespace lw::test
