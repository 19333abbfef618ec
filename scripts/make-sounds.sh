#!/usr/bin/env bash
# Makes the three cue sounds in assets/ from nothing but sox and lame
# (Debian packages sox, libsox-fmt-mp3, lame):
#   1.wav  soft tick every second          (~70 ms)
#   2.mp3  beep for the last seconds       (~200 ms, restarts every second)
#   3.mp3  C-major chime at the end        (~1.6 s, decaying)
# Peaks stay well below full scale so the lossy encoder cannot clip.
set -euo pipefail
cd "$(dirname "$0")/.."

rate=44100
# Same input, same bytes: dither noise comes from a fixed seed.
export SOX_OPTS=-R
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# note OUT SECONDS "F1 F2 ..." "V1,V2,..." ENVELOPE...
# A mono note: sine partials at the given frequencies and weights, shaped by
# the sox effects that follow.
note() {
  local out=$1 seconds=$2 freqs=$3 weights=$4
  shift 4
  local synth=() mix=() volumes=() i=1 f v
  for f in $freqs; do synth+=(sine "$f"); done
  IFS=, read -ra volumes <<< "$weights"
  for v in "${volumes[@]}"; do mix+=("${i}v${v}"); i=$((i + 1)); done
  local joined
  joined=$(IFS=,; echo "${mix[*]}")
  sox -r "$rate" -c "${#volumes[@]}" -n -b 16 "$out" synth "$seconds" "${synth[@]}" \
      remix "$joined" "$@"
}

# decay ATTACK SECONDS: two linear fades on top of each other give a
# quadratic decay, which rings out like a struck object.
decay() {
  echo fade t "$1" "$2" "$2" fade t 0 "$2" "$2"
}

# Tick: a short woodblock-like knock, quiet enough to fade into the room.
# shellcheck disable=SC2046
note assets/1.wav 0.07 "1200 2400" "1,0.25" $(decay 0.002 0.07) norm -14

# Beep: a clear A5 with its octave, short attack and a soft release.
note "$work/beep.wav" 0.2 "880 1760" "1,0.2" fade q 0.005 0.2 0.06 norm -8

# Chime: C5, E5, G5 struck one after another, each ringing out with its
# second and third harmonics.
chime_notes=()
for struck in "0 523.25 1046.5 1569.75" "0.12 659.25 1318.5 1977.75" "0.24 783.99 1567.98 2351.97"; do
  read -r offset partials <<< "$struck"
  # shellcheck disable=SC2046
  note "$work/chime$offset.wav" 1.4 "$partials" "1,0.3,0.1" $(decay 0.005 1.4) pad "$offset"
  chime_notes+=("$work/chime$offset.wav")
done
sox -m "${chime_notes[@]}" "$work/chime.wav" norm -6

for name in beep:2 chime:3; do
  lame --quiet -q 2 -b 128 -m m "$work/${name%%:*}.wav" "assets/${name##*:}.mp3"
done

for f in assets/1.wav assets/2.mp3 assets/3.mp3; do
  printf '%s: %s s, peak %s\n' "$f" "$(soxi -D "$f")" \
    "$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
done
