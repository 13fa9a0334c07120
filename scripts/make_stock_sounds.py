#!/usr/bin/env python3
"""Writes the stock sounds of data/audio: generated tones as 16-bit mono WAV
files at 22050 Hz, with the wave bank, the sound bank and the global
settings that play them. Run it again after changing a sound."""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "audio")


def write_wave(name, samples):
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def tone(freqs, seconds, decay, level=0.6):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * decay) * min(1.0, i / 40.0) * min(1.0, (n - i) / 40.0)
        out.append(level * env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wave("click.wav", tone([1800.0], 0.04, 90.0))
    write_wave("confirm.wav", tone([660.0], 0.08, 20.0) + tone([990.0], 0.12, 20.0))
    write_wave("error.wav", tone([140.0, 147.0], 0.25, 8.0))
    # a whole number of periods, so that it loops without a click
    write_wave("hum.wav", tone([110.0, 165.0], 1.0, 0.0, 0.3))
    with open(os.path.join(OUT, "stock_static.xwb"), "w") as f:
        f.write("halvane-wave-bank 1\n# wave  file\n"
                "click    click.wav\nconfirm  confirm.wav\nerror    error.wav\nhum      hum.wav\n")
    with open(os.path.join(OUT, "stock.xsb"), "w") as f:
        f.write("halvane-sound-bank 1\n"
                "# cue       category wave-bank     wave     volume loops variables\n"
                "ui_click    UI       stock_static  click    1.0    0     CueInstanceVolume\n"
                "ui_confirm  UI       stock_static  confirm  1.0    0     CueInstanceVolume\n"
                "ui_error    UI       stock_static  error    0.8    0     CueInstanceVolume\n"
                "ambient_hum Ambient  stock_static  hum      0.5    255   CueInstanceVolume Distance OrientationAngle\n")
    with open(os.path.join(OUT, "global.xgs"), "w") as f:
        f.write("halvane-global-settings 1\n"
                "# categories of the sound banks, with their start volumes\n"
                "category Default 1.0\ncategory Effect 1.0\ncategory Music 1.0\ncategory Speech 1.0\n"
                "category Ambient 1.0\ncategory UI 1.0\n"
                "variable SpeedOfSound 343.5\n"
                "# full volume up to 10 units from the listener, silent beyond 400\n"
                "distance 10 400\n")


if __name__ == "__main__":
    main()
