#!/usr/bin/env bash
# check_layers_test.sh: shows that scripts/check_layers.sh passes on the tree as it is and
# fails on each planted fault, naming the file and the fault. Each fault is one line added
# to a copy of the tree (a new file where the path does not exist yet), taken out again
# before the next. Run by ctest (check_layers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for d in src tests apps benchmarks fuzz scripts; do cp -r "$root/$d" "$work/$d"; done

check() { "$work/scripts/check_layers.sh" > "$work/out" 2>&1; }
if ! check; then
  echo "check_layers_test: the tree as it is fails:"
  cat "$work/out"
  exit 1
fi

failed=0
# file | added line | what the check says of it ("-": it passes)
while IFS='|' read -r file line expect; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  path="$work/$file"
  if [[ -f "$path" ]]; then cp "$path" "$work/kept"; else mkdir -p "$(dirname "$path")"; rm -f "$work/kept"; fi
  printf '%s\n' "$line" >> "$path"
  if [[ "$expect" == "-" ]]; then
    check || { echo "FAIL: $file with $line fails:"; cat "$work/out"; failed=1; }
  elif check; then
    echo "FAIL: $file with $line passes; expected: $expect"
    failed=1
  elif ! grep -F "$file:" "$work/out" | grep -qF "$expect"; then
    echo "FAIL: $file with $line; expected: $expect; the check says:"
    cat "$work/out"
    failed=1
  fi
  if [[ -f "$work/kept" ]]; then cp "$work/kept" "$path"; else rm -f "$path"; fi
done <<'EOF'
# the layers and the engine's order
src/runtime/Node.cpp|#include "ENGINE/CORE/OGlobal.h"|upward include "ENGINE/CORE/OGlobal.h"
src/ENGINE/CORE/OGlobal.cpp|#include "ENGINE/INTERFACE/OApplication.h"|upward include
src/ENGINE/UTILS/OUtils.cpp|#include "ENGINE/DISPLAY/OSprite.h"|upward include
src/ENGINE/GAME/OGame.cpp|#include "UI.h"|upward include "UI.h"
src/ENGINE/DISPLAY/OSprite.cpp|#include "OBitmap.h"|does not name its layer from src/
src/ENGINE/NEW/OThing.cpp|#include "ENGINE/CORE/OGlobal.h"|outside the order
src/ENGINE/CORE/OGlobal.cpp|#include <SDL2/SDL.h>|SDL is included only by the SDL back-end
src/ENGINE/CORE/OGlobal.cpp|#include "runtime/sdl/SdlBackend.h"|the SDL back-end is included only
src/UI.cpp|#include "runtime/headless/HeadlessBackend.h"|the headless library
apps/quorvane2/main.cpp|#include "runtime/headless/HeadlessBackend.h"|the headless library
tests/game/HubTest.cpp|#include "Nowhere.h"|does not name its layer
# the game's order
src/MAIN/UTIL/SConfig.cpp|#include "UI.h"|upward include "UI.h"
src/UI.cpp|#include "GL.h"|upward include "GL.h"
src/AD/AdManager.cpp|#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"|upward include
src/UI.cpp|#include "UI_EN.h"|upward include "UI_EN.h"
src/UI.cpp|#include "LibraryDefault.h"|upward include "LibraryDefault.h"
src/GL.cpp|#include "UI_EN.h"|upward include "UI_EN.h"
src/MAIN/OBJECTS/OCheckBox.cpp|#include "MAIN/OBJECTS/OGAME/OGGame.h"|upward include
src/UI_EN.cpp|#include "MAIN/OBJECTS/OGAME/OGGame.h"|upward include
src/MAIN/OBJECTS/OGAME/OGGame.cpp|#include "MAIN/WINDOWS/OWGame.h"|upward include
src/LibraryDefault.cpp|#include "Preloader.h"|upward include "Preloader.h"
src/MAIN/WINDOWS/ScreenHost.cpp|#include "Quorvane2.h"|upward include "Quorvane2.h"
src/MAIN/WINDOWS/OWGame.cpp|#include "Quorvane2.h"|upward include "Quorvane2.h"
src/MAIN/WINDOWS/OWMenu.cpp|#include "ENGINE/INTERFACE/OApplication.h"|through ScreenHost
src/MAIN/OBJECTS/OGAME/OGGame.cpp|#include "ENGINE/INTERFACE/OApplication.h"|through ScreenHost
src/NewThing.cpp|#include "UI.h"|outside the order
src/MAIN/NEW/Thing.cpp|#include "UI.h"|outside the order
# placed by their folder or name
src/UI_PL.cpp|#include "GL.h"|-
src/MAIN/OBJECTS/NEW/OThing.cpp|#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"|-
src/Preloader.cpp|#include "MAIN/WINDOWS/OWGame.h"|-
EOF
exit "$failed"
