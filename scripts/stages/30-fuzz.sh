#!/usr/bin/env bash
# The libFuzzer targets, built with clang, each run for a bounded time (BMI_FUZZ_SECONDS, default
# 60) from a small seed corpus: TextToNumber and the assessment; the readers of dconf's databases
# and compiled GSettings schemas.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
b=${BMI_FUZZ_BUILD:-$top/build/fuzz}
cmake -S "$top" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBMI_FUZZ=ON -DBMI_GUI=OFF -DBMI_TESTS=OFF -DBMI_BENCH=OFF >/dev/null
cmake --build "$b" -j2 --target assessment_fuzzer gvdb_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# One settings byte (low three bits: the caller's control word; 0x08: "," as decimal symbol),
# then the weight text, a line feed and the height text.
i=0
seed() { printf "\\$1%s" "$2" >"$work/corpus/seed$((i++))"; }
seed 000 $'70\n1.75'
seed 001 $'58.88\n1.6'
seed 003 $'64\n1.6'
seed 006 $'70\n0'
seed 006 $'0\n0'
seed 002 $'1e309\nabc'
seed 000 $'70\n1e-200'
seed 000 $' 1.75 \n+.5e-'
seed 010 $'70\n1,75'
seed 000 $'Edit4\nEdit3'
seed 000 $'5895.3198493031\n1e4932'
seed 000 $'1e-4999\n1e-400'
seed 000 $'-.\n007'
seed 004 $'18446744073709551615.5e-19\n2.4703282292062328e-324'
cat >"$work/dict" <<'DICT'
"e"
"E"
"e+"
"e-"
"."
","
" "
"-"
"+"
"4932"
"4933"
"4999"
"5000"
"308"
"309"
"-324"
"1.7976931348623158"
"18446744073709551616"
DICT

# An input that breaks an invariant is kept in the build folder, not in the source tree.
mkdir -p "$b/fuzz-artifacts"
"$b/fuzz/assessment_fuzzer" -max_total_time="${BMI_FUZZ_SECONDS:-60}" -max_len=8192 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="$work/dict" \
  -artifact_prefix="$b/fuzz-artifacts/" "$work/corpus"

# The readers' seeds were made by the real tools (fuzz/gvdb-seeds: glib-compile-schemas,
# dconf compile with a lock list, dconf write); libFuzzer adds its finds to a copy.
mkdir "$work/gvdb"
cp "$top"/fuzz/gvdb-seeds/* "$work/gvdb/"
"$b/fuzz/gvdb_fuzzer" -max_total_time="${BMI_FUZZ_SECONDS:-60}" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$b/fuzz-artifacts/" "$work/gvdb"
