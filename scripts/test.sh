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
# Tests remove what they make: they get a temporary folder of their own, empty afterwards.
test_temp="$(mktemp -d "${TMPDIR:-/tmp}/gloopery-test-temp-XXXXXX")"
trap 'rm -rf "$test_temp"' EXIT
TMPDIR="$test_temp" TEST_TMPDIR="$test_temp" ctest --preset release
if [[ -n "$(ls -A "$test_temp")" ]]; then
  echo "test.sh: the tests left this behind in the temporary folder:" >&2
  ls -A "$test_temp" >&2
  exit 1
fi
bash scripts/test-slime-kernel-targets.sh
# The web build, played in headless Chromium at a phone's size by touch.
bash scripts/test-web.sh
if [[ -x scripts/fuzz-smoke.sh ]]; then
  bash scripts/fuzz-smoke.sh
fi
echo "test.sh: every test passed"
