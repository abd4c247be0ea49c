#!/usr/bin/env bash
# fuzz.sh [-t SECONDS] [TARGET...]: builds the libFuzzer targets (clang, address and
# undefined-behaviour sanitizers, warnings as errors; the whole project is built with them
# in build/fuzz) and runs each named target, or all of them, at the same time for SECONDS
# (20 by default). Seeds come from fuzz/corpus/<target>; what the fuzzer adds goes to
# build/fuzz/corpus/<target>, a crash to build/fuzz/crashes/<target>/. Prints how many
# inputs each ran; fails when one found a crash, a hang or a failed check.
# fuzz.sh --build-only builds and runs nothing; --no-build runs what was built (the test
# command runs the tests of that build at the same time, so nothing there may be rebuilt).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build/fuzz"
seconds=20
build_only=0
no_build=0
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    --build-only) build_only=1; shift ;;
    --no-build) no_build=1; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done

[[ $no_build -eq 1 ]] || CXX=clang++ "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DQV_WERROR=ON -DQV_SANITIZE=ON -DQV_FUZZ=ON
[[ $build_only -eq 1 ]] && exit 0

if [[ ${#targets[@]} -eq 0 ]]; then
  for d in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$dir/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/crashes/$t"
  dict=()
  [[ -f "$root/fuzz/$t.dict" ]] && dict=("-dict=$root/fuzz/$t.dict")
  # Trace lines go nowhere (-close_fd_mask=2): the fuzzer and the sanitizers keep their own
  # copy of standard error for what they report.
  "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$dir/crashes/$t/" "${dict[@]}" \
    "$dir/corpus/$t" "$root/fuzz/corpus/$t" > "$dir/logs/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then status="nothing found"; else status="FAILED"; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/logs/$t.log" | tail -1)
  echo "fuzz $t: ${runs:-?} inputs in $seconds s, $status"
  if [[ "$status" == FAILED ]]; then
    tail -n 60 "$dir/logs/$t.log"
    ls "$dir/crashes/$t/"
  fi
done
exit $failed
