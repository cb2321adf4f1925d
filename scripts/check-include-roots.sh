#!/bin/sh
# Proves that the build's include roots stop an upward include: a file compiled as a low
# engine module (or a low game floor) finds the headers of its own module and those below,
# and does not find one above. Usage: scripts/check-include-roots.sh COMPILER INCLUDE_ROOTS SOURCE_DIR
cxx=$1 roots=$2 src=$3
failed=0
probe() {  # probe WANT(found|missing) INCLUDE FLAGS...
  want=$1 header=$2
  shift 2
  out=$(printf '#include "%s"\n' "$header" | "$cxx" -std=c++20 -fsyntax-only "$@" -x c++ - 2>&1)
  if [ $? -eq 0 ]; then got=found
  elif printf '%s' "$out" | grep -q "$header: No such file"; then got=missing
  else got="an error: $out"
  fi
  if [ "$got" != "$want" ]; then
    echo "check-include-roots: $header from $label: expected $want, got $got" >&2
    failed=1
  fi
}
label="the engine's core module"
core="-I$roots/engine-core/public -I$roots/engine-core/private"
probe found engine/core/Log.h $core
probe found core/Lifecycle.h $core
probe missing engine/ui/Ui.h $core
probe missing ui/RectMemo.h $core
label="the engine's render module"
render="-I$roots/engine-render/public -I$roots/engine-render/private"
probe found engine/store/SafeFile.h $render
probe missing engine/platform/Mail.h $render
probe missing backend/sdl/GlRenderer.h $render
label="the game's body floor"
body="-I$roots/game-body -I$src/engine/include"
probe found game/data/SlimeType.h $body
probe missing game/creation/MakeSlimes.h $body
probe missing game/shell/mainMenuScript.h $body
exit $failed
