#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Arguments go to the game.
# With no display this runs the headless demo and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
exec build/gloopery "$@"
