#!/usr/bin/env bash
# Renders the README's pictures of the game with its own screenshot step: a short scripted
# visit at half size (270 x 480), off-screen. Usage: scripts/screenshots.sh [binary]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/gloopery}"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The stand-in camera takes the game's own coin art as its photo.
python3 - "$work/camera.png" <<'PY'
import struct, sys, zlib
w = h = 96
rows = b"".join(b"\0" + b"".join(bytes((250, 214, 60) if ((x // 12 + y // 12) % 2) else (90, 200, 120)) for x in range(w)) for y in range(h))
def chunk(t, c): return struct.pack(">I", len(c)) + t + c + struct.pack(">I", zlib.crc32(t + c) & 0xffffffff)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
{
  echo "wait 1.2"
  echo "screenshot $out/splash.png"
  echo "wait scene MainMenu"
  echo "wait 1.5"
  echo "screenshot $out/title.png"
  echo "tap Play Button"
  echo "wait scene mainScene"
  echo "wait 2"
  echo "tap Add Slime Button"
  echo "wait scene CreateSlime"
  echo "wait 3 frames"
  echo "tap Base Lava"
  echo "wait 3 frames"
  echo "press 135 150"
  for i in $(seq 1 25); do echo "move $((135 + (i % 5) * 4)) $((150 + (i % 3) * 4))"; echo "wait 1 frames"; done
  echo "screenshot $out/workshop.png"
  echo "release"
  echo "load Scene"
  echo "wait scene Scene"
  echo "wait 0.5"
  echo "press 135 225"
  for i in $(seq 1 12); do echo "move $((135 + i * 3)) $((225 - i))"; echo "wait 1 frames"; done
  echo "screenshot $out/play.png"
  echo "release"
  echo "load mainScene"
  echo "wait scene mainScene"
  echo "wait 2"
  echo "tap Home Button"
  echo "wait 0.5"
  echo "screenshot $out/catalogue.png"
  echo "load Picture Slime"
  echo "wait scene Picture Slime"
  echo "wait 1.5"
  echo "screenshot $out/picture.png"
  echo "quit"
} > "$work/visit.txt"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --data-dir "$work/data" --fixed-dt 0.05 \
  --width 270 --height 480 --camera-picture "$work/camera.png" --script "$work/visit.txt" --log "$work/run.log" \
  >/dev/null 2>&1
grep -c "Screenshot: written" "$work/run.log" | xargs -I{} echo "screenshots.sh: {} pictures in $out"
