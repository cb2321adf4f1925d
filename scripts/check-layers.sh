#!/bin/sh
# Fails, naming each line, when a layer includes a layer above it. The layers, lowest first:
# engine, game, scenes, app. Usage: scripts/check-layers.sh [source folder]
cd "${1:-$(dirname "$0")/..}" || exit 2
found=0
check() {  # check LAYER ABOVE...
  layer=$1
  shift
  for above in "$@"; do
    if grep -rnE "#include *[<\"]$above/" "$layer" --include='*.h' --include='*.cpp'; then
      echo "check-layers: $layer/ includes $above/ above it" >&2
      found=1
    fi
  done
}
check engine game scenes app
check game scenes app
check scenes app
exit $found
