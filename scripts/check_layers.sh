#!/usr/bin/env bash
# check_layers.sh: fails on an include that points up the layers or the order inside the
# engine or the game, on an include that does not name its layer from the include root, on
# SDL outside the SDL back-end, on the headless library (src/runtime/headless) in the
# program or a layer, and on the application root in the game below the shell anywhere but
# ScreenHost. The order is the one of docs/ARCHITECTURE.md ("Layers"): a file may include
# its own rank or a lower one. scripts/check_layers_test.sh plants faults to show it fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

{ find src tests fuzz benchmarks -type f -printf 'F:%p\n'
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
    src tests apps benchmarks fuzz; } | awk '
# Rank of a path under src/ ("ENGINE/CORE/OGlobal.h"); -1 for a folder or a game root file
# outside the order.
function rank(p) {
  if (p ~ /^runtime\/sdl\//) return 1            # the SDL back-end: only the program and the tests use it
  if (p ~ /^runtime\//) return 0
  if (p ~ /^com\/brenmoor\/extension\//) return 2
  if (p == "ENGINE/tarnwick_internal.h") return 3
  if (p ~ /^ENGINE\/(CORE|FACEBOOK)\//) return 3  # the core hub
  if (p ~ /^ENGINE\/AD\/OAdPlatform\./) return 3  # platform ids, read by the engine configuration
  if (p ~ /^ENGINE\/UTILS\//) return 4             # the toolkit ...
  if (p ~ /^ENGINE\/DISPLAY\//) return 5
  if (p ~ /^ENGINE\/SKIN\//) return 6
  if (p ~ /^ENGINE\/AD\//) return 7
  if (p ~ /^ENGINE\/INTERFACE\//) return 8
  if (p ~ /^ENGINE\/(GAME|MULTIPLEER)\//) return 9 # services on the game data and the root
  if (p ~ /^ENGINE\//) return -1
  # the game
  if (p ~ /^MAIN\/UTIL\//) return 10               # loaders
  if (p ~ /^(UI|Partner|OCGame|quorvane2_internal)\./ || p ~ /^AD\//) return 11  # hub values, game data, ads
  if (p ~ /^(GL|MAIN\/OBJECTS\/(OCheckBox|SButtonBitmap|OInfoObject|OFlairSplash))\./ || p ~ /^MAIN\/OBJECTS\/TEXTBUTTON\//)
    return 12                                      # factories and the game widgets they build
  if (p ~ /^(UI_[A-Z]+|LibraryDefault)\./) return 13 # layout sets
  if (p ~ /^MAIN\/OBJECTS\//) return 14            # play parts
  if (p ~ /^MAIN\/WINDOWS\//) return 15            # screens
  if (p ~ /^(Quorvane2|Preloader|OSAppLoader)\./) return 16  # shell
  return -1
}
function fail(msg) { print FILENAME_ ": " msg; bad = 1 }
/^F:/ { have[substr($0, 3)] = 1; next }
{
  # grep -n output: path:line:text
  split($0, f, ":"); file = f[1]; line = f[2]
  text = substr($0, length(file) + length(line) + 3)
  FILENAME_ = file ":" line
  if (match(text, /<[^>]*>/)) {
    inc = substr(text, RSTART + 1, RLENGTH - 2)
    if (inc ~ /^SDL/ && file !~ /^src\/runtime\/sdl\// && file !~ /^tests\/sdl\//)
      fail("SDL is included only by the SDL back-end (src/runtime/sdl) and its tests: <" inc ">")
    next
  }
  match(text, /"[^"]*"/); inc = substr(text, RSTART + 1, RLENGTH - 2)
  if (inc ~ /^runtime\/headless\// && (file ~ /^apps\// || (file ~ /^src\// && file !~ /^src\/runtime\/headless\//))) {
    fail("the headless library is for the tests and tools only: \"" inc "\"")
    next
  }
  if (file ~ /^src\//) {
    if (!(("src/" inc) in have)) {
      fail("include \"" inc "\" does not name its layer from src/")
      next
    }
    from = rank(substr(file, 5)); to = rank(inc)
    if (from < 0) { fail("folder or root file outside the order of docs/ARCHITECTURE.md"); next }
    if (to < 0) { fail("\"" inc "\" is outside the order of docs/ARCHITECTURE.md"); next }
    if (to > from) fail("upward include \"" inc "\"")
    else if (to == 1 && from != 1) fail("the SDL back-end is included only by the program and the tests: \"" inc "\"")
    else if (inc == "ENGINE/INTERFACE/OApplication.h" && from >= 10 && from < 16 && file !~ /^src\/MAIN\/WINDOWS\/ScreenHost\./)
      fail("below the shell the game reaches the application through ScreenHost: \"" inc "\"")
  } else {
    # tests, the program, the benchmarks and the fuzz targets: src/ or, for tests and
    # benchmarks, their own headers under tests/ and benchmarks/, for fuzz targets theirs
    # under fuzz/ ("fuzz/...")
    if (!(("src/" inc) in have) && !(file ~ /^tests\// && (("tests/" inc) in have)) &&
        !(file ~ /^benchmarks\// && (("benchmarks/" inc) in have)) && !(file ~ /^fuzz\// && (inc in have)))
      fail("include \"" inc "\" does not name its layer from src/ (or tests/, benchmarks/, fuzz/)")
  }
}
END { exit bad }
' || { echo "check_layers: the includes above break the layer order (docs/ARCHITECTURE.md)" >&2; exit 1; }
