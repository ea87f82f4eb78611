// Bakes the game's sound: synthesised effects, composed and rendered music, spoken voice-overs in every
// language, and the manifest the sound service builds its libraries from.
//
//   lw_audiobake --out DIR --work DIR [--translations FILE] [--fallback FILE] [--jobs N] [--only KINDS]
//
// --translations is the game's table; when that file does not exist, --fallback (a small table kept with
// the tool) is spoken instead. --only takes a comma list of effects, music, voices (for quick iterations;
// the manifest then lists only those).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>

#include "tools/audiobake/Bake.h"
#include "tools/audiobake/Process.h"

namespace fs = std::filesystem;
using namespace lw::audiobake;

namespace {

// Settings from the command line, with defaults for whatever is not given. outDir and workDir
// start empty because ParseOptions insists on them.
struct Options final {
  std::string outDir;
  std::string workDir;
  std::string translations;
  std::string fallback;
  std::string soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  std::string only = "effects,music,voices";
  // hardware_concurrency may return 0 when the count is unknown, so the clamp also guarantees one
  // job. The ceiling of 8 applies to this default alone; --jobs can go above it.
  unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
};

// Reads the arguments strictly as flag and value pairs; a repeated flag overwrites the earlier
// value. Returns false after printing the reason, which main turns into exit status 2.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Checked before the flag is recognised, so a last argument without a partner is reported as
    // lacking a value even when the flag itself is unknown.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "lw_audiobake: %s needs a value\n", flag.c_str());
      return false;
    }
    const std::string value = argv[++i];
    if (flag == "--out") options.outDir = value;
    else if (flag == "--work") options.workDir = value;
    else if (flag == "--translations") options.translations = value;
    else if (flag == "--fallback") options.fallback = value;
    else if (flag == "--soundfont") options.soundfont = value;
    else if (flag == "--only") options.only = value;
    else if (flag == "--jobs") options.jobs = unsigned(std::max(1, std::atoi(value.c_str())));
    else {
      std::fprintf(stderr, "lw_audiobake: unknown option %s\n", flag.c_str());
      return false;
    }
  }
  if (options.outDir.empty() || options.workDir.empty()) {
    std::fprintf(stderr, "usage: lw_audiobake --out DIR --work DIR [--translations FILE] [--fallback FILE] [--jobs N]\n");
    return false;
  }
  return true;
}

// One unit of work; the songs come first because they take longest.
using Job = std::variant<const SongPlan*, std::pair<const EffectRecipe*, int>, const VoiceLine*>;

// Removes baked files that no longer belong to any clip (a renamed effect, a dropped language).
void RemoveStale(const std::string& outDir, const std::vector<ManifestEntry>& entries) {
  // Both sides of the comparison are normalised paths built from the same outDir, so spellings
  // such as "out//music/a.ogg" and "out/music/a.ogg" match. Without that a current file would look
  // stale and be deleted.
  std::set<std::string> keep;
  for (const ManifestEntry& e : entries) keep.insert(fs::path(outDir + "/" + e.file).lexically_normal().string());
  for (const char* folder : {"effects", "music", "voices"}) {
    const fs::path root = fs::path(outDir) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      if (!item.is_regular_file()) continue;
      const std::string extension = item.path().extension().string();
      // Files of other types in these folders are left alone, and so is manifest.json, which lies
      // outside them.
      if (extension != ".wav" && extension != ".ogg") continue;
      if (!keep.contains(item.path().lexically_normal().string())) fs::remove(item.path());
    }
  }
}

}  // namespace

// Plans the jobs, bakes them in parallel, then writes the manifest and tidies up. Exit status is 2
// for a bad command line, 1 when texts, a bake or the manifest fail, and 0 otherwise.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  const auto started = std::chrono::steady_clock::now();
  // A plain substring search rather than a split at commas. A value that contains none of the
  // three words gives an empty job list and a manifest without clips.
  const bool wantEffects = options.only.find("effects") != std::string::npos;
  const bool wantMusic = options.only.find("music") != std::string::npos;
  const bool wantVoices = options.only.find("voices") != std::string::npos;

  BakeContext context;
  context.outDir = options.outDir;
  context.workDir = options.workDir;
  context.soundfont = options.soundfont;
  std::string executable;
  // The key is a hash of the running program itself, so a rebuilt baker whose bytes differ gets
  // another key. If the file can't be read, buildKey keeps its default.
  if (ReadBytes("/proc/self/exe", executable)) context.buildKey = HexKey(Hash(executable));
  // festival and sox are optional: the voices fall back to espeak-ng and the baker's own room without them.
  if (!ProgramOutputLine({"sh", "-c", "command -v text2wave"}).empty()) context.festival = "text2wave";
  // "command -v" is built into the shell, hence the explicit sh. It prints something when the
  // program is found and nothing otherwise, so an empty line means absent.
  if (!ProgramOutputLine({"sh", "-c", "command -v sox"}).empty()) context.sox = "sox";
  // One string holds the versions of the outside tools in a fixed order; "-" stands for an
  // optional one that is absent, so installing or removing it changes the string too.
  context.toolVersions = ProgramOutputLine({context.fluidsynth, "--version"}) + "|" + ProgramOutputLine({context.espeak, "--version"}) +
                         "|" + (context.festival.empty() ? std::string("-") : ProgramOutputLine({"festival", "--version"})) + "|" +
                         (context.sox.empty() ? std::string("-") : ProgramOutputLine({"sox", "--version"}));

  // The jobs keep pointers into recipes, songs and lines. All three must outlive the parallel run
  // and must not grow or be reassigned once the first job is queued.
  const std::vector<EffectRecipe> recipes = EffectRecipes();
  const std::vector<SongPlan> songs = SongPlans();
  std::vector<VoiceLine> lines;
  if (wantVoices) {
    // The fallback is chosen when the game's table is not named or does not exist. A table that
    // exists but fails to load is an error and does not lead to the fallback.
    const bool real = !options.translations.empty() && fs::exists(options.translations);
    const std::string source = real ? options.translations : options.fallback;
    TranslationTable table;
    std::string error;
    if (source.empty() || !LoadTranslations(source, table, error)) {
      std::fprintf(stderr, "lw_audiobake: no voice texts: %s\n", source.empty() ? "no translation table given" : error.c_str());
      return 1;
    }
    std::printf("lw_audiobake: voice texts from %s%s\n", source.c_str(), real ? "" : " (fallback; the game's table is missing)");
    std::vector<std::string> missing;
    lines = SelectVoiceLines(table, missing);
    // A line without text is a warning, not a failure; the remaining lines are still baked.
    for (const std::string& m : missing) std::fprintf(stderr, "lw_audiobake: warning: no text in any language for %s\n", m.c_str());
  }

  std::vector<Job> jobs;
  if (wantMusic) {
    for (const SongPlan& plan : songs) jobs.emplace_back(&plan);
  }
  if (wantVoices) {
    for (const VoiceLine& line : lines) jobs.emplace_back(&line);
  }
  if (wantEffects) {
    for (const EffectRecipe& recipe : recipes) {
      // Each variant is a job of its own, numbered from 0, so a recipe with 3 variants queues 0, 1
      // and 2.
      for (int v = 0; v < recipe.variants; ++v) jobs.emplace_back(std::make_pair(&recipe, v));
    }
  }

  // The folders are made before any worker starts, since opening a file for writing does not
  // create its folder. Existing ones are left as they are.
  for (const char* folder : {"effects", "music"}) fs::create_directories(fs::path(options.outDir) / folder);
  fs::create_directories(fs::path(options.workDir) / "music");
  for (const std::string_view language : LANGUAGES) {
    fs::create_directories(fs::path(options.outDir) / "voices" / language);
    fs::create_directories(fs::path(options.workDir) / "voices" / language);
  }

  // One slot per job, sized up front. Job i writes to entries[i] and nothing else, so the workers
  // need no lock here, and the order of results does not depend on which thread finishes first.
  std::vector<ManifestEntry> entries(jobs.size());
  std::vector<std::string> errors;
  std::mutex errorsMutex;
  ParallelFor(jobs.size(), options.jobs, [&](std::size_t i) {
    std::string error;
    bool ok = false;
    if (const auto* plan = std::get_if<const SongPlan*>(&jobs[i])) ok = BakeSong(context, **plan, entries[i], error);
    else if (const auto* line = std::get_if<const VoiceLine*>(&jobs[i])) ok = BakeVoice(context, **line, entries[i], error);
    else {
      const auto& [recipe, variant] = std::get<std::pair<const EffectRecipe*, int>>(jobs[i]);
      ok = BakeEffect(context, *recipe, variant, entries[i], error);
    }
    // A failed job does not stop the others, so one run reports all failures. The list is shared
    // between threads and therefore locked; its order is the order of failing.
    if (!ok) {
      const std::lock_guard lock(errorsMutex);
      errors.push_back(error);
    }
  });
  // Leaves before the manifest is written and before stale files are removed, so an earlier
  // manifest stays in place after a failed run.
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "lw_audiobake: error: %s\n", e.c_str());
    return 1;
  }

  // Manifest order: effects, music, voices, as a reader expects them.
  std::vector<ManifestEntry> ordered;
  // One pass per kind keeps the job order within each kind. An entry whose kind is none of these
  // three would be left out of the manifest.
  for (const char* kind : {"effect", "music", "voice"}) {
    for (const ManifestEntry& e : entries) {
      if (e.kind == kind) ordered.push_back(e);
    }
  }
  if (!WriteBytes(options.outDir + "/manifest.json", ManifestJson(ordered))) {
    std::fprintf(stderr, "lw_audiobake: error: cannot write the manifest\n");
    return 1;
  }
  // After a partial run the list lacks the kinds that were not asked for, and cleaning up against
  // it would delete their valid files.
  if (wantEffects && wantMusic && wantVoices) RemoveStale(options.outDir, ordered);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The songs are loaded on every run, so their count has to depend on wantMusic; lines is filled
  // only when voices are wanted and needs no such check.
  std::printf("lw_audiobake: %zu clips (%zu effects, %zu songs, %zu voice lines) in %.1f s on %u threads\n", ordered.size(),
              std::size_t(std::count_if(ordered.begin(), ordered.end(), [](const ManifestEntry& e) { return e.kind == "effect"; })),
              wantMusic ? songs.size() : 0, lines.size(), seconds, options.jobs);
  return 0;
}
