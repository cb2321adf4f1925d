#!/usr/bin/env bash
# Runs the built test suite again and again to find tests that fail only now and then: ROUNDS
# rounds in a row in each of COPIES copies running at once (one process group, so the copies
# load the machine as a busy CI does), every round with a temporary folder of its own that
# must be empty when the round ends. A copy stops at its first failing round; that round's
# output is kept and named. Exits non-zero when any round failed.
# Usage: scripts/test-repeat.sh [rounds=50] [copies=4]   (after scripts/build.sh release)
# CTEST_ARGS adds ctest arguments, e.g. CTEST_ARGS="-R PlayerPrefs".
set -uo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-50}"
copies="${2:-4}"
work="$(mktemp -d "${TMPDIR:-/tmp}/gloopery-repeat-XXXXXX")"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_copy() {
  local copy="$1" round temp out
  export HOME="$work/home-$copy"
  mkdir -p "$HOME"
  for ((round = 1; round <= rounds; ++round)); do
    temp="$work/temp-$copy"
    out="$work/copy-$copy-round-$round.log"
    mkdir -p "$temp"
    # shellcheck disable=SC2086
    if ! TMPDIR="$temp" TEST_TMPDIR="$temp" ctest --preset release ${CTEST_ARGS:-} >"$out" 2>&1; then
      echo "copy $copy round $round: failed (output in $out)"
      grep -E "\(Failed\)|\(Timeout\)|\(Subprocess|\*\*\*" "$out" | head -20
      return 1
    fi
    if [[ -n "$(ls -A "$temp")" ]]; then
      echo "copy $copy round $round: the tests left this behind in the temporary folder:"
      ls -A "$temp" | head -20
      return 1
    fi
    rm -rf "$temp" "$out"
  done
  echo "copy $copy: $rounds rounds passed"
}

pids=()
for ((copy = 1; copy <= copies; ++copy)); do
  run_copy "$copy" &
  pids+=("$!")
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if ((failed)); then
  echo "test-repeat.sh: some rounds failed; their output is in $work"
  exit 1
fi
rm -rf "$work"
echo "test-repeat.sh: $copies copies x $rounds rounds passed"
