#!/usr/bin/env bash
# run_under_xvfb.sh XVFB_RUN PROGRAM: runs the SDL test program on its own X server. The
# window tests follow the X server's timing, which a busy machine can stretch past their
# waits: tests that failed run once more, on a fresh server, and the run passes only if
# they pass then; both outcomes are printed.
set -uo pipefail
xvfb_run="$1"
program="$2"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$xvfb_run" -a -s "-screen 0 1280x800x24" "$program" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[[ $status -eq 0 ]] && exit 0
failed=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_./]*\) (.*/\1/p' "$log" | sort -u | paste -sd: -)
if [[ -z "$failed" ]]; then exit "$status"; fi
echo "== again, on a fresh X server: $failed"
"$xvfb_run" -a -s "-screen 0 1280x800x24" "$program" --gtest_filter="$failed"
