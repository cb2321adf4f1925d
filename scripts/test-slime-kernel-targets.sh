#!/usr/bin/env bash
# The slime body's kernel beyond the x86 build: its portable build on this machine, and an
# arm64 cross build run under qemu-user. Both must give the x86 build's results bit for bit
# (tests/game/body/KernelResultsTest.cpp). Only the body and its tests are built, so this
# stays quick.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in portable arm64-body; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${BUILD_JOBS:-4}"
  ctest --preset "$preset"
done
