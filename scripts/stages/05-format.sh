#!/usr/bin/env bash
# Every C++ file of the tree as clang-format 14 writes it with the repo's .clang-format: a file
# that differs fails the stage, and clang-format names it and the lines. Fix with
# `clang-format-14 -i FILE`.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
# Another clang-format writes some constructs otherwise and would give another verdict: where
# the release has no clang-format-14 (Debian 13), the check is left to a machine that has it.
if ! command -v clang-format-14 >/dev/null; then
  echo "05-format: skipped, this release has no clang-format-14; the check runs on Debian 12"
  exit 0
fi
# Tracked files and new ones not yet added, but nothing that git ignores (the build folders).
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 clang-format-14 --dry-run --Werror
