#!/usr/bin/env bash
# Start-up side by side: time to the first window and memory 2 s later, for the built program
# (build/bin/tesmora2), a bare Qt dialog built here and, where installed, KWordQuiz.
#
#   bench/startup.sh [-n RUNS] [--kwordquiz]
#
# Runs alternate between the programs (the order turns each round), each run with a fresh home
# folder and without the program's settings file, on an Xvfb display of its own. Prints median,
# min and max per program, and the ratios of the medians. --kwordquiz installs KWordQuiz
# (Debian's package) first when it is missing. Build the program first (./tesmora test or
# cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

RUNS=8
WITH_KWORDQUIZ=0
while [ $# -gt 0 ]; do
    case "$1" in
    -n) RUNS=$2; shift 2 ;;
    --kwordquiz) WITH_KWORDQUIZ=1; shift ;;
    *) echo "usage: $0 [-n RUNS] [--kwordquiz]" >&2; exit 2 ;;
    esac
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

install_missing cmake g++ make pkg-config qt6-base-dev libxcb1-dev xvfb xauth
[ "$WITH_KWORDQUIZ" -eq 1 ] && install_missing kwordquiz

PROGRAM=$ROOT/build/bin/tesmora2
if [ ! -x "$PROGRAM" ]; then
    echo "No program at $PROGRAM: build it first (./tesmora test)." >&2
    exit 1
fi

HELPERS=$ROOT/build/bench-startup
cmake -S "$ROOT/bench/startup" -B "$HELPERS" >/dev/null
cmake --build "$HELPERS" -j 2 >/dev/null

WORK=$(mktemp -d /tmp/tesmora-startup.XXXXXX)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# The program runs from a copy of its folder, so that the settings file it writes on the way
# can be removed before every run without touching the build.
cp -a "$ROOT/build/bin" "$WORK/program"

# A display of our own; -noreset keeps it up between the runs.
DISPLAY_NUMBER=
for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        DISPLAY_NUMBER=$n
        break
    fi
done
[ -n "$DISPLAY_NUMBER" ] || { echo "No free display number." >&2; exit 1; }
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
    sleep 0.1
done

NAMES=(tesmora bare)
declare -A COMMAND=([tesmora]="$WORK/program/tesmora2" [bare]="$HELPERS/bare_dialog")
if command -v kwordquiz >/dev/null; then
    NAMES+=(kwordquiz)
    COMMAND[kwordquiz]=$(command -v kwordquiz)
fi

# One run: a fresh home, no settings file left by the run before. Prints "ms rss_kib pss_kib".
run_once() {
    local name=$1 home status=0
    home=$(mktemp -d "$WORK/home.XXXXXX")
    mkdir -m 700 "$home/runtime"
    rm -f "$WORK/program/TESMORA.INI" "$WORK/program/tesmora.log"
    env -i PATH=/usr/bin:/bin HOME="$home" USER="$(id -un)" DISPLAY=":$DISPLAY_NUMBER" \
        XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_DIRS="$home/etc-xdg" LANG=C.UTF-8 \
        "$HELPERS/first_window" -t 60 -r 2 -- "${COMMAND[$name]}" 2>>"$WORK/$name.log" || status=$?
    rm -rf "$home"
    return $status
}

declare -A MS RSS
echo "Start-up, $RUNS alternating runs each: ${NAMES[*]} ($(date -u '+%Y-%m-%d %H:%M UTC')," \
    "load $(cut -d' ' -f1-3 /proc/loadavg))"
count=${#NAMES[@]}
for round in $(seq 0 $((RUNS - 1))); do
    for i in $(seq 0 $((count - 1))); do
        name=${NAMES[$(((i + round) % count))]}
        if result=$(run_once "$name"); then
            read -r ms rss _ <<<"$result"
            MS[$name]+="$ms "
            RSS[$name]+="$rss "
        else
            echo "  $name: run $((round + 1)) failed (see below)" >&2
        fi
    done
done

# median min max of a list of numbers
stats() {
    tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 }
        END { if (NR == 0) { print "nan nan nan"; exit }
              m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'
}

declare -A MEDIAN_MS MEDIAN_MIB
printf '\n%-10s %8s %8s %8s   %9s %9s %9s\n' program "ms med" min max "MiB med" min max
for name in "${NAMES[@]}"; do
    if [ -z "${MS[$name]:-}" ]; then
        printf '%-10s no successful run\n' "$name"
        sed 's/^/    /' "$WORK/$name.log" | tail -5
        continue
    fi
    read -r ms_med ms_min ms_max <<<"$(stats "${MS[$name]}")"
    mib=$(for k in ${RSS[$name]}; do awk -v k="$k" 'BEGIN { printf "%.1f ", k / 1024 }'; done)
    read -r mib_med mib_min mib_max <<<"$(stats "$mib")"
    MEDIAN_MS[$name]=$ms_med
    MEDIAN_MIB[$name]=$mib_med
    printf '%-10s %8s %8s %8s   %9s %9s %9s\n' "$name" "$ms_med" "$ms_min" "$ms_max" \
        "$mib_med" "$mib_min" "$mib_max"
done

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "nan" }'
}
echo
for pair in "tesmora bare" "tesmora kwordquiz" "kwordquiz bare"; do
    read -r a b <<<"$pair"
    [ -n "${MEDIAN_MS[$a]:-}" ] && [ -n "${MEDIAN_MS[$b]:-}" ] || continue
    printf '%-9s / %-9s  first window %5sx   memory %5sx\n' "$a" "$b" \
        "$(ratio "${MEDIAN_MS[$a]}" "${MEDIAN_MS[$b]}")" \
        "$(ratio "${MEDIAN_MIB[$a]}" "${MEDIAN_MIB[$b]}")"
done
echo "Goal: tesmora / bare at most 1.50x for both."
