#!/usr/bin/env bash
# Benchmark: the full edition's whole cycle on headless kwin or mutter into native gedit, at
# 10 KB and 1 MB of text without misspellings, against a floor measured in the same session
# (the counterpart of wl_cycle_bench.sh, which runs sway):
#   kde    floor: tests/e2e/tools/wl_floor kde, data-control with kwin fake input (its own
#          desktop entry names kwin's restricted interfaces, as the program's does); program:
#          Meta+Z typed by the floor's process -> the program has served gedit's paste
#          (its "clipboard-served" mark)
#   gnome  floor: tests/e2e/tools/wl_floor_gnome, Control+C, read, own and serve through a
#          Mutter RemoteDesktop session of its own; program: its trigger command's request
#          reaching the running instance (the "trigger-request" mark; the custom keybinding
#          that runs the command is GNOME's part) -> the last whole read of its text after
#          Control+V (gedit's paste and mutter's clipboard manager, which reads a new owner's
#          text too, mostly, and its signal does not say who reads), as for the floor
# Floor and program alternate in every round; medians over the rounds. Closing lines:
#   ratio <name> <value> limit 1.5 <ok|over>
#   E2E_BIN=build/platform/gtk E2E_WL_TOOL=build/tests/e2e/wl_session_tool \
#     bash tests/e2e/bench/wl_session_cycle_bench.sh kde|gnome [rounds]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../wl_kde_gnome_lib.sh"
desktop=${1:?kde or gnome}
rounds=${2:-5}
tools=$(realpath -m "$(dirname "${E2E_WL_TOOL:?E2E_WL_TOOL is not set}")")
e2e_require aspell gedit
e2e_setup
case $desktop in
    kde)
        floor_tool=$tools/wl_floor
        wl_start_kwin
        ;;
    gnome)
        floor_tool=$tools/wl_floor_gnome
        wl_start_mutter
        ;;
    *) e2e_fail "no such desktop: $desktop" ;;
esac
[ -x "$floor_tool" ] || e2e_fail "$floor_tool is not built"
wl_install_program vorlix
cp "$floor_tool" "$WL_DIR/wl_floor"
wl_desktop_entry wl_floor "$WL_DIR/wl_floor"
: >"$WL_DIR/run/vorlix-roles-told" # GNOME's one notice of no window list, told already

# Prose of correctly spelled words in lines of about 70 bytes: text <bytes>
text() {
    awk -v size="$1" 'BEGIN {
        n = split("the of and to in is was for on that with as by at from this be are it an or have " \
            "not but which had were his they their one all has been more when there can who its would " \
            "other into about what some first after also two time only new may these than made over " \
            "most such then between like them used many where years out well people river garden " \
            "morning window letter question answer number country government system program public " \
            "family history moment reason evening travel market summer winter simple quiet careful", w, " ")
        srand(7); total = 0; len = 0
        for (;;) {
            word = w[int(rand() * n) + 1]
            sep = (len + length(word) > 70) ? "\n" : " "
            if (total + length(word) + 1 > size) break
            printf "%s%s", word, sep
            total += length(word) + 1
            len = sep == "\n" ? 0 : len + length(word) + 1
        }
        while (total < size) { printf " "; total++ }
    }'
}

# The stopwatch: one process for the whole run, fed through a pipe.
mkfifo "$WL_DIR/floor.in"
: >"$WL_DIR/floor.out"
wl_own "$WL_UID:$WL_UID" "$WL_DIR/floor.in" "$WL_DIR/floor.out" "$WL_DIR/run/vorlix-roles-told" "$WL_DIR/wl_floor"
wl_spawn sh -c 'exec "$0" "$1" <"$2" >"$3" 2>>"$3.err"' "$WL_DIR/wl_floor" "$desktop" "$WL_DIR/floor.in" "$WL_DIR/floor.out"
exec 8<>"$WL_DIR/floor.in"
e2e_wait_until 10 grep -qx ready "$WL_DIR/floor.out" || e2e_fail "the stopwatch did not start: $(cat "$WL_DIR/floor.out.err")"
floor_lines=1
floor_answered() { [ "$(wc -l <"$WL_DIR/floor.out")" -ge "$1" ]; }
# Sends a command and sets `answer` to its answer line (no subshell: the count is ours).
floor_cmd() {
    printf '%s\n' "$*" >&8
    floor_lines=$((floor_lines + 1))
    e2e_wait_until 120 floor_answered "$floor_lines" || e2e_fail "the stopwatch did not answer '$*'"
    answer=$(sed -n "${floor_lines}p" "$WL_DIR/floor.out")
    [ "$answer" != timeout ] || e2e_fail "the stopwatch timed out on '$*': $(tail -1 "$WL_DIR/floor.out.err")"
}

timing="$WL_DIR/vorlix-timing.log"
mark_after() { awk -v t="$1" -v s="$2" '$1 >= t && $2 == s { print $1; exit }' "$timing" 2>/dev/null; }
has_mark() { [ -n "$(mark_after "$1" "$2")" ]; }
wait_mark() { e2e_wait_until 120 has_mark "$1" "$2" || e2e_fail "no '$2' mark after $1"; mark_after "$1" "$2"; }
kde_has_window_like() { wl_kde_titles | grep -q -- "$1"; }

wl_start_program vorlix
e2e_wait_until 20 wl_marks_above dialog-mapped 0 || e2e_fail "the main window did not appear"
results="$E2E_TMP/results"
: >"$results"
for size in 10240 1048576; do
    file=$(wl_text_file "$(text "$size")")
    [ "$(stat -c %s "$file")" = "$size" ] || e2e_fail "the text is not $size bytes"
    wl_start_gedit "$file"
    editor=$WL_EDITOR_PID
    name=$(basename "$file")
    if [ "$desktop" = kde ]; then
        e2e_wait_until 30 kde_has_window_like "$name" || e2e_fail "gedit did not open $name"
    else
        # No window list on GNOME: gedit has the keyboard once its whole text is copied.
        ready=0
        for i in $(seq 1 30); do
            printf 'select\nfloor 2000\n' >&8
            floor_lines=$((floor_lines + 2))
            e2e_wait_until 120 floor_answered "$floor_lines" || e2e_fail "the stopwatch did not answer"
            if [ "$(sed -n "${floor_lines}p" "$WL_DIR/floor.out" | awk '{ print $6 }')" = "$size" ]; then
                ready=1 && break
            fi
        done
        [ "$ready" = 1 ] || e2e_fail "gedit did not take the keys (or copy all its text)"
    fi
    for r in $(seq 1 "$rounds"); do
        if [ "$desktop" = kde ]; then wl_kde_activate "$name" || e2e_fail "gedit could not be activated"; fi
        floor_cmd select "$size"
        floor_cmd floor
        [ "$desktop" = kde ] || [ "$(awk '{ print $6 }' <<<"$answer")" = "$size" ] || e2e_fail "the floor copied $answer"
        total=$(awk '{ print $5 }' <<<"$answer")
        echo "floor $size $total" >>"$results"
        floor_cmd select "$size"
        if [ "$desktop" = kde ]; then
            floor_cmd keys Super_L+z
            sent=$(awk '{ print $2 }' <<<"$answer")
            served=$(wait_mark "$sent" clipboard-served)
        else
            sent=$(($(date +%s%N) / 1000))
            wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
            sent=$(wait_mark "$sent" trigger-request)
            pasted=$(wait_mark "$sent" paste-key)
            first=$(wait_mark "$pasted" clipboard-served)
            sleep 2 # untimed: a second reader (see above) is looked for as long as by the floor
            served=$(awk -v a="$pasted" -v b="$((first + 2000000))" '$2 == "clipboard-served" && $1 >= a && $1 <= b { t = $1 } END { print t }' "$timing")
        fi
        echo "program $size $((served - sent))" >>"$results"
        e2e_log "round $r, $size bytes: floor $((total / 1000)) ms, program $(((served - sent) / 1000)) ms"
    done
    kill "$editor" 2>/dev/null || true
    e2e_wait_until 10 sh -c "! kill -0 $editor 2>/dev/null" || true
done

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
for size in 10240 1048576; do
    f=$(awk -v s="$size" '$1 == "floor" && $2 == s { print $3 }' "$results" | median)
    p=$(awk -v s="$size" '$1 == "program" && $2 == s { print $3 }' "$results" | median)
    name=$([ "$size" = 10240 ] && echo 10k || echo 1m)
    awk -v d="$desktop" -v n="$name" -v f="$f" -v p="$p" 'BEGIN {
        r = p / f; printf "%s %s: floor %.1f ms, program %.1f ms\n", d, n, f / 1000, p / 1000
        printf "ratio wl_%s_cycle_%s %.2f limit 1.5 %s\n", d, n, r, (r <= 1.5 ? "ok" : "over") }'
done
# The program's marks and trace, to see where its time goes.
if [ -n "${E2E_ARTIFACTS:-}" ]; then cp "$timing" "$WL_DIR/vorlix-trace.log" "$E2E_ARTIFACTS/" 2>/dev/null || true; fi
