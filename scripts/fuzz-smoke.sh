#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang with libFuzzer and sanitizers) and runs the
# slime-file reader's target for a short while from its seed corpus. Exits non-zero on any
# crash, sanitizer report or reader fault. Usage: scripts/fuzz-smoke.sh [seconds] (default 20).
set -euo pipefail

seconds="${1:-20}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLOOPERY_FUZZ_BUILD_DIR:-$root/build/fuzz}"

cmake -S "$root" -B "$build" --preset fuzz >/dev/null
cmake --build "$build" --target fuzz_slime_file_reader fuzz_string_table fuzz_ad_event_text fuzz_picture_file fuzz_typed_text -j"$(nproc)"

# New inputs go to a scratch folder; the checked-in seeds stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/fuzz_slime_file_reader" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" -dict="$root/fuzz/slime_file_reader.dict" \
  "$work" "$root/fuzz/corpus/slime_file_reader" || {
  status=$?
  echo "fuzz-smoke: the slime-file reader failed; the input that broke it:" >&2
  ls -l "$work"/crash-* "$work"/oom-* "$work"/timeout-* 2>/dev/null >&2 || true
  exit "$status"
}

# Pictures a player brings in, from the seed pictures (the decoder libraries are fuzzed
# upstream; this covers the checks, the EXIF reading, the scaling and the turning around them).
pictures="$work/picture_file"
mkdir -p "$pictures"
"$build/fuzz_picture_file" -max_total_time=5 -max_len=16384 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$work/" "$pictures" "$root/fuzz/corpus/picture_file" >/dev/null 2>&1 || {
  status=$?
  echo "fuzz-smoke: fuzz_picture_file failed; the input that broke it:" >&2
  ls -l "$work"/crash-* "$work"/oom-* "$work"/timeout-* 2>/dev/null >&2 || true
  exit "$status"
}

# The other readers of outside input, a few seconds each from nothing.
for target in string_table ad_event_text typed_text; do
  scratch="$(mktemp -d)"
  "$build/fuzz_$target" -max_total_time=5 -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$work/" "$scratch" >/dev/null 2>&1 || {
    status=$?
    echo "fuzz-smoke: fuzz_$target failed; the input that broke it:" >&2
    ls -l "$work"/crash-* "$work"/oom-* "$work"/timeout-* 2>/dev/null >&2 || true
    rm -rf "$scratch"
    exit "$status"
  }
  rm -rf "$scratch"
done
echo "fuzz-smoke: no faults"
