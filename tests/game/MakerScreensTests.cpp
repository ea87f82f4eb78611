// The maker's pieces in the real scenes: the home banners' rotation over ten visits in two runs, the
// cross-promotion popup's session and version rules, and the downloaded page with its links behind the gate.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/services/ContentView.h"
#include "game/services/CrossPromotionPopup.h"
#include "game/services/QMGateView.h"
#include "game/services/QMPromoButton.h"
#include "game/state/ConfigService.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/ui/BannerView.h"
#include "tests/game/AnsweredGate.h"
#include "tests/game/AppFixture.h"
#include "tests/support/ContentServer.h"
#include "tests/support/PromoArchive.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;
using Response = ContentServer::Response;
using Clock = std::chrono::system_clock;

class MakerScreens : public AppFixture {
protected:
    void Restart() {
        engine.reset();
        ResetProcessState();
        EngineSettings s;
        s.headless = true;
        s.render = false;
        engine = std::make_unique<Engine>(s);
    }
    bool HomeUp() {
        Object* cover = engine->FindByName("Cover", true);
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", "04_Home"} &&
               !Get<UIState>().continueAction && cover && !cover->ActiveSelf();
    }
    void VisitHomeAgain() {
        SceneSwitchDef again;
        again.target = "04_Home";
        SceneSwitch::Run(Context(), again);
        ASSERT_TRUE(RunUntil([&] { return HomeUp(); })) << Joined();
    }
    /// The banner up on this visit ("Rating", "MoreApps", "Soundtrack") or "none".
    std::string BannerShown() {
        auto* view = engine->FindObjectOfType<BannerView>();
        if (!view || !view->activeBanner || !view->activeBanner->GetObject().ActiveSelf()) return "none";
        return BannerTypeName(view->activeBanner->type);
    }
    nlohmann::json Stored() { return nlohmann::json::parse(PreferenceStore::Default().GetString("BANNER", "{}")); }
};

TEST_F(MakerScreens, BannerRotationOverTenHomeVisitsInTwoRuns) {
    // The first run: visits 1 to 6. The rating banner comes up on the fifth and, left open, stays on the sixth.
    BootToHome();
    const char* firstRun[] = {"none", "none", "none", "none", "Rating", "Rating"};
    for (int visit = 1; visit <= 6; ++visit) {
        if (visit > 1) VisitHomeAgain();
        EXPECT_EQ(BannerShown(), firstRun[visit - 1]) << "visit " << visit;
    }
    auto* view = engine->FindObjectOfType<BannerView>();
    ASSERT_NE(view, nullptr);
    // Shown in place on the sixth visit: no slide, and the visit is remembered as the banner's.
    EXPECT_EQ(Stored()["bannerAt"], 6);
    Object& rating = view->activeBanner->GetObject();
    const float rest = rating.GetComponent<RectTransform>()->anchoredPosition.y;
    Frames(2);
    EXPECT_FLOAT_EQ(rating.GetComponent<RectTransform>()->anchoredPosition.y, rest);
    view->closeButtons[0]->onClick.Raise();
    EXPECT_EQ(Stored(), nlohmann::json::parse(R"({"bannerAt":6,"homeScreenVisits":6,"showBanner":false,"bannerIndex":1})"));
    EXPECT_EQ(PreferenceStore::Default().GetString("BANNER"),
              R"({"bannerAt":6,"homeScreenVisits":6,"showBanner":false,"bannerIndex":1})");

    // The second run: visits 7 to 10; the next banner of the rotation comes up on the tenth.
    Restart();
    BootToHome();
    EXPECT_EQ(BannerShown(), "none") << "visit 7";
    VisitHomeAgain();
    VisitHomeAgain();
    EXPECT_EQ(BannerShown(), "none") << "visit 9";
    VisitHomeAgain();
    EXPECT_EQ(BannerShown(), "MoreApps") << "visit 10";
    EXPECT_EQ(Stored()["homeScreenVisits"], 10);

    // Its button asks the gate; the banner closes in the same step and the rotation moves on.
    view = engine->FindObjectOfType<BannerView>();
    view->actionButtons[1]->onClick.Raise();
    auto* gate = QMGateView::Find();
    ASSERT_TRUE(gate && gate->IsOpen());
    EXPECT_TRUE(openedLinks.empty());
    gate->OnNumberClick(gate->CorrectResult());
    Frames(40);
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], Get<ConfigService>().GetGlobalString("url.developerPage", "?"));
    EXPECT_EQ(Stored(), nlohmann::json::parse(R"({"bannerAt":10,"homeScreenVisits":10,"showBanner":false,"bannerIndex":2})"));
    Frames(90);
    EXPECT_EQ(BannerShown(), "none");
}

class CrossPromotion : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        CrossPromotionPopup::runServer = server.Address();
        CrossPromotionPopup::configureService = [](DataService& s) { s.retryTimeScale = 0.0005; };
        Scene& scene = NewScene("Popup");
        Object& viewObject = engine->CreateObject("View", nullptr, &scene);
        gate = &viewObject.AddComponent<AnsweredGate>();
        Object& frame = engine->CreateObject("Frame", &viewObject.GetTransform(), &scene);
        frame.AddComponent<RectTransform>();
        Object& pageObject = engine->CreateObject("Page", &frame.GetTransform(), &scene);
        pageObject.AddComponent<RectTransform>().sizeDelta = {1200, 900};
        page = &pageObject.AddComponent<HtmlView>();
        auto& v = viewObject.AddComponent<ContentView>();
        v.frame = &frame;
        v.page = page;
        v.parentalGateProvider = gate;
        v.Awake();
        view = &v;
    }
    void TearDown() override {
        CrossPromotionPopup::configureService = nullptr;
        AppFixture::TearDown();
    }
    /// One session: a popup is created, has its first frame, and goes; waits for a refresh it started.
    void Session(const std::string& language = "") {
        Object& o = engine->CreateObject("CrossPromotionPopup", nullptr, engine->Scenes().GetSceneByName("Popup"));
        auto& popup = o.AddComponent<CrossPromotionPopup>();
        popup.view = view;
        if (!language.empty()) popup.SetLanguage(language);
        Frames(2);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (CrossPromotionPopup::Service()->IsBusy() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        engine->Destroy(o);
        Frames(1);
    }
    /// Lets the next session refresh (the last refresh was three days ago).
    void RefreshDue() {
        PreferenceStore::Default().SetString(CrossPromotionPopup::KEY_LAST_DATE_DATA_REFRESHED,
                                             CrossPromotionPopup::FormatDate(Clock::now() - std::chrono::hours(72)));
    }
    /// The page the view opened last, or "" when it did not open one since the last call.
    std::string Opened() {
        std::string shown = view->IsOpen() ? page->HasPage() ? "open" : "empty" : "";
        if (view->IsOpen()) view->Close();
        Frames(30);
        return shown;
    }
    int Shows() {
        int n = 0;
        for (const auto& l : log->Lines())
            n += l.text.find("[CrossPromotionPopupView::DisplayContentFromURL]") != std::string::npos;
        return n;
    }

    ContentServer server{[](const ContentServer::Request&) { return Response{404}; }};
    AnsweredGate* gate = nullptr;
    HtmlView* page = nullptr;
    ContentView* view = nullptr;
};

TEST_F(CrossPromotion, ShowsOncePerVersionAndNotBeforeTheThirdSessionAfterTheLast) {
    server.SetHandler([](const ContentServer::Request& r) {
        return r.ifNoneMatch == "\"v1\"" ? Response{304} : Response{200, SampleArchive("one"), "\"v1\""};
    });
    // First run: nothing stored; the default refresh date is two days back, so it downloads; nothing shows.
    Session();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(CrossPromotionPopup::Service()->currentETag, "\"v1\"");
    EXPECT_EQ(PreferenceStore::Default().GetInt(CrossPromotionPopup::KEY_AMOUNT_SESSIONS), 1);
    EXPECT_EQ(Shows(), 0);
    Session();
    EXPECT_EQ(server.Requests().size(), 1u) << "refreshed at most once a day";
    EXPECT_EQ(Shows(), 0);
    Session();
    EXPECT_EQ(Shows(), 1) << "the third session shows the stored version";
    EXPECT_EQ(Opened(), "open");
    EXPECT_EQ(PreferenceStore::Default().GetString(CrossPromotionPopup::KEY_LAST_ETAG_SHOWN), "\"v1\"");
    EXPECT_EQ(PreferenceStore::Default().GetInt(CrossPromotionPopup::KEY_NEXT_SESSION_SHOW), 6);

    // A refresh a day later finds nothing new (304): the refresh date is written anew and nothing shows.
    RefreshDue();
    Session();
    EXPECT_EQ(server.Requests().back().ifNoneMatch, "\"v1\"");
    Clock::time_point refreshed;
    ASSERT_TRUE(CrossPromotionPopup::ParseDate(
        PreferenceStore::Default().GetString(CrossPromotionPopup::KEY_LAST_DATE_DATA_REFRESHED), refreshed));
    EXPECT_LT(Clock::now() - refreshed, std::chrono::minutes(5));
    EXPECT_EQ(Shows(), 1);

    // A new version arrives on session 5; it waits for session 6.
    server.SetHandler([](const ContentServer::Request&) { return Response{200, SampleArchive("two"), "\"v2\""}; });
    RefreshDue();
    Session();
    EXPECT_EQ(CrossPromotionPopup::Service()->currentETag, "\"v2\"");
    EXPECT_EQ(Shows(), 1);
    Session("de");
    EXPECT_EQ(Shows(), 2);
    EXPECT_TRUE(log->Contains("CrossPromotionPopup/Current/index.de.html"));
    EXPECT_EQ(Opened(), "open");
    Session();
    EXPECT_EQ(Shows(), 2) << "the same version is not shown again";
}

TEST_F(CrossPromotion, ALanguageWithoutItsOwnPageFallsBackToTheIndexPage) {
    server.SetHandler([](const ContentServer::Request&) { return Response{200, SampleArchive("one"), "\"v1\""}; });
    PreferenceStore::Default().SetInt(CrossPromotionPopup::KEY_AMOUNT_SESSIONS, 1);
    Session();
    Session("fr");
    EXPECT_TRUE(log->Contains("CrossPromotionPopup/Current/index.html"));
    EXPECT_FALSE(log->Contains("index.fr.html"));
}

TEST_F(CrossPromotion, ThePageLoadsOnlyStoredFilesAndItsLinksGoThroughTheGate) {
    server.SetHandler([](const ContentServer::Request&) { return Response{200, SampleArchive("one"), "\"v1\""}; });
    PreferenceStore::Default().SetInt(CrossPromotionPopup::KEY_AMOUNT_SESSIONS, 1);
    Session();
    Session();
    ASSERT_TRUE(view->IsOpen());
    Frames(2);
    // Links of the page: the close message and one open_url per app.
    std::vector<std::string> hrefs;
    for (const auto& l : page->Links()) hrefs.push_back(l.href);
    ASSERT_EQ(hrefs.size(), 3u);
    EXPECT_EQ(hrefs[0], "lanternwing://close");
    // Each link is a button over its text, so the pointer and the keyboard can press it.
    EXPECT_EQ(engine->FindByName("Link", false) != nullptr, true);

    page->ClickLink(hrefs[1]);
    EXPECT_FALSE(view->IsOpen()) << "open_url closes the page first";
    EXPECT_EQ(gate->shown, 1);
    EXPECT_TRUE(openedLinks.empty());
    gate->Pass();
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], "https://store.example/app/glowmoth");

    // Nothing but http and https leaves, and only after the gate; anything else of the scheme is only logged.
    openedLinks.clear();
    for (const char* href : {"lanternwing://open_url?url=file%3A%2F%2F%2Fetc%2Fpasswd", "javascript:alert(1)",
                             "lanternwing://somewhere_else", "file:///etc/passwd"})
        page->ClickLink(href);
    EXPECT_EQ(gate->shown, 1);
    page->ClickLink("https://example.org/plain");
    EXPECT_EQ(gate->shown, 2);
    gate->Fail();
    EXPECT_TRUE(openedLinks.empty());

    // Files outside the stored content are never read by the page.
    const fs::path content = DataService::PathProvider::FinalContentPath();
    EXPECT_FALSE(page->Resolve("images/glowmoth.png").empty());
    for (const char* outside : {"../etag", "../../prefs.db", "/etc/passwd", "file:///etc/passwd", "images\\x.png",
                                "https://example.org/a.png", "images/../../Current/../TMP/x"})
        EXPECT_TRUE(page->Resolve(outside).empty()) << outside;
    fs::create_symlink("/etc", content / "images" / "escape");
    EXPECT_TRUE(page->Resolve("images/escape/passwd").empty());
    EXPECT_FALSE(page->LoadFile("/etc/hostname", content));
}

TEST_F(MakerScreens, MoreAppsButtonSpeaksTheDeviceLanguageAndOpensTheStoreBehindItsOwnGate) {
    struct Case {
        const char* locale;
        const char* label;
    };
    // Simplified Chinese has its own code in the button's table; Traditional Chinese has its own texts too.
    for (const Case& c : {Case{"de", "Weitere Apps"}, Case{"zh-Hans", "更多 App"}, Case{"pt_BR", "Mais Apps"},
                          Case{"pl", "More Apps"}, Case{"th", "แอปเพิ่มเติม"}}) {
        DeviceLanguage::SetOverride(c.locale);
        Scene& scene = NewScene(c.locale);
        Object& o = engine->CreateObject("MoreApps", nullptr, &scene);
        o.AddComponent<RectTransform>();
        o.AddComponent<Button>();
        Object& label = engine->CreateObject("Label", &o.GetTransform(), &scene);
        auto& text = label.AddComponent<Text>();
        auto& button = o.AddComponent<QMPromoButton>();
        button.moreApps = &text;
        button.SetLocale(QMPromoButton::LanguageHelper::Get2LetterISOCodeFromSystemLanguage(DeviceLanguage::Get()));
        EXPECT_EQ(text.text, c.label) << c.locale;
    }
    EXPECT_EQ(QMPromoButton::LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage::ChineseSimplified),
              "zh-Hanst");
    EXPECT_EQ(CrossPromotionPopup::LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage::ChineseSimplified),
              "zh");
    EXPECT_EQ(CrossPromotionPopup::LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage::ChineseTraditional),
              "en");

    // In the real interface, on the seventh start: the slide-in's button opens the self-contained gate.
    DeviceLanguage::SetOverride("en");
    UserState stored;
    stored.gameStarts = 6;
    PreferenceStore::Default().SetString("KVS_user_state", stored.ToJson());
    BootToHome();
    auto* promo = engine->FindObjectOfType<QMPromoButton>();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->GetObject().GetScene()->Name(), "02_PersistentUI");
    EXPECT_EQ(promo->moreApps->text, "More Apps");
    promo->OpenStore();
    Frames(2);
    auto* qmgate = engine->FindObjectOfType<QMGate>();
    ASSERT_NE(qmgate, nullptr);
    EXPECT_EQ(qmgate->headline->text, "Answer to continue");
    int closed = 0;
    promo->OnClose.Subscribe([&] { ++closed; });
    qmgate->OnNumberClick(qmgate->correctResult);
    qmgate->OnNumberClick("1");
    Frames(40);
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], Get<ConfigService>().GetGlobalString("url.developerPage", "?"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine->FindObjectOfType<QMGate>(), nullptr);
}

} // namespace
} // namespace lw::test
