# Sourced by the web build's scripts: Debian's emscripten, set up to run as any user.
#  - emcc's JavaScript tools need acorn from Debian's node modules, which the node first on
#    PATH may not search;
#  - emcc needs a writable cache folder; Debian's cache is frozen (prebuilt system libraries,
#    no ports), so a folder that links its sysroot is enough.
# GLOOPERY_WEB_CACHE (default ~/.cache/gloopery-web) holds this and the built libraries.
GLOOPERY_WEB_CACHE="${GLOOPERY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gloopery-web}"
export GLOOPERY_WEB_CACHE
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EM_CACHE="$GLOOPERY_WEB_CACHE/emcache"
web_emscripten_sysroot=/usr/share/emscripten/cache/sysroot
if [[ ! -d "$web_emscripten_sysroot" ]] || ! command -v emcc >/dev/null; then
  echo "web: Debian's emscripten is missing: run scripts/install-deps.sh" >&2
  exit 1
fi
mkdir -p "$EM_CACHE"
ln -sfn "$web_emscripten_sysroot" "$EM_CACHE/sysroot"
ln -sfn /usr/share/emscripten/cache/sysroot_install.stamp "$EM_CACHE/sysroot_install.stamp"
web_emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
