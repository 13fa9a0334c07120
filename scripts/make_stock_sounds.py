#!/usr/bin/env python3
"""Writes the stock sounds of data/audio: generated tones as 16-bit mono WAV
files at 22050 Hz, with the wave bank, the sound bank and the global
settings that play them. Run it again after changing a sound.

    make_stock_sounds.py --game EXPORT_DIR

writes the game's cue table and its sounds below EXPORT_DIR/audio (the
build runs it; the outputs are git-ignored): "game.xsb" with every cue the
game plays, the effects in the wave bank "game_static.xwb" and the music
in "game_streaming.xwb", all made here from tones and noise. Music and
ambience loop without end in the category "Music"; so do the units' move
sounds ("unitMove_<owner>_<letter>") in "Effect"."""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "audio")


def write_wave(name, samples, folder=None):
    with wave.open(os.path.join(folder or OUT, name), "wb") as w:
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


# ---------------------------------------------------------------------------
# the game's cues

import sys  # noqa: E402

LETTERS = "ABCDEFGHIJK"


def noise(seconds, decay, level=0.5, seed=1):
    n = int(RATE * seconds)
    state, out, low = seed, [], 0.0
    for i in range(n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        white = (state >> 8) / float(1 << 23) - 1.0
        low += (white - low) * 0.25
        env = math.exp(-i / RATE * decay) * min(1.0, i / 40.0) * min(1.0, (n - i) / 40.0)
        out.append(level * env * low)
    return out


def melody(notes, beat, level=0.35):
    """notes: frequencies (0 a rest); each a beat long, with a soft
    attack, so the whole loops without a click"""
    out = []
    for f in notes:
        n = int(RATE * beat)
        for i in range(n):
            t = i / RATE
            env = min(1.0, i / 300.0) * min(1.0, (n - i) / 300.0)
            s = 0.0 if f == 0 else math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)
            out.append(level * env * s / 1.3)
    return out


def drone(freqs, seconds, level=0.25):
    # whole periods of every partial over the loop: frequencies in whole Hz
    n = int(RATE * seconds)
    return [level * sum(math.sin(2 * math.pi * f * i / RATE) for f in freqs) / len(freqs) for i in range(n)]


def mix(*tracks):
    n = max(len(tr) for tr in tracks)
    return [sum(tr[i] if i < len(tr) else 0.0 for tr in tracks) for i in range(n)]


C4, D4, E4, F4, G4, A4, B4 = 262, 294, 330, 349, 392, 440, 494
C5, D5, E5, G5 = 523, 587, 659, 784

# music waves: name -> samples
MUSIC = {
    "mus_menu": lambda: mix(melody([C4, E4, G4, E4, A4, G4, E4, D4], 0.5), drone([131, 196], 4.0, 0.12)),
    "mus_game": lambda: mix(melody([A4, 0, E4, A4, C5, B4, A4, E4], 0.5, 0.25), drone([110, 165], 4.0, 0.15)),
    "mus_ambience": lambda: mix(drone([55, 82, 110], 4.0, 0.12), noise(4.0, 0.0, 0.05, 7)),
    "mus_eval_pos": lambda: mix(melody([C4, E4, G4, C5, G4, C5, E5, C5], 0.4), drone([131], 3.2, 0.1)),
    "mus_eval_neg": lambda: mix(melody([A4, F4, E4, D4, C4, D4, C4, 0], 0.45, 0.3), drone([110], 3.6, 0.1)),
    "mus_dialogue_calm": lambda: mix(melody([E4, G4, A4, G4, E4, D4, E4, 0], 0.55, 0.25), drone([165], 4.4, 0.1)),
    "mus_dialogue_tense": lambda: mix(melody([D4, D4, F4, D4, G4, F4, E4, D4], 0.35, 0.3), drone([73, 110], 2.8, 0.15)),
    "mus_credits": lambda: mix(melody([G4, C5, E5, D5, C5, G4, A4, G4], 0.6, 0.25), drone([98, 147], 4.8, 0.12)),
}
# effect waves
EFFECTS = {
    "fx_click": lambda: tone([1600.0], 0.05, 80.0),
    "fx_hover": lambda: tone([2400.0], 0.03, 120.0, 0.3),
    "fx_whoosh": lambda: noise(0.3, 8.0, 0.6, 3),
    "fx_confirm": lambda: tone([660.0], 0.08, 20.0) + tone([880.0], 0.12, 20.0),
    "fx_cancel": lambda: tone([520.0], 0.08, 20.0) + tone([390.0], 0.12, 20.0),
    "fx_abort": lambda: tone([150.0, 157.0], 0.25, 8.0),
    "fx_won": lambda: tone([C5], 0.15, 5.0) + tone([E5], 0.15, 5.0) + tone([G5], 0.4, 3.0),
    "fx_lost": lambda: tone([G4], 0.2, 5.0) + tone([E4], 0.2, 5.0) + tone([C4], 0.5, 3.0),
    "fx_mini_neg": lambda: tone([E4, 311], 0.3, 6.0),
    "fx_select": lambda: tone([880.0, 1320.0], 0.06, 40.0),
    "fx_load": lambda: tone([440.0], 0.1, 10.0) + tone([660.0], 0.1, 10.0),
    "fx_unload": lambda: tone([660.0], 0.1, 10.0) + tone([440.0], 0.1, 10.0),
    "fx_occupy": lambda: tone([330.0, 495.0], 0.4, 4.0),
    "fx_build": lambda: noise(0.2, 10.0, 0.4, 5) + tone([990.0], 0.15, 10.0),
    "fx_repair": lambda: tone([1200.0], 0.05, 30.0) + tone([1200.0], 0.05, 30.0),
    "fx_hit": lambda: noise(0.25, 14.0, 0.8, 11),
    "fx_destroyed": lambda: mix(noise(0.9, 4.0, 0.9, 13), tone([60.0], 0.9, 3.0, 0.5)),
    # move loops: whole periods, no fade, so they loop without a click
    "fx_move_foot": lambda: [0.3 * (1.0 if (i // 2756) % 2 == 0 else 0.0) * math.sin(2 * math.pi * 80 * i / RATE)
                             for i in range(RATE)],
    "fx_move_engine": lambda: drone([60, 90, 120], 1.0, 0.3),
    "fx_move_rotor": lambda: [0.3 * (0.5 + 0.5 * math.sin(2 * math.pi * 12 * i / RATE)) *
                              math.sin(2 * math.pi * 100 * i / RATE) for i in range(RATE)],
}
# the attack of each unit letter: a shot of its own pitch and length
ATTACK = {l: (lambda k: (lambda: mix(noise(0.15 + 0.04 * k, 18.0 - k, 0.7, 20 + k),
                                     tone([200.0 + 40 * k], 0.1, 30.0, 0.3))))(i)
          for i, l in enumerate(LETTERS)}
MOVE_WAVE = {"A": "fx_move_foot", "B": "fx_move_foot", "G": "fx_move_rotor", "H": "fx_move_rotor"}

# cues without the unit cues: cue, category, wave, volume, loops
CUES = [
    ("guiMusic", "Music", "mus_menu", 0.8, 255),
    ("gameMusic", "Music", "mus_game", 0.6, 255),
    ("ambience", "Music", "mus_ambience", 0.5, 255),
    ("bgm_evaluation_pos", "Music", "mus_eval_pos", 0.8, 255),
    ("bgm_evaluation_neg", "Music", "mus_eval_neg", 0.8, 255),
    ("bgm_dialogue_calm", "Music", "mus_dialogue_calm", 0.7, 255),
    ("bgm_dialogue_tense", "Music", "mus_dialogue_tense", 0.7, 255),
    ("bgm_credits", "Music", "mus_credits", 0.8, 255),
    ("ok_button", "UI", "fx_click", 1.0, 0),
    ("mouseover_button", "UI", "fx_hover", 0.6, 0),
    ("ui_windowclose", "UI", "fx_whoosh", 0.7, 0),
    ("ui_confirmation", "UI", "fx_confirm", 1.0, 0),
    ("ui_cancel", "UI", "fx_cancel", 1.0, 0),
    ("abortAction", "UI", "fx_abort", 0.9, 0),
    ("jingle_game_won", "Effect", "fx_won", 1.0, 0),
    ("jingle_game_lost", "Effect", "fx_lost", 1.0, 0),
    ("jingle_mini_neg", "Effect", "fx_mini_neg", 0.9, 0),
    ("unitSelect", "Effect", "fx_select", 0.8, 0),
    ("unitLoad", "Effect", "fx_load", 0.9, 0),
    ("unitUnload", "Effect", "fx_unload", 0.9, 0),
    ("unitOccupy", "Effect", "fx_occupy", 0.9, 0),
    ("unitBuild", "Effect", "fx_build", 0.9, 0),
    ("unit_repair", "Effect", "fx_repair", 0.8, 0),
]


def game_cues():
    """every cue row: cue, category, wave bank, wave, volume, loops"""
    rows = [(c, cat, "game_streaming" if cat == "Music" else "game_static", w, v, loops)
            for c, cat, w, v, loops in CUES]
    for owner in (1, 2):
        for l in LETTERS:
            rows.append(("unitAttack_%d_%s" % (owner, l), "Effect", "game_static", "fx_attack_" + l, 0.9, 0))
            rows.append(("unitHit_%d_%s" % (owner, l), "Effect", "game_static", "fx_hit", 0.9, 0))
            rows.append(("unitDestroyed_%d_%s" % (owner, l), "Effect", "game_static", "fx_destroyed", 1.0, 0))
            rows.append(("unitMove_%d_%s" % (owner, l), "Effect", "game_static",
                         MOVE_WAVE.get(l, "fx_move_engine"), 0.5, 255))
    return rows


def write_game_sounds(export_dir):
    folder = os.path.join(export_dir, "audio")
    os.makedirs(folder, exist_ok=True)
    effects = dict(EFFECTS)
    for l, make in ATTACK.items():
        effects["fx_attack_" + l] = make
    for banks in ((MUSIC, "game_streaming"), (effects, "game_static")):
        waves, bank = banks
        lines = ["halvane-wave-bank 1", "# wave  file (made by scripts/make_stock_sounds.py --game)"]
        for name in sorted(waves):
            write_wave("game_%s.wav" % name, waves[name](), folder)
            lines.append("%s game_%s.wav" % (name, name))
        with open(os.path.join(folder, bank + ".xwb"), "w") as f:
            f.write("\n".join(lines) + "\n")
    lines = ["halvane-sound-bank 1",
             "# the game's cues (made by scripts/make_stock_sounds.py --game)",
             "# cue category wave-bank wave volume loops variables"]
    for row in game_cues():
        lines.append("%s %s %s %s %.2f %d CueInstanceVolume" % row)
    with open(os.path.join(folder, "game.xsb"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--game":
        write_game_sounds(sys.argv[2])
    elif len(sys.argv) == 1:
        main()
    else:
        sys.exit("usage: make_stock_sounds.py [--game EXPORT_DIR]")
