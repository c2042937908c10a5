# shellcheck shell=bash
# The shared start of the Wine benchmarks: the Wine tests' helpers (../wine/lib.sh) on a
# Wine prefix of this run's own, made the way the Wine tests' fixture makes one, with
# winprobe and the benchmarks' stopwatch (wine_watch.cpp) cross-built beside it. Source it;
# functions are named bench_*.
#   E2E_WINDOWS=build/windows bash tests/e2e/bench/wine_....sh [runs]

# shellcheck source=../wine/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"

BENCH_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BENCH_WINE_DIR=""

now_us() { echo $(($(date +%s%N) / 1000)); }

bench_load() { printf '%s cores, load average %s' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"; }

# Cross-builds a one-file tool as winprobe is built; further arguments go to the compiler.
bench_cross_build() {
    local out=$1 source=$2
    shift 2
    x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Wshadow -municode -static "$@" -o "$out" \
        "$source" -luser32 || e2e_fail "$(basename "$source") does not build"
}

bench_remove_wine_dir() {
    local status=$?
    if [ -n "$BENCH_WINE_DIR" ] && [ -d "$BENCH_WINE_DIR" ]; then rm -rf "$BENCH_WINE_DIR"; fi
    return $status
}

# Tools, the editions' zips, the prefix and the probes, then wine_setup: a private home, a
# copy of the prefix, Xvfb and openbox. Every Wine and X process of the run ends with the
# script.
#   bench_begin EDITION...
bench_begin() {
    e2e_require "${WINE_TOOLS[@]}" wineboot x86_64-w64-mingw32-g++
    E2E_WINDOWS=$(realpath -m "${E2E_WINDOWS:-$BENCH_SOURCE_DIR/../../../build/windows}")
    export E2E_WINDOWS
    local edition
    for edition in "$@"; do wine_zip "$edition" >/dev/null; done
    BENCH_WINE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/spell-winbench.XXXXXX")
    export E2E_WINE_DIR=$BENCH_WINE_DIR
    trap 'bench_remove_wine_dir' EXIT
    bench_cross_build "$E2E_WINE_DIR/winprobe.exe" "$BENCH_SOURCE_DIR/../wine/probe/winprobe.cpp"
    bench_cross_build "$E2E_WINE_DIR/wine_watch.exe" "$BENCH_SOURCE_DIR/wine_watch.cpp"
    bash "$BENCH_SOURCE_DIR/../wine/prefix_setup.sh" || e2e_fail "no Wine prefix"
    wine_setup
    # wine_cleanup returns the script's status, which under errexit would end the trap early.
    trap 'wine_cleanup || true; bench_remove_wine_dir' EXIT
}

# Starts the stopwatch with the arguments, its lines going to the file, and waits until it
# is ready (it has found what it watches). Sets BENCH_WATCH_PID.
bench_watch() {
    local out=$1
    shift
    : >"$out"
    wine "$E2E_WINE_DIR/wine_watch.exe" "$@" >"$out" 2>"$out.err" &
    BENCH_WATCH_PID=$!
    e2e_wait_until 30 bench_watch_settled "$out" || true
    grep -q '^ready' "$out" && return 0
    local status=0
    kill -0 "$BENCH_WATCH_PID" 2>/dev/null || wait "$BENCH_WATCH_PID" || status=$?
    e2e_log "wine_watch $* (status $status): $(cat "$out.err") $(tr '\n' ';' <"$out")"
    return 1
}
bench_watch_settled() { grep -q '^ready' "$1" || ! kill -0 "$BENCH_WATCH_PID" 2>/dev/null; }

# Waits until the stopwatch has seen what it waited for; fails with what it said otherwise.
bench_watch_end() {
    local out=$1 status=0
    wait "$BENCH_WATCH_PID" || status=$?
    if [ "$status" != 0 ]; then
        e2e_log "wine_watch said: $(tr '\n' ';' <"$out") $(cat "$out.err")"
        return 1
    fi
}

# Waits until the Windows program (by its .exe's name) has no process left in the prefix
# but the ones listed (a copy that was running before and stays).
bench_wait_gone() {
    local exe=$1 keep=$2 timeout=${3:-15}
    e2e_wait_until "$timeout" bench_only_left "$exe" "$keep"
}
bench_only_left() { [ "$(wine_program_pids "$1" | sort | tr '\n' ' ')" = "$2" ]; }
bench_pids() { wine_program_pids "$1" | sort | tr '\n' ' '; }

# The time of the first (or with "last", the last) event of the kind in a stopwatch file.
bench_event() {
    awk -v e="$2" -v which="${3:-first}" '
    index(substr($0, length($1) + 2), e) == 1 { t = $1; if (which == "first") { print t; exit } }
    END { if (which == "last" && t != "") print t }' "$1"
}

# Prints "min median max" of the numbers on standard input.
bench_spread() { sort -n | awk '{ v[++n] = $1 } END { printf "%.1f %.1f %.1f", v[1], n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, v[n] }'; }
