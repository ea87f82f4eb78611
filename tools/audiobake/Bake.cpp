/*
 * Bakes one sound at a time into a finished file and fills its ManifestEntry with identity and
 * measured levels. Each of the three bakers first sets the entry's name, file and loop flag,
 * because the cache lookup and the measuring read them. It then builds a key from its inputs and
 * returns early if the finished file is still valid. Otherwise it makes raw audio, in code for
 * effects and through external programs for music and speech, shapes it, writes it, reads it back
 * and stores the key last. Songs and voices also keep the raw render under its own key, so new
 * shaping code does not force a new render.
 */
#include "tools/audiobake/Bake.h"

#include <cmath>
#include <filesystem>

#include "tools/audiobake/AudioIds.h"
#include "tools/audiobake/Loudness.h"
#include "tools/audiobake/Process.h"

namespace lw::audiobake {

namespace fs = std::filesystem;

namespace {

// entry.loop must be set before this runs, as it decides whether the seam is measured. One-shot
// clips keep whatever seamRatio the entry came with.
void Describe(ManifestEntry& entry, const Clip& clip) {
  const Levels levels = Measure(clip);
  entry.channels = clip.channels;
  entry.sampleRate = clip.sampleRate;
  entry.duration = clip.Seconds();
  entry.peakDb = levels.peakDb;
  entry.rmsDb = levels.rmsDb;
  if (entry.loop) entry.seamRatio = SeamRatio(clip);
}

// An empty id leaves entry.value as it was, so no number is derived for sounds without an id.
void SetId(ManifestEntry& entry, std::string_view audioId) {
  entry.audioId = std::string(audioId);
  if (!audioId.empty()) entry.value = AudioIdValue(audioId);
}

// Drops the renders of earlier bakes of the same clip (other keys), so the cache holds one per clip.
void PruneRenders(const std::string& folder, const std::string& stem, const std::string& keep) {
  // Errors land in ec: a folder that cannot be opened gives an empty loop, and a render that
  // cannot be deleted simply stays.
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    const std::string name = item.path().filename().string();
    // The dot after the stem keeps "home" from matching "home2.<key>.raw.wav", and the suffix test
    // spares the .mid, .txt and .log files beside the renders. The caller must build keep from the
    // same folder string, since paths are compared as text and not resolved.
    if (name.starts_with(stem + ".") && name.ends_with(".raw.wav") && item.path() != fs::path(keep)) fs::remove(item.path(), ec);
  }
}

// Finished clips are remembered under a key of their inputs and the baker's build. A clip whose key is
// unchanged is only read back and measured, which keeps a re-bake after editing one translation short.
std::string KeyPath(const BakeContext& context, const ManifestEntry& entry) { return context.workDir + "/keys/" + entry.name + ".key"; }

// True means the entry is fully described and the caller can stop. It needs entry.name for the key
// file and entry.file for the clip. Without a build key nothing is reused, even if an old key file
// is present.
bool Reuse(const BakeContext& context, const std::string& key, ManifestEntry& entry) {
  if (context.buildKey.empty()) return false;
  std::string stored;
  const std::string path = context.outDir + "/" + entry.file;
  if (!ReadBytes(KeyPath(context, entry), stored) || stored != key || !fs::exists(path)) return false;
  Clip clip;
  std::string error;
  // An unreadable finished file counts as a miss, so its message is dropped and the caller bakes
  // the clip again.
  if (!ReadClip(path, clip, error)) return false;
  Describe(entry, clip);
  return true;
}

// Call this only after the finished file has been written and read back, because a stored key
// vouches for that file. The result of the write is not checked: with no key on disk, Reuse just
// reports a miss.
void Remember(const BakeContext& context, const std::string& key, const ManifestEntry& entry) {
  if (context.buildKey.empty()) return;
  const std::string path = KeyPath(context, entry);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  WriteBytes(path, key);
}

// Writes the clip and describes what a player will read back: for Ogg the decoded file, not the input.
bool WriteAndDescribe(const std::string& path, const Clip& clip, ManifestEntry& entry, std::string& error) {
  if (!WriteClip(path, clip, error)) return false;
  Clip written;
  if (!ReadClip(path, written, error)) return false;
  Describe(entry, written);
  return true;
}

}  // namespace

bool BakeEffect(const BakeContext& context, const EffectRecipe& recipe, int variant, ManifestEntry& entry, std::string& error) {
  // With three variants, variant 1 of "step" becomes "step_2"; a recipe with a single variant
  // keeps its bare name.
  const std::string stem = recipe.variants > 1 ? std::string(recipe.name) + "_" + std::to_string(variant + 1) : std::string(recipe.name);
  entry.name = "effects/" + stem;
  entry.file = "effects/" + stem + ".wav";
  entry.kind = "effect";
  SetId(entry, recipe.audioId);
  entry.variant = variant + 1;
  entry.variants = recipe.variants;
  entry.loop = recipe.loop;

  // The recipe's own settings are not in the key, so a changed recipe is noticed only through a
  // changed buildKey. The name is not needed here, as each entry has its own key file.
  const std::string key = context.buildKey + "|" + std::to_string(variant);
  if (Reuse(context, key, entry)) return true;

  // The seed depends on name and variant alone, so variants differ from each other while a
  // repeated bake starts from the same seed.
  Rng rng(Hash(recipe.name) + std::uint64_t(variant) * 7919);
  Clip clip;
  clip.samples = recipe.make(rng, variant);
  // Loops are neither trimmed nor faded at the edges, as either would disturb the join that the
  // crossfade has just made.
  if (recipe.loop) {
    CrossfadeLoop(clip, std::size_t(LOOP_CROSSFADE * clip.sampleRate));
    RemoveDc(clip);
    Normalise(clip, recipe.targetRmsDb, EFFECT_CEILING_DB);
  } else {
    RemoveDc(clip);
    Normalise(clip, recipe.targetRmsDb, EFFECT_CEILING_DB);
    // Trimming follows levelling so that the threshold is applied to the clip at its final
    // loudness.
    TrimSilence(clip, -66.0, 0.02);
    FadeEdges(clip, 0.0, 0.02);  // the room's tail may still be audible where the recipe stops
  }
  if (!WriteAndDescribe(context.outDir + "/" + entry.file, clip, entry, error)) return false;
  Remember(context, key, entry);
  return true;
}

bool BakeSong(const BakeContext& context, const SongPlan& plan, ManifestEntry& entry, std::string& error) {
  entry.name = "music/" + plan.name;
  entry.file = "music/" + plan.name + ".ogg";
  entry.kind = "music";
  SetId(entry, plan.audioId);
  entry.world = plan.world;
  entry.beatsPerMinute = plan.beatsPerMinute;
  entry.beatsPerBar = plan.beatsPerBar;
  entry.loop = true;

  // The song is composed even when everything is cached, because the render key is a hash of the
  // resulting MIDI bytes.
  const Song song = Compose(plan, MUSIC_TAIL_SECONDS);
  const std::vector<std::uint8_t> bytes = song.midi.Serialize();
  const std::string midiBytes(bytes.begin(), bytes.end());
  const std::string midiPath = context.workDir + "/music/" + plan.name + ".mid";
  if (!WriteBytes(midiPath, midiBytes)) {
    error = "cannot write " + midiPath;
    return false;
  }

  // The render is the slow step; it is kept under a key of everything that shapes it.
  std::error_code ec;
  // The soundfont enters the key by path and size, not by content. If the size cannot be read, ec
  // takes the error and the key is still formed.
  const std::string fontSize = std::to_string(fs::file_size(context.soundfont, ec));
  const std::string key = HexKey(Hash(midiBytes, Hash(context.toolVersions + "|" + context.soundfont + "|" + fontSize)));
  const std::string rawPath = context.workDir + "/music/" + plan.name + "." + key + ".raw.wav";
  const std::string finishedKey = context.buildKey + "|" + key;
  // Both the raw render and the finished file must be present to skip the work. After a new build
  // of the baker only finishedKey changes, so the render is reused and just the steps from
  // ReadClip on are repeated.
  if (fs::exists(rawPath) && Reuse(context, finishedKey, entry)) return true;
  if (!fs::exists(rawPath)) {
    // Rendering goes to a side file that is renamed on success, so an interrupted run leaves
    // nothing under rawPath that would pass for a complete render.
    const std::string partPath = rawPath + ".part.wav";
    const int status = RunProgram({context.fluidsynth, "-ni", "-q", "-o", "audio.file.format=float", "-o", "synth.cpu-cores=1",
                                   "-F", partPath, "-r", "44100", context.soundfont, midiPath},
                                  context.workDir + "/music/" + plan.name + ".log");
    if (status != 0) {
      error = "fluidsynth failed on " + midiPath + " (status " + std::to_string(status) + ")";
      return false;
    }
    fs::rename(partPath, rawPath, ec);
    if (ec) {
      error = "cannot keep render " + rawPath;
      return false;
    }
    PruneRenders(context.workDir + "/music", plan.name, rawPath);
  }

  Clip clip;
  if (!ReadClip(rawPath, clip, error)) return false;
  // Rounded to whole frames at the render's own rate. The "worldmap" plan has 4 sections of 8 bars
  // of 3 beats, 96 beats at 100 per minute, so 57.6 s or 2540160 frames at 44100 Hz.
  const std::size_t loopFrames = std::size_t(std::llround(song.loopSeconds * clip.sampleRate));
  FoldLoop(clip, loopFrames, std::size_t(MUSIC_TAIL_FADE_SECONDS * clip.sampleRate));
  // Offset and level are corrected after folding, so they are judged on the loop as it will be
  // played.
  RemoveDc(clip);
  Normalise(clip, MUSIC_RMS_DB, MUSIC_CEILING_DB);
  if (!WriteAndDescribe(context.outDir + "/" + entry.file, clip, entry, error)) return false;
  Remember(context, finishedKey, entry);
  return true;
}

bool BakeVoice(const BakeContext& context, const VoiceLine& line, ManifestEntry& entry, std::string& error) {
  entry.name = "voices/" + line.language + "/" + line.audioId;
  entry.file = entry.name + ".ogg";
  entry.kind = "voice";
  SetId(entry, line.audioId);
  entry.language = line.language;
  entry.textId = line.textId;
  entry.spokenLanguage = line.spokenLanguage;

  const VoiceStyle style = StyleFor(line.spokenLanguage);
  // festival needs both a voice in the style and an installed program; otherwise espeak-ng speaks
  // the line.
  const bool festival = !style.festivalVoice.empty() && !context.festival.empty();
  const std::string espeakVoice = style.variant.empty() ? line.voice : line.voice + "+" + style.variant;
  // Only the chosen engine's settings go into the key, so tuning one engine leaves the other's
  // renders valid. The last part records the sox effects, or "-" without sox, so installing sox
  // also causes a new render.
  const std::string settings =
      (festival ? "festival|" + style.festivalVoice + "|" + std::to_string(style.festivalRate) + "|" +
                      std::to_string(style.festivalHalfTones)
                : espeakVoice + "|" + std::to_string(style.rate) + "|" + std::to_string(style.pitch) + "|" +
                      std::to_string(style.wordGap)) +
      "|" + (context.sox.empty() ? std::string("-") : std::string(festival ? VOICE_POST_EFFECTS : ESPEAK_POST_EFFECTS));
  const std::string key = HexKey(Hash(line.text, Hash(context.toolVersions + "|" + settings)));
  const std::string folder = context.workDir + "/voices/" + line.language;
  const std::string rawPath = folder + "/" + line.audioId + "." + key + ".raw.wav";
  const std::string finishedKey = context.buildKey + "|" + key;
  if (fs::exists(rawPath) && Reuse(context, finishedKey, entry)) return true;
  if (!fs::exists(rawPath)) {
    const std::string textPath = folder + "/" + line.audioId + ".txt";
    if (!WriteBytes(textPath, line.text)) {
      error = "cannot write " + textPath;
      return false;
    }
    const std::string speechPath = rawPath + ".speech.wav";
    const std::string partPath = rawPath + ".part.wav";
    const std::string logPath = folder + "/" + line.audioId + ".log";
    // -g: a longer gap between words, which children follow more easily.
    const int status =
        festival ? RunProgram({context.festival, "-eval", "(voice_" + style.festivalVoice + ")", "-eval",
                               "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " +
                                   std::to_string(style.festivalRate) + ") (list \"-fm\" " +
                                   std::to_string(style.festivalHalfTones) + "))))",
                               textPath, "-o", speechPath},
                              logPath)
                 : RunProgram({context.espeak, "-v", espeakVoice, "-s", std::to_string(style.rate), "-p",
                               std::to_string(style.pitch), "-g", std::to_string(style.wordGap), "-f", textPath, "-w",
                               speechPath},
                              logPath);
    std::error_code ec;
    // The output file is checked as well as the status, since a program can exit with 0 and still
    // have written nothing.
    if (status != 0 || !fs::exists(speechPath)) {
      error = std::string(festival ? "festival" : "espeak-ng") + " failed for " + entry.name + " (status " +
              std::to_string(status) + ")";
      return false;
    }
    if (context.sox.empty()) {
      fs::rename(speechPath, partPath, ec);
    } else {
      // The storyteller's colour: EQ and a small room, in floating point so nothing clips on the way.
      std::vector<std::string> args{context.sox, speechPath, "-e", "floating-point", "-b", "32", partPath};
      std::string effects(festival ? VOICE_POST_EFFECTS : ESPEAK_POST_EFFECTS);
      // Splits the effect string at spaces into separate arguments. For the last word find returns
      // npos, which min turns into the string's length, and at = end + 1 then ends the loop.
      for (std::size_t at = 0; at < effects.size();) {
        const std::size_t end = std::min(effects.find(' ', at), effects.size());
        args.push_back(effects.substr(at, end - at));
        at = end + 1;
      }
      const int soxStatus = RunProgram(args, logPath + ".sox");
      fs::remove(speechPath, ec);
      if (soxStatus != 0 || !fs::exists(partPath)) {
        error = "sox failed for " + entry.name + " (status " + std::to_string(soxStatus) + ")";
        return false;
      }
    }
    fs::rename(partPath, rawPath, ec);
    if (ec) {
      error = "cannot keep render " + rawPath;
      return false;
    }
    PruneRenders(folder, line.audioId, rawPath);
  }

  Clip raw;
  if (!ReadClip(rawPath, raw, error)) return false;
  // The steps below treat the samples as one channel, so anything else is refused here.
  if (raw.channels != 1) {
    error = rawPath + ": expected mono speech";
    return false;
  }
  Clip clip = Resample(raw, SAMPLE_RATE);
  RemoveDc(clip);
  // The order matters: silence is cut before the compressor works on the speech, and the level is
  // set after the compressor and room have changed it. The second trim then uses a lower
  // threshold, -66 against -50, so it spares more of the quiet ending.
  TrimSilence(clip, -50.0, 0.08);
  Compress(clip, 9.0, 3.0, 0.002, 0.08);
  // Without sox the baker's own small room keeps the voice from sounding boxed-in.
  if (context.sox.empty()) AddRoom(clip.samples, 0.06, 0.5, 0.15);
  Normalise(clip, VOICE_RMS_DB, VOICE_CEILING_DB);
  TrimSilence(clip, -66.0, 0.05);
  if (!WriteAndDescribe(context.outDir + "/" + entry.file, clip, entry, error)) return false;
  Remember(context, finishedKey, entry);
  return true;
}

}  // namespace lw::audiobake
