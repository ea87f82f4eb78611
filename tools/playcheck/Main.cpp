// lw_playcheck: measures a recorded play. The game's --wave FILE writes the sound to FILE and a log with the
// time of every line (FILE.log) from the same moment on; this tool lays the two against each other.
//
//   lw_playcheck --segments FILE.log         one line per scene: start end name (seconds in the recording)
//   lw_playcheck FILE FILE.log               every sound the game started: its log time, the onset measured
//                                            in the wave and the difference; then per sound how often it
//                                            started and the shortest time between two starts
//
// An onset is the first 5 ms step after the log line where the high-passed energy of the mix jumps above four
// times (6 dB) the median of the 300 ms before it; a sound hidden under a louder one has none ("-").

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Line {
    double time = 0;
    std::string text;
};

std::vector<Line> ReadLog(const std::string& path) {
    std::vector<Line> lines;
    std::ifstream in(path);
    std::string raw;
    while (std::getline(in, raw)) {
        char* end = nullptr;
        const double t = std::strtod(raw.c_str(), &end);
        if (end == raw.c_str()) continue;
        lines.push_back({t, std::string(end)});
    }
    return lines;
}

/// The text after marker up to the first space (or the end).
std::optional<std::string> After(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + marker.size();
    const size_t to = text.find(' ', from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

/// The sound a log line starts, or none.
std::optional<std::string> SoundOf(const std::string& text) {
    if (auto id = After(text, "[AudioServiceComponent] Requested to play ")) return id;
    if (auto clip = After(text, "[AudioServiceComponent] Playing clip ")) return clip;
    if (auto loop = After(text, "[AudioServiceComponent] Starting loop id=")) return "loop " + *loop;
    if (auto track = After(text, "[BackgroundMusicServiceComponent] Playing clip with id=")) return "music " + *track;
    if (text.find("[Smasher] Thud of ") != std::string::npos) return std::string("smasher thud");
    return std::nullopt;
}

bool IsPlayScene(const std::string& name) {
    // The boot scene and the persistent interface stay loaded throughout; the play moves between the others.
    return name != "01_Init" && name != "02_PersistentUI";
}

struct Segment {
    double start;
    double end;
    std::string name;
};

std::vector<Segment> Segments(const std::vector<Line>& lines) {
    std::vector<Segment> out;
    double last = lines.empty() ? 0 : lines.back().time;
    for (const Line& l : lines) {
        auto name = After(l.text, "[SceneManager] Activating scene ");
        if (!name || !IsPlayScene(*name)) continue;
        if (!out.empty()) out.back().end = l.time;
        out.push_back({l.time, last, *name});
    }
    return out;
}

struct Wave {
    int rate = 0;
    /// 5 ms steps of the high-passed energy of the mix (both channels).
    std::vector<double> energy;
    static constexpr double STEP = 0.005;
};

bool ReadWave(const std::string& path, Wave& wave) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    wave.rate = info.samplerate;
    const int channels = info.channels;
    const size_t hop = static_cast<size_t>(std::lround(Wave::STEP * info.samplerate));
    std::vector<float> block(hop * static_cast<size_t>(channels));
    std::vector<float> previous(static_cast<size_t>(channels), 0.0f);
    while (true) {
        const sf_count_t got = sf_readf_float(f, block.data(), static_cast<sf_count_t>(hop));
        if (got <= 0) break;
        double sum = 0;
        for (sf_count_t n = 0; n < got; ++n)
            for (int c = 0; c < channels; ++c) {
                // A first difference tilts the spectrum up, so the soft, low music underneath counts less than
                // the attack of a chime, a splash or a thud.
                const float x = block[static_cast<size_t>(n) * channels + c];
                const double d = x - previous[static_cast<size_t>(c)];
                previous[static_cast<size_t>(c)] = x;
                sum += d * d;
            }
        wave.energy.push_back(sum / static_cast<double>(got));
    }
    sf_close(f);
    return true;
}

std::optional<double> Onset(const Wave& wave, double at) {
    const auto index = [](double t) { return static_cast<long>(std::floor(t / Wave::STEP)); };
    const long size = static_cast<long>(wave.energy.size());
    std::vector<double> before;
    for (long i = std::max(0L, index(at - 0.35)); i < std::min(size, index(at - 0.05)); ++i)
        before.push_back(wave.energy[static_cast<size_t>(i)]);
    double baseline = 1e-9;
    if (!before.empty()) {
        std::nth_element(before.begin(), before.begin() + static_cast<long>(before.size() / 2), before.end());
        baseline = std::max(baseline, before[before.size() / 2]);
    }
    for (long i = std::max(0L, index(at - 0.05)); i < std::min(size, index(at + 0.5)); ++i)
        if (wave.energy[static_cast<size_t>(i)] > 4 * baseline) return static_cast<double>(i) * Wave::STEP;
    return std::nullopt;
}

int Usage() {
    std::fprintf(stderr, "usage: lw_playcheck --segments FILE.log | lw_playcheck FILE.wav FILE.log\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string first = argv[1];
    if (first == "--segments") {
        for (const Segment& s : Segments(ReadLog(argv[2])))
            std::printf("%.3f %.3f %s\n", s.start, s.end, s.name.c_str());
        return 0;
    }
    Wave wave;
    if (!ReadWave(first, wave)) {
        std::fprintf(stderr, "lw_playcheck: cannot read %s\n", first.c_str());
        return 1;
    }
    const std::vector<Line> lines = ReadLog(argv[2]);
    std::printf("%-9s %-34s %-9s %s\n", "log s", "sound", "onset s", "onset - log");
    std::map<std::string, std::vector<double>> starts;
    int measured = 0, total = 0;
    std::vector<double> offsets;
    for (const Line& l : lines) {
        auto sound = SoundOf(l.text);
        if (!sound) continue;
        starts[*sound].push_back(l.time);
        // Music fades in over seconds: it has no attack to find.
        if (sound->rfind("music ", 0) == 0) {
            std::printf("%-9.3f %-34s %-9s %s\n", l.time, sound->c_str(), "-", "(fades in)");
            continue;
        }
        ++total;
        if (auto onset = Onset(wave, l.time)) {
            ++measured;
            offsets.push_back(*onset - l.time);
            std::printf("%-9.3f %-34s %-9.3f %+.3f\n", l.time, sound->c_str(), *onset, *onset - l.time);
        } else {
            std::printf("%-9.3f %-34s %-9s %s\n", l.time, sound->c_str(), "-", "(under a louder sound)");
        }
    }
    std::sort(offsets.begin(), offsets.end());
    const double median = offsets.empty() ? 0 : offsets[offsets.size() / 2];
    int close = 0;
    for (double o : offsets)
        close += std::fabs(o - median) <= 0.010 ? 1 : 0;
    // The recording starts a constant moment after the log's clock (the device's first buffer): the median is
    // that offset; how tightly the onsets sit around it is the sync.
    std::printf("\n%d of %d sound starts found in the wave; onset - log: median %+.3f s, %d of them within "
                "10 ms of it\n\n",
                measured, total, median, close);
    std::printf("%-34s %-7s %s\n", "sound", "starts", "shortest gap s");
    for (auto& [sound, times] : starts) {
        double gap = -1;
        for (size_t i = 1; i < times.size(); ++i)
            gap = gap < 0 ? times[i] - times[i - 1] : std::min(gap, times[i] - times[i - 1]);
        if (gap < 0)
            std::printf("%-34s %-7zu %s\n", sound.c_str(), times.size(), "-");
        else
            std::printf("%-34s %-7zu %.3f\n", sound.c_str(), times.size(), gap);
    }
    return 0;
}
