#!/usr/bin/env bash
# Puts every Debian package the game, its tests and its benchmarks need on a Debian 12
# machine. Non-interactive and safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev libpng-dev libjpeg62-turbo-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libtomlplusplus-dev
  libcurl4-openssl-dev libfmt-dev libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  python3 python3-aiosmtpd openssl ca-certificates
  xvfb xauth
  dpkg-dev file desktop-file-utils appstream
  g++-aarch64-linux-gnu qemu-user
  # the web build (scripts/web.sh) and its browser tests (scripts/web_run.py)
  emscripten dpkg-dev tcl fonttools chromium python3-websocket
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: every package is already installed"
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -y
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
