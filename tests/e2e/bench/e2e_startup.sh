#!/usr/bin/env bash
# Benchmark: from starting vorlix to its main window shown (mapped), median over runs, and
# the resident memory of the idle main window. On Xvfb with openbox.
#   E2E_BIN=build/platform/gtk bash tests/e2e/bench/e2e_startup.sh [runs]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
runs=${1:-15}
# Each program's settings are written before its runs, below.
e2e_begin --first-run vorlix quendra
now_us() { echo $(($(date +%s%N) / 1000)); }

for program in vorlix quendra; do
    e2e_write_settings "$program" 0
    title=$([ "$program" = vorlix ] && echo 'Vorlix 4\.1' || echo 'Quendra 4\.2')
    times=()
    keep_last() { [ -n "${BENCH_KEEP_TIMING:-}" ] && cp "$timing" "$BENCH_KEEP_TIMING" || true; }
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
        begun=$(awk '$2 == "process-start" { print $1; exit }' "$timing")
        ready=$(awk '$2 == "toolkit-ready" { print $1; exit }' "$timing")
        created=$(awk '$2 == "dialog-create" { print $1; exit }' "$timing")
        echo "$(((begun - start) / 100)) $(((ready - begun) / 100)) $(((created - ready) / 100)) $(((mapped - created) / 100))" >>"$E2E_TMP/split-$program"
        if [ "$run" = "$runs" ]; then
            sleep 2 # idle
            rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
            pss=$(awk '/^Pss:/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo "?")
        fi
        keep_last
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
    awk -v p="$program" '
    function med(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }; return a[int((n + 1) / 2)] / 10 }
    { n++; e[n] = $1; g[n] = $2; a[n] = $3; d[n] = $4 }
    END { printf "%s: medians: exec and loading %.1f ms, GTK and the X connection %.1f ms, until the window is made %.1f ms, making and showing it %.1f ms\n", p, med(e, n), med(g, n), med(a, n), med(d, n) }' "$E2E_TMP/split-$program"
    printf '%s: idle main window resident memory: VmRSS %d KB (%s MB), PSS %s KB\n' "$program" "$rss" \
        "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "$pss"
done
