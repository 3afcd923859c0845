#!/usr/bin/env python3
"""Makes the game's sounds (assets/audio/*.wav) from code, with the standard library only.

    scripts/make_sounds.py [OUT_DIR]     # default: assets/audio beside this script's repo

Every file is 16-bit mono PCM at 22050 Hz (the game converts to its device format
when it loads them). The output is the same on every run: no randomness, no clock.

The button press is a short bright blip at 2637 Hz; the music stays below 1 kHz, so
a test that records the game's output can tell the two apart by frequency.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
BUTTON_HZ = 2637.0  # E7: above everything the music plays


def note(name):
    """Frequency of a note such as "A4" or "C#3"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3,
             "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def tone(buf, start, length, freq, amp, attack=0.005, release=None, harmonics=(1.0,), glide_to=None):
    """Adds a tone to buf (floats) from `start` seconds for `length` seconds."""
    release = length if release is None else release
    n0, n = int(start * RATE), int(length * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (t / length)
        phase += 2.0 * math.pi * f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-4.0 * t / release)
        env *= min(1.0, (length - t) / 0.004)  # no click at the end
        s = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics))
        j = n0 + i
        if j < len(buf):
            buf[j] += amp * env * s


def write(path, buf):
    peak = max(1e-9, max(abs(x) for x in buf))
    scale = min(1.0, 0.89 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(x * scale * 32767))) for x in buf))


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def button_press():
    buf = silence(0.09)
    tone(buf, 0.0, 0.09, BUTTON_HZ, 0.8, attack=0.002, release=0.05)
    return buf


def pickup():
    buf = silence(0.14)
    tone(buf, 0.0, 0.14, note("E5"), 0.6, attack=0.003, release=0.12, harmonics=(1.0, 0.3), glide_to=note("E6"))
    return buf


def level_win():
    buf = silence(1.1)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        tone(buf, 0.12 * i, 1.1 - 0.12 * i, note(n), 0.35, release=0.5, harmonics=(1.0, 0.4, 0.15))
    return buf


def level_fail():
    buf = silence(1.2)
    for i, n in enumerate(["G4", "D#4", "C4"]):
        tone(buf, 0.22 * i, 1.2 - 0.22 * i, note(n), 0.4, release=0.45, harmonics=(1.0, 0.5, 0.25))
    return buf


def main_menu_loop():
    """Eight seconds, 120 beats a minute, four chords; every note ends inside the loop."""
    beat = 0.5
    buf = silence(16 * beat)
    chords = [["C3", "E3", "G3"], ["A2", "C3", "E3"], ["F2", "A2", "C3"], ["G2", "B2", "D3"]]
    melody = ["E4", "G4", "A4", "G4", "C4", "E4", "D4", "E4",
              "A3", "C4", "D4", "C4", "B3", "D4", "G4", "D4"]
    for bar, chord in enumerate(chords):
        for n in chord:
            tone(buf, bar * 4 * beat, 4 * beat - 0.01, note(n), 0.16, attack=0.08, release=3.0)
        tone(buf, bar * 4 * beat, 2 * beat, note(chord[0]) / 2,
             0.25, attack=0.01, release=0.8)
    for i, n in enumerate(melody):
        tone(buf, i * beat, beat - 0.01, note(n), 0.2, attack=0.005, release=0.35, harmonics=(1.0, 0.2))
    return buf


SOUNDS = {
    "button_press.wav": button_press,
    "pickup.wav": pickup,
    "level_win.wav": level_win,
    "level_fail.wav": level_fail,
    "main_menu_loop.wav": main_menu_loop,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS.items():
        write(os.path.join(out, name), make())
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
