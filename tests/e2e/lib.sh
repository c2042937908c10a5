# Shared helpers of the end-to-end tests and the demo: a virtual X display with a real
# window manager, the programs under test, a real editor, screenshots, and cleanup that
# leaves no process behind. Source it; every function prefixes its name with e2e_.

E2E_SKIP=77                 # CTest's SKIP_RETURN_CODE for the e2e tests
E2E_PIDS=()                 # process groups started here, killed by e2e_cleanup
E2E_TMP=""

e2e_log() { printf '[%s] %s\n' "$(date +%H:%M:%S.%3N)" "$*" >&2; }
e2e_fail() { e2e_log "FAIL: $*"; e2e_screenshot "${E2E_ARTIFACTS:-/tmp}/failure-$(basename "$0" .sh).png" || true; exit 1; }

# Skips the test (exit 77) when a tool it needs is missing.
e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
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
}

e2e_cleanup() {
    local pid i
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[$i]}
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    done
    for i in $(seq 1 30); do
        local alive=0
        for pid in "${E2E_PIDS[@]}"; do
            if kill -0 -- "-$pid" 2>/dev/null; then alive=1; fi
        done
        [ "$alive" = 0 ] && break
        sleep 0.1
    done
    for pid in "${E2E_PIDS[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
    E2E_PIDS=()
    if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ] && [ -z "${E2E_KEEP_TMP:-}" ]; then rm -rf "$E2E_TMP"; fi
}

# A private temporary home: settings, dictionaries and editor state never leak between tests.
e2e_setup() {
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/spell-e2e.XXXXXX")
    export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_DATA_HOME="$E2E_TMP/home/.local/share"
    export XDG_CACHE_HOME="$E2E_TMP/home/.cache" XDG_RUNTIME_DIR="$E2E_TMP/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 LANG=C.UTF-8 LC_ALL=C.UTF-8
    unset WAYLAND_DISPLAY
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
}

# Starts Xvfb on a free display number and exports DISPLAY.
e2e_start_display() {
    local n
    for n in $(seq 70 120); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        e2e_spawn Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 100); do
            if xdpyinfo >/dev/null 2>&1; then return 0; fi
            kill -0 "$E2E_LAST_PID" 2>/dev/null || break
            sleep 0.05
        done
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

e2e_screenshot() {
    [ -n "${DISPLAY:-}" ] || return 1
    mkdir -p "$(dirname "$1")"
    import -window root "$1" 2>/dev/null && e2e_log "screenshot $1"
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
    sleep 0.3
}

# Saves the editor's text (Control+S) and prints the file.
e2e_editor_text() {
    e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated to save"
    local before i
    before=$(stat -c '%.9Y %i %s' "$E2E_FILE" 2>/dev/null)
    xdotool key --clearmodifiers ctrl+s
    for i in $(seq 1 100); do
        [ "$(stat -c '%.9Y %i %s' "$E2E_FILE" 2>/dev/null)" != "$before" ] && break
        sleep 0.05
    done
    sleep 0.1
    cat "$E2E_FILE"
}

# Selects the whole text in the editor.
e2e_editor_select_all() {
    e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
    xdotool key --clearmodifiers ctrl+a
    sleep 0.2
}

# The build's programs; E2E_BIN may point elsewhere (an installed copy).
e2e_program() { echo "${E2E_BIN:?E2E_BIN is not set}/$1"; }

# Waits until a file exists and is not empty.
e2e_wait_file() {
    local path=$1 timeout=${2:-10} i
    for i in $(seq 1 $((timeout * 20))); do
        [ -s "$path" ] && return 0
        sleep 0.05
    done
    return 1
}
