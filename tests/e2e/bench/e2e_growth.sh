#!/usr/bin/env bash
# Benchmark: how the full edition's check grows with the text, from 1 KB to 1 MB, against
# what the same session measures of the desktop itself. On Xvfb + openbox + mousepad, all
# sizes interleaved in every round, medians over the rounds:
#   floor      the desktop alone, done by a running process (bench/x11_floor.cpp) that waits
#              for the events the program waits for: Control+C in the editor, the clipboard's
#              new owner (XFixes), the text read, the clipboard owned, Control+V, until the
#              editor's title marks the text replaced
#   clean      a text without misspellings: hotkey key release -> text pasted (the same tool
#              types the hotkey and waits for the same title)
#   end        one misspelling at the very end (100 KB and 1 MB): key release -> the check
#              dialog shown with that word, against floor + raw `aspell list` on the text
#   skip       Alt+S (typed by the same tool) -> the next misspelled word drawn in the word field
#   change     a correct word typed, Alt+C -> the next misspelled word drawn
#   first      a misspelling on the first line of 10 KB, 1 MB and 10 MB: key release -> the
#              check dialog shown, raw and less the editor's own Control+C and the clipboard
#              read (timed by the stopwatch just before), and the program's part alone (its
#              timing marks: the text read -> the dialog shown); then the program's CPU time
#              until it is idle with the dialog open, and its resident memory once the dialog
#              has closed
#   memory     idle resident memory of the main window against a minimal GTK 3 window, and
#              the same program's after all the checks (every dialog closed)
# Each figure is printed with its ratio and limit; the closing `ratio` lines read
#   ratio <name> <value> limit <limit> <ok|over>
#   E2E_BIN=build/platform/gtk bash tests/e2e/bench/e2e_growth.sh [rounds]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
rounds=${1:-5}
commands=3 # Skip and Change stops per dialog and round
e2e_begin vorlix -- mousepad aspell dbus-run-session
minimal=$(realpath -m "${E2E_BUILD:-$E2E_BIN/../..}/bench/minimal_gtk_window")
[ -x "$minimal" ] || e2e_fail "$minimal is not built"
stopwatch=$(realpath -m "${E2E_BUILD:-$E2E_BIN/../..}/bench/x11_floor")
[ -x "$stopwatch" ] || e2e_fail "$stopwatch is not built"

now_us() { echo $(($(date +%s%N) / 1000)); }
timing="$E2E_TMP/timing.log"
: >"$timing"
# The first mark of a step at or after a time, waiting for it.
mark_after() { awk -v t="$1" -v s="$2" '$1 >= t && $2 == s { print $1; exit }' "$timing"; }
wait_mark() {
    local t=$1 step=$2 timeout=${3:-30} i m
    for i in $(seq 1 $((timeout * 100))); do
        m=$(mark_after "$t" "$step")
        if [ -n "$m" ]; then
            echo "$m"
            return 0
        fi
        sleep 0.01
    done
    e2e_log "the program's last marks: $(tail -n 12 "$timing" | tr '\n' ' ')"
    e2e_fail "no '$step' mark after $t"
}
results="$E2E_TMP/results"
: >"$results"
record() { echo "$1 $2 $3" >>"$results"; } # kind size milliseconds
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1000 }'; }

# Prose from correctly spelled words, wrapped into paragraphs of a few display lines:
# text <bytes> <seed> [misspellings at the start] [misspelling at the end]
text() {
    awk -v size="$1" -v seed="$2" -v start="${3:-0}" -v end="${4:-}" 'BEGIN {
        srand(seed)
        n = split("the of and to in is was for on that with as by at from this be are it an or have " \
            "not but which had were his they their one all has been more when there can who its would " \
            "other into about what some first after also two time only new may these than made over " \
            "most such then between like them used many where years out well people river garden " \
            "morning window letter question answer number country government system program public " \
            "family history moment reason evening travel market summer winter simple quiet careful", w, " ")
        split("wrod teh recieve seperate definately occured untill wich beleive acheive goverment " \
            "tommorow neccessary accomodate begining", bad, " ")
        reserve = end == "" ? 0 : length(end) + 1
        total = 0; len = 0
        for (b = 1; b <= start; b++) { line = "The " bad[b] " is in paragraph " b ".\n"; printf "%s", line; total += length(line) }
        for (;;) {
            word = w[int(rand() * n) + 1]
            if (len == 0) word = toupper(substr(word, 1, 1)) substr(word, 2)
            len += length(word) + 1
            sep = (len > 200 + rand() * 300 && rand() < 0.2) ? ".\n" : " "
            if (total + length(word) + length(sep) > size - reserve) break
            printf "%s%s", word, sep
            total += length(word) + length(sep)
            if (sep != " ") len = 0
        }
        if (end != "") printf "%s%s", (len == 0 ? "" : " "), end
    }'
}

# One editor per text, each in its own mousepad.
declare -A editor file
text_of() { cat "$E2E_TMP/$1.orig"; }
open_editor() {
    local key=$1
    file[$key]="$E2E_TMP/$key.txt"
    text "${@:2}" >"${file[$key]}"
    cp "${file[$key]}" "$E2E_TMP/$key.orig"
    e2e_spawn dbus-run-session -- mousepad --disable-server "${file[$key]}"
    editor[$key]=$(e2e_wait_window "$key.txt" 30) || e2e_fail "mousepad did not open $key.txt"
}
# Waits until a process has used no CPU time for a while (at most 10 s): an editor lays out
# a long text it was given in the background, and on few cores that work would be timed
# with whatever comes next.
settle_cpu() {
    local pid=$1 last="" now i
    for i in $(seq 1 100); do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || return 0
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.1
    done
}
use_editor() {
    E2E_EDITOR=${editor[$1]}
    E2E_FILE=${file[$1]}
    # An unmodified document: a paste marks it modified in the title.
    if e2e_editor_modified; then e2e_editor_text >/dev/null; fi
    e2e_editor_select_all
    settle_cpu "$(xdotool getwindowpid "$E2E_EDITOR")"
}

sizes=(1024 10240 102400 1048576)
for s in "${sizes[@]}"; do
    open_editor "clean-$s" "$s" 1
    open_editor "commands-$s" "$s" 2 $((2 * commands + 1))
    if [ "$s" -ge 102400 ]; then open_editor "end-$s" "$s" 3 0 wrod; fi
done
first_sizes=(10240 1048576 10485760)
for s in "${first_sizes[@]}"; do open_editor "first-$s" "$s" 4 1; done
e2e_start_program vorlix env VORLIX_TIMING="$timing"
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"

floor() {
    local s=$1 split
    use_editor "clean-$s"
    split=$("$stopwatch" floor "$E2E_EDITOR" "$E2E_TMP/floor.txt") || e2e_fail "the floor cycle did not complete"
    read -r copy_us read_us write_us paste_us total_us <<<"$split"
    record floor "$s" "$(ms 0 "$total_us")"
    record floor_copy "$s" "$(ms 0 "$copy_us")"
    record floor_read "$s" "$(ms 0 "$read_us")"
    record floor_write "$s" "$(ms 0 "$write_us")"
    record floor_paste "$s" "$(ms 0 "$paste_us")"
    [ "$(cat "$E2E_TMP/floor.txt")" = "$(text_of "clean-$s")" ] || e2e_fail "the floor copied another text"
}
# Types the hotkey; sets `released` to the key release and `modified` to when the editor's
# title marked the text replaced (the editor is expected to be changed by the check).
hotkey_until_modified() {
    local out
    out=$("$stopwatch" hotkey "$E2E_EDITOR") || e2e_fail "the editor's text was not replaced"
    read -r released modified <<<"$out"
}
# Types the hotkey without waiting for the editor: the check stops in its dialog.
hotkey() {
    released=$("$stopwatch" hotkey 0) || e2e_fail "the hotkey could not be typed"
}
clean() {
    local s=$1
    use_editor "clean-$s"
    hotkey_until_modified
    record clean "$s" "$(ms "$released" "$modified")"
    # The same steps as the floor's, by the program's marks: the press, its keys and the
    # editor's copy; the read; the check and owning the clipboard; the paste.
    local changed read owned
    changed=$(mark_after "$released" clipboard-changed)
    read=$(mark_after "$released" clipboard-read)
    owned=$(mark_after "$released" clipboard-owned)
    if [ -n "$changed" ] && [ -n "$read" ] && [ -n "$owned" ]; then
        record clean_copy "$s" "$(ms "$released" "$changed")"
        record clean_read "$s" "$(ms "$changed" "$read")"
        record clean_write "$s" "$(ms "$read" "$owned")"
        record clean_paste "$s" "$(ms "$owned" "$modified")"
    fi
    e2e_wait_title "$main" "Checking Finished" 10 || true
}
# The program activates the dialog just after mapping it: a key sent before goes to the editor.
wait_dialog_active() {
    local dialog
    dialog=$(e2e_wait_window '^Spell Check$' 10) || e2e_fail "no check dialog"
    e2e_wait_active "$dialog" 10 || e2e_fail "the check dialog did not become active"
}
cancel_dialog() {
    wait_dialog_active
    xdotool key Escape
    e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog did not close"
    e2e_wait_title "$main" "Checking Finished" 10 || true
}
end() {
    local s=$1 shown t0
    use_editor "end-$s"
    hotkey
    shown=$(wait_mark "$released" dialog-mapped 60)
    record end "$s" "$(ms "$released" "$shown")"
    cancel_dialog
    t0=$(now_us)
    aspell list <"${file[end-$s]}" >/dev/null
    record aspell "$s" "$(ms "$t0" "$(now_us)")"
}
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15) * 1000 / hz }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
first() {
    local s=$1 shown cpu0 split
    use_editor "first-$s"
    split=$("$stopwatch" copy "$E2E_EDITOR" "$E2E_TMP/copy.txt") || e2e_fail "the copy did not complete"
    read -r copy_us read_us copy_read_us <<<"$split"
    record first_copy "$s" "$(ms 0 "$copy_read_us")"
    record first_copy_copy "$s" "$(ms 0 "$copy_us")"
    record first_copy_read "$s" "$(ms 0 "$read_us")"
    settle_cpu "$(xdotool getwindowpid "$E2E_EDITOR")"
    hotkey
    shown=$(wait_mark "$released" dialog-mapped 60)
    record first "$s" "$(ms "$released" "$shown")"
    # The program's own marks: Control+C typed, the clipboard's new owner, the text read.
    local typed changed read
    typed=$(wait_mark "$released" copy-key 5)
    changed=$(wait_mark "$typed" clipboard-changed 5)
    read=$(wait_mark "$changed" clipboard-read 5)
    record first_prog_copy "$s" "$(ms "$typed" "$changed")"
    record first_prog_read "$s" "$(ms "$changed" "$read")"
    record first_own "$s" "$(ms "$read" "$shown")"
    cpu0=$(cpu_ms "$E2E_PROGRAM_PID")
    settle_cpu "$E2E_PROGRAM_PID"
    record busy "$s" "$(($(cpu_ms "$E2E_PROGRAM_PID") - cpu0))"
    cancel_dialog
    settle_cpu "$E2E_PROGRAM_PID"
    record rss_closed "$s" "$(rss_kb "$E2E_PROGRAM_PID")"
}
commands() {
    local s=$1 t drawn i
    use_editor "commands-$s"
    hotkey
    wait_mark "$released" dialog-mapped 60 >/dev/null
    # The word field's first drawing, so that it is not taken for the next word's.
    wait_mark "$released" field-drawn 10 >/dev/null
    wait_dialog_active
    for i in $(seq 1 "$commands"); do
        t=$("$stopwatch" key alt+s)
        drawn=$(wait_mark "$t" field-drawn)
        record skip "$s" "$(ms "$t" "$drawn")"
        # The word field has the focus: a correct word in it, then Change.
        xdotool key ctrl+a
        xdotool type --delay 0 word
        t=$("$stopwatch" key alt+c)
        drawn=$(wait_mark "$t" field-drawn)
        record change "$s" "$(ms "$t" "$drawn")"
    done
    cancel_dialog
}

for round in $(seq 1 "$rounds"); do
    # A different order of sizes every round.
    order=("${sizes[@]:round%4}" "${sizes[@]:0:round%4}")
    for s in "${order[@]}"; do
        floor "$s"
        clean "$s"
        if [ "$s" -ge 102400 ]; then end "$s"; fi
        commands "$s"
    done
    for s in "${first_sizes[@]}"; do first "$s"; done
    e2e_log "round $round of $rounds done"
done
for key in "${!editor[@]}"; do
    E2E_EDITOR=${editor[$key]}
    E2E_FILE=${file[$key]}
    [ "$(e2e_editor_text)" = "$(text_of "$key")" ] || e2e_fail "the text of $key changed during the benchmark"
done

# Idle memory: the main window as it started (a fresh start, before any check), and the
# minimal GTK window both as GTK starts it by default and without its OpenGL probe, as the
# program starts GTK.
settle_rss() {
    local pid=$1 last="" same=0 rss i
    for i in $(seq 1 100); do
        rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
        if [ "$rss" = "$last" ]; then same=$((same + 1)); else same=0; fi
        [ "$same" -ge 5 ] && break
        last=$rss
        sleep 0.1
    done
    echo "$rss"
}
settle_cpu "$E2E_PROGRAM_PID"
after_rss=$(rss_kb "$E2E_PROGRAM_PID")
kill -TERM "$E2E_PROGRAM_PID"
e2e_wait_no_window '^Vorlix 4\.1$' 10 || e2e_fail "vorlix did not end"
e2e_start_program vorlix
e2e_wait_window '^Vorlix 4\.1$' 15 >/dev/null || e2e_fail "no main window"
program_rss=$(settle_rss "$E2E_PROGRAM_PID")
for gl in default disable; do
    if [ "$gl" = default ]; then e2e_spawn "$minimal"; else e2e_spawn env GDK_GL=disable "$minimal"; fi
    e2e_wait_window '^Minimal GTK window$' 15 >/dev/null || e2e_fail "no minimal window"
    echo "$gl $(settle_rss "$E2E_LAST_PID")" >>"$E2E_TMP/minimal"
    kill -TERM "$E2E_LAST_PID"
    e2e_wait_no_window '^Minimal GTK window$' 10 || true
done

awk -v rounds="$rounds" -v program_rss="$program_rss" -v after_rss="$after_rss" -v minimal="$E2E_TMP/minimal" '
function median(kind, s,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= count; i++) if (k[i] == kind && z[i] == s) a[++n] = v[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n == 0 ? -1 : (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
}
function label(s) { return s >= 10485760 ? "10 MB" : s >= 1048576 ? "1 MB" : s >= 102400 ? "100 KB" : s >= 10240 ? "10 KB" : "1 KB" }
function key(s) { return s >= 1048576 ? "1mb" : s >= 102400 ? "100kb" : s >= 10240 ? "10kb" : "1kb" }
function verdict(r, limit) { return r <= limit ? "ok" : "over" }
function ratio(name, r, limit) { lines[++nl] = sprintf("ratio %s %.2f limit %.2f %s", name, r, limit, verdict(r, limit)) }
{ count++; k[count] = $1; z[count] = $2; v[count] = $3 }
END {
    split("1024 10240 102400 1048576", sizes, " ")
    printf "medians over %d interleaved rounds\n", rounds
    for (i = 1; i <= 4; i++) {
        s = sizes[i]; f = median("floor", s); c = median("clean", s)
        printf "clean %-6s key release -> pasted %7.1f ms; desktop floor %6.1f ms (copy %.1f, read %.1f, write %.1f, paste %.1f); ratio %.2f (limit 1.50)\n", label(s), c, f, median("floor_copy", s), median("floor_read", s), median("floor_write", s), median("floor_paste", s), c / f
        printf "      %-6s steps by the program marks: copy %.1f, read %.1f, check and own %.1f, paste %.1f\n", label(s), median("clean_copy", s), median("clean_read", s), median("clean_write", s), median("clean_paste", s)
        if (c < f) printf "note: clean %s is below its floor: the floor does less than the program, or the editor took part of it before the program asked\n", label(s)
        ratio("clean_" key(s), c / f, 1.5)
    }
    for (i = 3; i <= 4; i++) {
        s = sizes[i]; f = median("floor", s); a = median("aspell", s); e = median("end", s)
        printf "end   %-6s key release -> word shown %7.1f ms; floor %.1f + aspell list %.1f ms; ratio %.2f (limit 2.00)\n", label(s), e, f, a, e / (f + a)
        ratio("end_" key(s), e / (f + a), 2)
    }
    split("skip change", cmds, " ")
    for (j = 1; j <= 2; j++) {
        base = median(cmds[j], 1024)
        for (i = 1; i <= 4; i++) {
            s = sizes[i]; m = median(cmds[j], s)
            printf "%-6s %-6s -> next word drawn %6.1f ms; ratio %.2f to 1 KB (limit 3.00)%s\n", cmds[j], label(s), m, m / base, s == 1048576 ? "; limit 50 ms" : ""
            if (s > 1024) ratio(cmds[j] "_" key(s), m / base, 3)
            if (s == 1048576) lines[++nl] = sprintf("ratio %s_1mb_ms %.1f limit 50.0 %s", cmds[j], m, verdict(m, 50))
        }
    }
    while ((getline line < minimal) > 0) { split(line, p, " "); rss[p[1]] = p[2] }
    printf "memory idle main window %d KB; minimal GTK window %d KB without GL probing (%.2f), %d KB as GTK starts it by default (%.2f) (limit 1.30)\n", program_rss, rss["disable"], program_rss / rss["disable"], rss["default"], program_rss / rss["default"]
    ratio("memory", program_rss / rss["disable"], 1.3)
    f10 = median("first", 10240); c10 = median("first_copy", 10240)
    for (i = 1; i <= 2; i++) {
        s = i == 1 ? 1048576 : 10485760; name = i == 1 ? "1mb" : "10mb"
        f = median("first", s); c = median("first_copy", s)
        printf "first %-5s key release -> dialog shown %.1f ms (editor copy + read %.1f ms, the rest %.1f ms), then %d ms CPU until idle; first 10 KB %.1f ms (copy + read %.1f, rest %.1f), then %d ms CPU; ratio %.2f raw, %.2f less copy + read (limit 2.00)\n", label(s), f, c, f - c, median("busy", s), f10, c10, f10 - c10, median("busy", 10240), f / f10, (f - c) / (f10 - c10)
        ratio("first_" name, f / f10, 2)
        ratio("first_" name "_less_copy", (f - c) / (f10 - c10), 2)
        printf "first %-5s copy %.1f, read %.1f ms by the stopwatch; copy %.1f, read %.1f ms as the program saw them; the program alone (text read -> dialog shown) %.1f ms, at 10 KB %.1f ms: ratio %.2f (limit 2.00)\n", label(s), median("first_copy_copy", s), median("first_copy_read", s), median("first_prog_copy", s), median("first_prog_read", s), median("first_own", s), median("first_own", 10240), median("first_own", s) / median("first_own", 10240)
        ratio("first_" name "_program_alone", median("first_own", s) / median("first_own", 10240), 2)
    }
    lines[++nl] = sprintf("ratio busy_after_shown_10mb_ms %d limit 500 %s", median("busy", 10485760), verdict(median("busy", 10485760), 500))
    closed = median("rss_closed", 10485760)
    printf "memory after the 10 MB dialog closed %d KB, after all checks %d KB; idle %d KB; ratios %.2f and %.2f (limit 1.20)\n", closed, after_rss, program_rss, closed / program_rss, after_rss / program_rss
    ratio("memory_after_10mb_dialog", closed / program_rss, 1.2)
    ratio("memory_after_checks", after_rss / program_rss, 1.2)
    ratio("memory_vs_default_gtk", program_rss / rss["default"], 1.3)
    for (i = 1; i <= nl; i++) print lines[i]
}' "$results"
