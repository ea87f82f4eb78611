#pragma once

#include <cstddef>

#include "tools/audiobake/Clip.h"

namespace lw::audiobake {

/// Levels of a clip in dBFS (full-scale sine peak = 0 dBFS).
struct Levels final {
  double peakDb = -200.0;
  double rmsDb = -200.0;        ///< over the whole clip, as `sox stat` reports it
  double activeRmsDb = -200.0;  ///< over the 10 ms windows within 30 dB of the loudest one
  double dcOffset = 0.0;
};

Levels Measure(const Clip& clip);

/// Scales the clip so its active RMS reaches targetRmsDb, but never lets the peak pass ceilingDb.
/// Returns the gain applied (linear).
double Normalise(Clip& clip, double targetRmsDb, double ceilingDb);

/// Evens out a clip's loudest moments: where the level (followed with the given attack and release) rises more
/// than aboveActiveDb over the clip's active RMS, the excess is divided by ratio. Speech synthesisers put sharp
/// peaks on some consonants; without this they, not the voice, would decide how loud a line can be.
void Compress(Clip& clip, double aboveActiveDb, double ratio, double attackSeconds, double releaseSeconds);

/// Removes the mean of each channel.
void RemoveDc(Clip& clip);

/// Band-limited resampling (windowed sinc), used for the speech synthesiser's 22.05 kHz output.
Clip Resample(const Clip& clip, int sampleRate);

/// Cuts leading and trailing audio below thresholdDb, keeps padSeconds of room and softens both edges.
void TrimSilence(Clip& clip, double thresholdDb, double padSeconds);

/// Raised-cosine fades at both ends (seconds; 0 leaves that end alone).
void FadeEdges(Clip& clip, double fadeInSeconds, double fadeOutSeconds);

/// Turns a render of loopFrames of music plus its ringing tail into a seamless loop of exactly loopFrames:
/// the tail is what the end still sounds while the start plays again, so it is added onto the start.
/// The last fadeFrames of the tail are faded out so a tail longer than the render ends softly.
void FoldLoop(Clip& clip, std::size_t loopFrames, std::size_t fadeFrames);

/// Makes a clip of sustained sound (noise beds, hums) loop by cross-fading its last fadeFrames into its start;
/// the clip gets shorter by fadeFrames. The fade keeps equal gain, so tones whose periods fit the loop (see
/// LoopHz) pass the seam unchanged; uncorrelated noise dips by at most 3 dB for an instant.
void CrossfadeLoop(Clip& clip, std::size_t fadeFrames);

/// How sharply the wave bends where the loop wraps from its last frame to its first, relative to how sharply
/// it bends anywhere (RMS of second differences). A seamless loop is around 1 (noise can reach 3 or so);
/// a click is far above.
double SeamRatio(const Clip& clip);

/// RMS of the 20 ms around the loop seam relative to the RMS of the whole clip, in dB; a level dip or bump
/// at the seam shows up here.
double SeamRmsDb(const Clip& clip);

}  // namespace lw::audiobake
