#!/usr/bin/env bash
# Makes the Debian package from a built tree, unpacks it into a scratch root (dpkg -x, no
# root rights needed) and checks it as a player's machine would see it: the files in their
# places, the computed dependencies with the font, a valid desktop entry and metainfo, and the
# installed binary starting through the splash, the health notice and the title with its own
# string table and the font. Usage: scripts/test-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: test-package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gloopery-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "test-package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$work"/out/gloopery_*.deb)
[[ -f ${debs[0]} ]] || fail "no gloopery_*.deb in $work/out"
deb=${debs[0]}
id=$(sed -n 's/^GLOOPERY_APP_ID:STRING=//p' "$build/CMakeCache.txt")
[[ -n $id ]] || fail "GLOOPERY_APP_ID is not in $build/CMakeCache.txt"

# The files, where a desktop looks for them.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(./usr/bin/gloopery ./usr/share/gloopery/lang.txt "./usr/share/applications/$id.desktop"
          "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/doc/gloopery/README.md)
for size in 16 22 24 32 48 64 128 256 512; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
! grep -E '\.(a|o|h|cpp)$|gloopery_tests|bench_' <<<"$contents" || fail "the package holds build leftovers"

# Dependencies: computed from the binary (SDL, GLES, SQLite... with their versions), plus
# the font and the drivers the game opens by name.
[[ $(dpkg-deb -f "$deb" Description | sed -n 2p) == " Make soft 3D slimes"* ]] || fail "the description lost its lines: $(dpkg-deb -f "$deb" Description)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-wqy-microhei libegl1 libgl1-mesa-dri 'libsdl2-2.0-0 (>=' 'libsqlite3-0 (>=' 'libc6 (>='; do
  grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli refused the metainfo"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's newest release is not the package's version"
for size in 16 48 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ $(file -b "$icon") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "$icon: $(file -b "$icon")"
done

# The installed game, started as a player would, drawn off-screen.
binary="$root/usr/bin/gloopery"
"$binary" --version | grep -qx "Gloopery $(dpkg-deb -f "$deb" Version) (.* build)" || fail "--version: $("$binary" --version)"
mkdir -p "$work/home"
printf '%s\n' "wait scene health" "wait scene MainMenu" "wait 1" "screenshot $work/title.png" "quit" >"$work/opening.txt"
status=0
env -u LC_ALL -u LC_MESSAGES HOME="$work/home" LANG=C.UTF-8 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$binary" --fixed-dt 0.05 --width 270 --height 480 --script "$work/opening.txt" --log "$work/run.log" \
  >"$work/run.out" 2>&1 || status=$?
log=$(cat "$work/run.log" 2>/dev/null || true)
[[ $status -eq 0 ]] || { cat "$work/run.out" >&2; fail "the installed game exited with $status"; }
[[ $(grep -o 'Scene "[^"]*" loaded' <<<"$log" | tr '\n' ' ') == 'Scene "Splash" loaded Scene "health" loaded Scene "MainMenu" loaded ' ]] ||
  fail "the opening went otherwise: $(grep -o 'Scene "[^"]*" loaded' <<<"$log" | tr '\n' ' ')"
grep -qF "Resources: text \"lang\" read from $root/usr/share/gloopery/lang.txt" <<<"$log" ||
  fail "the installed game did not read its own string table: $(grep 'Resources:' <<<"$log")"
grep -qE '^\[Message\] Text: font /usr/share/fonts/truetype/wqy/wqy-microhei\.ttc opened$' <<<"$log" ||
  fail "the installed game did not open its font: $(grep 'Text:' <<<"$log")"
! grep -E '^\[(Error|Exception)\]' <<<"$log" || fail "the installed game logged errors"
[[ -d $work/home/.local/share/gloopery ]] || fail "the player's data folder was not made under HOME"
[[ $(file -b "$work/title.png") == "PNG image data, 270 x 480"* ]] || fail "no title screenshot: $(file -b "$work/title.png" 2>&1)"
echo "test-package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs and starts; Depends: $depends"
