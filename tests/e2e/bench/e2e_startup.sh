#!/usr/bin/env bash
# Benchmark: from starting vorlix to its main window shown (mapped), median over runs, and
# the resident memory of the idle main window. On Xvfb with openbox.
#   E2E_BIN=build/platform/gtk bash tests/e2e/bench/e2e_startup.sh [runs]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
runs=${1:-15}
e2e_require Xvfb openbox xdotool xprop xdpyinfo
e2e_setup
e2e_start_display
e2e_start_wm
e2e_install_programs vorlix quendra
now_us() { echo $(($(date +%s%N) / 1000)); }

for program in vorlix quendra; do
    e2e_write_settings "$program" 0
    title=$([ "$program" = vorlix ] && echo 'Vorlix 4\.1' || echo 'Quendra 4\.2')
    times=()
    for run in $(seq 1 "$runs"); do
        timing="$E2E_TMP/timing-$program-$run.log"
        start=$(now_us)
        e2e_start_program "$program" env VORLIX_TIMING="$timing"
        pid=$E2E_PROGRAM_PID
        e2e_wait_file "$timing" 10 || e2e_fail "$program did not show its window"
        for i in $(seq 1 200); do grep -q dialog-mapped "$timing" && break; sleep 0.01; done
        mapped=$(awk '$2 == "dialog-mapped" { print $1; exit }' "$timing")
        [ -n "$mapped" ] || e2e_fail "$program: no main window mapped"
        times+=($(((mapped - start) / 100)))
        if [ "$run" = "$runs" ]; then
            sleep 2 # idle
            rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
            pss=$(awk '/^Pss:/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo "?")
        fi
        kill -TERM "$pid"
        for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
        e2e_wait_no_window "^$title\$" 5 || true
    done
    sorted=($(printf '%s\n' "${times[@]}" | sort -n))
    n=${#sorted[@]}
    median=${sorted[$((n / 2))]}
    printf '%s: start to main window shown: median %d.%d ms over %d runs (min %d.%d, max %d.%d)\n' "$program" \
        $((median / 10)) $((median % 10)) "$n" $((sorted[0] / 10)) $((sorted[0] % 10)) \
        $((sorted[n - 1] / 10)) $((sorted[n - 1] % 10))
    printf '%s: idle main window resident memory: VmRSS %d KB (%s MB), PSS %s KB\n' "$program" "$rss" \
        "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "$pss"
done
