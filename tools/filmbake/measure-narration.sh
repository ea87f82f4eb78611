#!/usr/bin/env bash
# Plays the first level's film in the real game, paced in real time under Xvfb, with OpenAL Soft writing the
# mix to a wave file, and measures with sox whether the narration stands out of the film's sound: the energy
# in the voice band (300-3400 Hz) while the narration plays against the film's bed alone after it.
#   tools/filmbake/measure-narration.sh BUILD_DIR [LANG] [NARRATION_SECONDS] [BED_FROM] [BED_SECONDS]
# The wave file starts when the game first opens the sound device, which is the film's first sound.
set -euo pipefail
build="${1:?usage: measure-narration.sh BUILD_DIR [LANG] [NARRATION_SECONDS] [BED_FROM] [BED_SECONDS]}"
lang="${2:-en}"
speech="${3:-15}"
bed_from="${4:-18}"
bed_len="${5:-7}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
printf '[general]\ndrivers=wave\n[wave]\nfile=%s/mix.wav\n' "$scratch" > "$scratch/alsoft.conf"
XDG_RUNTIME_DIR="$scratch" ALSOFT_CONF="$scratch/alsoft.conf" SDL_AUDIODRIVER=dummy \
  xvfb-run -a "$build/lanternwing" --level w01_01 --lang "$lang" --frames 1900 --size 480x270 \
  --prefs "$scratch/prefs.db" > "$scratch/log.txt" 2>&1
rms() { sox "$scratch/mix.wav" -n trim "$1" "$2" ${3:+sinc $3} stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
mix="$(rms 1 "$speech" 300-3400)"
bed="$(rms "$bed_from" "$bed_len" 300-3400)"
awk -v m="$mix" -v b="$bed" 'BEGIN {
  pm = 10 ^ (m / 10); pb = 10 ^ (b / 10)
  printf "voice band: narration with the bed %.1f dB RMS, bed alone %.1f dB, narration above the bed %.1f dB\n",
         m, b, 10 * log((pm - pb) / pb) / log(10) }'
