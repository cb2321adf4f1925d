#!/usr/bin/env bash
# The web build's tests in headless Chromium: builds the page (scripts/web.sh build) and the
# slime body's own tests for the browser (preset web-body), then plays them
# (tests/web/web_tests.py: a first visit by touch at a phone's size, a reload, the body's
# fingerprint). Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/web.sh build
# shellcheck source=web/env.sh
source scripts/web/env.sh
cmake --preset web-body >/dev/null
cmake --build --preset web-body -j "$(nproc)"
built=$SECONDS
/usr/bin/python3 tests/web/web_tests.py build/web/page
echo "test-web: built in $((built - started)) s, played in $((SECONDS - built)) s"
