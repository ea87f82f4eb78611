// The presentations around the levels, in the running game: the studio intro and its skip, the films before a
// level (their end and their skip hand over to the level behind a fully raised cover), the outro's closing
// text leading to the credits level, the tutorial hand of the first level, and the darkness over a level whose
// light runs out. Films play the build's short test video (2 s), written into copies of the real scenes.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Resources.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoDecoder.h"
#include "game/gameplay/LevelDarkOverlayView.h"
#include "game/gameplay/LevelIntroFadeFromBlack.h"
#include "game/gameplay/Tutorial.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "engine/render/TextMesh.h"
#include "game/ui/CreditsSign.h"
#include "game/ui/CutsceneView.h"
#include "game/ui/OutroView.h"
#include "game/ui/QuillIntroView.h"
#include "game/ui/UIScreenId.h"
#include "game/ui/UITransitionMediator.h"
#include "game/ui/UITransitionView.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;

// The ".." is resolved without asking that the file exists. If the test video was not built, the
// failure comes later, when copy_file in WriteFilmScene throws.
std::string TestVideo() {
    return fs::weakly_canonical(fs::path(LW_BUILD_ASSETS) / ".." / "testmedia" / "pattern.webm").string();
}

// Tests boot the app, optionally put a rewritten film scene beside the real ones with
// WriteFilmScene, then step frames and judge by the loaded scene names, the cover's alpha and the
// log.
class PresentationTest : public AppFixture {
protected:
    /// Copies a real scene under a new name with its films pointing at the test video, in a resource root of
    /// this test's own.
    void WriteFilmScene(const std::string& source, const std::string& name) {
        // The source is looked up before the roots change below. A scene that is not found gives
        // an empty stream, on which the parse throws and ends the test.
        std::ifstream in(Resources::FindScene(source));
        nlohmann::json scene = nlohmann::json::parse(in);
        scene["name"] = name;
        // Films open only from inside a resource root: the test video goes into this test's own.
        fs::create_directories(dir);
        fs::copy_file(TestVideo(), dir / "film_test.webm", fs::copy_options::overwrite_existing);
        // A std::function rather than auto, because the lambda calls itself for the children. An
        // object without "components" gets a null entry from the subscript, and looping over null
        // does nothing, so such objects pass through.
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
            for (auto& c : o["components"])
                if (c.value("type", "") == "VideoPlayer") c["fields"]["file"] = "film_test.webm";
            if (o.contains("children"))
                for (auto& child : o["children"])
                    walk(child);
        };
        for (auto& o : scene["objects"])
            walk(o);
        fs::create_directories(dir / "scenes");
        // The temporary stream closes at the end of this statement, so the whole scene is on disk
        // before a test asks for it.
        std::ofstream(dir / "scenes" / (name + ".json")) << scene.dump();
        std::vector<std::string> roots = Resources::Roots();
        // The test's own root goes in front and the existing ones stay in the list, because the
        // level and interface scenes still have to be found there.
        roots.insert(roots.begin(), dir.string());
        Resources::SetRoots(roots);
    }
    UITransitionView* CoverView() { return engine->FindObjectOfType<UITransitionView>(true); }
    // Null when no cover view exists. The callers that read state() do not check for that, so they
    // may only ask once the persistent interface is loaded.
    UITransitionMediator* Cover() {
        auto* view = CoverView();
        return view ? static_cast<UITransitionMediator*>(Context().MediatorOf(*view)) : nullptr;
    }
    // A missing cover or canvas group reads as 0, so a test that expects a raised cover fails on
    // the value instead of crashing.
    float CoverAlpha() {
        auto* view = CoverView();
        return view && view->canvasGroup ? view->canvasGroup->Alpha() : 0.0f;
    }
    /// Frames until the intro is up (its held-back load of home keeps the scene manager busy meanwhile).
    QuillIntroView* WaitForIntro() {
        // Gives up after 600 frames, ten seconds at 60 a second, and then returns null, which is
        // why callers assert on the result.
        for (int i = 0; i < 600 && !engine->FindObjectOfType<QuillIntroView>(); ++i)
            Frames(1);
        return engine->FindObjectOfType<QuillIntroView>();
    }
    // Counts log lines and not occurrences: a line holding the text twice still adds one.
    int Lines(std::string_view text) const {
        int n = 0;
        for (auto& l : log->Lines())
            n += l.text.find(text) != std::string::npos;
        return n;
    }
    void Tap() {
        Input::InjectSpace(true);
        Frames(1);
        Input::InjectSpace(false);
        Frames(1);
    }
};

// Two skip clicks follow each other with no frame between them. The single "Opening home" line in
// the log shows that the second click and the timer running on behind them add no further load.
TEST_F(PresentationTest, SkippingTheStudioIntroOpensHomeAtOnceAndOnlyOnce) {
    engine->Scenes().LoadScene("01_Init");
    ASSERT_NE(WaitForIntro(), nullptr);
    Frames(60); // a second of the logo
    auto* intro = engine->FindObjectOfType<QuillIntroView>();
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->skipButton) << "the intro's skip is an interface button";
    intro->OnSkipClick();
    intro->OnSkipClick();
    // Counted inside the condition, so it grows by one for each check made by RunUntil. Staying
    // under 60 after the 60 frames already shown puts home before the two-second mark, well clear
    // of the three-second timer.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] {
        ++frames;
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", "04_Home"};
    })) << Joined();
    EXPECT_LT(frames, 60) << "home opens at once, not when the three seconds are up";
    // Four more seconds go by, longer than the whole timer, so a load still pending from it would
    // show up in the scene list or the log.
    Frames(240); // past the timer and the logo's end
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"01_Init", "02_PersistentUI", "04_Home"}));
    EXPECT_EQ(Lines("[QuillIntroView::LoadHome] Opening home"), 1);
}

TEST_F(PresentationTest, StudioIntroOpensHomeByItselfWithItsFogsRunning) {
    engine->Scenes().LoadScene("01_Init");
    ASSERT_NE(WaitForIntro(), nullptr);
    Frames(60);
    std::vector<MovingFog*> fogs = engine->FindObjectsOfType<MovingFog>();
    ASSERT_EQ(fogs.size(), 3u);
    for (MovingFog* fog : fogs) {
        EXPECT_TRUE(fog->GetObject().ActiveInHierarchy());
        EXPECT_GT(fog->FogStrength, 0.0f);
        // The strength is read back from the renderer's property block, so the check covers the
        // hand-over to the shader and not just the component's own field.
        MaterialPropertyBlock block;
        fog->Renderer()->GetPropertyBlock(block);
        // The block is written before this frame's tween step: it trails the strength by at most a frame.
        EXPECT_NEAR(block.GetFloat("_Intensity"), fog->FogStrength, 0.02f) << "the shader sees the strength";
    }
    // Starts at 60 for the second already waited. Home opening at frame 180 gives 180 / 60 = 3.0
    // s, and the tolerance of 0.25 s accepts frames 165 to 195.
    int frames = 60;
    ASSERT_TRUE(RunUntil([&] {
        ++frames;
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", "04_Home"};
    }));
    EXPECT_NEAR(frames / 60.0, 3.0, 0.25);
    EXPECT_EQ(Lines("[QuillIntroView::LoadHome] Opening home"), 1);
}

struct HandOver {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    double skipAfter; // seconds after the film scene is in; negative: let it end
};

// The parameter comes in through WithParamInterface because the fixture already has a base class
// of its own. This keeps the helpers of PresentationTest available to each case.
class CutsceneHandOverTest : public PresentationTest, public ::testing::WithParamInterface<HandOver> {};

// One loop serves all three cases: it skips at the given time or not at all, watches for the level
// to arrive and stops once the cover is gone again.
TEST_P(CutsceneHandOverTest, LoadsTheLevelOnceBehindTheRaisedCover) {
    BootToHome();
    WriteFilmScene("Cutscene01", "PresentTestCutscene");
    LevelConfig level;
    level.id = "w01_05";
    level.path = "AppcoreTestLevel";
    level.next = "w01_06";
    level.cutscene = "PresentTestCutscene";
    level.world = 1;
    level.index = 4;
    // The level is built by hand and set before the dispatch. Its cutscene names the rewritten
    // scene, so the film loads first and the path is loaded only when the film hands over.
    Get<UserState>().currentLevel = level;
    Context().Dispatch(EventId::LOAD_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return LoadedNames().back() == "PresentTestCutscene"; })) << Joined();
    auto* film = engine->FindObjectOfType<CutsceneView>();
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->IsInit());
    // Drops the lines of the boot and of the first request, so the count of "[LoadLevel]" below
    // covers the hand-over alone.
    log->Clear();

    int levelLoads = 0;
    // No cover can have this alpha, so the check below also fails when the level never arrives.
    float coverWhenLoaded = -1;
    bool levelWasIn = false;
    bool skipped = false;
    double t = 0;
    for (int i = 0; i < 600; ++i) {
        // Tested before the frame is stepped: 0.3 s falls after about 18 frames and 1.4 s after
        // about 84. Both lie inside the two-second film, so the pointer to its view is still good
        // when the skip is sent.
        if (!skipped && GetParam().skipAfter >= 0 && t >= GetParam().skipAfter) {
            skipped = true;
            film->OnSkip();
        }
        Frames(1);
        t += 1.0 / 60.0;
        const bool levelIn = LoadedNames().back() == "AppcoreTestLevel";
        // Only the step from absent to present counts, not each frame the level stays loaded. The
        // cover is sampled in that same frame, before it has time to lift.
        if (levelIn && !levelWasIn) {
            ++levelLoads;
            coverWhenLoaded = CoverAlpha();
        }
        levelWasIn = levelIn;
        // Waiting for the hidden cover lets the whole transition finish. Without that the loop
        // runs its full 600 frames and the checks below report what is missing.
        if (levelIn && Cover()->state() == UITransitionMediator::State::Hidden) break;
    }
    EXPECT_EQ(levelLoads, 1);
    EXPECT_FLOAT_EQ(coverWhenLoaded, 1.0f) << "the level came in behind the fully raised cover";
    EXPECT_EQ(Lines("[LoadLevel] scene=AppcoreTestLevel"), 1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"01_Init", "02_PersistentUI", "AppcoreTestLevel"}));
    EXPECT_EQ(Cover()->state(), UITransitionMediator::State::Hidden);
}

INSTANTIATE_TEST_SUITE_P(Cutscenes, CutsceneHandOverTest,
                         ::testing::Values(HandOver{"ItsEnd", -1}, HandOver{"SkipWhileTheCoverLifts", 0.3},
                                           HandOver{"SkipOnceTheCoverIsDown", 1.4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentationTest, AFilmSentToTheBackgroundPlaysOnFromWhereItStopped) {
    BootToHome();
    WriteFilmScene("Cutscene01", "PresentTestCutscene");
    LevelConfig level;
    level.id = "w01_05";
    level.path = "AppcoreTestLevel";
    level.cutscene = "PresentTestCutscene";
    Get<UserState>().currentLevel = level;
    Context().Dispatch(EventId::LOAD_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return LoadedNames().back() == "PresentTestCutscene"; }));
    auto* film = engine->FindObjectOfType<CutsceneView>();
    ASSERT_NE(film, nullptr);
    // 48 frames are 0.8 s. The check below asks for just over 0.6 s, which leaves room for a late
    // start of the film.
    Frames(48);
    const double at = film->videoPlayer->GetTime();
    ASSERT_GT(at, 0.6);
    engine->SetApplicationPaused(true);
    EXPECT_FALSE(film->videoPlayer->IsPlaying());
    // Two seconds of pause are as long as the film itself, so a film that kept running unseen
    // would have ended by now.
    Frames(120);
    engine->SetApplicationPaused(false);
    EXPECT_NEAR(film->videoPlayer->GetTime(), at, 0.05) << "back where it was, not at the start";
    Frames(6);
    EXPECT_TRUE(film->videoPlayer->IsPlaying());
    EXPECT_EQ(LoadedNames().back(), "PresentTestCutscene") << "the pause did not end the film";
    // Six frames add 0.1 s, and 25 turns seconds into video frames: stopped at 0.8 s, the film
    // should be near 0.9 * 25 = 22.5, so 21 to 24 pass.
    EXPECT_NEAR(film->videoPlayer->FrameIndex(), (at + 0.1) * 25, 2);
}

TEST_F(PresentationTest, FilmSubtitlesFollowTheNarrationInThePlayersLanguage) {
    // Each cue is a start time and its text, spread over 10 s. "Komm!" joins the sentence before
    // it, while "Far away?" keeps its own cue.
    const auto cues = CutsceneView::TimeSentences("Once there was light. Then it went! Komm! Far away?", 10);
    ASSERT_EQ(cues.size(), 3u) << "a two-word sentence rides with the one before it";
    EXPECT_EQ(cues[0].second, "Once there was light.");
    EXPECT_EQ(cues[1].second, "Then it went! Komm!");
    EXPECT_EQ(cues[2].second, "Far away?");
    EXPECT_FLOAT_EQ(cues[0].first, 0);
    // The bounds fit a split by length: with 21, 19 and 9 characters the second cue would start
    // near 4.3 s and the third near 8.2 s.
    EXPECT_GT(cues[1].first, 3.5f);
    EXPECT_LT(cues[2].first, 8.5f);
    const auto ja = CutsceneView::TimeSentences(
        "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x80\x82"
        "\xE3\x81\x91\xE3\x81\x93\xE3\x81\x95\xE3\x81\x97\xE3\x81\x99\xE3\x81\x9B\xE3\x81\x9D\xE3\x81\x9F\xEF\xBC\x81",
        4);
    ASSERT_EQ(ja.size(), 2u) << "full-width stops end sentences too";
    // Both sentences are equally long, so the second starts at half of the 4 s.
    EXPECT_FLOAT_EQ(ja[1].first, 2.0f);

    // Set before the boot, so German is already chosen when the film scene opens.
    DeviceLanguage::SetOverride("de");
    BootToHome();
    WriteFilmScene("Cutscene01", "PresentTestCutscene");
    LevelConfig level;
    level.id = "w01_05";
    level.path = "AppcoreTestLevel";
    level.cutscene = "PresentTestCutscene";
    Get<UserState>().currentLevel = level;
    Context().Dispatch(EventId::LOAD_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return LoadedNames().back() == "PresentTestCutscene"; }));
    Frames(3);
    auto* film = engine->FindObjectOfType<CutsceneView>();
    ASSERT_NE(film, nullptr);
    ASSERT_TRUE(film->subtitles);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(film->subtitles->text.rfind("Einst leuchtete der Wald", 0), 0u) << film->subtitles->text;
    EXPECT_EQ(film->subtitles->language, "de");
}

TEST_F(PresentationTest, TheOutroShowsItsClosingTextAndClosingItLoadsTheCreditsLevel) {
    BootToHome();
    WriteFilmScene("TheEnd", "PresentTestOutro");
    SceneSwitchDef def;
    def.target = "PresentTestOutro";
    SceneSwitch::Run(Context(), std::move(def));
    ASSERT_TRUE(RunUntil([&] { return LoadedNames().back() == "PresentTestOutro"; }));
    auto* outro = engine->FindObjectOfType<OutroView>();
    ASSERT_NE(outro, nullptr);
    EXPECT_FALSE(outro->textContent->ActiveSelf()) << "the text waits for the film";
    Frames(30);
    outro->OnSkip();
    // No frame is stepped after the skip: the text, the skip button and the video must all have
    // switched inside the call.
    EXPECT_TRUE(outro->textContent->ActiveSelf());
    EXPECT_FALSE(outro->SkipButton->ActiveSelf());
    EXPECT_FALSE(outro->videoPlayer->GetObject().ActiveSelf());
    outro->OnClose();
    outro->OnClose();
    // Waits for the cover as well as the scene, so the scene list is compared after the transition
    // has settled.
    ASSERT_TRUE(RunUntil([&] {
        return LoadedNames().back() == "Credits" && Cover()->state() == UITransitionMediator::State::Hidden;
    })) << Joined();
    // The credits become the current level without writing a "[LoadLevel]" line.
    EXPECT_EQ(Lines("[LoadLevel]"), 0);
    ASSERT_TRUE(Get<UserState>().currentLevel);
    EXPECT_EQ(Get<UserState>().currentLevel->id, "credits");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"01_Init", "02_PersistentUI", "Credits"}));
}

TEST_F(PresentationTest, TheCreditsLevelWritesEveryCreditOnItsSignsInThePlayersLanguage) {
    BootToHome();
    Context().Dispatch(EventId::LOAD_CREDITS_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return LoadedNames().back() == "Credits"; })) << Joined();
    // Joins the text of the signs with a line break after each, so a credit cannot be matched
    // across two signs. A sign without a text mesh is left out.
    auto signsText = [&] {
        std::string all;
        for (CreditsSign* sign : engine->FindObjectsOfType<CreditsSign>())
            if (auto* text = sign->GetObject().GetComponent<TextMesh>()) all += text->text + "\n";
        return all;
    };
    // Every line of the credits stands on a sign: a long section split over several signs loses none.
    auto data = Resources::LoadJson("config/credits");
    ASSERT_TRUE(data);
    std::string text = signsText();
    int lines = 0;
    for (const auto& section : (*data)["sections"])
        for (const auto& line : section["lines"]) {
            ++lines;
            EXPECT_NE(text.find(line.get<std::string>()), std::string::npos) << line;
        }
    // Guards against an empty pass: with no sections in the configuration the loop above would
    // check nothing.
    EXPECT_GT(lines, 30);
    for (const char* heading : {"Made with love by Quillmoor", "Libraries", "Tools", "Fonts", "Thank you for playing!"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    // The headings follow a change of language; the signs continuing a section carry none.
    Context().Dispatch(EventId::CHANGE_LANGUAGE, std::string("de"));
    Frames(2);
    text = signsText();
    EXPECT_NE(text.find("Bibliotheken"), std::string::npos) << text.substr(0, 400);
    EXPECT_EQ(text.find("Libraries"), std::string::npos);
    // With the last argument false the sign is composed without its heading, as for a sign that
    // continues a section.
    EXPECT_EQ(CreditsSign::Compose(8, 5, 5, false).find("Bibliotheken"), std::string::npos);
    EXPECT_EQ(CreditsSign::Compose(99, 0, 0, true), "") << "a sign past the last section stays blank";
}

TEST_F(PresentationTest, EveryFilmOutlastsItsNarrationInEveryLanguage) {
    // The film's end stops every sound, so a narration longer than its film would be cut off.
    const struct {
        const char* film;
        const char* voice;
    } films[] = {{"cutscene_01", "VoiceOverCutscene1"}, {"cutscene_02", "VoiceOverCutscene2"},
                 {"cutscene_03", "VoiceOverCutscene3"}, {"cutscene_04", "VoiceOverCutscene4"},
                 {"cutscene_05", "VoiceOverCutscene5"}, {"outro", "VoiceOverOutro"}};
    // A film or voice that cannot be opened ends the whole test, since nothing after it could be
    // measured. Wrong sizes or lengths are only noted, so one run lists them all.
    for (const auto& f : films) {
        auto video = VideoDecoder::Open(Resources::FindFile(std::string("video/") + f.film, {".webm"}));
        ASSERT_NE(video, nullptr) << f.film << " is baked";
        EXPECT_EQ(video->Width(), 960) << f.film;
        EXPECT_EQ(video->Height(), 540) << f.film;
        EXPECT_GE(video->Duration(), 15.0) << f.film;
        EXPECT_LE(video->Duration(), 40.0) << f.film;
        EXPECT_TRUE(video->HasAudio()) << f.film << " carries its sound bed";
        for (const std::string& code : Language::supportedLanguages) {
            const std::string file = Resources::FindFile("audio/voices/" + code + "/" + f.voice, {".ogg", ".wav"});
            // Zeroed because libsndfile expects an empty format field when it opens a file for
            // reading.
            SF_INFO info{};
            SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
            ASSERT_NE(sound, nullptr) << code << " " << f.voice;
            sf_close(sound);
            // Frames count once for all channels, so stereo needs no correction. The cast comes
            // before the division: 198450 frames at 44100 a second give 4.5 s, where whole numbers
            // would give 4.
            const double seconds = static_cast<double>(info.frames) / info.samplerate;
            EXPECT_GT(seconds, 3.0) << code << " " << f.voice;
            // Half a second must remain: a voice of 19.6 s in a film of 20 s fails, because 20.1
            // is not below 20.
            EXPECT_LT(seconds + 0.5, video->Duration()) << code << " " << f.voice << " in " << f.film;
        }
    }
}

class LevelPresentationTest : public LevelSceneFixture {
protected:
    /// The real first level, its film already seen.
    void OpenFirstLevel() {
        Get<UserState>().currentLevel = *Get<WorldConfigService>().GetLevelById("w01_01");
        // Must be set before the dispatch: with its film marked as the last one played, the
        // request goes straight to the level.
        Get<UIState>().lastPlayedCutscene = "Cutscene01";
        Context().Dispatch(EventId::LOAD_LEVEL);
    }
    // Press and release each get a frame of their own, so the game sees both states. The qualified
    // name picks the base fixture's Frames whatever the classes between declare.
    void Tap() {
        Input::InjectSpace(true);
        EngineFixture::Frames(1);
        Input::InjectSpace(false);
        EngineFixture::Frames(1);
    }
};

TEST_F(LevelPresentationTest, TheFirstLevelShowsItsTitleAndTheTutorialHandASecondInThatATapSendsAway) {
    OpenFirstLevel();
    ASSERT_TRUE(RunUntil([&] {
        return LoadedNames().back() == "w01_01" && engine->FindObjectOfType<Tutorial>(true) != nullptr;
    })) << Joined();
    auto* tutorial = engine->FindObjectOfType<Tutorial>(true);
    auto* intro = engine->FindObjectOfType<LevelIntroFadeFromBlack>();
    ASSERT_TRUE(tutorial && intro && tutorial->content && tutorial->tutorialGroup && tutorial->tutorialAnimation);
    auto* title = intro->titleText->GetObject().GetComponentInChildren<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "The First Glow");

    EXPECT_FALSE(tutorial->content->ActiveSelf());
    // 54 frames are 0.9 s and the 12 after them make 1.1 s, so the two checks enclose the
    // one-second delay.
    EngineFixture::Frames(54);
    EXPECT_FALSE(tutorial->content->ActiveSelf()) << "not before a second";
    EngineFixture::Frames(12);
    ASSERT_TRUE(tutorial->content->ActiveSelf());
    auto entry = tutorial->tutorialAnimation->State()->GetCurrent(0);
    ASSERT_TRUE(entry && entry->GetAnimation());
    EXPECT_EQ(entry->GetAnimation()->name, "finger-appear");
    EXPECT_FALSE(entry->loop);
    EngineFixture::Frames(60);
    // Fetched again because the looping clip runs as a new track entry; the old one still
    // describes "finger-appear".
    entry = tutorial->tutorialAnimation->State()->GetCurrent(0);
    ASSERT_TRUE(entry && entry->GetAnimation());
    EXPECT_EQ(entry->GetAnimation()->name, "finger-press-loop");
    EXPECT_TRUE(entry->loop);

    Tap(); // at about two seconds: too early to count
    EngineFixture::Frames(60);
    EXPECT_FLOAT_EQ(tutorial->tutorialGroup->alpha, 1.0f);
    // With the earlier steps this makes 278 frames, about 4.6 s. The 35 frames after the tap then
    // give the fade a little over half a second.
    EngineFixture::Frames(90); // past four seconds
    Tap();
    EngineFixture::Frames(35);
    EXPECT_FLOAT_EQ(tutorial->tutorialGroup->alpha, 0.0f) << "the first tap that counts sends the hand away";
    EXPECT_TRUE(tutorial->GetObject().ActiveInHierarchy()) << "it stays, invisible";
}

TEST_F(LevelPresentationTest, TheDarknessFallsOverTheSecondsOfLightLeftAndLiftsOnAWisp) {
    LoadTestLevel();
    StartByTouch();
    auto* dark = engine->FindObjectOfType<LevelDarkOverlayView>();
    ASSERT_TRUE(dark && dark->overlay);
    PlaceGuide({0, 2, 0});
    EXPECT_FLOAT_EQ(dark->overlay->Alpha(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return Count(EventId::LEVEL_FADE_OUT) == 1; }, 2000));
    // Asserted before the first element is read, which would be invalid on an empty list.
    ASSERT_EQ(fadeOutSeconds.size(), 1u);
    // With 4 s left the step below runs 4 / 2 * 60 = 120 frames, and the overlay should stand near
    // 0.5. The cast drops less than one frame, which the tolerance covers.
    const float left = fadeOutSeconds[0];
    // The overlay fades on real time: half the seconds left, half dark.
    EngineFixture::Frames(static_cast<int>(left / 2 * 60), 1.0 / 60.0);
    EXPECT_NEAR(dark->overlay->Alpha(), 0.5f, 0.08f);
    CollectByTeleport("n01");
    EXPECT_EQ(Count(EventId::LEVEL_FADE_OUT_CANCEL), 1);
    // 32 frames are about 0.53 s, just past the half second that the lift may take.
    EngineFixture::Frames(32, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(dark->overlay->Alpha(), 0.0f) << "a wisp lifts the darkness within half a second";
}

} // namespace
} // namespace lw::test
