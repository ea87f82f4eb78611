/*
 * Turns the argument list into a CommandLine in one left-to-right pass, printing nothing and never
 * ending the program itself. Problems are gathered as text in errors, so one run can report
 * several; main prints them with the usage and returns 2. File names, level ids and the difficulty
 * are stored as typed, and the boot code tests them later. After the pass, the environment helps
 * decide whether an autoplay run goes headless.
 */
#include "game/app/CommandLine.h"

#include <cstdlib>

#include <charconv>
#include <cstring>

namespace lw {

// The adjacent literals join into one string with static storage, so the pointer stays valid and
// is not to be freed. A new option needs a line here as well as a branch in Parse.
const char* CommandLine::Usage() {
    return "usage: lanternwing [options]\n"
           "  --headless            no window; fixed 1/60 s frames\n"
           "  --no-render           simulate without drawing (headless only)\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed of the game's random generator\n"
           "  --level ID            open a level (e.g. w01_03) after booting\n"
           "  --worldmap            open the world map after booting\n"
           "  --solo                with --level: run that level's scene alone, without the application context\n"
           "  --autoplay ID         let the autopilot fly a level (in a window when there is a display)\n"
           "  --difficulty D        default | easy | hard | explorer\n"
           "  --record FILE         record the input to a file\n"
           "  --replay FILE         replay recorded input\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --lang xx             language code overriding the device language\n"
           "  --prefs PATH          preference store file (default: the data directory)\n"
           "  --promo-server URL    cross-promotion content server for this run (plain http only to 127.0.0.1)\n"
           "  --size WxH            window or render size (default 1280x720)\n"
           "  --fullscreen          start in fullscreen\n"
           "  --stats               print frame statistics every second and at the end\n"
           "  --tour                with --level/--autoplay: stay on home and the world map a few seconds\n"
           "                        each before the level, and on the map after it\n"
           "  --realtime            headless frames paced to the clock (for recording sound)\n"
           "  --wave FILE           write the game's sound to a wave file (implies --realtime)\n"
           "  --log-times FILE      also write the log to FILE, each line with the game's clock\n"
           "  --developer           developer tools: the inspector (F1), the debug menu, the level debug panel (F2)\n"
           "  --edit LEVEL          open a level source (an id such as w01_03, or a .json path) in the level editor\n"
           "  --level-root DIR      look for level scenes in DIR first (the editor's builds)\n";
}

// Succeeds only when the whole string is a number that fits T. from_chars stops at the first
// character it cannot use, so "12x" leaves ptr short of end and fails, as do an empty string, a
// leading space and a plus sign. out may have changed even then ("12x" stores 12), so callers look
// at the result before using it.
template <class T> static bool ParseNumber(const char* s, T& out) {
    auto end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Counting starts at 1 because argv[0] is the program's name. A repeated option overwrites the
// earlier value, so the last one wins, and an option that is not given keeps the default from the
// struct.
CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. The value is taken whatever it looks like, even with leading dashes. At the end
        // of the list, out stays as it was and the error names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                c.errors.push_back(a + " needs a value");
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--no-render") c.render = false;
        else if (a == "--solo") c.solo = true;
        else if (a == "--fullscreen") c.fullscreen = true;
        else if (a == "--stats") c.stats = true;
        else if (a == "--tour") c.tour = true;
        else if (a == "--log-times") value(c.logTimes);
        else if (a == "--realtime") c.realtime = true;
        else if (a == "--wave") {
            if (value(c.wave)) c.realtime = true;
        }
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--developer") c.developer = true;
        else if (a == "--edit") {
            // The editor needs DevOverlay, which BootGame starts only with developer set, so
            // --edit brings it along.
            if (value(c.edit)) c.developer = true;
        }
        else if (a == "--level-root") value(c.levelRoot);
        else if (a == "--frames") {
            int n = 0;
            // Zero is accepted and kept apart from "not given", since frames is optional and main
            // passes -1 only when it is unset.
            if (value(v) && ParseNumber(v.c_str(), n) && n >= 0) c.frames = n;
            else c.errors.push_back("--frames needs a whole number");
        } else if (a == "--seed") {
            uint64_t n = 0;
            // Parsing into an unsigned type refuses a minus sign, so "-1" is an error and does not
            // wrap to a huge seed.
            if (value(v) && ParseNumber(v.c_str(), n)) c.seed = n;
            else c.errors.push_back("--seed needs a whole number");
        } else if (a == "--size") {
            int w = 0, h = 0;
            auto x = v.npos;
            // "1280x720" splits at index 4 into "1280" and "720". "1280x" fails on its empty
            // second half, and "1280x720x2" on "720x2". Width and height are stored only after
            // both pass, so a bad size leaves the default pair whole.
            if (value(v) && (x = v.find('x')) != v.npos && ParseNumber(v.substr(0, x).c_str(), w) &&
                ParseNumber(v.substr(x + 1).c_str(), h) && w > 0 && h > 0) {
                c.width = w;
                c.height = h;
            } else {
                c.errors.push_back("--size needs WIDTHxHEIGHT");
            }
        } else if (a == "--level") value(c.level);
        else if (a == "--worldmap") c.worldmap = true;
        else if (a == "--autoplay") value(c.autoplay);
        else if (a == "--difficulty") value(c.difficulty);
        else if (a == "--record") value(c.record);
        else if (a == "--replay") value(c.replay);
        else if (a == "--screenshot") value(c.screenshot);
        else if (a == "--lang") value(c.lang);
        else if (a == "--prefs") value(c.prefs);
        else if (a == "--promo-server") value(c.promoServer);
        else c.errors.push_back("unknown option " + a);
    }
    // The autopilot flies in a window where there is a display to show it (the simulation is the same), and
    // headless where there is none or nothing is to be drawn.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // This can only turn headless on; an explicit --headless stays. With "--autoplay w01_03" and
    // neither variable set, the run goes headless; with DISPLAY set it keeps its window unless
    // --no-render was given.
    if (!c.autoplay.empty() && (!display || !c.render)) c.headless = true;
    return c;
}

} // namespace lw
