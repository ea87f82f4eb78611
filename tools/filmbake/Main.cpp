// Film baker: renders a storyboard scene offscreen with the game's own engine, frame by frame at the film's
// frame rate, and pipes the pictures to the ffmpeg command line, which encodes them (VP9 in WebM) together
// with the film's sound bed. A finished film is kept in a cache keyed by a hash of everything it is made
// from, so a rebuild without changes copies it instead of rendering again; without the cache (unwritable, or
// --cache none) the film is simply rendered.
//
//   lw_filmbake --scene Film01 --out video/cutscene_01.webm --seconds 24 [--fps 24] [--size 960x540]
//               [--sound effects/SFXCutscene1.wav] [--input PATH]... [--cache DIR|none] [--ffmpeg PATH]
//
// --input names the files and folders whose contents make up the cache key (the scene, the art, the shaders,
// the sound); the key also covers the options and FILM_FORMAT, raised whenever the rendering changes.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* FILM_FORMAT = "film-3";

struct Options {
    std::string scene, out, sound, cache, ffmpeg = "ffmpeg";
    double seconds = 0;
    int fps = 24;
    int width = 960, height = 540;
    std::vector<std::string> inputs;
};

struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void Add(const std::string& s) { Add(s.data(), s.size() + 1); }
    void AddFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Add(bytes);
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

// Files of an input in a stable order, named relative to the input so the key does not depend on the checkout.
void HashInput(Hash& h, const fs::path& input) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(input, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            h.Add(fs::relative(f, input).generic_string());
            h.AddFile(f);
        }
    } else {
        h.Add(input.filename().string());
        h.AddFile(input);
    }
}

fs::path CacheDir(const Options& o) {
    if (o.cache == "none") return {};
    if (!o.cache.empty()) return o.cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "lanternwing" / "films";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "lanternwing" / "films";
    return {};
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--scene")
            o.scene = next();
        else if (a == "--out")
            o.out = next();
        else if (a == "--seconds")
            o.seconds = std::atof(next().c_str());
        else if (a == "--fps")
            o.fps = std::atoi(next().c_str());
        else if (a == "--size") {
            std::string s = next();
            if (std::sscanf(s.c_str(), "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a == "--sound")
            o.sound = next();
        else if (a == "--input")
            o.inputs.push_back(next());
        else if (a == "--cache")
            o.cache = next();
        else if (a == "--ffmpeg")
            o.ffmpeg = next();
        else
            return false;
    }
    return !o.scene.empty() && !o.out.empty() && o.seconds > 0 && o.fps > 0 && o.width > 0 && o.height > 0;
}

// Quotes one argument for the shell that popen runs.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int Render(const Options& o, const fs::path& target) {
    using namespace lw;
    // Offscreen everywhere: no display, no sound device (the sound bed goes straight to the encoder).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    fs::path runtime = fs::temp_directory_path() / ("lw-filmbake-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);

    std::string cmd = Quoted(o.ffmpeg) + " -y -v error -nostdin -f rawvideo -pix_fmt rgba -s " +
                      std::to_string(o.width) + "x" + std::to_string(o.height) + " -r " + std::to_string(o.fps) +
                      " -i -";
    // The sound bed is a seamless loop: it repeats for as long as the film runs.
    if (!o.sound.empty()) cmd += " -stream_loop -1 -i " + Quoted(o.sound);
    // Realtime VP9 keeps the whole bake within minutes on two cores; the storyboards are soft and dark, so
    // the quality holds at this rate.
    cmd += " -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -b:v 0 -crf 36 -pix_fmt yuv420p -g " +
           std::to_string(o.fps * 2);
    if (!o.sound.empty()) cmd += " -c:a libopus -b:a 96k";
    cmd += " -t " + std::to_string(o.seconds) + " " + Quoted(target.string());
    FILE* pipe = popen(cmd.c_str(), "w");
    if (!pipe) {
        std::fprintf(stderr, "lw_filmbake: cannot start %s\n", o.ffmpeg.c_str());
        return 1;
    }

    int status = 0;
    {
        EngineSettings es;
        es.headless = true;
        es.seed = 1;
        Engine engine(es);
        AppSettings app;
        app.window.headless = true;
        app.window.width = o.width;
        app.window.height = o.height;
        app.frames = static_cast<int>(o.seconds * o.fps + 0.5);
        app.headlessFrameTime = 1.0 / o.fps;
        bool written = true;
        app.afterFrame = [&] {
            Bitmap frame = Application::ReadFrame();
            if (frame.Width() != o.width || frame.Height() != o.height) {
                written = false;
                engine.RequestQuit();
                return;
            }
            if (std::fwrite(frame.Pixels().data(), 1, frame.Pixels().size(), pipe) != frame.Pixels().size()) {
                written = false;
                engine.RequestQuit();
            }
        };
        if (!Application::Start(app)) {
            pclose(pipe);
            return 1;
        }
        if (!engine.Scenes().LoadScene(o.scene, LoadSceneMode::Single)) {
            std::fprintf(stderr, "lw_filmbake: no scene %s\n", o.scene.c_str());
            written = false;
        } else {
            Application::Run(engine, app);
        }
        Application::Shutdown();
        status = pclose(pipe);
        if (!written) status = 1;
    }
    std::error_code ec;
    fs::remove_all(runtime, ec);
    if (status != 0) {
        std::fprintf(stderr, "lw_filmbake: encoding %s failed\n", o.scene.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: lw_filmbake --scene NAME --out FILE --seconds S [--fps N] [--size WxH] "
                             "[--sound FILE] [--input PATH]... [--cache DIR|none] [--ffmpeg PATH]\n");
        return 2;
    }
    Hash h;
    h.Add(FILM_FORMAT);
    h.Add(o.scene + "|" + std::to_string(o.seconds) + "|" + std::to_string(o.fps) + "|" + std::to_string(o.width) +
          "x" + std::to_string(o.height));
    for (auto& in : o.inputs)
        HashInput(h, in);
    if (!o.sound.empty()) HashInput(h, o.sound);

    fs::path out = o.out;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    fs::path cacheDir = CacheDir(o);
    fs::path cached = cacheDir.empty() ? fs::path() : cacheDir / (o.scene + "-" + h.Hex() + ".webm");
    if (!cached.empty() && fs::exists(cached, ec) &&
        fs::copy_file(cached, out, fs::copy_options::overwrite_existing, ec)) {
        std::printf("lw_filmbake: %s from the cache (%s)\n", o.scene.c_str(), h.Hex().c_str());
        return 0;
    }
    fs::path partial = out;
    partial += ".partial.webm";
    if (int code = Render(o, partial); code != 0) {
        fs::remove(partial, ec);
        return code;
    }
    fs::rename(partial, out, ec);
    if (ec) {
        std::fprintf(stderr, "lw_filmbake: cannot write %s\n", out.c_str());
        return 1;
    }
    // The cache is a convenience: a cache that cannot be written leaves the film correct and in place.
    if (!cached.empty()) {
        fs::create_directories(cacheDir, ec);
        fs::path temp = cached;
        temp += ".tmp" + std::to_string(::getpid());
        if (!ec && fs::copy_file(out, temp, fs::copy_options::overwrite_existing, ec)) fs::rename(temp, cached, ec);
        if (ec) fs::remove(temp, ec);
    }
    std::printf("lw_filmbake: rendered %s (%s)\n", o.scene.c_str(), h.Hex().c_str());
    return 0;
}
