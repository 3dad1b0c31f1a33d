#!/usr/bin/env bash
# Every C++ file of the tree as clang-format 14 writes it with the repo's .clang-format: a file
# that differs fails the stage, and clang-format names it and the lines. Fix with
# `clang-format-14 -i FILE`.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
# Tracked files and new ones not yet added, but nothing that git ignores (the build folders).
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 clang-format-14 --dry-run --Werror
