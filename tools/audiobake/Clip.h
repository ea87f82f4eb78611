#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lw::audiobake {

constexpr int SAMPLE_RATE = 44100;

/// Interleaved float samples in [-1, 1] with their layout.
struct Clip final {
  int sampleRate = SAMPLE_RATE;
  int channels = 1;
  std::vector<float> samples;

  std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
  double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

/// Reads any file libsndfile understands; false with error on failure.
bool ReadClip(const std::string& path, Clip& clip, std::string& error);

/// Writes 16-bit PCM WAV, or Ogg Vorbis when the path ends in ".ogg" (quality 0..1).
bool WriteClip(const std::string& path, const Clip& clip, std::string& error, double oggQuality = 0.6);

}  // namespace lw::audiobake
