# Shared helpers of the end-to-end tests and the demo: a virtual X display with a real
# window manager, the programs under test, a real editor, screenshots, and cleanup that
# leaves no process behind. Source it; every function prefixes its name with e2e_.

E2E_SKIP=77                 # CTest's SKIP_RETURN_CODE for the e2e tests
E2E_PIDS=()                 # process groups started here, killed by e2e_cleanup
declare -A E2E_STARTS=()    # each one's start time, to tell it from a later process given its id
E2E_TMP=""

e2e_log() { printf '[%s] %s\n' "$(date +%H:%M:%S.%3N)" "$*" >&2; }
e2e_fail() { e2e_log "FAIL: $*"; e2e_screenshot "${E2E_ARTIFACTS:-/tmp}/failure-$(basename "$0" .sh).png" || true; exit 1; }

# Skips the test (exit 77) when a tool it needs is missing.
e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            # CI installs every tool: there a missing one is a failure, not a skip.
            if [ -n "${E2E_REQUIRE_ALL:-}" ]; then e2e_log "FAIL: $tool is not installed"; exit 1; fi
            e2e_log "SKIP: $tool is not installed"
            exit "$E2E_SKIP"
        fi
    done
}

# Runs a command in a process group of its own, remembered for cleanup; sets E2E_LAST_PID.
e2e_spawn() {
    setsid "$@" &
    E2E_LAST_PID=$!
    E2E_PIDS+=("$E2E_LAST_PID")
    E2E_STARTS[$E2E_LAST_PID]=$(e2e_start_time "$E2E_LAST_PID")
}

# A process's start time (clock ticks since boot), or nothing once it is gone.
e2e_start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo "${20}"
}

# Whether the id still names what e2e_spawn started: ids come round again (at 32768 on
# many machines) while a long run starts thousands of processes, and a signal to a reused
# one would end another test's process. A group whose leader has ended keeps its id from
# reuse while a member lives, so then the group is still ours.
e2e_still_ours() {
    local pid=$1 now
    now=$(e2e_start_time "$pid")
    if [ -n "$now" ]; then
        [ "$now" = "${E2E_STARTS[$pid]:-}" ]
    else
        kill -0 -- "-$pid" 2>/dev/null
    fi
}

# Fails (returns 1) when the program under test did not end normally when asked to.
e2e_cleanup() {
    local ended_badly=0 pid i code
    # Last started first: the programs go before the editor, the window manager and the
    # display they are clients of.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[$i]}
        if ! e2e_still_ours "$pid"; then
            wait "$pid" 2>/dev/null || true
            continue
        fi
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || continue
        local n
        for n in $(seq 1 40); do
            kill -0 -- "-$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL -- "-$pid" 2>/dev/null || true
        # Reaped before the next one goes: a killed process lingers until its parent waits,
        # and so looked alive to whoever checked right after the cleanup.
        code=0
        wait "$pid" 2>/dev/null || code=$?
        # Asked to end, the program under test ends as when the user closes it, so what it
        # does at its end runs (a sanitizer build reports its leaks then): status 0.
        if [ "$pid" = "${E2E_PROGRAM_PID:-}" ]; then
            if [ "$code" -eq 137 ]; then
                e2e_log "the program did not end within 2 s when asked to (a question open?): killed"
            elif [ "$code" -ne 0 ]; then
                e2e_log "FAIL: the program ended with status $code when asked to end"
                ended_badly=1
            fi
        fi
    done
    E2E_PIDS=()
    if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ] && [ -z "${E2E_KEEP_TMP:-}" ]; then rm -rf "$E2E_TMP"; fi
    return "$ended_badly"
}

# A private temporary home: settings, dictionaries and editor state never leak between tests.
e2e_setup() {
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/spell-e2e.XXXXXX")
    export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_DATA_HOME="$E2E_TMP/home/.local/share"
    export XDG_CACHE_HOME="$E2E_TMP/home/.cache" XDG_RUNTIME_DIR="$E2E_TMP/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/gtk-3.0" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # A steady caret, so that a window at rest looks the same from one moment to the next.
    printf '[Settings]\ngtk-cursor-blink=false\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 LANG=C.UTF-8 LC_ALL=C.UTF-8
    unset WAYLAND_DISPLAY
    # This run's screenshots only: an earlier run's failure picture would mislead.
    if [ -n "${E2E_ARTIFACTS:-}" ]; then
        rm -rf "$E2E_ARTIFACTS"
        mkdir -p "$E2E_ARTIFACTS"
    fi
    trap 'e2e_cleanup || exit 1' EXIT
    trap 'exit 130' INT TERM
}

# Starts Xvfb on a display number it picks itself (-displayfd: no race between tests
# running side by side) and exports DISPLAY.
e2e_start_display() {
    local fdfile="$E2E_TMP/displayfd" i
    : >"$fdfile"
    e2e_spawn sh -c 'exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$0"' "$fdfile"
    for i in $(seq 1 200); do
        if [ -s "$fdfile" ]; then
            export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
            if xdpyinfo >/dev/null 2>&1; then
                # A root background, so the server repaints what a closed window uncovers
                # (screenshots would keep its ghost otherwise).
                if command -v xsetroot >/dev/null 2>&1; then xsetroot -solid '#4a6d8c'; fi
                return 0
            fi
        fi
        kill -0 "$E2E_LAST_PID" 2>/dev/null || break
        sleep 0.05
    done
    e2e_fail "no virtual display could be started"
}

# Starts openbox and waits until it manages the screen (EWMH check window present).
e2e_start_wm() {
    mkdir -p "$XDG_CONFIG_HOME/openbox"
    e2e_spawn openbox --sm-disable
    local i
    for i in $(seq 1 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then return 0; fi
        sleep 0.05
    done
    e2e_fail "openbox did not start"
}

# Waits until a window whose whole title matches the regular expression exists; prints its id.
e2e_wait_window() {
    local pattern=$1 timeout=${2:-10} id i
    for i in $(seq 1 $((timeout * 20))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Waits until no visible window's title matches.
e2e_wait_no_window() {
    local pattern=$1 timeout=${2:-10} i
    for i in $(seq 1 $((timeout * 20))); do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}

e2e_window_title() { xdotool getwindowname "$1" 2>/dev/null; }

# Waits until a command succeeds, trying every 50 ms for at most `timeout` seconds.
#   e2e_wait_until TIMEOUT COMMAND...
# Waits (SECONDS at most) until process PID and its children are at rest: no child left
# and less than one clock tick of CPU in 100 ms. For benchmarks, whose rounds start from a
# program or an editor that has finished its own work.
#   e2e_wait_idle PID [SECONDS]
e2e_cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo gone; }
e2e_wait_idle() {
    local pid=$1 end=$((SECONDS + ${2:-10})) before after
    while [ "$SECONDS" -lt "$end" ]; do
        before=$(e2e_cpu_ticks "$pid")
        sleep 0.1
        after=$(e2e_cpu_ticks "$pid")
        [ "$before" = "$after" ] && [ -z "$(pgrep -P "$pid")" ] && return 0
    done
    return 1
}

e2e_wait_until() {
    local timeout=$1 i
    shift
    for i in $(seq 1 $((timeout * 20))); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Waits until a process has ended.
e2e_wait_exit() { e2e_wait_until "${2:-5}" e2e_not_running "$1"; }
e2e_not_running() { ! kill -0 "$1" 2>/dev/null; }

# Waits until the active window is the given one.
e2e_wait_active() {
    local id=$1 timeout=${2:-5} i
    for i in $(seq 1 $((timeout * 20))); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && return 0
        sleep 0.05
    done
    return 1
}

e2e_activate() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowactivate "$1" >/dev/null 2>&1 || true
    e2e_wait_active "$1" 5
}

# Saves a picture of the screen once it is at rest: two captures in a row the same (windows
# drawn, not still being painted), or the last of a few seconds' tries.
e2e_screenshot() {
    [ -n "${DISPLAY:-}" ] || return 1
    mkdir -p "$(dirname "$1")"
    local previous="$1.previous.xwd" current="$1.current.xwd" i
    import -window root "$previous" 2>/dev/null || return 1
    for i in $(seq 1 40); do
        import -window root "$current" 2>/dev/null || break
        cmp -s "$previous" "$current" && break
        mv "$current" "$previous"
    done
    convert "$previous" "$1" 2>/dev/null && e2e_log "screenshot $1"
    rm -f "$previous" "$current"
}

# Starts mousepad on a file holding the text; sets E2E_EDITOR (window id) and E2E_FILE.
e2e_start_editor() {
    local text=$1
    E2E_FILE="$E2E_TMP/text-$RANDOM.txt"
    printf '%s' "$text" >"$E2E_FILE"
    e2e_spawn dbus-run-session -- mousepad --disable-server "$E2E_FILE"
    local name
    name=$(basename "$E2E_FILE")
    E2E_EDITOR=$(e2e_wait_window "$name" 20) || e2e_fail "mousepad did not open $name"
    e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
}

# An editor whose title starts with '*' holds changes it has not saved.
e2e_editor_modified() { [[ "$(e2e_window_title "$E2E_EDITOR")" == \** ]]; }

# Prints the editor's text: saves it first (Control+S) when its title marks it modified.
e2e_editor_text() {
    local title before i
    title=$(e2e_window_title "$E2E_EDITOR")
    if [ "${title#\*}" != "$title" ]; then
        e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated to save"
        before=$(stat -c '%.9Y %i %s' "$E2E_FILE" 2>/dev/null)
        xdotool key --clearmodifiers ctrl+s
        # Saved: the title has lost its mark and the file is a new one.
        for i in $(seq 1 100); do
            if ! e2e_editor_modified && [ "$(stat -c '%.9Y %i %s' "$E2E_FILE" 2>/dev/null)" != "$before" ]; then
                break
            fi
            sleep 0.05
        done
    fi
    cat "$E2E_FILE"
}

# Prints the editor's text once it is `expected`, or after `timeout` seconds as it is then.
# A paste lands after the program's title has changed: the editor takes Control+V and
# asks for the clipboard in its own time.
e2e_wait_editor_text() {
    local expected=$1 timeout=${2:-10} text i
    for i in $(seq 1 $((timeout * 20))); do
        text=$(e2e_editor_text)
        [ "$text" = "$expected" ] && break
        sleep 0.05
    done
    printf '%s\n' "$text"
}

# When the PRIMARY selection was last taken: changes whenever a program selects anew.
# Empty while nobody holds PRIMARY.
e2e_primary_stamp() { { timeout 5 xclip -o -selection primary -t TIMESTAMP 2>/dev/null || true; } | od -An -tx1 | tr -d ' \n'; }

# The same for CLIPBOARD: changes with every copy.
e2e_clipboard_stamp() { { timeout 5 xclip -o -selection clipboard -t TIMESTAMP 2>/dev/null || true; } | od -An -tx1 | tr -d ' \n'; }
e2e_clipboard_changed() {
    local now
    now=$(e2e_clipboard_stamp)
    [ -n "$now" ] && [ "$now" != "$1" ]
}

# Selects the whole text in the editor and waits until the editor has taken PRIMARY for it.
e2e_editor_select_all() {
    e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
    local before
    before=$(e2e_primary_stamp)
    xdotool key --clearmodifiers ctrl+a
    e2e_wait_until 5 e2e_primary_changed "$before" || e2e_fail "the editor did not select its text"
}
e2e_primary_changed() {
    local now
    now=$(e2e_primary_stamp)
    [ -n "$now" ] && [ "$now" != "$1" ]
}

# Opens a dialog's window menu with Shift+F10 and closes it with Escape. The program handles
# input in order, so once the menu has shown, it has handled everything sent before it (and
# no message box of its own stands in front of the dialog).
e2e_window_menu_roundtrip() {
    local dialog=$1 name=$2
    e2e_activate "$dialog" || e2e_fail "the window could not be activated for its menu"
    xdotool key shift+F10
    e2e_wait_until 10 e2e_menu_shown "$name" || e2e_fail "the window menu did not open"
    xdotool key Escape
    e2e_wait_until 10 e2e_menu_gone "$name" || e2e_fail "the window menu did not close"
}
# A popup menu of the program `name` (its windows carry the program's name) is mapped.
e2e_menu_shown() {
    local w
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && return 0
    done
    return 1
}
e2e_menu_gone() { ! e2e_menu_shown "$1"; }

# Copies the built programs into the test's own folder, so their settings files (beside
# the executable) start afresh and stay out of the build tree. Sets E2E_PROG_DIR.
e2e_install_programs() {
    E2E_PROG_DIR="$E2E_TMP/bin"
    mkdir -p "$E2E_PROG_DIR"
    local p
    for p in "$@"; do
        [ -x "${E2E_BIN:?E2E_BIN is not set}/$p" ] || e2e_fail "$E2E_BIN/$p is not built"
        cp "$E2E_BIN/$p" "$E2E_PROG_DIR/$p"
    done
}

# Writes a settings file for a program, not a first run unless asked.
e2e_write_settings() {
    local program=$1 first=${2:-0}
    printf '[Quendra]\nHotKeyRequiresControl=0\nHotKeyRequiresAlt=0\nHotKeyRequiresShift=0\nHotKeyRequiresWinKey=1\nHotKeyScanCode=90\nFirstTimeRun=%s\n' \
        "$first" >"$E2E_PROG_DIR/$program.ini"
}

# The value of a key in a program's settings file.
e2e_setting() { sed -n "s/^$2=//p" "$E2E_PROG_DIR/$1.ini" | tr -d '\r'; }

# The start every test shares: the tools it needs (the display's and the window manager's
# and those named after --), a private home, a virtual display, the window manager, and
# the programs copied into the test's folder with settings that are not a first run.
#   e2e_begin [--no-wm] [--first-run] [PROGRAM...] [-- TOOL...]
e2e_begin() {
    local wm=1 first=0 programs=() tools=(Xvfb xdotool xprop xdpyinfo) p
    while [ $# -gt 0 ]; do
        case $1 in
            --no-wm) wm=0 ;;
            --first-run) first=1 ;;
            --)
                shift
                tools+=("$@")
                break
                ;;
            *) programs+=("$1") ;;
        esac
        shift
    done
    if [ "$wm" = 1 ]; then tools+=(openbox); fi
    e2e_require "${tools[@]}"
    e2e_setup
    e2e_start_display
    if [ "$wm" = 1 ]; then e2e_start_wm; fi
    e2e_install_programs "${programs[@]}"
    if [ "$first" = 0 ]; then
        for p in "${programs[@]}"; do e2e_write_settings "$p" 0; done
    fi
}

# Starts a program from the test's folder; sets E2E_PROGRAM_PID.
e2e_start_program() {
    local program=$1
    shift
    cd "$E2E_TMP" && e2e_spawn env VORLIX_DEBUG="$E2E_TMP/$program-trace.log" "$@" "$E2E_PROG_DIR/$program"
    E2E_PROGRAM_PID=$E2E_LAST_PID
}

# Waits until a window's title equals the text; fails with what it reads otherwise.
e2e_wait_title() {
    local id=$1 want=$2 timeout=${3:-10} i title=""
    for i in $(seq 1 $((timeout * 20))); do
        title=$(e2e_window_title "$id")
        [ "$title" = "$want" ] && return 0
        sleep 0.05
    done
    e2e_log "window $id is titled '$title', not '$want'"
    return 1
}

# The index of a suggestion in Aspell's list for a word (the dialog lists them in
# Aspell's order, with the same suggestion mode).
e2e_suggestion_index() {
    local word=$1 want=$2
    printf '%s\n' "$word" | aspell -a --sug-mode=normal --encoding=utf-8 2>/dev/null |
        sed -n 's/^& [^:]*: //p' | tr ',' '\n' | sed 's/^ *//' | grep -n -x -F -- "$want" | head -1 | cut -d: -f1 |
        awk '{print $1 - 1}'
}

# In the check dialog: Tab from the word field to the suggestions, pick entry `index`
# with the arrow keys, then press Change with Enter (the default button). The dialog takes
# its keys in order, so the next ones may follow at once.
e2e_choose_suggestion() {
    local index=$1 first=${2:-1} keys="" i
    if [ "$first" = 1 ]; then keys="Tab"; fi
    for i in $(seq 0 "$index"); do keys="$keys Down"; done
    # shellcheck disable=SC2086
    xdotool key --delay 30 $keys Return
}

# A fingerprint of the check dialog's text view (the top third of the dialog), whose
# highlight marks the word in hand.
e2e_text_view_print() { import -window "$1" -crop 100%x33%+0+0 +repage rgb:- 2>/dev/null | md5sum; }
e2e_text_view_moved() { [ "$(e2e_text_view_print "$1")" != "$2" ]; }

# Presses the check dialog's Skip button by its mnemonic and waits until the highlight has
# moved on: a button activated from the keyboard clicks a moment later, not in key order.
e2e_skip_word() {
    local dialog=$1 before
    before=$(e2e_text_view_print "$dialog")
    xdotool key alt+s
    e2e_wait_until 10 e2e_text_view_moved "$dialog" "$before" || e2e_fail "Skip did not move to the next word"
}

# The Aspell check screen started for this test (its HOME is the test's own, or HOME given);
# prints its pid.
#   e2e_aspell_check_pid [HOME]
e2e_aspell_check_pid() {
    local p home=${1:-$HOME}
    for p in $(pgrep -x aspell); do
        tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -qw check || continue
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "HOME=$home" || continue
        echo "$p"
        return 0
    done
    return 1
}
# How many bytes a process has read so far.
e2e_bytes_read() { sed -n 's/^rchar: //p' "/proc/$1/io" 2>/dev/null; }
# True while a process waits for input (blocked in poll) after having read more than `since`.
e2e_waiting_for_input() {
    local pid=$1 since=${2:--1} read
    read=$(e2e_bytes_read "$pid")
    [ -n "$read" ] && [ "$read" -gt "$since" ] && grep -q poll "/proc/$pid/wchan" 2>/dev/null
}
# Types keys into Aspell's check screen once it waits for them, then waits until it has
# taken them and waits again (or has ended). Sets E2E_ASPELL_PID on the first call.
e2e_aspell_answer() {
    local keys=$1 before
    if [ -z "${E2E_ASPELL_PID:-}" ]; then
        E2E_ASPELL_PID=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "Aspell's check screen did not start"
    fi
    e2e_wait_until 15 e2e_waiting_for_input "$E2E_ASPELL_PID" || e2e_fail "Aspell does not wait for an answer"
    before=$(e2e_bytes_read "$E2E_ASPELL_PID")
    xdotool type --delay 50 "$keys"
    e2e_wait_until 15 e2e_aspell_took "$E2E_ASPELL_PID" "$before" || e2e_fail "Aspell did not take '$keys'"
}
e2e_aspell_took() { e2e_not_running "$1" || e2e_waiting_for_input "$1" "$2"; }

# Waits until a file exists and is not empty.
e2e_wait_file() {
    local path=$1 timeout=${2:-10} i
    for i in $(seq 1 $((timeout * 20))); do
        [ -s "$path" ] && return 0
        sleep 0.05
    done
    return 1
}

# One whole check in a word processor opened on a text document of two lines: the first
# line selected, the hotkey, its misspelling changed in the full edition's check dialog, the
# corrected line pasted back over it. The document then copies its whole text itself,
# which must hold both lines.
#   e2e_document_check NAME COMMAND... (the document's path is appended)
e2e_document_check() {
    local name=$1 doc="$E2E_TMP/letter.txt" window main dialog i before got="" tries
    shift
    local expected=$'This line is checked.\nThe second line stays.'
    printf 'Ths line is checked.\nThe second line stays.\n' >"$doc"
    e2e_spawn "$@" "$doc"
    # The first start of a word processor makes its profile: it takes a while.
    window=$(e2e_wait_window 'letter\.txt' 120) || e2e_fail "$name did not open the document"
    e2e_start_program vorlix
    main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
    # The window can show before the document takes keys: select until it has selected.
    for tries in $(seq 1 30); do
        e2e_activate "$window" || e2e_fail "$name could not be activated"
        before=$(e2e_primary_stamp)
        xdotool key --clearmodifiers ctrl+Home shift+End
        e2e_wait_until 2 e2e_primary_changed "$before" && break
        [ "$tries" -lt 30 ] || e2e_fail "$name did not select the first line"
    done
    xdotool key super+z
    dialog=$(e2e_wait_window '^Spell Check$' 30) || e2e_fail "the check dialog did not appear"
    e2e_activate "$dialog" || e2e_fail "the check dialog could not be activated"
    i=$(e2e_suggestion_index Ths This)
    [ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
    e2e_choose_suggestion "$i" 1
    e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open"
    e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
    # The document's own copy of all its text (once its paste has landed).
    for tries in $(seq 1 10); do
        e2e_activate "$window" || e2e_fail "$name could not be activated to copy"
        before=$(e2e_clipboard_stamp)
        xdotool key --clearmodifiers ctrl+a ctrl+c
        e2e_wait_until 5 e2e_clipboard_changed "$before" || continue
        got=$("${E2E_CLIP_TOOL:?E2E_CLIP_TOOL is not set}" read UTF8_STRING 2>/dev/null | tr -d '\0') || got=""
        [ "$got" = "$expected" ] && break
    done
    [ "$got" = "$expected" ] || e2e_fail "$name's document holds '$got', expected '$expected'"
    e2e_log "document text: $got"
}
