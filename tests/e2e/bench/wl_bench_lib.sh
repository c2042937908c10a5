# Shared by the Wayland benchmarks (wl_cycle_bench.sh on sway, wl_session_cycle_bench.sh on
# kwin and mutter): the text, the stopwatch process and its commands, the program's timing
# marks, and the closing medians and ratios. Source it after the session's helpers.

# Prose of correctly spelled words in lines of about 70 bytes: wl_bench_text <bytes>
wl_bench_text() {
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

# The stopwatch: one process for the whole run, fed through a pipe in FOLDER, started by the
# command given (the session's own way to start a process as its user), which is passed the
# pipe and the answer file after its own arguments.
#   wl_bench_floor_start FOLDER COMMAND...   then floor_cmd WORDS... sets `answer`
wl_bench_floor_start() {
    WL_BENCH_OUT="$1/floor.out"
    mkfifo "$1/floor.in"
    : >"$WL_BENCH_OUT"
    "${@:2}" "$1/floor.in" "$WL_BENCH_OUT"
    exec 8<>"$1/floor.in"
    e2e_wait_until 10 grep -qx ready "$WL_BENCH_OUT" || e2e_fail "the stopwatch did not start: $(cat "$WL_BENCH_OUT.err" 2>/dev/null)"
    floor_lines=1
}
floor_answered() { [ "$(wc -l <"$WL_BENCH_OUT")" -ge "$1" ]; }
# Sends a command and sets `answer` to its answer line (no subshell: the count is ours).
floor_cmd() {
    printf '%s\n' "$*" >&8
    floor_lines=$((floor_lines + 1))
    e2e_wait_until 120 floor_answered "$floor_lines" || e2e_fail "the stopwatch did not answer '$*'"
    answer=$(sed -n "${floor_lines}p" "$WL_BENCH_OUT")
    [ "$answer" != timeout ] || e2e_fail "the stopwatch timed out on '$*': $(tail -1 "$WL_BENCH_OUT.err" 2>/dev/null)"
}

# The program's timing marks (VORLIX_TIMING in the file `timing`): the first STEP at or after T.
mark_after() { awk -v t="$1" -v s="$2" '$1 >= t && $2 == s { print $1; exit }' "$timing" 2>/dev/null; }
has_mark() { [ -n "$(mark_after "$1" "$2")" ]; }
wait_mark() { e2e_wait_until 120 has_mark "$1" "$2" || e2e_fail "no '$2' mark after $1"; mark_after "$1" "$2"; }

# Medians over the rounds of RESULTS ("floor|program SIZE MICROSECONDS" lines) and the ratio
# per size, closing lines "ratio <PREFIX>_10k|1m <value> limit 1.5 <ok|over>".
#   wl_bench_report LABEL PREFIX RESULTS
wl_bench_report() {
    local size f p name
    median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
    for size in 10240 1048576; do
        f=$(awk -v s="$size" '$1 == "floor" && $2 == s { print $3 }' "$3" | median)
        p=$(awk -v s="$size" '$1 == "program" && $2 == s { print $3 }' "$3" | median)
        name=$([ "$size" = 10240 ] && echo 10k || echo 1m)
        awk -v d="$1" -v x="$2" -v n="$name" -v f="$f" -v p="$p" 'BEGIN {
            r = p / f; printf "%s %s: floor %.1f ms, program %.1f ms\n", d, n, f / 1000, p / 1000
            printf "ratio %s_%s %.2f limit 1.5 %s\n", x, n, r, (r <= 1.5 ? "ok" : "over") }'
    done
}
