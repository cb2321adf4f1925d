#!/usr/bin/env bash
# Builds the web build's C libraries with Debian's emscripten from Debian 12's own source
# packages (the versions the desktop links): zlib, libpng, libjpeg-turbo, freetype, SQLite,
# SDL2, SDL2_ttf and SDL2_mixer, as static WebAssembly libraries with threads.
#
# Everything lives outside the clone, in $GLOOPERY_WEB_CACHE (default ~/.cache/gloopery-web):
#   apt/              the source index of debian-sources.list (the machine's apt is left alone)
#   sources/P_V/      package P's source files at version V, as apt-get source fetched them
#   libs-KEY/         the installed libraries (include/, lib/); KEY is made of every package's
#                     version, emscripten's and this script's text: a change of any builds anew
# A finished libs-KEY is reused as it is; without the network the versions of the last
# resolution are used. Prints the libs folder on its last line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=env.sh
source "$here/env.sh"

packages=(zlib libpng1.6 libjpeg-turbo freetype sqlite3 libsdl2 libsdl2-ttf libsdl2-mixer)
jobs="$(nproc)"
started=$SECONDS
say() { echo "web deps: $*" >&2; }

mkdir -p "$GLOOPERY_WEB_CACHE"
exec 9>"$GLOOPERY_WEB_CACHE/lock"
flock 9  # one build of the cache at a time (another engineer's, another checkout's)

# ---- which versions: Debian's newest source of each package --------------------------------
apt_dir="$GLOOPERY_WEB_CACHE/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
apt_opts=(-o "Dir::Etc::SourceList=$here/debian-sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
          -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1 -q)

newest_source_version() {
  local best="" v
  for v in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}'); do
    if [[ -z "$best" ]] || dpkg --compare-versions "$v" gt "$best"; then best="$v"; fi
  done
  echo "$best"
}

versions_file="$apt_dir/versions"
declare -A version=()
if apt-get "${apt_opts[@]}" update >"$apt_dir/update.log" 2>&1; then
  : >"$versions_file.new"
  for p in "${packages[@]}"; do
    v="$(newest_source_version "$p")"
    [[ -n "$v" ]] || { say "Debian has no source package $p"; exit 1; }
    echo "$p $v" >>"$versions_file.new"
  done
  mv "$versions_file.new" "$versions_file"
elif [[ -s "$versions_file" ]]; then
  say "Debian's source index cannot be had (no network?): using the versions found last time"
else
  say "Debian's source index cannot be had and nothing is cached:"
  tail -n 5 "$apt_dir/update.log" >&2
  exit 1
fi
while read -r p v; do version[$p]="$v"; done <"$versions_file"

key="$( { cat "$versions_file"; echo "emscripten $web_emscripten_version"; cat "$0" "$here/sdl2-checks.cmake"; } |
        sha256sum | cut -c1-12)"
prefix="$GLOOPERY_WEB_CACHE/libs-$key"
if [[ -f "$prefix/.done" ]]; then
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi
say "building into $prefix ($(tr '\n' ' ' <"$versions_file"| sed 's/ $//'))"

# ---- the sources ---------------------------------------------------------------------------
work="$GLOOPERY_WEB_CACHE/work-$key"
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include" "$prefix/lib" "$work/logs" "$work/src"
declare -A src=()
for p in "${packages[@]}"; do
  v="${version[$p]}"
  store="$GLOOPERY_WEB_CACHE/sources/${p}_${v//:/_}"  # no colon (an epoch) in a path
  if [[ ! -f "$store/.done" ]]; then
    rm -rf "$store" && mkdir -p "$store"
    (cd "$store" && apt-get "${apt_opts[@]}" source --download-only "$p=$v") >"$work/logs/fetch-$p.log" 2>&1 ||
      { say "fetching the source of $p $v failed:"; tail -n 5 "$work/logs/fetch-$p.log" >&2; exit 1; }
    touch "$store/.done"
  fi
  dsc="$(ls "$store"/*.dsc)"
  dpkg-source --no-check -x "$dsc" "$work/src/$p" >"$work/logs/unpack-$p.log" 2>&1 ||
    { say "unpacking $p failed:"; tail -n 5 "$work/logs/unpack-$p.log" >&2; exit 1; }
  src[$p]="$work/src/$p"
done

# ---- the builds ----------------------------------------------------------------------------
cflags="-O2 -pthread"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags"
              -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

cmake_build() {  # name, source folder, extra configure arguments...
  local name="$1" dir="$2"; shift 2
  emcmake cmake -S "$dir" -B "$work/build/$name" "${cmake_common[@]}" "$@" &&
    cmake --build "$work/build/$name" -j "$jobs" && cmake --install "$work/build/$name"
}

build_zlib() {  # its own configure script (its CMake build makes a shared library too)
  cd "${src[zlib]}" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install
}
build_libpng() {
  cmake_build libpng "${src[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}
build_libjpeg() {  # no SIMD in WebAssembly; CMake's size check cannot run the compiled probe
  cmake_build libjpeg "${src[libjpeg-turbo]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
}
build_freetype() {  # with zlib (not its bundled copy); no PNG, bzip2, brotli or harfbuzz
  cmake_build freetype "${src[freetype]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
# The source package is the full tree: the one-file source is made on the host first. Its
# locking mode is exclusive from the first access: a write-ahead log then keeps its index in
# the connection's memory instead of a shared-memory file (a page's files cannot be mapped
# shared between threads; one tab holds the storage at a time anyway).
build_sqlite() {
  local dir="${src[sqlite3]}" out="$work/build/sqlite"
  mkdir -p "$out" && cd "$out" && CC=cc CFLAGS=-O1 "$dir/configure" --disable-tcl >/dev/null && make sqlite3.c &&
    emcc $cflags -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION=1 \
      -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_JSON1 -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 \
      -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_DEFAULT_LOCKING_MODE=1 &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/"
}
build_sdl2() {
  local seed=()
  # SDL's configure checks take two minutes under emcc; their results for these exact
  # versions are kept in sdl2-checks.cmake (the same library, configured in a second).
  if grep -qxF "# libsdl2 ${version[libsdl2]} emscripten $web_emscripten_version" "$here/sdl2-checks.cmake"; then
    seed=(-C "$here/sdl2-checks.cmake")
  fi
  cmake_build sdl2 "${src[libsdl2]}" "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=ON -DSDL_PTHREADS=ON
}
build_sdl2_ttf() {
  cmake_build sdl2_ttf "${src[libsdl2-ttf]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_sdl2_mixer() {  # the game's sounds are WAV made in memory: no other decoder
  cmake_build sdl2_mixer "${src[libsdl2-mixer]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# Runs build_NAME for each name at once, each into its own log; fails naming the first failure.
run_parallel() {
  local name pids=() names=() failed=""
  for name in "$@"; do
    ( t=$SECONDS; "build_$name" >"$work/logs/$name.log" 2>&1; rc=$?
      echo "$name $((SECONDS - t))" >>"$work/logs/times"; exit $rc ) &
    pids+=($!); names+=("$name")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed="${failed:-${names[$i]}}"
  done
  if [[ -n "$failed" ]]; then
    say "building $failed failed (log: $work/logs/$failed.log):"
    tail -n 20 "$work/logs/$failed.log" >&2
    exit 1
  fi
}

run_parallel zlib libjpeg sqlite sdl2
run_parallel libpng freetype sdl2_mixer
run_parallel sdl2_ttf

touch "$prefix/.done"
rm -rf "$work/build" "$work/src"
say "built in $((SECONDS - started)) s: $(sort -k2 -rn "$work/logs/times" | awk '{printf "%s %s s, ", $1, $2}' | sed 's/, $//')"
echo "$prefix"
