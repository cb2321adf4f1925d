#!/bin/sh
# Fails, naming each line, when a layer includes a layer above it, a module of the engine a
# module above it, or a floor of the game a floor above it. The layers, lowest first: engine,
# game, scenes, app. The engine's modules and the game's floors, lowest first, are the lists
# below (CMakeLists.txt builds them in the same order).
# Usage: scripts/check-layers.sh [source folder]
cd "${1:-$(dirname "$0")/..}" || exit 2
found=0
check() {  # check FOLDER ABOVE...: FOLDER's sources include nothing from the folders ABOVE
  folder=$1
  shift
  for above in "$@"; do
    if grep -rnE "#include *[<\"]$above/" $folder --include='*.h' --include='*.cpp'; then
      echo "check-layers: $folder includes $above/ above it" >&2
      found=1
    fi
  done
}
check engine game scenes app
check game scenes app
check scenes app

engine_modules="core store input render audio assets ui motion script platform backend"
rest=$engine_modules
for module in $engine_modules; do
  rest=${rest#"$module"}
  rest=${rest# }
  for above in $rest; do
    for folder in engine/src/$module engine/include/engine/$module; do
      [ -d "$folder" ] || continue
      check "$folder" "engine/$above" "$above"
    done
  done
done

game_floors="diagnostics data interface body host play creation catalogue picture shell"
rest=$game_floors
for floor in $game_floors; do
  rest=${rest#"$floor"}
  rest=${rest# }
  for above in $rest; do
    check "game/$floor" "game/$above"
  done
done
for folder in game/*/; do
  folder=${folder%/}
  case " $game_floors " in
    *" ${folder#game/} "*) ;;
    *) echo "check-layers: $folder/ is on no floor: add it to the floors here and in CMakeLists.txt" >&2
       found=1 ;;
  esac
done
exit $found
