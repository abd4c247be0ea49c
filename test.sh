#!/usr/bin/env bash
# Installs what is missing, checks the include layers and the format, builds and runs every
# test: a normal build and an address + undefined-behaviour sanitizer build, both with
# warnings as errors; then a clang build with the same sanitizers (built beside the other
# two), whose tests run before each fuzz target runs for 20 s (scripts/fuzz.sh); the tests
# with real windows run last.
# --quick runs the normal build only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/check_layers.sh"
"$root/scripts/format.sh" --check
quick=0
[[ "${1:-}" == "--quick" ]] && quick=1
# The tests with real windows on an X server run last, alone (sdl_windows below): a busy
# machine stretches the X server's timing past their waits.
run_suite() {
  local dir="$1"; shift
  "$root/scripts/build.sh" "$dir" -DQV_WERROR=ON "$@"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)" -E '^sdl_backend$')
}
sdl_windows() {
  for dir in "$@"; do (cd "$dir" && ctest --output-on-failure -R '^sdl_backend$'); done
}
if [[ $quick -eq 0 ]]; then
  mkdir -p "$root/build"
  "$root/scripts/fuzz.sh" --build-only > "$root/build/fuzz-build.log" 2>&1 &
  clang_build=$!
fi
run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=Debug
if [[ $quick -eq 0 ]]; then
  export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
  wait "$clang_build" || { tail -n 100 "$root/build/fuzz-build.log"; echo "clang build failed" >&2; exit 1; }
  (cd "$root/build/fuzz" && ctest --output-on-failure -j "$(nproc)" -E '^sdl_backend$')
  "$root/scripts/fuzz.sh" --no-build -t 20 > "$root/build/fuzz.log" 2>&1 || { cat "$root/build/fuzz.log"; exit 1; }
  grep '^fuzz ' "$root/build/fuzz.log"
  sdl_windows "$root/build/test" "$root/build/sanitize" "$root/build/fuzz"
else
  sdl_windows "$root/build/test"
fi
