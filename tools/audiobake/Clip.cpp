#include "tools/audiobake/Clip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>

namespace lw::audiobake {

bool ReadClip(const std::string& path, Clip& clip, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = "cannot open " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  clip.sampleRate = info.samplerate;
  clip.channels = info.channels;
  clip.samples.assign(std::size_t(info.frames) * std::size_t(info.channels), 0.0f);
  const sf_count_t read = sf_readf_float(file, clip.samples.data(), info.frames);
  sf_close(file);
  clip.samples.resize(std::size_t(read) * std::size_t(info.channels));
  return true;
}

bool WriteClip(const std::string& path, const Clip& clip, std::string& error, double oggQuality) {
  const bool ogg = std::filesystem::path(path).extension() == ".ogg";
  SF_INFO info{};
  info.samplerate = clip.sampleRate;
  info.channels = clip.channels;
  info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // Written beside the target and renamed, so a reader never sees half a file.
  const std::string temporary = path + ".part";
  SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (ogg) {
    double quality = oggQuality;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  } else {
    // Clamp rather than wrap round should a sample ever reach full scale.
    int on = SF_TRUE;
    sf_command(file, SFC_SET_CLIPPING, nullptr, on);
  }
  // In blocks: the Vorbis encoder behind libsndfile crashes when handed a whole song in one call.
  constexpr sf_count_t BLOCK = 4096;
  const sf_count_t frames = sf_count_t(clip.Frames());
  sf_count_t written = 0;
  while (written < frames) {
    const sf_count_t count = std::min(BLOCK, frames - written);
    const sf_count_t done = sf_writef_float(file, clip.samples.data() + written * clip.channels, count);
    if (done != count) break;
    written += done;
  }
  sf_close(file);
  if (written != frames) {
    error = "short write to " + path;
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "cannot rename " + temporary + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace lw::audiobake
