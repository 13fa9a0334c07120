#!/usr/bin/env bash
# Writes data/video/intro.webm, the stock movie: one second at 160x90 and
# 10 frames a second, half a second red then half a second blue, with a
# 440 Hz tone (VP8 and Vorbis in WebM). Needs Debian's ffmpeg.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$root/data/video"
ffmpeg -loglevel error -y \
  -f lavfi -i "color=c=0xC02020:s=160x90:r=10:d=0.5" \
  -f lavfi -i "color=c=0x2040C0:s=160x90:r=10:d=0.5" \
  -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" \
  -filter_complex "[0:v][1:v]concat=n=2:v=1:a=0[v]" -map "[v]" -map 2:a \
  -c:v libvpx -b:v 100k -c:a libvorbis -ac 1 "$root/data/video/intro.webm"
