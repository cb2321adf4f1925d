#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test (unit, engine, window rendered
# off-screen, mail against a local SMTP server, whole scripted runs), then a short fuzz run.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
# Tests never touch the player's own data or settings.
export HOME="${TMPDIR:-/tmp}/gloopery-test-home"
mkdir -p "$HOME"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset release
bash scripts/test-slime-kernel-targets.sh
if [[ -x scripts/fuzz-smoke.sh ]]; then
  bash scripts/fuzz-smoke.sh
fi
echo "test.sh: every test passed"
