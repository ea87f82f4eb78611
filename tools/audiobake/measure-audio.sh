#!/usr/bin/env bash
# Measures every baked clip with sox, independently of the baker: duration, peak, RMS and DC offset, and
# for loops the seam, by playing the clip twice in a row and comparing the high-frequency energy of the
# 40 ms across the join with the same window elsewhere (a click shows as a large excess). Music is compared
# with the windows across its other eight-bar section starts, where every part strikes at once as it does at
# the join; other loops with nine windows spread over the clip.
#   tools/audiobake/measure-audio.sh BUILD/assets/audio
set -euo pipefail
audio="${1:?usage: measure-audio.sh AUDIO_DIR}"
manifest="$audio/manifest.json"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

hf_rms() {  # file start seconds: RMS (linear) of the part above 4 kHz
  sox "$1" -n trim "$2" 0.04 highpass 4000 stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}

printf '%-46s %5s %8s %7s %7s %9s %s\n' file kind seconds peakdB rmsdB dc seam
grep -o '"file": "[^"]*", "kind": "[^"]*"' "$manifest" | sed 's/"file": "\([^"]*\)", "kind": "\([^"]*\)"/\1 \2/' |
while read -r file kind; do
  stats="$(sox "$audio/$file" -n stats 2>&1)"
  peak="$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")"
  rms="$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")"
  dc="$(awk '/^DC offset/ {print $3}' <<<"$stats")"
  length="$(awk '/^Length s/ {print $3}' <<<"$stats")"
  seam="-"
  if grep -q "\"file\": \"$file\"[^}]*\"loop\": true" "$manifest"; then
    sox "$audio/$file" "$audio/$file" "$scratch/twice.wav"
    join="$(awk -v l="$length" 'BEGIN {printf "%.4f", l - 0.02}')"
    at_join="$(hf_rms "$scratch/twice.wav" "$join")"
    elsewhere=""
    entry="$(grep -o "\"file\": \"$file\"[^}]*" "$manifest")"
    bpm="$(sed -n 's/.*"beatsPerMinute": \([0-9.]*\).*/\1/p' <<<"$entry")"
    beats="$(sed -n 's/.*"beatsPerBar": \([0-9]*\).*/\1/p' <<<"$entry")"
    if [ -n "$bpm" ]; then
      starts="$(awk -v l="$length" -v b="$bpm" -v n="$beats" 'BEGIN {s = 8 * n * 60 / b; for (t = s; t < l - 1; t += s) printf "%.4f ", t - 0.02}')"
    else
      starts="$(awk -v l="$length" 'BEGIN {for (f = 0.1; f < 0.95; f += 0.1) printf "%.4f ", l * f}')"
    fi
    for start in $starts; do elsewhere+="$(hf_rms "$scratch/twice.wav" "$start") "; done
    # The join against the loudest of the other windows, in dB; above about +6 dB would be a click.
    seam="$(awk -v j="$at_join" -v e="$elsewhere" 'BEGIN {n = split(e, a, " "); m = -200; for (i = 1; i <= n; i++) if (a[i] > m) m = a[i]; printf "%+.1fdB", j - m}')"
  fi
  printf '%-46s %5s %8.3f %7s %7s %9s %s\n' "$file" "$kind" "$length" "$peak" "$rms" "$dc" "$seam"
done
