#!/usr/bin/env bash
# Renders every sound effect and music loop of Nine Chests with sox, from nothing but its
# synthesiser: no samples, no recordings.
#
#   tools/make_sounds.sh [output-dir]      (default: assets/audio next to this script)
#
# Writes the 18 effects (OGG Vorbis, mono, 44.1 kHz), the 16 music loops bgm01..bgm16
# (OGG Vorbis, stereo, 44.1 kHz) and sounds.json (file and length of every record).
# Rerunning rewrites everything. sox runs with -R, which seeds its noise generators, so a
# rerun gives the same audio.
#
# Needs: bash 4+, sox with the Vorbis format (libsox-fmt-all).
set -euo pipefail
shopt -s extglob
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/../assets/audio}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/nc_sounds.XXXXXX")
trap 'rm -rf "$work"' EXIT

SR=44100
QUALITY=3               # Vorbis quality: small files, clean enough for synth timbres
MUSIC_LUFS_CDB=-1600    # music target loudness, centi-LU (ungated BS.1770 estimate)
MUSIC_PEAK_CDB=-150     # music sample-peak ceiling, centi-dB (room for Vorbis overshoot)
FX_PEAK_CDB=-100        # effects sample-peak ceiling, centi-dB

EFFECTS=(coin hitButton hitButton_02 hitItem getItem openChest openChest_02 levelUp_01 levelUp_02
    die die_02 damage damage_02 click gameOver rebirth blitz bird_cry)

# ---------------------------------------------------------------------------------------------
# Small sox helpers. Intermediates are 24-bit WAV; levels are kept low so sums never clip.

# syn CHANNELS OUT.wav EFFECTS...  - synthesise from the null input.
syn() {
    local ch=$1 dst=$2
    shift 2
    sox -R -r "$SR" -c "$ch" -n -b 24 "$dst" "$@"
}

# mixdown OUT.wav IN.wav...  - sum the inputs at unity gain.
mixdown() {
    local dst=$1 args=()
    shift
    if (($# == 1)); then
        cp "$1" "$dst"
        return
    fi
    local f
    for f in "$@"; do args+=(-v 1 "$f"); done
    sox -R -m "${args[@]}" -b 24 "$dst"
}

# fx_done NAME LEVEL_DB IN.wav  - brings one effect to a weighted RMS level (see stat_cdb; peaks
# stay under FX_PEAK_CDB) and encodes it. Levelling by weighted RMS rather than by peak keeps
# short and long, thin and dense, low and shrill effects about equally loud.
fx_done() {
    local pk rms g
    read -r pk rms < <(stat_cdb "$3")
    g=$(($(to_cdb "$2") - rms))
    ((FX_PEAK_CDB - pk < g)) && g=$((FX_PEAK_CDB - pk))
    sox -R "$3" -C "$QUALITY" -r "$SR" -c 1 "$out/$1.ogg" gain "$(from_cdb $g)"
}

# secs MS  - milliseconds as decimal seconds text.
secs() { printf "%d.%03d" $(($1 / 1000)) $(($1 % 1000)); }

# Decimal dB text ("-17.53") to integer centi-dB.
to_cdb() {
    local v=$1 sign=1 int frac
    [[ $v == -* ]] && { sign=-1; v=${v#-}; }
    int=${v%%.*}
    if [[ $v == *.* ]]; then frac=${v#*.}00; else frac=00; fi
    echo $((sign * (10#${int:-0} * 100 + 10#${frac:0:2})))
}

# Integer centi-dB to decimal text.
from_cdb() {
    local v=$1 sign=""
    ((v < 0)) && { sign=-; v=$((-v)); }
    printf '%s%d.%02d' "$sign" $((v / 100)) $((v % 100))
}

# stat_cdb FILE  - prints "PEAK KRMS" in centi-dB: the sample peak, and the RMS over all channels
# after the loudness weighting of ITU BS.1770 (a 38 Hz high-pass and a +4 dB shelf above about
# 1.7 kHz). Loudness in LUFS is KRMS - 0.69 dB for mono and KRMS + 2.32 dB for stereo with
# both channels alike; our material never pauses, so the standard's gating is left out.
stat_cdb() {
    local pk="" rms="" line
    while IFS= read -r line; do
        case $line in "Pk lev dB"*) read -r _ _ _ pk _ <<<"$line" ;; esac
    done < <(sox "$1" -n stats 2>&1)
    while IFS= read -r line; do
        case $line in "RMS lev dB"*) read -r _ _ _ rms _ <<<"$line" ;; esac
    done < <(sox "$1" -n highpass 38 treble 4 1681 0.71q stats 2>&1)
    echo "$(to_cdb "$pk") $(to_cdb "$rms")"
}

# ---------------------------------------------------------------------------------------------
# Sound effects. Times are in seconds; "%N" is N semitones above A4 (440 Hz).
# Decays: every "fade t 0 0 L" multiplies by a falling ramp, so k of them give (1 - t/L)^k,
# a fast-then-slow fall that reads as a struck or plucked sound.
# Falling or rising sweeps on triangle, square and sawtooth use "-": with "/" this sox renders those
# waveforms as a flat line.

fx_coin() {
    local d=$work/fx/coin
    mkdir -p "$d"
    # Two bright partials, the second a fourth higher; the inharmonic overtone makes it metallic.
    syn 2 "$d/a.wav" synth 0.07 sine %26 sine 5450 remix 1v0.6,2v0.12 \
        fade t 0.001 0 0.03 fade t 0 0 0.07
    syn 2 "$d/b.wav" synth 0.16 sine %31 sine 7280 remix 1v0.6,2v0.10 \
        fade t 0.001 0 0.16 fade t 0 0 0.16 pad 0.05
    mixdown "$d/m.wav" "$d/a.wav" "$d/b.wav"
    fx_done coin -16 "$d/m.wav"
}

fx_hitButton() {
    local d=$work/fx/hitButton
    mkdir -p "$d"
    # Soft pop: a quick downward sine drop with a tiny tick on the front.
    syn 1 "$d/a.wav" synth 0.10 sine 640/260 fade t 0.002 0 0.10 fade t 0 0 0.10 vol 0.6
    syn 1 "$d/b.wav" synth 0.008 sine 2300 fade t 0.001 0 0.008 fade t 0 0 0.008 vol 0.15
    mixdown "$d/m.wav" "$d/a.wav" "$d/b.wav"
    fx_done hitButton -17 "$d/m.wav"
}

fx_hitButton_02() {
    local d=$work/fx/hitButton_02
    mkdir -p "$d"
    # Higher "bloop": a rising sweep with a little triangle body.
    syn 2 "$d/a.wav" synth 0.13 sine 480/1150 triangle 480-1150 remix 1v0.5,2v0.15 \
        fade t 0.003 0 0.13 fade t 0 0 0.13 lowpass 6000
    fx_done hitButton_02 -16 "$d/a.wav"
}

fx_hitItem() {
    local d=$work/fx/hitItem
    mkdir -p "$d"
    # Sparkle: a fast E-major run up to E7 over a fluttering high noise shimmer.
    local parts=() i=0 n
    for n in 19 23 26 31; do
        syn 2 "$d/n$i.wav" synth 0.14 sine %$n sine %$((n + 12)) remix 1v0.45,2v0.08 \
            fade t 0.001 0 0.14 fade t 0 0 0.14 fade t 0 0 0.14 pad "$(secs $((i * 35)))"
        parts+=("$d/n$i.wav")
        i=$((i + 1))
    done
    syn 1 "$d/s.wav" synth 0.24 whitenoise vol 0.12 highpass 6500 tremolo 38 90 \
        fade t 0.01 0 0.24 fade t 0 0 0.24 pad 0.02
    mixdown "$d/m.wav" "${parts[@]}" "$d/s.wav"
    fx_done hitItem -15 "$d/m.wav"
}

fx_getItem() {
    local d=$work/fx/getItem
    mkdir -p "$d"
    # Rising C major arpeggio, the top note held a little longer.
    syn 2 "$d/a.wav" synth 0.09 triangle %3 sine %15 remix 1v0.5,2v0.1 fade t 0.002 0 0.03
    syn 2 "$d/b.wav" synth 0.09 triangle %7 sine %19 remix 1v0.5,2v0.1 fade t 0.002 0 0.03 pad 0.075
    syn 2 "$d/c.wav" synth 0.09 triangle %10 sine %22 remix 1v0.5,2v0.1 fade t 0.002 0 0.03 pad 0.15
    syn 2 "$d/e.wav" synth 0.22 triangle %15 sine %27 remix 1v0.5,2v0.1 \
        fade t 0.002 0 0.22 fade t 0 0 0.22 pad 0.225
    mixdown "$d/m.wav" "$d/a.wav" "$d/b.wav" "$d/c.wav" "$d/e.wav"
    fx_done getItem -15 "$d/m.wav"
}

fx_openChest() {
    local d=$work/fx/openChest
    mkdir -p "$d"
    # Lid thunk, a short wooden creak (buzzing low saw through a narrow band), then a chime.
    syn 1 "$d/k.wav" synth 0.07 sine 190/85 fade t 0.001 0 0.07 fade t 0 0 0.07 vol 0.7
    syn 1 "$d/c.wav" synth 0.22 sawtooth 95:140 vol 0.9 tremolo 27 85 bandpass 850 1.5q \
        lowpass 2500 fade h 0.03 0 0.06 pad 0.02
    syn 3 "$d/h.wav" synth 0.34 sine %15 sine %19 sine %22 remix - \
        fade t 0.002 0 0.34 fade t 0 0 0.34 vol 0.6 pad 0.16
    local parts=("$d/k.wav" "$d/c.wav" "$d/h.wav") i=0 n
    for n in 22 27 31; do
        syn 1 "$d/s$i.wav" synth 0.2 sine %$n fade t 0.001 0 0.2 fade t 0 0 0.2 fade t 0 0 0.2 \
            vol 0.3 pad "$(secs $((160 + i * 40)))"
        parts+=("$d/s$i.wav")
        i=$((i + 1))
    done
    mixdown "$d/m.wav" "${parts[@]}"
    sox "$d/m.wav" -b 24 "$d/t.wav" fade t 0 0.5 0.03 trim 0 0.5
    fx_done openChest -14 "$d/t.wav"
}

fx_openChest_02() {
    local d=$work/fx/openChest_02
    mkdir -p "$d"
    # Magic: a shimmering Dmaj7 swell, a pentatonic run climbing over it, sparkling noise,
    # all in a small room.
    syn 3 "$d/p.wav" synth 0.8 sine %17 sine %21 sine %24 remix - tremolo 11 35 \
        fade q 0.12 0 0.5 vol 0.5
    syn 1 "$d/q.wav" synth 0.8 sine %28 tremolo 7 50 fade q 0.2 0 0.5 vol 0.12
    local parts=("$d/p.wav" "$d/q.wav") i=0 n t
    for n in 17 19 21 24 26 29 31 33; do
        t=$((i * 55))
        syn 2 "$d/r$i.wav" synth 0.26 sine %$n sine %$((n + 12)) remix 1v0.35,2v0.06 \
            fade t 0.001 0 0.26 fade t 0 0 0.26 fade t 0 0 0.26 pad "$(secs $t)"
        parts+=("$d/r$i.wav")
        i=$((i + 1))
    done
    syn 1 "$d/s.wav" synth 0.6 whitenoise vol 0.1 highpass 7000 tremolo 29 95 \
        fade h 0.1 0 0.35 pad 0.1
    parts+=("$d/s.wav")
    mixdown "$d/m.wav" "${parts[@]}"
    sox "$d/m.wav" -b 24 "$d/p.wav" pad 0 0.3
    sox "$d/p.wav" -b 24 "$d/t.wav" gain -6 reverb 45 40 40 100 0 -3 fade t 0 0.8 0.2 trim 0 0.8
    fx_done openChest_02 -14 "$d/t.wav"
}

fx_levelUp_01() {
    local d=$work/fx/levelUp_01
    mkdir -p "$d"
    # G-B-D in a soft chip voice (quarter-duty square plus a sine an octave up).
    local parts=() i=0 n len
    for n in 10 14 17; do
        len=0.09
        ((i == 2)) && len=0.28
        syn 2 "$d/n$i.wav" synth $len square %$n 0 0 25 sine %$((n + 12)) remix 1v0.25,2v0.25 \
            lowpass 5000 fade t 0.002 0 $len fade t 0 0 $len pad "$(secs $((i * 70)))"
        parts+=("$d/n$i.wav")
        i=$((i + 1))
    done
    mixdown "$d/m.wav" "${parts[@]}"
    fx_done levelUp_01 -15 "$d/m.wav"
}

fx_levelUp_02() {
    local d=$work/fx/levelUp_02
    mkdir -p "$d"
    # Fanfare: C-E-G-C then a held E over a C chord, topped with a sparkle run.
    local parts=() i=0 n
    for n in 3 7 10 15; do
        syn 2 "$d/n$i.wav" synth 0.12 square %$n 0 0 25 sine %$((n + 12)) remix 1v0.22,2v0.22 \
            lowpass 5000 fade t 0.002 0 0.05 pad "$(secs $((i * 80)))"
        parts+=("$d/n$i.wav")
        i=$((i + 1))
    done
    syn 2 "$d/top.wav" synth 0.55 square %19 0 0 25 sine %31 remix 1v0.22,2v0.22 lowpass 5000 \
        tremolo 6 20 fade t 0.002 0 0.55 fade t 0 0 0.55 pad 0.32
    syn 3 "$d/ch.wav" synth 0.55 triangle %10 triangle %15 triangle %3 remix - \
        fade t 0.003 0 0.55 fade t 0 0 0.55 vol 0.5 pad 0.32
    parts+=("$d/top.wav" "$d/ch.wav")
    i=0
    for n in 27 31 34 39; do
        syn 1 "$d/s$i.wav" synth 0.18 sine %$n fade t 0.001 0 0.18 fade t 0 0 0.18 fade t 0 0 0.18 \
            vol 0.12 pad "$(secs $((360 + i * 60)))"
        parts+=("$d/s$i.wav")
        i=$((i + 1))
    done
    syn 1 "$d/sh.wav" synth 0.45 whitenoise vol 0.07 highpass 8000 tremolo 31 90 \
        fade h 0.05 0 0.3 pad 0.36
    parts+=("$d/sh.wav")
    mixdown "$d/m.wav" "${parts[@]}"
    fx_done levelUp_02 -14 "$d/m.wav"
}

fx_die() {
    local d=$work/fx/die
    mkdir -p "$d"
    # Comic falling "bwoop" with a wobble.
    syn 2 "$d/a.wav" synth 0.4 triangle 880-140 square 880-140 0 0 25 remix 1v0.6,2v0.15 \
        tremolo 14 35 lowpass 2500 fade t 0.002 0 0.16
    fx_done die -15 "$d/a.wav"
}

fx_die_02() {
    local d=$work/fx/die_02
    mkdir -p "$d"
    # Soft poof: a puff of dark noise and a low sigh.
    syn 1 "$d/a.wav" synth 0.45 pinknoise vol 0.7 highpass 150 lowpass 1400 \
        fade t 0.03 0 0.45 fade t 0 0 0.45
    syn 1 "$d/b.wav" synth 0.32 sine 330/150 fade q 0.02 0 0.32 fade t 0 0 0.32 vol 0.25
    mixdown "$d/m.wav" "$d/a.wav" "$d/b.wav"
    fx_done die_02 -17 "$d/m.wav"
}

fx_damage() {
    local d=$work/fx/damage
    mkdir -p "$d"
    # Punch: a bright noise crack over a low dropping thump, lightly driven.
    syn 1 "$d/n.wav" synth 0.07 whitenoise vol 0.5 highpass 700 lowpass 6000 \
        fade t 0 0 0.07 fade t 0 0 0.07 fade t 0 0 0.07
    syn 1 "$d/t.wav" synth 0.16 sine 180/50 fade t 0.001 0 0.16 fade t 0 0 0.16 vol 0.7
    mixdown "$d/m.wav" "$d/n.wav" "$d/t.wav"
    sox "$d/m.wav" -b 24 "$d/o.wav" overdrive 6 gain -3
    fx_done damage -14 "$d/o.wav"
}

fx_damage_02() {
    local d=$work/fx/damage_02
    mkdir -p "$d"
    # Lighter hit: shorter, higher, thinner.
    syn 1 "$d/n.wav" synth 0.045 whitenoise vol 0.45 highpass 2500 fade t 0 0 0.045 \
        fade t 0 0 0.045 fade t 0 0 0.045
    syn 1 "$d/t.wav" synth 0.09 sine 320/130 fade t 0.001 0 0.09 fade t 0 0 0.09 vol 0.5
    mixdown "$d/m.wav" "$d/n.wav" "$d/t.wav"
    fx_done damage_02 -17 "$d/m.wav"
}

fx_click() {
    local d=$work/fx/click
    mkdir -p "$d"
    syn 1 "$d/a.wav" synth 0.025 sine 2900 fade t 0 0 0.025 fade t 0 0 0.025 fade t 0 0 0.025 \
        fade t 0 0 0.025 vol 0.6
    syn 1 "$d/b.wav" synth 0.008 whitenoise vol 0.2 highpass 4000 fade t 0 0 0.008
    mixdown "$d/m.wav" "$d/a.wav" "$d/b.wav"
    fx_done click -22 "$d/m.wav"
}

fx_gameOver() {
    local d=$work/fx/gameOver
    mkdir -p "$d"
    # G - Eb - D - C in C minor, the last note held and wavering, a low C minor chord beneath.
    local parts=() i=0 n
    for n in -2 -6 -7; do
        syn 2 "$d/n$i.wav" synth 0.21 triangle %$n square %$n 0 0 12.5 remix 1v0.5,2v0.07 \
            lowpass 2200 fade h 0.006 0 0.03 pad "$(secs $((i * 200)))"
        parts+=("$d/n$i.wav")
        i=$((i + 1))
    done
    syn 2 "$d/l.wav" synth 0.6 triangle %-9 square %-9 0 0 12.5 remix 1v0.5,2v0.07 lowpass 2200 \
        tremolo 5 30 fade h 0.006 0 0.35 pad 0.6
    syn 3 "$d/c.wav" synth 0.6 sine %-21 sine %-18 sine %-14 remix - fade h 0.05 0 0.4 vol 0.4 pad 0.6
    parts+=("$d/l.wav" "$d/c.wav")
    mixdown "$d/m.wav" "${parts[@]}"
    fx_done gameOver -15 "$d/m.wav"
}

fx_rebirth() {
    local d=$work/fx/rebirth
    mkdir -p "$d"
    # Rising whoosh: overlapping puffs of noise whose band climbs, plus a climbing sine, then a
    # bright wide C major chord with a sparkle run, in a room.
    local parts=() i=0 f v t
    local bands=(300 420 600 850 1200 1700 2400 3300 4500)
    local vols=(0.25 0.28 0.31 0.34 0.37 0.40 0.43 0.46 0.50)
    for f in "${bands[@]}"; do
        v=${vols[$i]}
        t=$((i * 12))
        syn 1 "$d/w$i.wav" synth 0.36 pinknoise vol "$v" bandpass "$f" 1.2q fade h 0.17 0 0.18 \
            pad "$(secs $((t * 10)))"
        parts+=("$d/w$i.wav")
        i=$((i + 1))
    done
    syn 1 "$d/s.wav" synth 1.3 sine 160/1400 fade q 0.6 0 0.15 vol 0.15
    syn 3 "$d/c1.wav" synth 0.75 triangle %-9 triangle %-2 triangle %3 remix - \
        fade t 0.01 0 0.75 fade t 0 0 0.75 vol 0.6 pad 1.25
    syn 3 "$d/c2.wav" synth 0.75 sine %7 sine %10 sine %15 remix - \
        fade t 0.01 0 0.75 fade t 0 0 0.75 vol 0.5 pad 1.25
    parts+=("$d/s.wav" "$d/c1.wav" "$d/c2.wav")
    i=0
    for f in 15 19 22 27 31; do
        t=$((125 + i * 5))
        syn 1 "$d/p$i.wav" synth 0.3 sine %$f fade t 0.001 0 0.3 fade t 0 0 0.3 fade t 0 0 0.3 \
            vol 0.15 pad "$(secs $((t * 10)))"
        parts+=("$d/p$i.wav")
        i=$((i + 1))
    done
    mixdown "$d/m.wav" "${parts[@]}"
    sox "$d/m.wav" -b 24 "$d/p.wav" pad 0 0.3
    sox "$d/p.wav" -b 24 "$d/t.wav" gain -6 reverb 40 50 60 100 0 -4 fade t 0 2.0 0.2 trim 0 2.0
    fx_done rebirth -14 "$d/t.wav"
}

fx_blitz() {
    local d=$work/fx/blitz
    mkdir -p "$d"
    # Electric zap: two slightly detuned buzzy sweeps falling fast, chopped at 55 Hz, driven,
    # with a crackle and a spark at the front.
    syn 2 "$d/z.wav" synth 0.55 sawtooth 2400-180 square 2460-185 remix 1v0.3,2v0.15 \
        tremolo 55 90 overdrive 8 vol 0.5 lowpass 6000 fade t 0.002 0 0.2
    syn 1 "$d/c.wav" synth 0.6 whitenoise vol 0.25 highpass 3000 tremolo 23 100 \
        fade t 0 0 0.6 fade t 0 0 0.6
    syn 1 "$d/s.wav" synth 0.03 whitenoise vol 0.2 highpass 5000 fade t 0 0 0.03
    mixdown "$d/m.wav" "$d/z.wav" "$d/c.wav" "$d/s.wav"
    fx_done blitz -15 "$d/m.wav"
}

fx_bird_cry() {
    local d=$work/fx/bird_cry
    mkdir -p "$d"
    # Two chirps, each a fast swoop up then a shorter fall (the halves cross-fade over 3 ms),
    # with a quick warble; the second chirp is higher and longer.
    syn 1 "$d/a1.wav" synth 0.05 sine 2800/4300 tremolo 70 40 fade h 0.006 0 0.003 vol 0.5
    syn 1 "$d/a2.wav" synth 0.04 sine 4300/3300 tremolo 70 40 fade h 0.003 0 0.012 vol 0.5 pad 0.047
    syn 1 "$d/b1.wav" synth 0.06 sine 3000/4700 tremolo 70 40 fade h 0.006 0 0.003 vol 0.5 pad 0.14
    syn 1 "$d/b2.wav" synth 0.05 sine 4700/3600 tremolo 70 40 fade h 0.003 0 0.015 vol 0.5 pad 0.197
    mixdown "$d/m.wav" "$d/a1.wav" "$d/a2.wav" "$d/b1.wav" "$d/b2.wav"
    fx_done bird_cry -16 "$d/m.wav"
}

# ---------------------------------------------------------------------------------------------
# Music. Each loop is a short tune on an eighth-note grid: a melody line, a bass line, chords
# (held pad, arpeggio and/or stabs) and light drums. Every voice is a concatenation of notes
# rendered exactly to their length (each with a few ms of fade in and out), so the voices line
# up to the sample and the loop is a whole number of bars. The compressor and the room run over
# two copies of the loop and keep the second: its start then carries the reverb tail and the
# compressor state of the end, which makes the wrap seamless.
#
# A track sets these and calls render_track:
#   BPM      must divide 1323000 so an eighth is a whole number of samples
#   METER    beats per bar (4 or 3)      BARS  bars in the loop
#   TONIC    melody tonic, semitones from A4       SCALE  7 semitone steps of the mode
#   CHORDS   one token per bar: a scale degree (0 = tonic) or "a,b" for two halves
#   MEL      melody, one token per eighth: degree (negative or >= 7 for other octaves),
#            "-" hold, "." rest; "|" marks bars and is ignored
#   MEL_INST MEL_VOL
#   BASS     pattern per bar (or per two bars): R root, F fifth, T third, O octave, - .
#   BASS_INST BASS_VOL
#   PAD_INST PAD_VOL           held chords (empty: none)
#   ARP ARP_INST ARP_VOL       chord tones 0-2 (3 = root an octave up), - and .
#   STAB STAB_INST STAB_VOL    x = chord, - hold, . rest
#   DRUMS    list of "sound:pattern:volume"
#   REVERB   reverberance in percent

reset_track() {
    BPM=120 METER=4 BARS=4 TONIC=3 SCALE=(0 2 4 5 7 9 11) CHORDS="" MEL=""
    MEL_INST=pluck MEL_VOL=0.3 BASS="" BASS_INST=tbass BASS_VOL=0.4
    PAD_INST="" PAD_VOL=0.15 ARP="" ARP_INST=pluck ARP_VOL=0.15 STAB="" STAB_INST=stabpluck
    STAB_VOL=0.15 DRUMS=() REVERB=35
}

# d2s BASE DEGREE  - semitone of a scale degree over BASE, in REPLY.
d2s() {
    local base=$1 deg=$2 q
    if ((deg >= 0)); then q=$((deg / 7)); else q=$((-((-deg + 6) / 7))); fi
    REPLY=$((base + 12 * q + SCALE[deg - 7 * q]))
}

# Renders one monophonic note (or rest) of N samples into the cache, path in REPLY.
note_file() {
    local inst=$1 s=$2 n=$3 vol=$4
    local f=$tdir/n_${inst}_${s}_${n}_${vol}.wav
    REPLY=$f
    [[ -e $f ]] && return 0
    local m rel=$((n / 3))
    case $inst in
        rest) syn 1 "$f" trim 0 "${n}s" ;;
        pluck) syn 1 "$f" synth "${n}s" pluck %$s vol "$vol" lowpass 5000 fade t 0.002 0 0.015 ;;
        harp) syn 1 "$f" synth "${n}s" pluck %$s 0 0 60 vol "$vol" lowpass 3500 fade t 0.002 0 0.02 ;;
        marimba | bell | musicbox | steel)
            # Struck: a fixed decay, then silence up to the note's length.
            case $inst in
                marimba) m=15435 ;; bell) m=39690 ;; musicbox) m=26460 ;; steel) m=22050 ;;
            esac
            ((m > n)) && m=$n
            case $inst in
                marimba) syn 2 "$f" synth "${m}s" sine %$s sine %$((s + 24)) remix 1v0.88,2v0.1 \
                    fade t 0.002 0 "${m}s" fade t 0 0 "${m}s" fade t 0 0 "${m}s" vol "$vol" \
                    pad 0 $((n - m))s ;;
                bell) syn 3 "$f" synth "${m}s" sine %$s sine %$((s + 12)) sine %$((s + 19)).3 \
                    remix 1v0.72,2v0.22,3v0.06 fade t 0.001 0 "${m}s" fade t 0 0 "${m}s" vol "$vol" \
                    pad 0 $((n - m))s ;;
                musicbox) syn 2 "$f" synth "${m}s" sine %$s sine %$((s + 12)) remix 1v0.8,2v0.2 \
                    fade t 0.001 0 "${m}s" fade t 0 0 "${m}s" fade t 0 0 "${m}s" vol "$vol" \
                    pad 0 $((n - m))s ;;
                steel) syn 3 "$f" synth "${m}s" sine %$s sine %$((s + 12)) sine %$((s + 19)) \
                    remix 1v0.62,2v0.25,3v0.13 fade t 0.003 0 "${m}s" fade t 0 0 "${m}s" vol "$vol" \
                    pad 0 $((n - m))s ;;
            esac
            ;;
        flute) syn 1 "$f" synth "${n}s" triangle %$s vol "$vol" tremolo 5 12 lowpass 4000 \
            fade h 0.025 0 0.04 ;;
        lead) syn 1 "$f" synth "${n}s" square %$s 0 0 25 vol "$vol" lowpass 3200 \
            fade t 0.003 0 "${rel}s" ;;
        saw) syn 2 "$f" synth "${n}s" sawtooth %$s sawtooth %$s.1 remix 1v0.5,2v0.5 vol "$vol" \
            lowpass 2200 fade t 0.004 0 "${rel}s" ;;
        tbass) syn 2 "$f" synth "${n}s" triangle %$s sine %$s remix 1v0.6,2v0.4 vol "$vol" \
            lowpass 1500 fade t 0.004 0 "$((n / 2))s" ;;
        pbass) syn 1 "$f" synth "${n}s" pluck %$s vol "$vol" lowpass 1200 fade t 0.003 0 0.02 ;;
        sqbass) syn 1 "$f" synth "${n}s" square %$s vol "$vol" lowpass 800 fade t 0.003 0 "${rel}s" ;;
        *) echo "make_sounds: unknown instrument $inst" >&2; return 1 ;;
    esac
}

# Renders one three-note chord of N samples into the cache, path in REPLY.
chord_file() {
    local inst=$1 a=$2 b=$3 c=$4 n=$5 vol=$6
    local f=$tdir/c_${inst}_${a}_${b}_${c}_${n}_${vol}.wav
    REPLY=$f
    [[ -e $f ]] && return 0
    case $inst in
        padsine) syn 3 "$f" synth "${n}s" sine %$a sine %$b sine %$c remix - vol "$vol" tremolo 4 8 \
            fade h 0.06 0 0.12 ;;
        padtri) syn 3 "$f" synth "${n}s" triangle %$a triangle %$b triangle %$c remix - vol "$vol" \
            lowpass 2500 fade h 0.06 0 0.12 ;;
        padsaw) syn 3 "$f" synth "${n}s" sawtooth %$a sawtooth %$b sawtooth %$c remix - vol "$vol" \
            lowpass 1100 fade h 0.1 0 0.15 ;;
        stabpluck) syn 3 "$f" synth "${n}s" pluck %$a pluck %$b pluck %$c remix - vol "$vol" \
            lowpass 4000 fade t 0.002 0 0.02 ;;
        stabsq) syn 3 "$f" synth "${n}s" square %$a square %$b square %$c remix - vol "$vol" \
            lowpass 2000 fade t 0.002 0 "$((n * 7 / 10))s" ;;
        *) echo "make_sounds: unknown chord instrument $inst" >&2; return 1 ;;
    esac
}

# Renders one drum hit padded with silence to N samples, path in REPLY.
drum_file() {
    local snd=$1 n=$2 vol=$3 m
    local f=$tdir/d_${snd}_${n}_${vol}.wav
    REPLY=$f
    [[ -e $f ]] && return 0
    case $snd in
        kick) m=9700 ;; snare) m=7900 ;; hat) m=2200 ;; shaker) m=3500 ;; tom) m=11000 ;;
        drip) m=6600 ;; rim) m=1800 ;;
        *) echo "make_sounds: unknown drum $snd" >&2; return 1 ;;
    esac
    ((m > n)) && m=$n
    local e=(fade t 0 0 "${m}s" fade t 0 0 "${m}s")
    case $snd in
        kick) syn 1 "$f" synth "${m}s" sine 150/45 fade t 0.001 0 "${m}s" "${e[@]}" vol "$vol" \
            pad 0 $((n - m))s ;;
        snare) syn 2 "$f" synth "${m}s" whitenoise sine 195/160 remix 1v0.65,2v0.35 vol "$vol" \
            highpass 250 lowpass 7000 "${e[@]}" fade t 0 0 "${m}s" pad 0 $((n - m))s ;;
        hat) syn 1 "$f" synth "${m}s" whitenoise vol "$vol" highpass 7000 "${e[@]}" pad 0 $((n - m))s ;;
        shaker) syn 1 "$f" synth "${m}s" whitenoise vol "$vol" bandpass 6000 1q fade h 0.02 0 "${m}s" \
            pad 0 $((n - m))s ;;
        tom) syn 1 "$f" synth "${m}s" sine 220/140 fade t 0.001 0 "${m}s" "${e[@]}" vol "$vol" \
            pad 0 $((n - m))s ;;
        drip) syn 1 "$f" synth "${m}s" sine 1900/950 fade t 0.001 0 "${m}s" "${e[@]}" vol "$vol" \
            pad 0 $((n - m))s ;;
        rim) syn 2 "$f" synth "${m}s" sine 1700 whitenoise remix 1v0.6,2v0.4 vol "$vol" \
            bandpass 2000 2q "${e[@]}" pad 0 $((n - m))s ;;
    esac
}

# tokens STRING STEPS  - splits a pattern into TOK, repeating it to STEPS tokens.
tokens() {
    local raw=${1//|/ } steps=$2 i
    local -a base
    read -r -a base <<<"$raw"
    local len=${#base[@]}
    ((len > 0)) || { echo "make_sounds: $NAME: empty pattern" >&2; return 1; }
    ((steps % len == 0)) || {
        echo "make_sounds: $NAME: pattern of $len tokens does not fit $steps steps" >&2
        return 1
    }
    TOK=()
    for ((i = 0; i < steps; i++)); do TOK+=("${base[i % len]}"); done
}

# Splits TOK into events: EV_START, EV_LEN (steps) and EV_VAL ("." for a rest).
events() {
    EV_START=() EV_LEN=() EV_VAL=()
    local i t k=-1
    for ((i = 0; i < ${#TOK[@]}; i++)); do
        t=${TOK[i]}
        if [[ $t == "-" && $k -ge 0 ]]; then
            EV_LEN[k]=$((EV_LEN[k] + 1))
        elif [[ $t == "." || $t == "-" ]] && ((k >= 0)) && [[ ${EV_VAL[k]} == "." ]]; then
            EV_LEN[k]=$((EV_LEN[k] + 1))
        else
            [[ $t == "-" ]] && t=.
            k=$((k + 1))
            EV_START[k]=$i EV_LEN[k]=1 EV_VAL[k]=$t
        fi
    done
}

# voice_from_files OUT.wav LEFT RIGHT FILES...  - concatenates and places in the stereo field.
voice_from_files() {
    local dst=$1 l=$2 r=$3
    shift 3
    sox "$@" -b 24 "$dst.mono.wav"
    sox "$dst.mono.wav" -b 24 "$dst" remix 1v"$l" 1v"$r"
}

render_track() {
    tdir=$work/music/$NAME
    mkdir -p "$tdir"
    ((1323000 % BPM == 0)) || { echo "make_sounds: $NAME: tempo $BPM not on the sample grid" >&2; return 1; }
    local step=$((1323000 / BPM)) steps=$((BARS * METER * 2)) bar=$((METER * 2))
    local loop=$((steps * step)) i j
    local voices=() files=()

    # Chord root degree at every step.
    local -a chord_at=() ctok
    read -r -a ctok <<<"$CHORDS"
    ((${#ctok[@]} == BARS)) || { echo "make_sounds: $NAME: ${#ctok[@]} chords for $BARS bars" >&2; return 1; }
    for ((i = 0; i < steps; i++)); do
        local c=${ctok[i / bar]}
        if [[ $c == *,* ]]; then
            if ((i % bar < bar / 2)); then c=${c%,*}; else c=${c#*,}; fi
        fi
        chord_at[i]=$c
    done

    # Registers: chords around G3..F#4, bass around A1..G#2.
    local padbase=$((TONIC - 12)) bassbase=$((TONIC - 24))
    while ((padbase > -4)); do padbase=$((padbase - 12)); done
    while ((padbase < -15)); do padbase=$((padbase + 12)); done
    while ((bassbase > -25)); do bassbase=$((bassbase - 12)); done
    while ((bassbase < -36)); do bassbase=$((bassbase + 12)); done

    # chord_tones DEGREE -> CT (three semitones, root lowest).
    chord_tones() {
        local r=$1
        ((r >= 4)) && r=$((r - 7))
        d2s $padbase $r; CT=($REPLY)
        d2s $padbase $((r + 2)); CT+=($REPLY)
        d2s $padbase $((r + 4)); CT+=($REPLY)
    }

    # Melody.
    tokens "$MEL" $steps
    events
    files=()
    for ((j = 0; j < ${#EV_START[@]}; j++)); do
        if [[ ${EV_VAL[j]} == . ]]; then
            note_file rest 0 $((EV_LEN[j] * step)) 0
        else
            d2s $TONIC "${EV_VAL[j]}"
            note_file "$MEL_INST" $REPLY $((EV_LEN[j] * step)) "$MEL_VOL"
        fi
        files+=("$REPLY")
    done
    voice_from_files "$tdir/v_mel.wav" 0.85 0.7 "${files[@]}"
    voices+=("$tdir/v_mel.wav")

    # Bass.
    if [[ -n $BASS ]]; then
        tokens "$BASS" $steps
        events
        files=()
        for ((j = 0; j < ${#EV_START[@]}; j++)); do
            local v=${EV_VAL[j]} r=${chord_at[EV_START[j]]}
            if [[ $v == . ]]; then
                note_file rest 0 $((EV_LEN[j] * step)) 0
            else
                ((r >= 5)) && r=$((r - 7))
                case $v in
                    R) d2s $bassbase $r ;;
                    F) d2s $bassbase $((r + 4)) ;;
                    T) d2s $bassbase $((r + 2)) ;;
                    O) d2s $bassbase $r; REPLY=$((REPLY + 12)) ;;
                    *) echo "make_sounds: $NAME: bad bass token $v" >&2; return 1 ;;
                esac
                note_file "$BASS_INST" $REPLY $((EV_LEN[j] * step)) "$BASS_VOL"
            fi
            files+=("$REPLY")
        done
        voice_from_files "$tdir/v_bass.wav" 0.9 0.9 "${files[@]}"
        voices+=("$tdir/v_bass.wav")
    fi

    # Held chords: one event per chord change.
    if [[ -n $PAD_INST ]]; then
        TOK=()
        for ((i = 0; i < steps; i++)); do
            if ((i > 0)) && [[ ${chord_at[i]} == "${chord_at[i - 1]}" ]] && ((i % bar != 0)); then
                TOK+=(-)
            else
                TOK+=("${chord_at[i]}")
            fi
        done
        events
        files=()
        for ((j = 0; j < ${#EV_START[@]}; j++)); do
            chord_tones "${EV_VAL[j]}"
            chord_file "$PAD_INST" "${CT[0]}" "${CT[1]}" "${CT[2]}" $((EV_LEN[j] * step)) "$PAD_VOL"
            files+=("$REPLY")
        done
        voice_from_files "$tdir/v_pad.wav" 0.75 0.85 "${files[@]}"
        voices+=("$tdir/v_pad.wav")
    fi

    # Arpeggio over the chord tones.
    if [[ -n $ARP ]]; then
        tokens "$ARP" $steps
        events
        files=()
        for ((j = 0; j < ${#EV_START[@]}; j++)); do
            local v=${EV_VAL[j]}
            if [[ $v == . ]]; then
                note_file rest 0 $((EV_LEN[j] * step)) 0
            else
                chord_tones "${chord_at[EV_START[j]]}"
                if ((v == 3)); then REPLY=$((CT[0] + 12)); else REPLY=${CT[v]}; fi
                note_file "$ARP_INST" $((REPLY + 12)) $((EV_LEN[j] * step)) "$ARP_VOL"
            fi
            files+=("$REPLY")
        done
        voice_from_files "$tdir/v_arp.wav" 0.6 0.9 "${files[@]}"
        voices+=("$tdir/v_arp.wav")
    fi

    # Chord stabs.
    if [[ -n $STAB ]]; then
        tokens "$STAB" $steps
        events
        files=()
        for ((j = 0; j < ${#EV_START[@]}; j++)); do
            if [[ ${EV_VAL[j]} == . ]]; then
                note_file rest 0 $((EV_LEN[j] * step)) 0
            else
                chord_tones "${chord_at[EV_START[j]]}"
                chord_file "$STAB_INST" $((CT[0] + 12)) $((CT[1] + 12)) $((CT[2] + 12)) \
                    $((EV_LEN[j] * step)) "$STAB_VOL"
            fi
            files+=("$REPLY")
        done
        voice_from_files "$tdir/v_stab.wav" 0.9 0.65 "${files[@]}"
        voices+=("$tdir/v_stab.wav")
    fi

    # Drums: one voice per sound.
    local dr k=0
    for dr in ${DRUMS[@]+"${DRUMS[@]}"}; do
        local snd=${dr%%:*} rest=${dr#*:}
        local pat=${rest%:*} vol=${rest##*:} pl=0.8 pr=0.8
        pat=${pat//./. }
        pat=${pat//x/x }
        tokens "$pat" $steps
        events
        files=()
        for ((j = 0; j < ${#EV_START[@]}; j++)); do
            if [[ ${EV_VAL[j]} == . ]]; then
                note_file rest 0 $((EV_LEN[j] * step)) 0
            else
                drum_file "$snd" $((EV_LEN[j] * step)) "$vol"
            fi
            files+=("$REPLY")
        done
        case $snd in hat | shaker | drip) pl=0.55 pr=0.8 ;; rim | tom) pl=0.8 pr=0.6 ;; esac
        voice_from_files "$tdir/v_drum$k.wav" $pl $pr "${files[@]}"
        voices+=("$tdir/v_drum$k.wav")
        k=$((k + 1))
    done

    for i in "${voices[@]}"; do
        local got
        got=$(soxi -s "$i")
        ((got == loop)) || { echo "make_sounds: $NAME: voice $i has $got samples, want $loop" >&2; return 1; }
    done

    # Mix, then run the room over two copies and keep the second (seamless wrap).
    local args=()
    for i in "${voices[@]}"; do args+=(-v 0.5 "$i"); done
    sox -R -m "${args[@]}" -b 24 "$tdir/mix.wav"
    sox -R "$tdir/mix.wav" "$tdir/mix.wav" -b 24 "$tdir/loop.wav" highpass 35 \
        gain -n -3 compand 0.001,0.15 6:-60,-60,-20,-20,0,-10 0 -90 \
        reverb "$REVERB" 50 70 80 8 -5 trim "${loop}s" "${loop}s"
    got=$(soxi -s "$tdir/loop.wav")
    ((got == loop)) || { echo "make_sounds: $NAME: loop has $got samples, want $loop" >&2; return 1; }

    # Level: reach the target loudness unless that would push the peak over the ceiling.
    local pk rms g
    read -r pk rms < <(stat_cdb "$tdir/loop.wav")
    g=$((MUSIC_LUFS_CDB - 232 - rms))
    ((MUSIC_PEAK_CDB - pk < g)) && g=$((MUSIC_PEAK_CDB - pk))
    sox -R "$tdir/loop.wav" -C "$QUALITY" -r "$SR" "$out/$NAME.ogg" gain "$(from_cdb $g)"
}

# ---------------------------------------------------------------------------------------------
# The sixteen tunes. Map moods: 01 sunny fields, 02 green forest, 03 desert, 04 snowy hills,
# 05 seaside, 06 crystal cave, 07 volcano, 08 sky islands, 09 night village, 10 candy fair,
# 11 old temple, 12 ice castle, 13 spooky wood, 14 star sea, 15 cloud palace, 16 golden kingdom.

bgm01() { # Sunny fields: C major, bouncy marimba over a plucked arpeggio.
    reset_track
    NAME=bgm01 BPM=120 BARS=8 TONIC=3
    CHORDS="0 4 5 3 0 4 3 4"
    MEL="4 - 2 0 2 4 7 - | 6 - 4 - 1 - 4 - | 5 4 2 4 5 - 7 - | 8 - 7 5 3 - . . |
         4 - 2 0 2 4 9 - | 8 - 7 6 4 - 1 - | 5 - 3 5 7 - 5 3 | 4 - 1 - 6 - . ."
    MEL_INST=marimba MEL_VOL=0.5
    BASS="R . . R F . R ." BASS_INST=tbass BASS_VOL=0.42
    ARP="0 1 2 1 3 1 2 1" ARP_INST=pluck ARP_VOL=0.14
    DRUMS=("kick:x...x...:0.5" "snare:..x...x.:0.35" "hat:.x.x.x.x:0.2")
}

bgm02() { # Green forest: E dorian, flute over a harp and a soft shaker.
    reset_track
    NAME=bgm02 BPM=100 BARS=4 TONIC=7 SCALE=(0 2 3 5 7 9 10)
    CHORDS="0 3 0 6"
    MEL="0 - 2 4 3 - 2 1 | 2 - 3 5 4 - 2 - | 4 - 7 - 6 4 5 4 | 3 - 1 - 6 - - ."
    MEL_INST=flute MEL_VOL=0.3
    BASS="R - . . F - R ." BASS_INST=pbass BASS_VOL=0.45
    PAD_INST=padsine PAD_VOL=0.07
    ARP="0 1 2 3 2 1 2 1" ARP_INST=harp ARP_VOL=0.15
    DRUMS=("kick:x.......:0.35" "shaker:xxxxxxxx:0.14")
    REVERB=50
}

bgm03() { # Desert: D phrygian dominant, plucked oud-like line, drone and hand drums.
    reset_track
    NAME=bgm03 BPM=98 BARS=4 TONIC=5 SCALE=(0 1 4 5 7 8 10)
    CHORDS="0 1 0 6"
    MEL="0 1 2 1 0 - 4 - | 5 4 3 2 1 - - - | 2 3 4 5 4 3 2 1 | 2 1 0 - -1 - 0 -"
    MEL_INST=pluck MEL_VOL=0.36
    BASS="R . R R . R F ." BASS_INST=pbass BASS_VOL=0.45
    PAD_INST=padsaw PAD_VOL=0.08
    DRUMS=("tom:x..x..x.:0.4" "rim:..x...xx:0.25" "shaker:.x.x.x.x:0.12")
    REVERB=40
}

bgm04() { # Snowy hills: F major waltz, music box and warm pad.
    reset_track
    NAME=bgm04 BPM=90 METER=3 BARS=8 TONIC=8
    CHORDS="0 5 3 4 0 5 1 4"
    MEL="4 - - 2 4 7 | 5 - - 2 - 0 | 3 - 5 7 5 3 | 6 - 4 - 1 - |
         4 - - 2 4 7 | 9 - - 7 5 - | 8 - 5 - 3 1 | 4 - - - - ."
    MEL_INST=musicbox MEL_VOL=0.5
    BASS="R - - . . ." BASS_INST=tbass BASS_VOL=0.38
    PAD_INST=padsine PAD_VOL=0.09
    STAB=". . x . x ." STAB_INST=stabpluck STAB_VOL=0.2
    DRUMS=("shaker:..x.x.:0.15")
    REVERB=60
}

bgm05() { # Seaside: A major, steel drum melody and offbeat guitar stabs.
    reset_track
    NAME=bgm05 BPM=105 BARS=4 TONIC=0
    CHORDS="0 3 4 3"
    MEL="4 4 2 4 7 - 4 - | 5 - 3 5 7 - 8 7 | 6 - 4 6 8 - 9 8 | 7 - 5 - 3 - 2 1"
    MEL_INST=steel MEL_VOL=0.5
    BASS="R . . R . . F ." BASS_INST=tbass BASS_VOL=0.42
    STAB=". x . x . x . x" STAB_INST=stabpluck STAB_VOL=0.28
    DRUMS=("kick:x...x...:0.45" "rim:...x..x.:0.25" "shaker:xxxxxxxx:0.14")
}

bgm06() { # Crystal cave: B minor, sparse marimba, dark pad and water drips.
    reset_track
    NAME=bgm06 BPM=90 BARS=4 TONIC=2 SCALE=(0 2 3 5 7 8 10)
    CHORDS="0 5 0 6"
    MEL="0 . 2 . 4 - 3 2 | 5 - 4 2 0 - . . | 7 . 4 . 2 - 3 4 | 3 - 2 1 2 - - ."
    MEL_INST=marimba MEL_VOL=0.5
    BASS="R - - - F - - -" BASS_INST=pbass BASS_VOL=0.45
    PAD_INST=padsine PAD_VOL=0.1
    DRUMS=("kick:x.......:0.3" "drip:...x.....x..x...:0.15")
    REVERB=70
}

bgm07() { # Volcano: F# harmonic minor, driving saw lead, square bass and full drums.
    reset_track
    NAME=bgm07 BPM=140 BARS=8 TONIC=-3 SCALE=(0 2 3 5 7 8 11)
    CHORDS="0 5 3 4 0 5 3 4"
    MEL="0 - 0 2 4 - 2 0 | 5 - 4 2 0 - 2 - | 3 - 5 7 5 - 3 - | 4 - 6 - 1 - 4 - |
         7 - 7 6 7 - 4 - | 5 - 7 5 4 - 2 - | 3 5 7 5 3 5 7 8 | 8 - 6 - 4 - - ."
    MEL_INST=saw MEL_VOL=0.4
    BASS="R R O R R R O R" BASS_INST=sqbass BASS_VOL=0.14
    STAB="x - . x - . x ." STAB_INST=stabsq STAB_VOL=0.1
    DRUMS=("kick:x..x..x.:0.55" "snare:..x...x.:0.45" "hat:xxxxxxxx:0.2")
    REVERB=25
}

bgm08() { # Sky islands: Eb lydian, airy bells over a pad and a slow harp arpeggio.
    reset_track
    NAME=bgm08 BPM=84 BARS=4 TONIC=6 SCALE=(0 2 4 6 7 9 11)
    CHORDS="0 1 2 1"
    MEL="4 - - 2 3 - 4 - | 5 - 3 - 1 - 3 5 | 6 - - 4 2 - 4 6 | 5 - 3 - 1 - - ."
    MEL_INST=bell MEL_VOL=0.45
    BASS="R - - - F - - -" BASS_INST=tbass BASS_VOL=0.25
    PAD_INST=padsine PAD_VOL=0.11
    ARP="0 2 1 3 0 2 1 3" ARP_INST=harp ARP_VOL=0.1
    DRUMS=("shaker:..x...x.:0.15")
    REVERB=65
}

bgm09() { # Night village: C minor, soft flute, plucked arpeggio, a quiet rim.
    reset_track
    NAME=bgm09 BPM=84 BARS=4 TONIC=3 SCALE=(0 2 3 5 7 8 10)
    CHORDS="0 5 2 6"
    MEL="4 - 2 - 0 - 2 3 | 2 - - 0 5 - 4 - | 4 - 6 - 7 - 6 4 | 3 - 1 - -1 - - ."
    MEL_INST=flute MEL_VOL=0.28
    BASS="R - - - F - - -" BASS_INST=tbass BASS_VOL=0.28
    PAD_INST=padtri PAD_VOL=0.06
    ARP="0 1 2 1 0 1 2 1" ARP_INST=pluck ARP_VOL=0.12
    DRUMS=("rim:..x...x.:0.15" "hat:.x.x.x.x:0.12")
    REVERB=55
}

bgm10() { # Candy fair: Bb major oom-pah, chirpy square lead.
    reset_track
    NAME=bgm10 BPM=135 BARS=8 TONIC=1
    CHORDS="0 3 0 4 0 3 4 4"
    MEL="4 2 4 7 4 - 2 - | 5 - 3 - 7 - 5 - | 4 2 4 7 9 - 7 - | 8 - 6 - 4 - . . |
         4 2 4 7 4 - 2 - | 5 - 7 - 10 - 9 7 | 8 - 6 4 6 - 8 - | 6 - - - 8 - - ."
    MEL_INST=lead MEL_VOL=0.2
    BASS="R . F . R . F ." BASS_INST=tbass BASS_VOL=0.42
    STAB=". x . x . x . x" STAB_INST=stabpluck STAB_VOL=0.25
    DRUMS=("kick:x...x...:0.5" "snare:..x...x.:0.38" "hat:.x.x.x.x:0.2")
}

bgm11() { # Old temple: A minor pentatonic line on a koto-like pluck, drone, hand drums.
    reset_track
    NAME=bgm11 BPM=98 BARS=4 TONIC=0 SCALE=(0 2 3 5 7 8 10)
    CHORDS="0 3 0 6"
    MEL="7 - 6 4 3 - 4 - | 3 - 2 0 2 - 3 - | 4 6 7 9 7 - 6 4 | 6 - 4 - 3 - - ."
    MEL_INST=harp MEL_VOL=0.4
    BASS="R . . . R . F ." BASS_INST=pbass BASS_VOL=0.45
    PAD_INST=padsaw PAD_VOL=0.07
    DRUMS=("tom:x..x..x.:0.35" "rim:....x...:0.2")
    REVERB=60
}

bgm12() { # Ice castle: C# harmonic minor waltz, bells and a glassy arpeggio.
    reset_track
    NAME=bgm12 BPM=100 METER=3 BARS=8 TONIC=4 SCALE=(0 2 3 5 7 8 11)
    CHORDS="0 3 5 4 0 3 4 4"
    MEL="4 - - 2 - 0 | 3 - 5 7 - 5 | 7 - - 2 - 5 | 6 - 4 1 - - |
         4 - 7 9 - 7 | 10 - - 7 5 3 | 8 - 6 - 4 - | 6 - - - - ."
    MEL_INST=bell MEL_VOL=0.45
    BASS="R - - . . ." BASS_INST=tbass BASS_VOL=0.38
    PAD_INST=padsine PAD_VOL=0.08
    ARP="0 1 2 3 2 1" ARP_INST=pluck ARP_VOL=0.1
    REVERB=65
}

bgm13() { # Spooky wood: G harmonic minor, staccato square line and bass, friendly rather than scary.
    reset_track
    NAME=bgm13 BPM=125 BARS=8 TONIC=-2 SCALE=(0 2 3 5 7 8 11)
    CHORDS="0 5 3 4 0 5 3 4"
    MEL="0 . 4 . 2 . 7 - | 5 - 4 . 2 . 0 . | 3 . 5 . 7 . 10 - | 8 - 6 - 4 - 1 . |
         7 . 6 . 7 . 4 . | 5 . 4 . 5 . 2 . | 3 . 2 . 3 . 5 . | 4 - - . 6 - 1 ."
    MEL_INST=lead MEL_VOL=0.22
    BASS="R . O . R . O ." BASS_INST=sqbass BASS_VOL=0.16
    PAD_INST=padsine PAD_VOL=0.07
    DRUMS=("kick:x...x...:0.45" "snare:....x...:0.38" "hat:..x...x.:0.18")
    REVERB=45
}

bgm14() { # Star sea: Ab lydian, bells over a quiet square arpeggio and a saw pad.
    reset_track
    NAME=bgm14 BPM=105 BARS=4 TONIC=-1 SCALE=(0 2 4 6 7 9 11)
    CHORDS="0 1 5 1"
    MEL="4 - - 7 6 - 4 - | 5 - 3 - 1 - - . | 7 - 9 - 12 - 9 7 | 8 - 5 - 3 - - ."
    MEL_INST=bell MEL_VOL=0.45
    BASS="R - - - F - - -" BASS_INST=tbass BASS_VOL=0.28
    PAD_INST=padsaw PAD_VOL=0.07
    ARP="0 1 2 3 0 1 2 3" ARP_INST=lead ARP_VOL=0.06
    DRUMS=("kick:x.......:0.35" "hat:..x...x.:0.14")
    REVERB=60
}

bgm15() { # Cloud palace: G major chorale, flute over pad and harp, no drums.
    reset_track
    NAME=bgm15 BPM=84 BARS=4 TONIC=10
    CHORDS="0 2 3 4"
    MEL="4 - 2 - 0 - 2 4 | 6 - 4 - 2 - 4 - | 5 - 4 - 3 - 2 - | 1 - -1 - 1 - - ."
    MEL_INST=flute MEL_VOL=0.26
    BASS="R - - - F - - -" BASS_INST=tbass BASS_VOL=0.28
    PAD_INST=padsine PAD_VOL=0.11
    ARP="0 1 2 3 2 1 0 1" ARP_INST=harp ARP_VOL=0.12
    REVERB=70
}

bgm16() { # Golden kingdom: D major march, bright square fanfare, full drums.
    reset_track
    NAME=bgm16 BPM=140 BARS=8 TONIC=5
    CHORDS="0 3 4 0 5 3 1 4"
    MEL="0 - 0 2 4 - 7 - | 7 - 5 - 3 - 5 - | 4 - 6 - 8 - 6 - | 7 - - - 4 - 2 - |
         5 - 5 7 9 - 7 - | 10 - 9 - 7 - 5 - | 8 - 7 - 5 - 3 - | 4 - 1 - 6 - 4 ."
    MEL_INST=lead MEL_VOL=0.2
    BASS="R . R . F . R ." BASS_INST=tbass BASS_VOL=0.42
    STAB="x . . x . . x ." STAB_INST=stabsq STAB_VOL=0.1
    DRUMS=("kick:x...x...:0.5" "snare:..x...xx:0.42" "hat:xxxxxxxx:0.18")
    REVERB=30
}

# ---------------------------------------------------------------------------------------------

start=$SECONDS
pids=()
for e in "${EFFECTS[@]}"; do
    "fx_$e" &
    pids+=($!)
done
for i in $(seq -w 1 16); do
    (
        "bgm$i"
        render_track
    ) &
    pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
((failed == 0)) || { echo "make_sounds: some sounds failed" >&2; exit 1; }

# Seconds as soxi prints them, without trailing zeros.
seconds_of() {
    local s
    s=$(soxi -D "$1")
    s=${s%%+(0)}
    [[ $s == *. ]] && s=${s}0
    echo "$s"
}

{
    echo '{'
    echo '  "effects": {'
    n=${#EFFECTS[@]}
    for ((i = 0; i < n; i++)); do
        e=${EFFECTS[i]}
        sep=,
        ((i == n - 1)) && sep=""
        printf '    "%s": {"file": "%s.ogg", "seconds": %s}%s\n' "$e" "$e" \
            "$(seconds_of "$out/$e.ogg")" "$sep"
    done
    echo '  },'
    echo '  "music": {'
    for i in $(seq -w 1 16); do
        sep=,
        ((10#$i == 16)) && sep=""
        printf '    "bgm%s": {"file": "bgm%s.ogg", "seconds": %s}%s\n' "$i" "$i" \
            "$(seconds_of "$out/bgm$i.ogg")" "$sep"
    done
    echo '  }'
    echo '}'
} >"$out/sounds.json"

# Summary: decoded peak and estimated loudness of every file; clipping or silence fails the run.
printf '%-17s %9s %8s %6s %5s\n' file seconds peak_dB LUFS kB
total=0 bad=0
for f in "${EFFECTS[@]}" $(printf 'bgm%s ' $(seq -w 1 16)); do
    read -r pk rms < <(stat_cdb "$out/$f.ogg")
    if (($(soxi -c "$out/$f.ogg") == 2)); then lufs=$((rms + 232)); else lufs=$((rms - 69)); fi
    size=$(stat -c %s "$out/$f.ogg")
    total=$((total + size))
    printf '%-17s %9s %8s %6s %5d\n' "$f.ogg" "$(seconds_of "$out/$f.ogg")" "$(from_cdb "$pk")" \
        "$(from_cdb "$lufs")" $((size / 1024))
    if ((pk >= 0 || lufs < -4000)); then
        echo "make_sounds: $f.ogg clips or is nearly silent" >&2
        bad=1
    fi
done
echo "total $((total / 1024)) kB in $((SECONDS - start)) s"
exit $bad
