/*
 * Checks the audio tool from its parsers and signal steps up to finished files. The small tests
 * give JSON, translations and synthetic clips to single functions and compare the results with
 * values worked out beforehand. The larger ones compose songs and read their MIDI bytes back
 * through ParseMidi, or bake a song, a voice line and the effects into folders from TempDir and
 * check the results. Bake tests create the output subfolders first and pass the paths in through a
 * BakeContext.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <vector>

#include "tools/audiobake/AudioIds.h"
#include "tools/audiobake/Bake.h"
#include "tools/audiobake/Json.h"
#include "tools/audiobake/Loudness.h"
#include "tools/audiobake/Midi.h"
#include "tools/audiobake/Voices.h"

namespace lw::audiobake {
namespace {

namespace fs = std::filesystem;

// Folders made by the tests, removed when the test process ends (a baked song folder is about 24 MB).
struct TempDirs {
  std::vector<fs::path> dirs;
  // The error_code overload keeps a failed deletion from throwing out of the destructor.
  ~TempDirs() {
    std::error_code ec;
    for (const fs::path& d : dirs) fs::remove_all(d, ec);
  }
};

fs::path TempDir(const std::string& name) {
  // Built on the first call and destroyed at normal process exit, so the folders outlive the tests
  // that asked for them.
  static TempDirs made;
  // The process id keeps checkouts that run their tests at the same time out of each other's folders.
  const fs::path dir =
      fs::temp_directory_path() / ("lw_audiobake_tests_" + std::to_string(::getpid()) + "_" + name);
  // Process ids are reused, so a folder of the same name may remain from an earlier run.
  fs::remove_all(dir);
  fs::create_directories(dir);
  made.dirs.push_back(dir);
  return dir;
}

// Makes a sine that starts at zero and peaks at `amplitude`. The samples are spaced for
// SAMPLE_RATE, and the clip's own rate field is left at its default.
Clip Tone(double frequency, double seconds, double amplitude) {
  Clip clip;
  for (std::size_t i = 0; i < std::size_t(std::llround(seconds * SAMPLE_RATE)); ++i) {
    clip.samples.push_back(float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / SAMPLE_RATE)));
  }
  return clip;
}

// Runs well-formed and malformed documents through ParseJson, then one that is wrong only in its
// depth.
TEST(Json, ParsesAndRejects) {
  struct Case {
    const char* source;
    bool valid;
    const char* firstText;  // text of root[0]["t"] when valid
  };
  const Case cases[] = {
      {R"([{"t": "plain"}])", true, "plain"},
      {R"([{"t": "a\"b\\c\/d\n"}])", true, "a\"b\\c/d\n"},
      {R"([{"t": "\u00e9\u4e2d"}])", true, "\xC3\xA9\xE4\xB8\xAD"},
      {R"([{"t": "\ud83d\ude00"}])", true, "\xF0\x9F\x98\x80"},
      {R"([{"t": "x", "n": -1.5e3, "b": true, "z": null, "a": []}])", true, "x"},
      {R"([{"t": "x"},])", false, ""},
      {R"([{"t": "unterminated])", false, ""},
      {R"([{"t": "\ud83d"}])", false, ""},
      {R"([{"t": "\ude00"}])", false, ""},
      {R"([{"t": "tab	inside"}])", false, ""},
      {R"([{"t": "x"}] trailing)", false, ""},
      {R"([{"t" "x"}])", false, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto root = ParseJson(c.source, error);
    EXPECT_EQ(root.has_value(), c.valid) << c.source << " " << error;
    // Text is compared only if the source should parse, so a document accepted by mistake fails
    // the check above instead of throwing from at(0).
    if (root && c.valid) {
      EXPECT_EQ(root->items.at(0).Find("t")->text, c.firstText) << c.source;
    }
  }
  // The 200 brackets are balanced, so nothing but the nesting depth can cause the refusal.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  std::string error;
  EXPECT_FALSE(ParseJson(deep, error).has_value()) << "nesting is bounded";
}

TEST(Voices, ChoosesTextAndVoicePerLanguage) {
  const fs::path dir = TempDir("voices");
  const fs::path file = dir / "translations.json";
  // The file opens with a UTF-8 byte order mark, which the loader has to accept. The row with a
  // number for text and the row without an id must not fail the load either.
  std::ofstream(file) << "\xEF\xBB\xBF" << R"([
    {"id": "voiceover.600", "en": "Hello", "de": "Hallo", "ja": "漢字", "zh": "汉字", "fr": ""},
    {"id": "voiceover.600.speak", "ja": "かな", "zh": "hàn zì"},
    {"id": "voiceover.610", "en": "Two", "ja": "にほん", "zh": "汉字"},
    {"id": "voiceover.620", "de": "Nur Deutsch"},
    {"id": "unrelated", "en": 5},
    {"en": "no id"}
  ])";
  TranslationTable table;
  std::string error;
  ASSERT_TRUE(LoadTranslations(file.string(), table, error)) << error;
  std::vector<std::string> missing;
  const std::vector<VoiceLine> lines = SelectVoiceLines(table, missing);
  // Returns a pointer into `lines`, or null when the language has no line for that id.
  const auto find = [&](const std::string& language, const std::string& id) -> const VoiceLine* {
    for (const VoiceLine& l : lines) {
      if (l.language == language && l.textId == id) return &l;
    }
    return nullptr;
  };
  // `language` is the one asked for and `spoken` the one the text is really in. They differ where
  // a line falls back to English.
  struct Expect {
    const char* language;
    const char* id;
    const char* text;
    const char* spoken;
    const char* voice;
  };
  const Expect expected[] = {
      {"de", "voiceover.600", "Hallo", "de", "de"},
      {"ja", "voiceover.600", "かな", "ja", "ja"},                   // the reading beats the kanji
      {"zh", "voiceover.600", "hàn zì", "zh", "cmn-Latn-pinyin"},   // pinyin is read by the pinyin voice
      {"zh", "voiceover.610", "汉字", "zh", "cmn"},                  // no reading: the characters, plain voice
      {"ja", "voiceover.610", "にほん", "ja", "ja"},
      {"fr", "voiceover.600", "Hello", "en", "en"},                  // empty text counts as missing
      {"ko", "voiceover.610", "Two", "en", "en"},
      {"de", "voiceover.620", "Nur Deutsch", "de", "de"},
  };
  for (const Expect& e : expected) {
    const VoiceLine* line = find(e.language, e.id);
    ASSERT_NE(line, nullptr) << e.language << " " << e.id;
    EXPECT_EQ(line->text, e.text) << e.language << " " << e.id;
    EXPECT_EQ(line->spokenLanguage, e.spoken) << e.language << " " << e.id;
    EXPECT_EQ(line->voice, e.voice) << e.language << " " << e.id;
  }
  // With neither its own text nor English to fall back on, the line is left out of the list and
  // counted in `missing`.
  EXPECT_EQ(find("en", "voiceover.620"), nullptr) << "no English text and none of its own";
  EXPECT_EQ(find("en", "voiceover.663"), nullptr);
  // 620 exists only in German, the other keys nowhere: 12 + 13 for each of them cannot be spoken.
  EXPECT_EQ(missing.size(), 12u + 13u * (AllVoiceKeys().size() - 3));

  // Valid JSON, but the root is an object where the loader needs an array.
  std::ofstream(dir / "object.json") << R"({"id": "x"})";
  EXPECT_FALSE(LoadTranslations((dir / "object.json").string(), table, error));
  EXPECT_FALSE(LoadTranslations((dir / "absent.json").string(), table, error));
}

TEST(Loops, FoldingTheTailMakesTheSeamInaudible) {
  // A plucked note at the start that rings for longer than the loop, as a render with a tail is.
  const double loopSeconds = 1.0;
  Clip render;
  for (std::size_t i = 0; i < std::size_t(2.5 * SAMPLE_RATE); ++i) {
    const double t = double(i) / SAMPLE_RATE;
    // At 331.7 Hz the wave is in mid-cycle after one second, and the decay has only brought it to
    // about 22 percent, so a plain cut leaves a jump. The min() ramps the start in over 5 ms, so
    // the attack itself does not click.
    render.samples.push_back(float(0.5 * std::sin(2 * std::numbers::pi * 331.7 * t) * std::exp(-t * 1.5) * std::min(1.0, t * 200)));
  }
  const std::size_t loopFrames = std::size_t(loopSeconds * SAMPLE_RATE);
  // Two copies of one render: `cut` shows that the seam measure reacts to a click, and `folded`
  // shows that folding removes it.
  Clip cut = render;
  cut.samples.resize(loopFrames);
  Clip folded = render;
  FoldLoop(folded, loopFrames, 0);
  ASSERT_EQ(folded.Frames(), loopFrames);
  EXPECT_GT(SeamRatio(cut), 20.0) << "cutting the render off clicks";
  EXPECT_LT(SeamRatio(folded), 1.5);
  // The fold is what continuous playback sounds like: sample i holds every round still ringing.
  for (const std::size_t i : {std::size_t(0), std::size_t(1000), loopFrames - 1}) {
    EXPECT_NEAR(folded.samples[i], render.samples[i] + render.samples[i + loopFrames] +
                                       (i + 2 * loopFrames < render.samples.size() ? render.samples[i + 2 * loopFrames] : 0.0f),
                1e-5);
  }

  // A steady tone tuned to the loop passes a cross-faded seam with neither click nor dip.
  const double loop = 2.0;
  // A tone closes on itself in 2 s only if its frequency is a multiple of 0.5 Hz. The clip is made
  // longer by the cross-fade, which uses up that extra, so the length checked below is the loop
  // alone.
  Clip hum = Tone(LoopHz(97.3, loop), loop + LOOP_CROSSFADE, 0.4);
  CrossfadeLoop(hum, std::size_t(LOOP_CROSSFADE * SAMPLE_RATE));
  EXPECT_EQ(hum.Frames(), std::size_t(loop * SAMPLE_RATE));
  EXPECT_LT(SeamRatio(hum), 1.5);
  // A seam level near 0 dB shows that the two faded ends add up to the tone's normal loudness.
  EXPECT_NEAR(SeamRmsDb(hum), 0.0, 0.3);
}

// Normalise has two limits, a loudness target and a peak ceiling. The first three cases can reach
// their target, and in the last the ceiling stops the gain first.
TEST(Loudness, NormaliseMeetsTargetButNeverTheCeiling) {
  struct Case {
    Clip clip;
    double target;
    double ceiling;
    double expectActive;  // what active RMS must come out at (within 0.2 dB), or NAN when the peak limits
  };
  Clip sparse = Tone(800, 1.0, 0.01);
  // Sound fills a tenth of the clip, so an RMS over its whole length would read 10 dB lower.
  // Reaching the target here shows that the silent part is not counted.
  for (std::size_t i = 4410; i < sparse.samples.size(); ++i) sparse.samples[i] = 0.0f;  // 0.1 s of sound, then silence
  std::vector<Case> cases;
  cases.push_back({Tone(440, 0.5, 0.05), -18.0, -1.0, -18.0});
  cases.push_back({Tone(440, 0.5, 0.9), -24.0, -4.0, -24.0});
  cases.push_back({sparse, -18.0, -1.0, -18.0});
  // A sine's RMS lies about 3 dB under its peak, so with a peak of -1 dB it gets to about -4 dB at
  // most.
  cases.push_back({Tone(440, 0.5, 0.2), -2.0, -1.0, NAN});  // a sine cannot have RMS -2 under a -1 peak
  for (Case& c : cases) {
    Normalise(c.clip, c.target, c.ceiling);
    const Levels levels = Measure(c.clip);
    EXPECT_LE(levels.peakDb, c.ceiling + 1e-6);
    if (std::isnan(c.expectActive)) {
      EXPECT_NEAR(levels.peakDb, c.ceiling, 0.01);
    } else {
      EXPECT_NEAR(levels.activeRmsDb, c.expectActive, 0.2);
    }
  }
  Clip silent;
  silent.samples.assign(100, 0.0f);
  // Silence has no level to scale from, so the expected result is a factor of 1.
  EXPECT_EQ(Normalise(silent, -18.0, -1.0), 1.0);
}

TEST(Loudness, CompressionTamesPeaksAndLeavesTheRest) {
  // Four seconds of speech-level tone with one loud moment, as a synthesised voice has on some consonants.
  Clip clip = Tone(300, 4.0, 0.1);
  for (std::size_t i = 22050; i < 22050 + 2205; ++i) clip.samples[i] *= 8.0f;  // a 50 ms burst 18 dB over the tone
  // Kept because Compress changes the clip in place, and both checks below need the original.
  const Clip before = clip;
  Compress(clip, 9.0, 3.0, 0.002, 0.08);
  double burstBefore = 0.0, burstAfter = 0.0;
  for (std::size_t i = 22050; i < 22050 + 2205; ++i) {
    burstBefore += double(before.samples[i]) * before.samples[i];
    burstAfter += double(clip.samples[i]) * clip.samples[i];
  }
  // The sums hold squared samples, so 10 * log10 of their ratio is the level change in dB. Both
  // cover the same samples, so the length cancels out.
  EXPECT_LT(10 * std::log10(burstAfter / burstBefore), -4.0) << "the burst is held down";
  // Two probes lie before the burst. The third is more than 75000 samples after its end at 24255,
  // time enough for the gain to return to where it was.
  for (const std::size_t i : {std::size_t(1000), std::size_t(11000), std::size_t(100000)}) {
    EXPECT_FLOAT_EQ(clip.samples[i], before.samples[i]) << "the tone away from the burst is untouched at " << i;
  }
}

TEST(Loudness, ResamplingKeepsPitchAndLevel) {
  // Tone writes samples for SAMPLE_RATE, so only its clip is reused: the rate is set to 22050 and
  // the samples are replaced with ones spaced for it.
  Clip in = Tone(1000, 1.0, 0.5);
  in.sampleRate = 22050;
  in.samples.clear();
  for (int i = 0; i < 22050; ++i) in.samples.push_back(float(0.5 * std::sin(2 * std::numbers::pi * 1000 * i / 22050.0)));
  const Clip out = Resample(in, 44100);
  ASSERT_EQ(out.Frames(), 44100u);
  int crossings = 0;
  double peak = 0.0;
  // The first 2000 samples and the last 2100 are left out, so that the clip's ends do not affect
  // the measurement.
  for (std::size_t i = 2000; i < 42000; ++i) {
    if ((out.samples[i - 1] < 0) != (out.samples[i] < 0)) ++crossings;
    peak = std::max(peak, double(std::fabs(out.samples[i])));
  }
  // A sine crosses zero twice per cycle, so 40000 samples of 1000 Hz at 44100 hold about 1814
  // crossings. A shift in pitch would change that count.
  EXPECT_NEAR(crossings, 2 * 1000 * 40000 / 44100.0, 2.0);
  EXPECT_NEAR(peak, 0.5, 0.01);
}

// Reads back the note events of a serialised MIDI file: (tick, on/off, note) per channel-voice event.
struct ParsedNote {
  std::int64_t tick;
  bool on;
  int note;
};
// Reads only what these tests need. It expects a status byte on every event, one-byte lengths on
// meta events and two data bytes on channel events other than program changes.
std::vector<ParsedNote> ParseMidi(const std::vector<std::uint8_t>& bytes, int& trackCount) {
  std::vector<ParsedNote> notes;
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
  // Numbers in MIDI files are big-endian. The track count follows the 4-byte tag, the 4-byte
  // length and the 2-byte format, and the first track starts at byte 14.
  trackCount = bytes[10] << 8 | bytes[11];
  std::size_t pos = 14;
  for (int t = 0; t < trackCount; ++t) {
    EXPECT_EQ(std::string(bytes.begin() + long(pos), bytes.begin() + long(pos) + 4), "MTrk");
    const std::size_t length = std::size_t(bytes[pos + 4]) << 24 | std::size_t(bytes[pos + 5]) << 16 | std::size_t(bytes[pos + 6]) << 8 | bytes[pos + 7];
    std::size_t p = pos + 8;
    const std::size_t end = p + length;
    std::int64_t tick = 0;
    bool ended = false;
    while (p < end) {
      // Delta times carry 7 bits per byte, and a set top bit means another byte follows: 81 48
      // (hex) is 1 * 128 + 72 = 200 ticks.
      std::uint32_t delta = 0;
      while (bytes[p] & 0x80) delta = (delta << 7) | (bytes[p++] & 0x7F);
      delta = (delta << 7) | bytes[p++];
      // Deltas count from the previous event in the same track, so adding them up gives the
      // absolute tick.
      tick += delta;
      const std::uint8_t status = bytes[p];
      if (status == 0xFF) {
        // Overwritten at each meta event, so it ends up telling whether the track's last one was
        // end-of-track (type 2F). The 3 bytes skipped besides the payload are the FF, the type and
        // the length.
        ended = bytes[p + 1] == 0x2F;
        p += 3 + bytes[p + 2];
      } else if ((status & 0xF0) == 0xC0) {
        // A program change has a single data byte, so the event is two bytes long.
        p += 2;
      } else {
        if ((status & 0xF0) == 0x90) notes.push_back({tick, true, bytes[p + 1]});
        if ((status & 0xF0) == 0x80) notes.push_back({tick, false, bytes[p + 1]});
        p += 3;
      }
    }
    // A wrong track length or a misread event would leave p beyond `end`.
    EXPECT_EQ(p, end) << "track " << t << " length matches its events";
    EXPECT_TRUE(ended) << "track " << t << " ends with end-of-track";
    pos = end;
  }
  // The last track has to finish exactly where the file does, with no bytes left over.
  EXPECT_EQ(pos, bytes.size());
  return notes;
}

TEST(Music, SongsAreValidMidiOfTheRightLengthAndLoop) {
  const std::vector<SongPlan> plans = SongPlans();
  ASSERT_GE(plans.size(), 6u);
  std::set<int> worlds;
  for (const SongPlan& plan : plans) {
    worlds.insert(plan.world);
    const Song song = Compose(plan, 5.0);
    EXPECT_GE(song.loopSeconds, 45.0) << plan.name;
    EXPECT_LE(song.loopSeconds, 90.0) << plan.name;
    int tracks = 0;
    const std::vector<ParsedNote> notes = ParseMidi(song.midi.Serialize(), tracks);
    EXPECT_GE(tracks, 5) << plan.name;
    // Counts a note-on as +1 and a note-off as -1, so a note that is never released leaves it
    // above zero.
    int balance = 0;
    std::set<int> pitchClasses;
    for (const ParsedNote& n : notes) {
      balance += n.on ? 1 : -1;
      // Only starts are checked below, because a note may be released after the loop point.
      if (!n.on) continue;
      EXPECT_LT(n.tick, song.loopTicks) << plan.name << ": nothing may start after the loop point";
      EXPECT_GE(n.note, 28) << plan.name;
      EXPECT_LE(n.note, 100) << plan.name;
      // The remainder by 12 drops the octave, so 60 and 72 both count as 0. A seven-note mode
      // therefore yields at most seven values.
      pitchClasses.insert(n.note % 12);
    }
    EXPECT_EQ(balance, 0) << plan.name << ": every note is released";
    EXPECT_LE(pitchClasses.size(), 7u) << plan.name << ": the song keeps to its mode";
    // Starts and releases are both in the list, so with the balance at zero this asks for more
    // than 200 notes.
    EXPECT_GT(notes.size(), 400u) << plan.name;
  }
  EXPECT_EQ(worlds, (std::set<int>{0, 1, 2, 3, 4})) << "menus and every world have music";
  EXPECT_EQ(Compose(plans[0], 5.0).midi.Serialize(), Compose(plans[0], 5.0).midi.Serialize()) << "composition is deterministic";
}

TEST(Music, RenderedSongLoopsAtItsExactLength) {
  const fs::path dir = TempDir("music");
  fs::create_directories(dir / "out" / "music");
  fs::create_directories(dir / "work" / "music");
  BakeContext context;
  context.outDir = (dir / "out").string();
  context.workDir = (dir / "work").string();
  const std::vector<SongPlan> plans = SongPlans();
  // The shortest song keeps the render small. A tail of 0 is enough here because only the loop
  // length is compared.
  const auto shortest = std::min_element(plans.begin(), plans.end(), [](const SongPlan& a, const SongPlan& b) {
    return Compose(a, 0).loopSeconds < Compose(b, 0).loopSeconds;
  });
  ManifestEntry entry;
  std::string error;
  ASSERT_TRUE(BakeSong(context, *shortest, entry, error)) << error;
  // Composing gives the same song again, so this tells the exact loop length to compare the baked
  // file with.
  const Song song = Compose(*shortest, MUSIC_TAIL_SECONDS);
  EXPECT_NEAR(entry.duration, song.loopSeconds, 1.0 / SAMPLE_RATE) << "the file is exactly one round, tail folded in";
  EXPECT_EQ(entry.channels, 2);
  EXPECT_TRUE(entry.loop);
  // A missing ratio becomes 99 and fails the check, so a loop baked without a seam measurement
  // does not pass. The same is done for looping effects further down.
  EXPECT_LT(entry.seamRatio.value_or(99.0), 4.0);
  EXPECT_LE(entry.peakDb, MUSIC_CEILING_DB + 0.5) << "measured after decoding, the encoder may move peaks a little";
  EXPECT_NEAR(entry.rmsDb, MUSIC_RMS_DB, 1.5);
}

// Bakes one line three times: new, unchanged, and with a different text.
TEST(Voices, SpeaksAndKeepsOnlyUnchangedLines) {
  const fs::path dir = TempDir("speech");
  fs::create_directories(dir / "out" / "voices" / "en");
  fs::create_directories(dir / "work" / "voices" / "en");
  BakeContext context;
  context.outDir = (dir / "out").string();
  context.workDir = (dir / "work").string();
  context.buildKey = "test-build";
  VoiceLine line{"en", "voiceover.660", "VoiceOverIntroWorld1", "Hello there.", "en", "en"};
  ManifestEntry first;
  std::string error;
  ASSERT_TRUE(BakeVoice(context, line, first, error)) << error;
  EXPECT_EQ(first.file, "voices/en/VoiceOverIntroWorld1.ogg");
  EXPECT_EQ(first.value, 660);
  EXPECT_GT(first.duration, 0.5);
  EXPECT_LE(first.peakDb, -1.0);
  // Writing the file again would change its modification time, so an equal time after the second
  // bake shows that the first file was kept.
  const auto written = fs::last_write_time(dir / "out" / first.file);

  ManifestEntry again;
  ASSERT_TRUE(BakeVoice(context, line, again, error)) << error;
  EXPECT_EQ(fs::last_write_time(dir / "out" / first.file), written) << "an unchanged line is kept";
  // The entry has to be filled in even when nothing is spoken.
  EXPECT_EQ(again.duration, first.duration);

  // The new text is much longer, so a clip at least a second longer can only come from speaking it
  // again, not from the kept file.
  line.text = "Hello there, little friend. Shall we fly into the forest together?";
  ManifestEntry changed;
  ASSERT_TRUE(BakeVoice(context, line, changed, error)) << error;
  EXPECT_GT(changed.duration, first.duration + 1.0) << "a changed text is spoken again";
}

// Bakes the variants of all recipes, measures the files, and then compares the ids served with the
// table in AudioIds.h.
TEST(Effects, EveryEffectIdHasCleanClips) {
  std::set<std::string_view> served;
  std::map<std::string_view, int> variants;
  const fs::path dir = TempDir("effects");
  fs::create_directories(dir / "effects");
  BakeContext context;
  context.outDir = dir.string();
  for (const EffectRecipe& recipe : EffectRecipes()) {
    // A recipe may have no audio id. Its clips are still baked and measured, but they do not count
    // towards the table check.
    if (!recipe.audioId.empty()) {
      ASSERT_TRUE(AudioIdValue(recipe.audioId).has_value()) << recipe.audioId;
      served.insert(recipe.audioId);
      variants[recipe.audioId] += recipe.variants;
    }
    for (int v = 0; v < recipe.variants; ++v) {
      ManifestEntry entry;
      std::string error;
      ASSERT_TRUE(BakeEffect(context, recipe, v, entry, error)) << error;
      // Levels are taken from the file read back, so the checks cover what was written and not
      // just the samples in memory.
      Clip clip;
      ASSERT_TRUE(ReadClip((dir / entry.file).string(), clip, error)) << error;
      const Levels levels = Measure(clip);
      EXPECT_LE(levels.peakDb, -0.99) << entry.name;
      EXPECT_GT(levels.rmsDb, -40.0) << entry.name;
      EXPECT_LT(std::fabs(levels.dcOffset), 1e-3) << entry.name;
      EXPECT_GT(entry.duration, 0.05) << entry.name;
      EXPECT_LT(entry.duration, 12.0) << entry.name;
      EXPECT_NEAR(entry.duration, clip.Seconds(), 1e-9) << entry.name;
      if (recipe.loop) {
        EXPECT_LT(entry.seamRatio.value_or(99.0), 4.0) << entry.name;
      } else {
        // A one-shot effect must finish close to zero, because stopping on a larger sample is
        // heard as a click.
        EXPECT_LT(std::fabs(clip.samples.back()), 0.01) << entry.name << " ends softly";
      }
    }
  }
  for (const AudioIdEntry& id : AUDIO_IDS) {
    const bool spokenOrMusic = id.name == "None" || id.name == "BackgroundMusicMain" || id.name.starts_with("VoiceOver");
    // Works in both directions: an effect id without a recipe fails, and so does a recipe that
    // claims a music or voice id. "Slime" must be served, "VoiceOverOutro" must not.
    EXPECT_EQ(served.contains(id.name), !spokenOrMusic) << id.name;
  }
  // Indexing a map creates a missing name with 0, so an absent splash effect fails this check. The
  // count adds up over recipes that share the id.
  EXPECT_GE(variants["GameWaterSplash"], 4);
}

}  // namespace
}  // namespace lw::audiobake
