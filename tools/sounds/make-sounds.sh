#!/usr/bin/env bash
# Synthesises the game's short interface and object sounds with sox and writes them as small
# mono OGG files under assets/audio/. Every clip is our own: plain oscillators and filtered
# noise, no recordings. Run again after changing a recipe; the output is repeatable (-R).
#   tools/sounds/make-sounds.sh [OUT_DIR]     (default: assets/audio beside this script's repo)
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$here/assets/audio}"
mkdir -p "$out"
command -v sox >/dev/null || { echo "make-sounds: sox is needed (apt-get install sox libsox-fmt-vorbis)" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=44100
sx() { sox -R "$@"; }
# Final step for every clip: mono, 22.05 kHz, OGG Vorbis quality 3, no clipping.
finish() { sx "$1" -r 22050 -c 1 -C 3 "$out/$2.ogg" gain -n -1 ${3:-}; }

# ui-click: a short, soft wooden tick.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.045 sine 1500 sine 2250 fade q 0.002 0.045 0.035 vol 0.7
finish "$tmp/a.wav" ui-click "gain -6"

# pick-up: a quick rising slide, like lifting something light.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.13 sine 420-940 fade h 0.005 0.13 0.07
finish "$tmp/a.wav" pick-up "gain -4"

# drop: a falling soft thump with a little texture.
sx -n -r $rate -c 1 "$tmp/t.wav" synth 0.18 sine 260-90 fade q 0.003 0.18 0.14
sx -n -r $rate -c 1 "$tmp/n.wav" synth 0.06 brownnoise fade q 0.001 0.06 0.05 vol 0.35
sx -m "$tmp/t.wav" "$tmp/n.wav" "$tmp/a.wav"
finish "$tmp/a.wav" drop "gain -3"

# switch-on: two bright blips going up.
sx -n -r $rate -c 1 "$tmp/1.wav" synth 0.07 square 660 lowpass 3000 fade q 0.003 0.07 0.03
sx -n -r $rate -c 1 "$tmp/2.wav" synth 0.09 square 990 lowpass 3000 fade q 0.003 0.09 0.05
sx "$tmp/1.wav" "$tmp/2.wav" "$tmp/a.wav"
finish "$tmp/a.wav" switch-on "gain -8"

# switch-off: the same two blips going down.
sx "$tmp/2.wav" "$tmp/1.wav" "$tmp/a.wav"
finish "$tmp/a.wav" switch-off "gain -8"

# water-running: filtered noise with a slow wobble; 2 s, faded at both ends so it loops softly.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 2.0 pinknoise highpass 300 lowpass 2500 tremolo 7 25 fade q 0.08 2.0 0.08
finish "$tmp/a.wav" water-running "gain -6"

# door-open: a short creak (a wobbling low tone) ending on a latch click.
sx -n -r $rate -c 1 "$tmp/c.wav" synth 0.35 sawtooth 180-320 lowpass 1200 tremolo 28 60 fade q 0.02 0.35 0.08 vol 0.5
sx -n -r $rate -c 1 "$tmp/k.wav" synth 0.03 square 1800 fade q 0.001 0.03 0.02 vol 0.4
sx "$tmp/c.wav" "$tmp/k.wav" "$tmp/a.wav"
finish "$tmp/a.wav" door-open "gain -4"

# door-close: a latch click, then a low wooden thud.
sx -n -r $rate -c 1 "$tmp/d.wav" synth 0.22 sine 120-60 fade q 0.002 0.22 0.18
sx -n -r $rate -c 1 "$tmp/n.wav" synth 0.08 brownnoise lowpass 900 fade q 0.001 0.08 0.07 vol 0.6
sx -m "$tmp/d.wav" "$tmp/n.wav" "$tmp/t.wav"
sx "$tmp/k.wav" "$tmp/t.wav" "$tmp/a.wav"
finish "$tmp/a.wav" door-close "gain -2"

# pop: a tiny bubble.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.07 sine 500-1500 fade q 0.001 0.07 0.05
finish "$tmp/a.wav" pop "gain -4"

# tap-on: a short metal squeak as the handle turns, then the first gush of water.
sx -n -r $rate -c 1 "$tmp/q.wav" synth 0.09 sine 900-1400 lowpass 2500 fade q 0.005 0.09 0.04 vol 0.5
sx -n -r $rate -c 1 "$tmp/w.wav" synth 0.35 pinknoise vol 0.6 highpass 300 lowpass 2500 fade q 0.12 0.35 0.1
sx "$tmp/q.wav" "$tmp/w.wav" "$tmp/a.wav"
finish "$tmp/a.wav" tap-on "gain -6"

# tap-off: the squeak going down and a last drip.
sx -n -r $rate -c 1 "$tmp/q.wav" synth 0.09 sine 1400-900 lowpass 2500 fade q 0.005 0.09 0.04 vol 0.5
sx -n -r $rate -c 1 "$tmp/p.wav" synth 0.06 sine 700-1600 fade q 0.001 0.06 0.04 vol 0.5
sx "$tmp/q.wav" "$tmp/p.wav" "$tmp/a.wav"
finish "$tmp/a.wav" tap-off "gain -6"

# bell: the oven's "done" ting, a bright bell partial over its fifth, ringing out.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.9 sine 1568 sine 2352 sine 3920 fade q 0.002 0.9 0.85 vol 0.6
finish "$tmp/a.wav" bell "gain -6"

# oven-loop: the oven working, a low warm hum with a faint crackle; 2 s, faded for looping.
sx -n -r $rate -c 1 "$tmp/h.wav" synth 2.0 sine 110 sine 165 tremolo 3 20 vol 0.4
sx -n -r $rate -c 1 "$tmp/n.wav" synth 2.0 brownnoise lowpass 1200 tremolo 11 60 vol 0.25
sx -m "$tmp/h.wav" "$tmp/n.wav" "$tmp/t.wav"
sx "$tmp/t.wav" "$tmp/a.wav" fade q 0.08 2.0 0.08
finish "$tmp/a.wav" oven-loop "gain -8"

# wash-loop: water sloshing round the drum, noise swelling twice a second; 2 s, faded for looping.
sx -n -r $rate -c 1 "$tmp/n.wav" synth 2.0 pinknoise vol 0.7 highpass 150 lowpass 1400 tremolo 2 80
sx -n -r $rate -c 1 "$tmp/h.wav" synth 2.0 sine 70 tremolo 2 50 vol 0.3
sx -m "$tmp/n.wav" "$tmp/h.wav" "$tmp/t.wav"
sx "$tmp/t.wav" "$tmp/a.wav" fade q 0.08 2.0 0.08
finish "$tmp/a.wav" wash-loop "gain -8"

# sizzle: frying, crackling high noise in quick bursts; 2 s, faded for looping.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 2.0 whitenoise vol 0.5 highpass 2500 lowpass 7000 tremolo 17 90 fade q 0.08 2.0 0.08
finish "$tmp/a.wav" sizzle "gain -10"

# gas-flame: the soft roar of a lit burner, low-passed brown noise with a slow flutter; 2 s, faded for looping.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 2.0 brownnoise vol 0.6 highpass 120 lowpass 900 tremolo 5 15 fade q 0.08 2.0 0.08
finish "$tmp/a.wav" gas-flame "gain -10"

# hood-loop: the cooker hood's fan, a soft whoosh over a low hum; 2 s, faded for looping.
sx -n -r $rate -c 1 "$tmp/n.wav" synth 2.0 pinknoise vol 0.5 highpass 200 lowpass 1600
sx -n -r $rate -c 1 "$tmp/h.wav" synth 2.0 sine 95 vol 0.3
sx -m "$tmp/n.wav" "$tmp/h.wav" "$tmp/t.wav"
sx "$tmp/t.wav" "$tmp/a.wav" fade q 0.08 2.0 0.08
finish "$tmp/a.wav" hood-loop "gain -12"

# radio-music: a cheerful little tune the radio plays, eight plucked notes (a sine with a soft
# fifth over it, each faded out) going up and coming home; 2 s, so it loops on the beat.
i=0
for f in 523 659 784 659 698 880 784 659; do
  f5=$((f * 3 / 2))
  sx -n -r $rate -c 1 "$tmp/m$i.wav" synth 0.25 sine $f sine $f5 remix 1 fade q 0.005 0.25 0.2 vol 0.6
  i=$((i + 1))
done
sx "$tmp"/m0.wav "$tmp"/m1.wav "$tmp"/m2.wav "$tmp"/m3.wav "$tmp"/m4.wav "$tmp"/m5.wav "$tmp"/m6.wav "$tmp"/m7.wav "$tmp/a.wav"
finish "$tmp/a.wav" radio-music "gain -8"

# --- emote sounds ----------------------------------------------------------------------------------
# guitar-1..3: a strummed toy guitar for the guitar emotes, 2 s loops on the beat. Each strum is
# the chord's three plucked strings a few milliseconds apart; -1 strums C major on every half beat,
# -2 G major with a skip, -3 picks an A minor arpeggio.
strum() {  # strum N1,N2,N3 SECS OUT
  local n1 n2 n3; IFS=, read -r n1 n2 n3 <<<"$1"
  sx -n -r $rate -c 1 "$tmp/g1.wav" synth "$2" pluck "$n1" fade q 0.002 "$2" "$2" vol 0.5
  sx -n -r $rate -c 1 "$tmp/g2.wav" synth "$2" pluck "$n2" fade q 0.002 "$2" "$2" vol 0.45 pad 0.012
  sx -n -r $rate -c 1 "$tmp/g3.wav" synth "$2" pluck "$n3" fade q 0.002 "$2" "$2" vol 0.4 pad 0.024
  sx -m "$tmp/g1.wav" "$tmp/g2.wav" "$tmp/g3.wav" "$3" trim 0 "$2"
}
list=()
for i in 0 1 2 3 4 5 6 7; do strum C3,E3,G3 0.25 "$tmp/c$i.wav"; list+=("$tmp/c$i.wav"); done
sx "${list[@]}" "$tmp/a.wav"
finish "$tmp/a.wav" guitar-1 "gain -6"
list=()
for i in 0 1 2 3; do
  strum G2,B2,D3 0.375 "$tmp/d$i.wav"; strum G2,B2,D3 0.125 "$tmp/e$i.wav"; list+=("$tmp/d$i.wav" "$tmp/e$i.wav")
done
sx "${list[@]}" "$tmp/a.wav"
finish "$tmp/a.wav" guitar-2 "gain -6"
list=()
for n in A2 C3 E3 A3 E3 C3 A2 E3; do
  sx -n -r $rate -c 1 "$tmp/f$n${#list[@]}.wav" synth 0.25 pluck "$n" fade q 0.002 0.25 0.2 vol 0.6
  list+=("$tmp/f$n${#list[@]}.wav")
done
sx "${list[@]}" "$tmp/a.wav"
finish "$tmp/a.wav" guitar-3 "gain -6"

# sleep-breath: slow, soft breathing for a sleeping character: low-passed pink noise swelling in
# and out over 3 s, faded at both ends so it loops.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 3.0 pinknoise lowpass 500 tremolo 0.333 90 fade q 0.3 3.0 0.3 vol 0.5
finish "$tmp/a.wav" sleep-breath "gain -14"

# eat-munch: two quick crunches of band-passed brown noise: a bite.
sx -n -r $rate -c 1 "$tmp/1.wav" synth 0.07 brownnoise highpass 400 lowpass 2500 fade q 0.002 0.07 0.05
sx -n -r $rate -c 1 "$tmp/z.wav" trim 0 0.06
sx "$tmp/1.wav" "$tmp/z.wav" "$tmp/1.wav" "$tmp/a.wav"
finish "$tmp/a.wav" eat-munch "gain -6"

# grab: a short, soft falling "whup" of a sine, a hand closing on something.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.09 sine 700-380 fade h 0.004 0.09 0.05
finish "$tmp/a.wav" grab "gain -6"

# camera-shutter: a click and a clack 60 ms apart, high-passed white noise bursts.
sx -n -r $rate -c 1 "$tmp/1.wav" synth 0.02 whitenoise highpass 2000 fade q 0.001 0.02 0.015
sx -n -r $rate -c 1 "$tmp/2.wav" synth 0.035 whitenoise highpass 1200 lowpass 6000 fade q 0.001 0.035 0.03 vol 0.8
sx -n -r $rate -c 1 "$tmp/z.wav" trim 0 0.06
sx "$tmp/1.wav" "$tmp/z.wav" "$tmp/2.wav" "$tmp/a.wav"
finish "$tmp/a.wav" camera-shutter "gain -4"
# flush: the toilet flushing, a rush of water swelling and draining away, with a gurgle at the end.
sx -n -r $rate -c 1 "$tmp/n.wav" synth 1.1 pinknoise vol 0.5 highpass 200 lowpass 3000 tremolo 9 30 fade t 0.25 1.1 0.6
sx -n -r $rate -c 1 "$tmp/g.wav" synth 0.3 sine 300-140 tremolo 14 70 fade q 0.02 0.3 0.2 vol 0.5
sx "$tmp/n.wav" "$tmp/g.wav" "$tmp/a.wav"
finish "$tmp/a.wav" flush "gain -5"

# knife-cut: a quick swish and the chop of the blade on the board.
sx -n -r $rate -c 1 "$tmp/s.wav" synth 0.08 whitenoise vol 0.4 highpass 2500 fade q 0.01 0.08 0.05
sx -n -r $rate -c 1 "$tmp/c.wav" synth 0.09 sine 420-160 fade q 0.001 0.09 0.07
sx "$tmp/s.wav" "$tmp/c.wav" "$tmp/a.wav"
finish "$tmp/a.wav" knife-cut "gain -4"

# curtain: the soft swish of cloth drawn along its rail.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.4 pinknoise highpass 700 lowpass 4000 fade h 0.12 0.4 0.2 vol 0.6
finish "$tmp/a.wav" curtain "gain -8"

# --- music loops ---------------------------------------------------------------------------------
# Two calm loops built from the same parts: a plucked melody (Karplus-Strong "pluck") over a soft
# pad of sine chords with a slow swell, and a quiet low note on each bar. Every bar is the same
# length, so the loop closes on the bar it began with; both ends get a few milliseconds of fade.
#   melody NOTES BEAT OUT: NOTES are "name:beats" ("-" rests), BEAT is seconds per beat.
melody() {
  local list=() i=0 note len secs
  for item in $1; do
    note="${item%%:*}"; len="${item##*:}"
    secs=$(awk -v b="$2" -v n="$len" 'BEGIN { printf "%.4f", b * n }')
    if [[ "$note" == "-" ]]; then
      sx -n -r $rate -c 1 "$tmp/m$i.wav" trim 0 "$secs"
    else
      sx -n -r $rate -c 1 "$tmp/m$i.wav" synth "$secs" pluck "$note" fade q 0.005 "$secs" "$(awk -v s="$secs" 'BEGIN { printf "%.4f", s * 0.6 }')" vol 0.55
    fi
    list+=("$tmp/m$i.wav"); i=$((i + 1))
  done
  sx "${list[@]}" "$3"
}
#   pad CHORDS BAR OUT: CHORDS are "n1,n2,n3" per bar, BAR is seconds per bar.
pad() {
  local list=() i=0 n1 n2 n3 root
  for chord in $1; do
    IFS=, read -r n1 n2 n3 <<<"$chord"
    root="${n1%[0-9]}$(( ${n1: -1} - 1 ))"
    for n in "$n1" "$n2" "$n3"; do
      sx -n -r $rate -c 1 "$tmp/s$n.wav" synth "$2" sine "$n" tremolo 0.5 20 fade q 0.4 "$2" 0.6 vol 0.12
    done
    sx -m "$tmp/s$n1.wav" "$tmp/s$n2.wav" "$tmp/s$n3.wav" "$tmp/p$i.wav"
    sx -n -r $rate -c 1 "$tmp/b$i.wav" synth "$2" sine "$root" fade q 0.02 "$2" 1.2 vol 0.22
    sx -m "$tmp/p$i.wav" "$tmp/b$i.wav" "$tmp/q$i.wav"
    list+=("$tmp/q$i.wav"); i=$((i + 1))
  done
  sx "${list[@]}" "$3"
}
loop() {  # loop MELODY CHORDS BEAT NAME
  local bar; bar=$(awk -v b="$3" 'BEGIN { printf "%.4f", b * 4 }')
  melody "$1" "$3" "$tmp/mel.wav"
  pad "$2" "$bar" "$tmp/pad.wav"
  sx -m "$tmp/mel.wav" "$tmp/pad.wav" "$tmp/mix.wav" reverb 30 50 60
  sx "$tmp/mix.wav" "$tmp/end.wav" trim 0 "$(soxi -D "$tmp/mel.wav")" fade q 0.01 -0 0.02
  mv "$tmp/end.wav" "$tmp/mix.wav"
  sx "$tmp/mix.wav" -r 22050 -c 1 -C 3 "$out/$4.ogg" gain -n -4
}

# music-title: bright and bouncy, C major pentatonic, 100 beats a minute, eight bars.
loop "E4:1 G4:1 A4:1 G4:1  C5:2 A4:1 G4:1  E4:1 G4:1 A4:1 C5:1  D5:3 -:1 \
      E5:1 D5:1 C5:1 A4:1  G4:2 E4:1 G4:1  A4:1 G4:1 E4:1 D4:1  C4:3 -:1" \
     "C4,E4,G4 A3,C4,E4 F3,A3,C4 G3,B3,D4 C4,E4,G4 A3,C4,E4 F3,A3,C4 G3,B3,D4" 0.6 music-title

# music-rooms: slower and softer for playing in the house, F major pentatonic, 84 beats a minute.
loop "C5:2 A4:1 G4:1  F4:2 G4:2  A4:1 C5:1 D5:1 C5:1  A4:3 -:1 \
      G4:1 A4:1 C5:2  D5:1 C5:1 A4:2  G4:1 F4:1 D4:1 F4:1  G4:3 -:1 \
      C5:2 D5:1 C5:1  A4:2 G4:2  F4:1 G4:1 A4:1 C5:1  F4:3 -:1" \
     "F3,A3,C4 D3,F3,A3 A#3,D4,F4 C4,E4,G4 F3,A3,C4 D3,F3,A3 A#3,D4,F4 C4,E4,G4 F3,A3,C4 D3,F3,A3 A#3,D4,F4 F3,A3,C4" 0.714 music-rooms

# ambience-day: a light breeze with a few bird chirps; 6 s, faded at both ends so it loops softly.
sx -n -r $rate -c 1 "$tmp/w.wav" synth 6.0 pinknoise highpass 200 lowpass 1400 tremolo 0.3 40 fade q 0.5 6.0 0.5 vol 0.25
sx -n -r $rate -c 1 "$tmp/c1.wav" synth 0.09 sine 2600-3400 fade q 0.005 0.09 0.04 vol 0.5
sx -n -r $rate -c 1 "$tmp/c2.wav" synth 0.12 sine 3200-2400 fade q 0.005 0.12 0.05 vol 0.4
sx -n -r $rate -c 1 "$tmp/s.wav" synth 0.6 sine 0 vol 0
sx "$tmp/s.wav" "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/s.wav" "$tmp/s.wav" "$tmp/c1.wav" "$tmp/s.wav" "$tmp/c2.wav" "$tmp/c1.wav" "$tmp/s.wav" "$tmp/s.wav" "$tmp/s.wav" "$tmp/b.wav"
sx -m "$tmp/w.wav" "$tmp/b.wav" "$tmp/a.wav" trim 0 6.0
finish "$tmp/a.wav" ambience-day "gain -10"

# ambience-night: crickets (fast pulsing high tones) over a low, still breeze; 6 s, loops softly.
sx -n -r $rate -c 1 "$tmp/w.wav" synth 6.0 brownnoise lowpass 500 fade q 0.5 6.0 0.5 vol 0.3
sx -n -r $rate -c 1 "$tmp/k.wav" synth 6.0 sine 4400 tremolo 32 100 tremolo 0.7 90 fade q 0.5 6.0 0.5 vol 0.12
sx -m "$tmp/w.wav" "$tmp/k.wav" "$tmp/a.wav"
finish "$tmp/a.wav" ambience-night "gain -12"

# dance-1, dance-2: the dance carpet's two tunes, 2 s loops at 120 beats a minute: a thumping kick
# on every beat, a ticking hat between, and a bouncy square-ish melody over it (-1 in C, -2 in A
# minor, a little faster in its notes).
dance() {  # NAME NOTES...
  local name="$1"; shift
  local i=0 n f5
  for n in "$@"; do
    f5=$((n * 2))
    sx -n -r $rate -c 1 "$tmp/d$i.wav" synth 0.25 square $n sine $f5 remix 1 fade q 0.004 0.25 0.18 vol 0.35
    i=$((i + 1))
  done
  sx "$tmp"/d0.wav "$tmp"/d1.wav "$tmp"/d2.wav "$tmp"/d3.wav "$tmp"/d4.wav "$tmp"/d5.wav "$tmp"/d6.wav "$tmp"/d7.wav "$tmp/mel.wav"
  sx -n -r $rate -c 1 "$tmp/kick.wav" synth 0.5 sine 150-45 fade q 0.002 0.5 0.4 vol 0.9
  sx -n -r $rate -c 1 "$tmp/hat0.wav" synth 0.25 whitenoise highpass 6000 fade q 0.001 0.05 0.04 vol 0.3 pad 0.25 0
  sx "$tmp/kick.wav" "$tmp/kick.wav" "$tmp/kick.wav" "$tmp/kick.wav" "$tmp/beat.wav"
  sx "$tmp/hat0.wav" "$tmp/hat0.wav" "$tmp/hat0.wav" "$tmp/hat0.wav" "$tmp/hats.wav"
  sx -m "$tmp/beat.wav" "$tmp/hats.wav" "$tmp/mel.wav" "$tmp/a.wav" trim 0 2.0
  finish "$tmp/a.wav" "$name" "gain -8"
}
dance dance-1 523 523 659 784 659 784 880 784
dance dance-2 440 523 659 523 587 698 659 523

# clock-tick: the alarm clock's tick-tock, 1 s: two short high clicks half a second apart, the
# second a little lower.
sx -n -r $rate -c 1 "$tmp/t1.wav" synth 0.03 sine 3200 fade q 0.001 0.03 0.025 vol 0.6 pad 0 0.47
sx -n -r $rate -c 1 "$tmp/t2.wav" synth 0.03 sine 2600 fade q 0.001 0.03 0.025 vol 0.5 pad 0 0.47
sx "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/a.wav"
finish "$tmp/a.wav" clock-tick "gain -10"

# alarm-ring: the alarm clock ringing, 1 s: a bell tone (two close sines) hammered 16 times a
# second, with a short breath at the end so the loop is heard as rings.
sx -n -r $rate -c 1 "$tmp/a1.wav" synth 0.8 sine 1760 sine 1790 remix 1 tremolo 16 100 fade q 0.01 0.8 0.05 vol 0.5 pad 0 0.2
finish "$tmp/a1.wav" alarm-ring "gain -10"

# book-take: a book lifted off its place: a quick papery rustle, rising.
sx -n -r $rate -c 1 "$tmp/a.wav" synth 0.16 whitenoise bandpass 3200 1200h fade q 0.01 0.16 0.1 vol 0.5
sx -n -r $rate -c 1 "$tmp/t.wav" synth 0.16 sine 500-900 fade q 0.005 0.16 0.12 vol 0.15
sx -m "$tmp/a.wav" "$tmp/t.wav" "$tmp/b.wav"
finish "$tmp/b.wav" book-take "gain -6"

# book-drop: a book landing flat: a soft low slap with a little paper in it.
sx -n -r $rate -c 1 "$tmp/t.wav" synth 0.14 sine 180-70 fade q 0.002 0.14 0.11
sx -n -r $rate -c 1 "$tmp/n.wav" synth 0.07 pinknoise lowpass 2500 fade q 0.001 0.07 0.06 vol 0.5
sx -m "$tmp/t.wav" "$tmp/n.wav" "$tmp/a.wav"
finish "$tmp/a.wav" book-drop "gain -4"

# cabinet-slide: a sliding door rolling along its rail for 0.3 s, stopping with a soft knock.
sx -n -r $rate -c 1 "$tmp/r.wav" synth 0.28 brownnoise lowpass 700 tremolo 30 40 fade q 0.03 0.28 0.05 vol 0.8
sx -n -r $rate -c 1 "$tmp/k.wav" synth 0.06 sine 220-110 fade q 0.001 0.06 0.05 vol 0.6
sx "$tmp/r.wav" "$tmp/k.wav" "$tmp/a.wav"
finish "$tmp/a.wav" cabinet-slide "gain -5"

# --- study computer ------------------------------------------------------------------------------
# computer-on: the computer starting, three soft sine notes going up (G4 C5 E5) that ring into each
# other, 0.7 s.
sx -n -r $rate -c 1 "$tmp/c1.wav" synth 0.7 sine 392 fade q 0.005 0.7 0.5 vol 0.5
sx -n -r $rate -c 1 "$tmp/c2.wav" synth 0.55 sine 523 fade q 0.005 0.55 0.4 vol 0.5 pad 0.15 0
sx -n -r $rate -c 1 "$tmp/c3.wav" synth 0.4 sine 659 sine 1318 remix 1 fade q 0.005 0.4 0.3 vol 0.5 pad 0.3 0
sx -m "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav" "$tmp/a.wav"
finish "$tmp/a.wav" computer-on "gain -8"

# computer-off: the same notes coming down (E5 C5), short, and a low hum dying away, 0.45 s.
sx -n -r $rate -c 1 "$tmp/c1.wav" synth 0.15 sine 659 fade q 0.005 0.15 0.08 vol 0.5
sx -n -r $rate -c 1 "$tmp/c2.wav" synth 0.3 sine 523 fade q 0.005 0.3 0.25 vol 0.5
sx "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c12.wav"
sx -n -r $rate -c 1 "$tmp/h.wav" synth 0.45 sine 120-60 fade q 0.01 0.45 0.4 vol 0.3
sx -m "$tmp/c12.wav" "$tmp/h.wav" "$tmp/a.wav"
finish "$tmp/a.wav" computer-off "gain -8"

# speaker-start: the computer's speakers waking, a low thump with a little crackle, 0.3 s.
sx -n -r $rate -c 1 "$tmp/t.wav" synth 0.3 sine 90-50 fade q 0.003 0.3 0.25 vol 0.8
sx -n -r $rate -c 1 "$tmp/n.wav" synth 0.12 brownnoise highpass 800 fade q 0.001 0.12 0.1 vol 0.25
sx -m "$tmp/t.wav" "$tmp/n.wav" "$tmp/a.wav"
finish "$tmp/a.wav" speaker-start "gain -4"

# speaker-music: what the computer's speakers play, a bouncy tune over a bass note on each beat:
# eight 250 ms square-and-sine notes (G4 B4 D5 G5 F5 D5 E5 C5) over A2 and F2; 2 s, on the beat.
i=0
for f in 392 494 587 784 698 587 659 523; do
  sx -n -r $rate -c 1 "$tmp/s$i.wav" synth 0.25 square $f sine $((f * 2)) remix 1 vol 0.3 lowpass 2500 fade q 0.004 0.25 0.2
  i=$((i + 1))
done
sx "$tmp"/s0.wav "$tmp"/s1.wav "$tmp"/s2.wav "$tmp"/s3.wav "$tmp"/s4.wav "$tmp"/s5.wav "$tmp"/s6.wav "$tmp"/s7.wav "$tmp/mel.wav"
sx -n -r $rate -c 1 "$tmp/b1.wav" synth 0.5 sine 110 fade q 0.005 0.5 0.35 vol 0.5
sx -n -r $rate -c 1 "$tmp/b2.wav" synth 0.5 sine 87 fade q 0.005 0.5 0.35 vol 0.5
sx "$tmp/b1.wav" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b2.wav" "$tmp/bass.wav"
sx -m "$tmp/mel.wav" "$tmp/bass.wav" "$tmp/a.wav" trim 0 2.0
finish "$tmp/a.wav" speaker-music "gain -8"

# octopus-squeak: the plush octopus squeezed, 0.25 s: a sine squeak bending up and down with a fast
# wobble, like a toy's squeaker.
sx -n -r $rate -c 1 "$tmp/s1.wav" synth 0.12 sine 700-1250 fade q 0.005 0.12 0.02 vol 0.6
sx -n -r $rate -c 1 "$tmp/s2.wav" synth 0.13 sine 1250-820 fade q 0.005 0.13 0.08 vol 0.6
sx "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/a.wav" tremolo 28 40
finish "$tmp/a.wav" octopus-squeak "gain -8"

# aircon-loop: the air conditioner blowing, 2 s: pink noise low-passed at 1200 Hz over a soft
# 120 Hz hum, faded for looping.
sx -n -r $rate -c 1 "$tmp/h.wav" synth 2.0 sine 120 vol 0.15
sx -n -r $rate -c 1 "$tmp/n.wav" synth 2.0 pinknoise lowpass 1200 vol 0.5
sx -m "$tmp/h.wav" "$tmp/n.wav" "$tmp/a.wav" fade q 0.05 2.0 0.05
finish "$tmp/a.wav" aircon-loop "gain -14"

# drawer-slide: a drawer pulled or pushed, 0.3 s: low-passed brown noise swelling and fading, then a
# soft 30 ms wooden knock.
sx -n -r $rate -c 1 "$tmp/n.wav" synth 0.27 brownnoise lowpass 900 fade t 0.08 0.27 0.12 vol 0.7
sx -n -r $rate -c 1 "$tmp/k.wav" synth 0.03 sine 320 fade q 0.001 0.03 0.025 vol 0.6
sx "$tmp/n.wav" "$tmp/k.wav" "$tmp/a.wav"
finish "$tmp/a.wav" drawer-slide "gain -6"

ls -l "$out"/*.ogg
