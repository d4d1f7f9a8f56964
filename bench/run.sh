#!/usr/bin/env bash
# Builds and runs the benchmarks of bench/ (Google Benchmark) in the normal build folder.
#
#   bench/run.sh                      every benchmark program, one after the other
#   bench/run.sh bench_studylist ...  these programs only
#   BENCH_ARGS='--benchmark_filter=StudyList --benchmark_repetitions=5' bench/run.sh
#
# Installs what the benchmarks need and the test command does not (Google Benchmark, SQLite's
# C headers for the study-list comparison) when missing, configures build/ again so that the
# benchmarks are found, builds them with -j 2 and runs them offscreen. The start-up comparison
# is bench/startup.sh. Figures and how they were taken: bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in libbenchmark-dev libsqlite3-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [ $# -gt 0 ]; then
    PROGRAMS=("$@")
else
    PROGRAMS=()
    for src in "$ROOT"/bench/bench_*.cpp "$ROOT"/bench/windows/bench_*.cpp; do
        PROGRAMS+=("$(basename "$src" .cpp)")
    done
fi

cmake --build "$ROOT/build" -j 2 --target "${PROGRAMS[@]}"

export QT_QPA_PLATFORM=offscreen
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
for program in "${PROGRAMS[@]}"; do
    echo "== $program"
    # shellcheck disable=SC2086 # BENCH_ARGS is a list of options
    "$ROOT/build/bench/$program" ${BENCH_ARGS:-} || status=$?
done
exit $status
