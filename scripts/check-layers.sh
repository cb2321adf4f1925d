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

# each_above LIST FN: runs FN ITEM ABOVE for every item of LIST and each item after it.
each_above() {
  rest=$1
  for item in $1; do
    rest=${rest#"$item"}
    rest=${rest# }
    for above in $rest; do "$2" "$item" "$above"; done
  done
}

engine_modules="core store input render audio assets ui motion script platform backend"
engine_pair() {  # a module's public and private folders name no module above it
  for folder in "engine/src/$1" "engine/include/engine/$1"; do
    [ -d "$folder" ] && check "$folder" "engine/$2" "$2"
  done
}
each_above "$engine_modules" engine_pair

game_floors="diagnostics data interface body host play creation catalogue picture shell"
game_pair() { check "game/$1" "game/$2"; }
each_above "$game_floors" game_pair
for folder in game/*/; do
  folder=${folder%/}
  case " $game_floors " in
    *" ${folder#game/} "*) ;;
    *) echo "check-layers: $folder/ is on no floor: add it to the floors here and in CMakeLists.txt" >&2
       found=1 ;;
  esac
done
exit $found
