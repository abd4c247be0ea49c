#!/usr/bin/env bash
# format.sh: formats the C++ sources by .clang-format. format.sh --check only reports
# (fails on the first file that differs); the test command runs that.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
folders=(src tests apps benchmarks tools)
mode=(-i)
[[ "${1:-}" == "--check" ]] && mode=(--dry-run --Werror)
find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 -n 16 -P "$(nproc)" clang-format-14 "${mode[@]}" ||
  { [[ "${mode[0]}" == -i ]] || echo "format: run scripts/format.sh" >&2; exit 1; }
