#!/usr/bin/env bash
# Records a whole play with its sound and measures it:
#   tools/playcheck/record-play.sh <build> [LEVEL] [OUTDIR]
# The game boots headless, paced at real time, with its sound going to a wave file: home, the world map, then
# LEVEL flown by the autopilot, then the world map again. Then, per scene and for the whole play, the
# integrated loudness and true peak (ffmpeg's ebur128), the measured onset of every sound against its log
# line (lw_playcheck) and a spectrogram (sox).
set -euo pipefail
build="$1"
level="${2:-w01_01}"
out="${3:-$build/play}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
wave="$out/$level.wav"
prefs="$out/$level-prefs.db"
rm -f "$prefs" "$prefs-wal" "$prefs-shm" "$wave" "$wave.log"

bash "$here/../../scripts/headless-env" "$build/lanternwing" --autoplay "$level" --tour --wave "$wave" \
  --no-render --prefs "$prefs" 2>/dev/null | grep -E '^\[Autoplay\]' || true

loudness() {  # start end -> "I LUFS  true peak dBFS"
  ffmpeg -nostdin -hide_banner -nostats -ss "$1" -to "$2" -i "$wave" -af ebur128=peak=true -f null - 2>&1 |
    awk '/Integrated loudness:/ {i=1} i && /I:/ {lufs=$2; i=0} /True peak:/ {p=1} p && /Peak:/ {peak=$2; p=0}
         END {printf "%7s LUFS %7s dBFS\n", lufs, peak}'
}

{
  echo "loudness per scene (integrated, true peak)"
  "$build/tools/playcheck/lw_playcheck" --segments "$wave.log" | while read -r start end name; do
    printf "  %-14s %7.2f - %7.2f s  %s\n" "$name" "$start" "$end" "$(loudness "$start" "$end")"
  done
  length="$(soxi -D "$wave" 2>/dev/null)"
  printf "  %-14s %7.2f - %7.2f s  %s\n" "whole play" 0 "$length" "$(loudness 0 "$length")"
  echo
  "$build/tools/playcheck/lw_playcheck" "$wave" "$wave.log"
} | tee "$out/$level-report.txt"

sox -V1 "$wave" -n remix - spectrogram -x 1800 -y 400 -z 80 -t "$level play: home, world map, $level, world map" \
  -o "$out/$level-spectrogram.png"
echo "wave: $wave  report: $out/$level-report.txt  spectrogram: $out/$level-spectrogram.png"
