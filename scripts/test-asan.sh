#!/usr/bin/env bash
# Builds the sanitizer preset (address and undefined behaviour) and runs every test under it.
# Exits non-zero when anything fails or a sanitizer reports. Run after scripts/test.sh (which
# installs what the tests need). Usage: scripts/test-asan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh asan
export HOME="${TMPDIR:-/tmp}/gloopery-test-home"
mkdir -p "$HOME"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
test_temp="$(mktemp -d "${TMPDIR:-/tmp}/gloopery-test-temp-XXXXXX")"
trap 'rm -rf "$test_temp"' EXIT
TMPDIR="$test_temp" TEST_TMPDIR="$test_temp" ctest --preset asan -j "$(nproc)"
echo "test-asan.sh: every test passed under the sanitizers"
