#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (build-fuzz/fuzz/fuzz_*), each for a bounded time.
#   tests/fuzz/run.sh MINUTES [TARGET...]     a longer local run, MINUTES per target
#   tests/fuzz/run.sh --seconds N [TARGET...] N seconds per target
#   tests/fuzz/run.sh --budget N [TARGET...]  N seconds in all, 20 at most and 5 at least per
#                                             target (the run of ./tesmora test)
# Each target starts from its committed seeds (tests/fuzz/NAME/) and the corpus it grew in
# earlier runs (build-fuzz/corpus/NAME/), with its dictionary (tests/fuzz/NAME.dict) when there
# is one. A crash, a sanitizer report, an input that runs longer than 5 s or takes more than
# 1 GiB stops the run: the reproducer is printed and the status is 1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TESMORA_FUZZ_BUILD:-$root/build-fuzz}

usage() {
    echo "usage: $0 MINUTES|--seconds N|--budget N [TARGET...]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
budget=
case "$1" in
--seconds | --budget)
    [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || usage
    if [ "$1" = "--budget" ]; then budget=$2; else seconds=$2; fi
    shift 2
    ;;
*)
    seconds=$(awk -v m="$1" 'BEGIN { if (m + 0 <= 0) exit 1; printf "%d", m * 60 + 0.5 }') ||
        usage
    shift
    ;;
esac

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in "$here"/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
if [ -n "$budget" ]; then
    seconds=$((budget / ${#targets[@]}))
    [ "$seconds" -le 20 ] || seconds=20
    [ "$seconds" -ge 5 ] || seconds=5
fi

status=0
for name in "${targets[@]}"; do
    binary=$build/fuzz/$name
    if [ ! -x "$binary" ]; then
        echo "fuzz: $name is not built ($binary)" >&2
        status=1
        continue
    fi
    corpus=$build/corpus/$name
    artifacts=$build/findings/$name
    mkdir -p "$corpus" "$artifacts"
    rm -f "$artifacts"/*
    options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=1024
             -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/")
    [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
    seeds=()
    [ -d "$here/$name" ] && seeds+=("$here/$name")
    echo "fuzz: $name for ${seconds}s"
    log=$build/findings/$name.log
    if ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$binary" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -1 || true
    else
        status=1
        echo "fuzz: $name found a fault; its report:" >&2
        grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse|INITED|RELOAD)' "$log" | tail -60 >&2
        for finding in "$artifacts"/*; do
            [ -f "$finding" ] || continue
            echo "fuzz: reproducer $finding (run: $binary $finding), base64:" >&2
            base64 "$finding" >&2
        done
    fi
done
exit $status
