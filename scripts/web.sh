#!/usr/bin/env bash
# The game in a web browser: builds it with Debian's emscripten into build/web/page (its C
# libraries built from Debian's source packages into ~/.cache/gloopery-web, once per set of
# versions) and serves it on 127.0.0.1 with the headers its threads need.
#   bash scripts/web.sh            build, then serve (prints the address; Ctrl-C stops)
#   bash scripts/web.sh build      build only
#   bash scripts/web.sh serve      serve what was built
# --port N picks the port (default 8024; 0 takes a free one). GLOOPERY_WERROR=ON makes
# warnings errors, as on the desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="all"
port=8024
while (($#)); do
  case "$1" in
    build|serve) mode="$1" ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [build|serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
page="build/web/page"

if [[ "$mode" != serve ]]; then
  started=$SECONDS
  # shellcheck source=web/env.sh
  source scripts/web/env.sh
  libs="$(bash scripts/web/deps.sh | tail -n 1)"
  deps_seconds=$((SECONDS - started))
  cmake --preset web -DGLOOPERY_WEB_LIBS="$libs" ${GLOOPERY_WERROR:+-DGLOOPERY_WERROR="$GLOOPERY_WERROR"} >/dev/null
  cmake --build --preset web -j "$(nproc)"
  # What a web server sends: each file compressed (serve.py sends these copies).
  for f in "$page"/*.js "$page"/*.wasm "$page"/*.data "$page"/*.html; do
    gzip -9 -n -k -f "$f"
  done
  raw=$(cat "$page"/*.{js,wasm,data,html} | wc -c)
  packed=$(cat "$page"/*.gz | wc -c)
  echo "web: built $page in $((SECONDS - started)) s (libraries $deps_seconds s): $((raw / 1024)) KiB," \
       "$((packed / 1024)) KiB compressed"
fi

if [[ "$mode" != build ]]; then
  exec python3 scripts/web/serve.py "$page" --port "$port"
fi
