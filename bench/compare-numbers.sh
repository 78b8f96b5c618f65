#!/bin/sh
# Runs the 30-digit number benchmarks of the game and of break_infinity.js one after the other
# and prints how many times faster the game's BigInteger is.
#
#   bench/compare-numbers.sh [path/to/nc_bench]   (default: the release build's)
# Needs the pinned package: (cd bench/js && npm ci)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build/release/bench/nc_bench}
if [ ! -x "$bench" ]; then
    echo "no $bench: build the benchmarks first (cmake --build --preset release)" >&2
    exit 1
fi
if [ ! -d "$root/bench/js/node_modules/break_infinity.js" ]; then
    echo "break_infinity.js is not installed: run (cd bench/js && npm ci)" >&2
    exit 1
fi
results=$(mktemp)
# Each benchmark is warmed up first, as the JavaScript side warms its JIT up: the first one of
# the run otherwise pays for the processor waking up.
trap 'rm -f "$results"' EXIT
"$bench" --benchmark_filter='^BM_(Number|RawCppInt)_' --benchmark_format=json --benchmark_min_time=1 --benchmark_min_warmup_time=0.5 >"$results"
node "$root/bench/js/compare.js" "$results"
