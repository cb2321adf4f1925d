#!/usr/bin/env bash
# Configures and builds one preset (default: release). Usage: scripts/build.sh [preset]
# GLOOPERY_WERROR=ON in the environment makes every compiler warning an error (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" ${GLOOPERY_WERROR:+-DGLOOPERY_WERROR="$GLOOPERY_WERROR"} >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
