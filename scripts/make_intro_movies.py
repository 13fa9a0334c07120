#!/usr/bin/env python3
"""Writes the two intro movies of the game (the build runs it; the outputs
are git-ignored):

    make_intro_movies.py EXPORT_DIR

EXPORT_DIR/video/logo_ostrel_hd_ready.wmv   the studio's sign: the word
    "OSTREL" grows out of a dark field over a blue sweep, with a chime;
EXPORT_DIR/video/vantel_logo.wmv            the publisher's sign: "VANTEL"
    and "HALVANE" fade in over a red sunrise, with two chords.

The file names are the ones the game plays; the content is an AVI of
PNG pictures and 16-bit PCM sound (8 frames a second, 4 seconds each),
which the movie player reads by its content, so no encoder is needed to
make them. The game shows a movie at its own size, so the pictures have
the game window's size, 1024 x 768: drawn at a quarter of it and grown
four times, in blocks, like the pixel font. The names and pictures are
our own.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixelfont  # noqa: E402

# drawn at W x H, stored at ZOOM times that
W, H, ZOOM, FPS, SECONDS, RATE = 256, 192, 4, 8, 4, 22050


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, payload):
    return kind + struct.pack("<I", len(payload) + 4) + fourcc + payload


def avi(frames, samples):
    """frames: list of PNG files of OW x OH; samples: 16-bit mono"""
    ow, oh = W * ZOOM, H * ZOOM
    frame_bytes = max(len(f) for f in frames)
    per_frame = RATE // FPS
    avih = struct.pack("<IIIIIIIIII16x", 1000000 // FPS, frame_bytes * FPS + RATE * 2, 0, 0x10,
                       len(frames), 0, 2, frame_bytes, ow, oh)
    strh_v = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"MPNG", 0, 0, 0, 0, 1, FPS, 0,
                         len(frames), frame_bytes, 0xFFFFFFFF, 0, 0, 0, ow, oh)
    strf_v = struct.pack("<Iii HH4sIiiII".replace(" ", ""), 40, ow, oh, 1, 24, b"MPNG", ow * oh * 3, 0, 0, 0, 0)
    strh_a = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"auds", b"\0\0\0\0", 0, 0, 0, 0, 1, RATE, 0,
                         len(samples), per_frame * 2, 0xFFFFFFFF, 2, 0, 0, 0, 0)
    strf_a = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    hdrl = riff_list(b"LIST", b"hdrl", chunk(b"avih", avih) +
                     riff_list(b"LIST", b"strl", chunk(b"strh", strh_v) + chunk(b"strf", strf_v)) +
                     riff_list(b"LIST", b"strl", chunk(b"strh", strh_a) + chunk(b"strf", strf_a)))
    movi, index, offset = [], [], 4
    for i, f in enumerate(frames):
        pcm = b"".join(struct.pack("<h", s) for s in samples[i * per_frame:(i + 1) * per_frame])
        for fourcc, data in ((b"00dc", f), (b"01wb", pcm)):
            c = chunk(fourcc, data)
            index.append(struct.pack("<4sIII", fourcc, 0x10, offset, len(data)))
            movi.append(c)
            offset += len(c)
    body = riff_list(b"LIST", b"movi", b"".join(movi)) + chunk(b"idx1", b"".join(index))
    return riff_list(b"RIFF", b"AVI ", hdrl + body)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def frame_bytes(px):
    """px: rows of (b, g, r, a) at W x H; a PNG of it grown ZOOM times"""
    rows = []
    for y in range(H):
        # each picture pixel ZOOM times as RGB, the row ZOOM times
        row = b"\0" + b"".join(bytes((p[2], p[1], p[0])) * ZOOM for p in px[y])
        rows.append(row * ZOOM)
    header = struct.pack(">IIBBBBB", W * ZOOM, H * ZOOM, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + png_chunk(b"IEND", b""))


def text(px, word, scale, y, colour):
    w = pixelfont.text_width(word, scale)
    pixelfont.draw_text(px, W, H, word, (W - w) // 2, y, scale, colour)


def studio_frames():
    frames = []
    n = FPS * SECONDS
    for i in range(n):
        t = i / float(n - 1)
        sweep = int(W * min(1.0, t * 1.6))
        px = []
        for y in range(H):
            row = []
            for x in range(W):
                lit = 1.0 if x < sweep else 0.0
                glow = max(0.0, 1.0 - abs(y - H / 2.0) / (H / 2.0))
                row.append((int(30 + 120 * lit * glow), int(15 + 50 * lit * glow), int(10 + 10 * lit), 255))
            px.append(row)
        scale = 3 + min(3, int(t * 6))
        fade = min(1.0, t * 2.0)
        c = int(255 * fade)
        text(px, "OSTREL", scale, (H - 7 * scale) // 2, (c, c, c, 255))
        if t > 0.6:
            text(px, "STUDIO", 2, H - 30, (200, 200, 200, 255))
        frames.append(frame_bytes(px))
    return frames


def publisher_frames():
    frames = []
    n = FPS * SECONDS
    for i in range(n):
        t = i / float(n - 1)
        px = []
        for y in range(H):
            row = []
            sky = y / float(H)
            for x in range(W):
                sun = max(0.0, 1.0 - math.hypot(x - W / 2.0, y - H * (1.0 - 0.4 * t)) / (H * 0.45))
                r = int(min(255, 60 + 150 * (1 - sky) * t + 180 * sun))
                g = int(min(255, 20 + 60 * (1 - sky) * t + 120 * sun))
                row.append((int(40 * sky), g, r, 255))
            px.append(row)
        c = int(255 * min(1.0, t * 2.5))
        text(px, "VANTEL", 5, H // 5, (c, c, c, 255))
        if t > 0.45:
            d = int(255 * min(1.0, (t - 0.45) * 3.0))
            text(px, "HALVANE", 3, H * 3 // 5, (d // 2, d, d, 255))
        frames.append(frame_bytes(px))
    return frames


def sound(notes):
    """notes: (start second, frequencies, length)"""
    out = [0.0] * (RATE * SECONDS)
    for start, freqs, length in notes:
        for k in range(int(RATE * length)):
            i = int(RATE * start) + k
            if i >= len(out):
                break
            env = math.exp(-k / RATE * 2.5) * min(1.0, k / 200.0)
            out[i] += 0.3 * env * sum(math.sin(2 * math.pi * f * k / RATE) for f in freqs) / len(freqs)
    return [int(max(-1.0, min(1.0, s)) * 30000) for s in out]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_intro_movies.py EXPORT_DIR")
    folder = os.path.join(sys.argv[1], "video")
    os.makedirs(folder, exist_ok=True)
    movies = {
        "logo_ostrel_hd_ready.wmv": (studio_frames(), sound([(0.3, [523, 784], 2.5)])),
        "vantel_logo.wmv": (publisher_frames(), sound([(0.2, [262, 330, 392], 1.2), (1.4, [349, 440, 523], 1.5)])),
    }
    for name, (frames, samples) in movies.items():
        path = os.path.join(folder, name)
        with open(path + ".tmp", "wb") as f:
            f.write(avi(frames, samples))
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
