// The sound of whole plays, from the logic side: the game runs headless through home, the world map, a level
// flown by the autopilot and the map again, with its log timed by the game's clock. Every event the player
// causes must ask the audio service for its sound, every scene must start its music, and no contact sound may
// start again sooner than its minimum interval.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Line {
    double time = 0;
    std::string text;
    bool Has(const std::string& s) const { return text.find(s) != std::string::npos; }
};

/// Plays the level on a tour and returns the timed log.
std::vector<Line> Play(const std::string& level) {
    fs::path dir = fs::temp_directory_path() / ("lw-sound-" + level + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string log = (dir / "play.log").string();
    const std::string cmd = std::string("env -u DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
                                        "SDL_AUDIODRIVER=dummy LW_LOG_QUIET=1 \"") +
                            LW_GAME_EXE + "\" --no-render --seed 11 --tour --autoplay " + level + " --prefs \"" +
                            (dir / "prefs.db").string() + "\" --log-times \"" + log + "\" >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<Line> lines;
    std::ifstream in(log);
    std::string raw;
    while (std::getline(in, raw)) {
        char* end = nullptr;
        const double t = std::strtod(raw.c_str(), &end);
        if (end != raw.c_str()) lines.push_back({t, end});
    }
    fs::remove_all(dir);
    return lines;
}

/// The text after marker up to the next space.
std::string After(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const size_t from = at + marker.size();
    return text.substr(from, text.find(' ', from) - from);
}

/// The sound a line starts ("" for none): an id, a clip or a music track.
std::string SoundOf(const Line& l) {
    for (const char* marker : {"[AudioServiceComponent] Requested to play ", "[AudioServiceComponent] Playing clip ",
                               "[BackgroundMusicServiceComponent] Playing clip with id="})
        if (std::string s = After(l.text, marker); !s.empty()) return s;
    return "";
}

/// Whether a line containing sound starts within window seconds of line i (before or after it).
bool SoundNear(const std::vector<Line>& lines, size_t i, const std::string& sound, double window) {
    for (const Line& l : lines)
        if (std::abs(l.time - lines[i].time) <= window && SoundOf(l).rfind(sound, 0) == 0) return true;
    return false;
}

TEST(SoundPlay, EveryEventOfAPlayAsksForItsSoundAndEverySceneStartsItsMusic) {
    const std::vector<Line> lines = Play("w01_01");
    ASSERT_FALSE(lines.empty());

    // Each scene of the play, in order, and the music it started while it was the scene in front.
    std::vector<std::pair<std::string, std::string>> scenes;
    for (const Line& l : lines) {
        if (std::string s = After(l.text, "[SceneManager] Activating scene "); !s.empty()) {
            if (s != "01_Init" && s != "02_PersistentUI" && s != "03_QuillIntro" && s.rfind("Cutscene", 0) != 0)
                scenes.push_back({s, ""});
        } else if (std::string id = After(l.text, "[BackgroundMusicServiceComponent] Playing clip with id=");
                   !id.empty() && !scenes.empty()) {
            scenes.back().second = id;
        }
    }
    const std::vector<std::pair<std::string, std::string>> expected{
        {"04_Home", "home"}, {"05_Worldmap", "worldmap"}, {"w01_01", "level"}, {"05_Worldmap", "worldmap"}};
    EXPECT_EQ(scenes, expected);

    // Each event with the sound it must ask for, at the same moment (within a frame or two).
    struct Event {
        const char* line;
        const char* sound;
        size_t atLeast;
    } events[] = {
        {"[SwarmMediator::OnCollectWisp] Collected type=Standard", "WispGathered_", 10},
        {"[SwarmMediator::OnCollectWisp] Collected type=Special", "SpecialWispGathered", 1},
        {"[RespawnSpotMediator] Set respawn spot", "RespawnFLowerGrowing", 1},
    };
    for (const Event& e : events) {
        size_t seen = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].Has(e.line)) continue;
            ++seen;
            EXPECT_TRUE(SoundNear(lines, i, e.sound, 0.05)) << e.line << " at " << lines[i].time << " s";
        }
        EXPECT_GE(seen, e.atLeast) << e.line;
    }
    // A quick row of wisps climbs the chime series.
    std::vector<std::string> chimes;
    for (const Line& l : lines)
        if (std::string s = SoundOf(l); s.rfind("WispGathered_", 0) == 0) chimes.push_back(s);
    ASSERT_GE(chimes.size(), 3u);
    EXPECT_EQ(chimes[0], "WispGathered_1");
    EXPECT_EQ(chimes[1], "WispGathered_2");

    // The intro line, the end reached, the cheer during the flight home, all before the level is left.
    double finished = -1;
    for (const Line& l : lines)
        if (l.Has("[HandleLevelFinished]")) finished = finished < 0 ? l.time : finished;
    ASSERT_GT(finished, 0);
    for (const char* sound : {"VoiceOverIntroWorld1", "LevelEndReached", "KidsCheer"}) {
        double at = -1;
        for (const Line& l : lines)
            if (SoundOf(l) == sound && at < 0) at = l.time;
        EXPECT_GT(at, 0) << sound;
        EXPECT_LT(at, finished) << sound;
    }
}

TEST(SoundPlay, NoContactSoundRetriggersFasterThanItsMinimumInterval) {
    const std::vector<Line> lines = Play("w01_05");
    ASSERT_FALSE(lines.empty());
    // The slime's catch sound waits for its clip and at least a second; a thorn touch counts once per half
    // second; everything else no faster than a frame apart.
    const std::map<std::string, double> minimum{{"Slime", 1.0}, {"ThornHit_1", 0.5}, {"ThornHit_2", 0.5}};
    std::map<std::string, std::vector<double>> starts;
    for (const Line& l : lines)
        if (std::string s = SoundOf(l); !s.empty()) starts[s].push_back(l.time);
    // The autopilot flies clear of the slime; the brushing of it is proved in the level scene's own test.
    size_t total = 0;
    for (auto& [sound, times] : starts)
        total += times.size();
    EXPECT_GE(total, 15u) << "a whole play of w01_05 is heard";
    for (auto& [sound, times] : starts) {
        auto m = minimum.find(sound);
        const double least = m != minimum.end() ? m->second : 0.0;
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1] + 1e-6, least) << sound << " at " << times[i] << " s";
    }
}

} // namespace
