# Shared helpers of the Wayland end-to-end tests: a headless sway (or phoc, with
# WL_COMPOSITOR=phoc) run as an unprivileged user with its own runtime folder and session
# bus, native gedit, the tests' own virtual keyboard, screenshots with grim. Builds on
# ../lib.sh (setup, spawning, cleanup, waits). Every function prefixes its name with wl_.

# shellcheck source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

WL_USER=65534 # compositors refuse root: the session runs as nobody
WL_AS=()
WL_KEYS_DONE=0
WL_COMPOSITOR=${WL_COMPOSITOR:-sway}

# Runs a command as the session's user (as ourselves when we are not root).
wl_as() { "${WL_AS[@]}" "$@"; }
# Hands files to the session's user.
wl_own() { if [ "$(id -u)" = 0 ]; then chown "$WL_USER:$WL_USER" "$@"; fi; }

# The session's tree of windows as sway sees it.
wl_tree() { wl_as swaymsg -t get_tree 2>/dev/null; }
# phoc has no IPC: its windows as foreign-toplevel tells them (as the program sees them).
wl_toplevels() { timeout 5 "${WL_AS[@]}" "$E2E_TMP/bin/wl_toplevel_tool" "$@" 2>/dev/null; }
# The names of the windows (views) there are, one per line.
wl_window_names() {
    if [ "$WL_COMPOSITOR" = phoc ]; then
        wl_toplevels titles
    else
        wl_tree | jq -r '.. | objects | select(.pid? != null) | .name // empty'
    fi
}
# The focused window's name.
wl_focused() {
    if [ "$WL_COMPOSITOR" = phoc ]; then
        wl_toplevels active
    else
        wl_tree | jq -r '.. | objects | select(.focused? == true) | .name // empty'
    fi
}
wl_has_window() { wl_window_names | grep -qx -- "$1"; }
wl_has_window_like() { wl_window_names | grep -q -- "$1"; }
wl_no_window() { ! wl_has_window "$1"; }
wl_no_window_like() { ! wl_has_window_like "$1"; }
wl_focused_is() { [ "$(wl_focused)" = "$1" ]; }
wl_focused_like() { wl_focused | grep -q -- "$1"; }
# Whether the named window floats (sway floats dialogs that have a parent).
wl_floating() { wl_tree | jq -e --arg n "$1" '[.. | objects | select(.type? == "floating_con" and .name == $n)] | length > 0' >/dev/null; }

wl_wait_window() { e2e_wait_until "${2:-15}" wl_has_window "$1"; }
wl_wait_no_window() { e2e_wait_until "${2:-10}" wl_no_window "$1"; }
wl_wait_focused() { e2e_wait_until "${2:-10}" wl_focused_is "$1"; }

# sway's own record of focus changes, kept from now on in FILE; returns once sway has taken
# the subscription (its first tick event).
#   wl_watch_focus FILE
wl_watch_focus() {
    : >"$1"
    wl_own "$1"
    e2e_spawn "${WL_AS[@]}" sh -c 'exec swaymsg -t subscribe -m "[\"window\", \"tick\"]" >"$0"' "$1"
    e2e_wait_until 5 wl_events_have "$1" '.first? == true' || e2e_fail "sway did not take the subscription"
}
# Whether an event recorded in FILE matches the jq condition.
wl_events_have() { jq -s -e "any(.[]; $2)" "$1" >/dev/null 2>&1; }
# The windows that got the focus since wl_watch_focus, one name a line, once sway has sent
# every event from before this call.
#   wl_focus_changes FILE
wl_focus_changes() {
    local tick
    tick="sync-$(date +%s%N)"
    wl_as swaymsg -t send_tick "$tick" >/dev/null
    e2e_wait_until 5 wl_events_have "$1" ".payload? == \"$tick\"" || e2e_fail "sway did not send the tick back"
    jq -r 'select(.change? == "focus") | .container.name' "$1"
}

# Gives a window the focus through sway (or foreign-toplevel on phoc), by its whole title.
wl_focus() {
    if [ "$WL_COMPOSITOR" = phoc ]; then
        wl_toplevels activate "$1" || true
    else
        wl_as swaymsg "[title=\"^$(printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g')\$\"] focus" >/dev/null 2>&1 || true
    fi
    wl_wait_focused "$1" 5
}

# The clipboard and the primary selection as another client reads them (wl-paste on
# data-control); empty when there is nothing.
wl_clipboard() { timeout 5 "${WL_AS[@]}" wl-paste -n 2>/dev/null || true; }
wl_primary() { timeout 5 "${WL_AS[@]}" wl-paste -p -n 2>/dev/null || true; }
wl_clipboard_is() { [ "$(wl_clipboard)" = "$1" ]; }
wl_primary_is() { [ "$(wl_primary)" = "$1" ]; }

# Types key combinations (keysym names joined by '+') and waits until the compositor has
# taken them.
wl_keys() {
    printf 'keys %s\n' "$*" >&7
    WL_KEYS_DONE=$((WL_KEYS_DONE + 1))
    e2e_wait_until 10 grep -qx "done $WL_KEYS_DONE" "$E2E_TMP/keys.out" || e2e_fail "the keyboard tool did not take: $*"
}

# Starts dbus, the compositor and the keyboard tool; copies the programs. Exports
# WAYLAND_DISPLAY (and SWAYSOCK on sway) for the clients started afterwards.
#   wl_begin [PROGRAM...] [-- TOOL...]
wl_begin() {
    local programs=() tools=(jq wl-paste wl-copy grim dbus-daemon) p i
    if [ "$WL_COMPOSITOR" = phoc ]; then tools+=(phoc); else tools+=(sway swaymsg); fi
    while [ $# -gt 0 ]; do
        case $1 in
            --)
                shift
                tools+=("$@")
                break
                ;;
            *) programs+=("$1") ;;
        esac
        shift
    done
    e2e_require "${tools[@]}"
    [ -x "${E2E_KEY_TOOL:-}" ] || e2e_fail "the keyboard tool (E2E_KEY_TOOL) is not built"
    e2e_setup
    unset DISPLAY
    if [ "$(id -u)" = 0 ]; then WL_AS=(setpriv --reuid=$WL_USER --regid=$WL_USER --clear-groups); fi
    e2e_install_programs "${programs[@]}"
    for p in "${programs[@]}"; do e2e_write_settings "$p" 0; done
    cp "$E2E_KEY_TOOL" "$E2E_TMP/bin/wl_key_tool"
    if [ "$WL_COMPOSITOR" = phoc ]; then
        [ -x "${E2E_TOPLEVEL_TOOL:-}" ] || e2e_fail "the window list tool (E2E_TOPLEVEL_TOOL) is not built"
        cp "$E2E_TOPLEVEL_TOOL" "$E2E_TMP/bin/wl_toplevel_tool"
    fi
    if [ "$(id -u)" = 0 ]; then
        # The session's user owns everything of the test's own; the folder above stays root's.
        chown -R "$WL_USER:$WL_USER" "$E2E_TMP"
        chmod 755 "$E2E_TMP"
    fi
    chmod 700 "$XDG_RUNTIME_DIR"

    # A session bus of its own.
    local busfile="$E2E_TMP/bus-address"
    : >"$busfile"
    wl_own "$busfile"
    e2e_spawn "${WL_AS[@]}" sh -c 'exec dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$0"' "$busfile"
    e2e_wait_until 10 test -s "$busfile" || e2e_fail "no session bus started"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$busfile")

    "wl_start_$WL_COMPOSITOR"
}

# Starts headless sway and the tests' keyboard in it; again after a test has ended the
# last one. With WL_XWAYLAND=1 sway runs XWayland and E2E_XDISPLAY names its display.
wl_start_sway() {
    # No XWayland unless asked (it takes a display number), title bars for the screenshots,
    # activation requests focus.
    local config="$E2E_TMP/sway.conf" xwayland=disable
    if [ "${WL_XWAYLAND:-0}" = 1 ]; then xwayland=force; fi
    cat >"$config" <<CONF
xwayland $xwayland
output HEADLESS-1 resolution 1280x800 background #4a6d8c solid_color
default_border normal
focus_on_window_activation focus
CONF
    wl_own "$config"
    rm -f "$XDG_RUNTIME_DIR"/sway-ipc.*.sock
    e2e_spawn "${WL_AS[@]}" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$config"
    WL_SWAY_PID=$E2E_LAST_PID
    local socket="" i
    for i in $(seq 1 200); do
        # A portal's document mount there cannot be looked into by root: find then fails.
        socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit 2>/dev/null || true)
        if [ -n "$socket" ] && [ -S "$XDG_RUNTIME_DIR/wayland-1" ]; then break; fi
        kill -0 "$WL_SWAY_PID" 2>/dev/null || e2e_fail "sway ended at start"
        sleep 0.05
    done
    [ -n "$socket" ] || e2e_fail "sway did not open its IPC socket"
    export SWAYSOCK=$socket WAYLAND_DISPLAY=wayland-1
    e2e_wait_until 10 wl_as swaymsg -t get_version >/dev/null || e2e_fail "sway does not answer"
    WL_COMPOSITOR_PID=$WL_SWAY_PID
    if [ "$xwayland" = force ]; then
        # sway picks a free display number and hands it to what it starts.
        local shown="$E2E_TMP/xdisplay"
        rm -f "$shown"
        wl_as swaymsg "exec printenv DISPLAY >$shown" >/dev/null
        e2e_wait_until 10 test -s "$shown" || e2e_fail "sway did not say its XWayland display"
        E2E_XDISPLAY=$(cat "$shown")
        e2e_wait_until 15 wl_as env DISPLAY="$E2E_XDISPLAY" xprop -root -len 1 _NET_SUPPORTED >/dev/null ||
            e2e_fail "XWayland on $E2E_XDISPLAY does not answer"
    fi
    wl_start_keyboard
}

# Headless phoc (wlroots, no IPC); sets WL_COMPOSITOR_PID. Its XWayland stays on: phoc
# makes its seat for XWayland or an input device, and without a seat there is no keyboard.
wl_start_phoc() {
    local config="$E2E_TMP/phoc.ini" socket="" i
    printf '[output:HEADLESS-1]\nmode = 1280x800\n' >"$config"
    wl_own "$config"
    e2e_spawn "${WL_AS[@]}" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        phoc -C "$config"
    WL_COMPOSITOR_PID=$E2E_LAST_PID
    for i in $(seq 1 200); do
        socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-[0-9]*' -type s -print -quit 2>/dev/null || true)
        [ -n "$socket" ] && break
        kill -0 "$WL_COMPOSITOR_PID" 2>/dev/null || e2e_fail "phoc ended at start"
        sleep 0.05
    done
    [ -n "$socket" ] || e2e_fail "phoc did not open its Wayland socket"
    unset SWAYSOCK
    export WAYLAND_DISPLAY
    WAYLAND_DISPLAY=$(basename "$socket")
    e2e_wait_until 10 wl_toplevels titles >/dev/null || e2e_fail "phoc does not list windows"
    wl_start_keyboard
}

# The keyboard: made once a session and kept; a harmless key first, since the first keys
# after making a keyboard can be lost.
wl_start_keyboard() {
    rm -f "$E2E_TMP/keys.in"
    mkfifo "$E2E_TMP/keys.in"
    : >"$E2E_TMP/keys.out"
    wl_own "$E2E_TMP/keys.in" "$E2E_TMP/keys.out"
    e2e_spawn "${WL_AS[@]}" sh -c 'exec "$0" <"$1" >"$2"' "$E2E_TMP/bin/wl_key_tool" "$E2E_TMP/keys.in" \
        "$E2E_TMP/keys.out"
    exec 7>"$E2E_TMP/keys.in"
    WL_KEYS_DONE=0
    e2e_wait_until 10 grep -qx ready "$E2E_TMP/keys.out" || e2e_fail "the keyboard tool did not start"
    wl_keys Shift_L
}

# Starts a program from the test's folder as the session's user; sets E2E_PROGRAM_PID.
wl_start_program() {
    local program=$1
    shift
    cd "$E2E_TMP" && e2e_spawn "${WL_AS[@]}" env VORLIX_DEBUG="$E2E_TMP/$program-trace.log" VORLIX_TIMING="$E2E_TMP/$program-timing.log" "$@" \
        "$E2E_PROG_DIR/$program"
    E2E_PROGRAM_PID=$E2E_LAST_PID
}

# Starts native gedit on a file holding the text and waits until it has the focus; sets
# E2E_FILE and E2E_EDITOR (its window's title). With WL_EDITOR_X11=1, gedit on XWayland.
wl_start_editor() {
    E2E_FILE="$E2E_TMP/text-$RANDOM.txt"
    printf '%s' "$1" >"$E2E_FILE"
    wl_own "$E2E_FILE"
    local backend=(GDK_BACKEND=wayland)
    if [ "${WL_EDITOR_X11:-0}" = 1 ]; then backend=(GDK_BACKEND=x11 DISPLAY="${E2E_XDISPLAY:?no XWayland}"); fi
    e2e_spawn "${WL_AS[@]}" env "${backend[@]}" NO_AT_BRIDGE=1 gedit --standalone "$E2E_FILE"
    local name
    name=$(basename "$E2E_FILE")
    e2e_wait_until 20 wl_has_window_like "^$name " || e2e_fail "gedit did not open $name"
    E2E_EDITOR=$(wl_window_names | grep -m1 -- "^$name ")
    wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
}

# gedit marks a document with changes it has not saved by a '*' before its title.
wl_editor_title() { wl_window_names | grep -m1 -- "$(basename "$E2E_FILE") "; }

# Prints the editor's text: saves it first (Control+S) when its title marks it modified.
wl_editor_text() {
    local title before
    title=$(wl_editor_title)
    if [ "${title#\*}" != "$title" ]; then
        wl_focus "$title" || e2e_fail "gedit could not be focused to save"
        before=$(stat -c '%.9Y %i %s' "$E2E_FILE" 2>/dev/null)
        wl_keys Control_L+s
        e2e_wait_until 10 wl_saved "$before" || e2e_fail "gedit did not save"
    fi
    cat "$E2E_FILE"
}

# Waits until the editor holds the text: a paste lands a moment after its keys (gedit asks
# the clipboard's owner and inserts the answer when it comes), so it saves again while its
# title marks changes. Fails with what the editor holds.
wl_expect_editor_text() {
    local want=$1 i text=""
    for i in $(seq 1 100); do
        text=$(wl_editor_text)
        [ "$text" = "$want" ] && return 0
        sleep 0.05
    done
    e2e_fail "editor holds '$text', expected '$want'"
}
wl_saved() {
    ! wl_window_names | grep -q -- "^\*$(basename "$E2E_FILE")" &&
        [ "$(stat -c '%.9Y %i %s' "$E2E_FILE" 2>/dev/null)" != "$1" ]
}

# Selects the whole text in the editor and waits until it is the primary selection.
wl_editor_select_all() {
    wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
    wl_keys Control_L+a
    e2e_wait_until 10 wl_primary_is "$1" || e2e_fail "the editor did not select its text (primary: '$(wl_primary)')"
}

# Saves a picture of the screen; grim writes as the session's user, so into its folder first.
wl_screenshot() {
    local shot
    shot="$E2E_TMP/shot-$RANDOM.png"
    if wl_as grim "$shot" 2>/dev/null; then
        mkdir -p "$(dirname "$1")"
        cp "$shot" "$1" && e2e_log "screenshot $1"
    fi
}

# In the check dialog: Tab from the word field to the suggestions, pick entry `index` with
# the arrow keys, then press Change with Enter (the default button).
wl_choose_suggestion() {
    local index=$1 first=${2:-1} keys=() i
    if [ "$first" = 1 ]; then keys+=(Tab); fi
    for i in $(seq 0 "$index"); do keys+=(Down); done
    wl_keys "${keys[@]}" Return
}

# Types keys into Aspell's check screen (E2E_ASPELL_PID) once it waits for them, then waits
# until it has taken them and waits again (or has ended).
wl_aspell_answer() {
    local before
    e2e_wait_until 15 e2e_waiting_for_input "$E2E_ASPELL_PID" || e2e_fail "Aspell does not wait for an answer"
    before=$(e2e_bytes_read "$E2E_ASPELL_PID")
    wl_keys "$@"
    e2e_wait_until 15 e2e_aspell_took "$E2E_ASPELL_PID" "$before" || e2e_fail "Aspell did not take '$*'"
}

# In the open check dialog: each misspelling changed to the suggestion given, in order; then
# the dialog gone, the title finished, the editor in front again holding EXPECTED, and
# EXPECTED on the clipboard.
#   wl_correct_and_expect EXPECTED WORD SUGGESTION [WORD SUGGESTION...]
wl_correct_and_expect() {
    local expected=$1 first=1 i
    shift
    while [ $# -ge 2 ]; do
        i=$(e2e_suggestion_index "$1" "$2")
        [ -n "$i" ] || e2e_fail "Aspell has no suggestion '$2' for '$1'"
        wl_choose_suggestion "$i" "$first"
        first=0
        shift 2
    done
    wl_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open after the last misspelling"
    wl_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
    e2e_wait_until 10 wl_focused_like "text-" || e2e_fail "gedit did not get the focus back (focused: '$(wl_focused)')"
    wl_expect_editor_text "$expected"
    wl_clipboard_is "$expected" || e2e_fail "the clipboard holds '$(wl_clipboard)', not the corrected text"
}

# A failure's picture comes from grim here (there is no X display).
e2e_screenshot() { [ -n "${WAYLAND_DISPLAY:-}" ] && wl_screenshot "$1"; }
