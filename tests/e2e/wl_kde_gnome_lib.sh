# Headless KDE Plasma (kwin) and GNOME (mutter) sessions for the Wayland e2e tests. Source
# it after lib.sh. The compositors refuse root, so each session runs as `nobody` (as the
# test's own user when that is not root) with its own runtime folder, home and session bus; every process of it is started through
# wl_spawn and ended by e2e_cleanup. Functions start with wl_.

WL_UID=65534
WL_USER_ENV=()
WL_AS=() # as root: the session's user; otherwise ourselves
if [ "$(id -u)" = 0 ]; then WL_AS=(setpriv --reuid=$WL_UID --regid=$WL_UID --clear-groups); fi
# Hands files to the session's user (ours already when we are not root).
wl_own() { if [ "$(id -u)" = 0 ]; then chown "$@"; fi; }
WL_TOOL="${E2E_WL_TOOL:-}"
# More environment for the compositor alone (its keyboard layout), not for the session.
WL_COMPOSITOR_ENV=()

# A session folder the user owns: home, runtime folder (0700), bus socket; the session's
# environment for every process started in it. Once per test: a test that writes the
# session's settings before the compositor starts calls it first.
wl_setup() {
    [ -z "${WL_DIR:-}" ] || return 0
    e2e_require dbus-daemon gdbus
    if [ "$(id -u)" = 0 ]; then e2e_require setpriv; fi
    [ -n "$WL_TOOL" ] && [ -x "$WL_TOOL" ] || e2e_fail "E2E_WL_TOOL (the session tool) is not set"
    chmod 755 "$E2E_TMP"
    WL_DIR="$E2E_TMP/wl"
    mkdir -p "$WL_DIR/home" "$WL_DIR/run" "$WL_DIR/home/.local/share/applications" "$WL_DIR/home/.config"
    chmod 700 "$WL_DIR/run"
    # The tool gets kwin's restricted interfaces as the program does: by its desktop entry,
    # which names its absolute path.
    cp "$WL_TOOL" "$WL_DIR/wl_session_tool"
    WL_TOOL="$WL_DIR/wl_session_tool"
    wl_desktop_entry wl_session_tool "$WL_TOOL"
    wl_own -R "$WL_UID:$WL_UID" "$WL_DIR"
    WL_USER_ENV=(HOME="$WL_DIR/home" XDG_RUNTIME_DIR="$WL_DIR/run" XDG_CONFIG_HOME="$WL_DIR/home/.config"
        XDG_DATA_HOME="$WL_DIR/home/.local/share" XDG_CACHE_HOME="$WL_DIR/home/.cache"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$WL_DIR/run/bus" WAYLAND_DISPLAY=wayland-test
        LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 GDK_BACKEND=wayland QT_QPA_PLATFORM=wayland
        PATH="$PATH")
}

# A desktop entry in the session's home for a program at an absolute path, naming kwin's
# restricted interfaces.
wl_desktop_entry() {
    cat >"$WL_DIR/home/.local/share/applications/$1.desktop" <<EOF_ENTRY
[Desktop Entry]
Type=Application
Name=$1
Exec=$2
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management
EOF_ENTRY
    wl_own "$WL_UID:$WL_UID" "$WL_DIR/home/.local/share/applications/$1.desktop"
}

# Runs a command as the session's user in its environment.
wl_run() { "${WL_AS[@]}" env -i "${WL_USER_ENV[@]}" "$@"; }
# The same in the background, remembered for cleanup; sets E2E_LAST_PID.
wl_spawn() { e2e_spawn "${WL_AS[@]}" env -i "${WL_USER_ENV[@]}" "$@"; }

# Where a session process's output goes: the test's artifacts, kept after the run.
wl_log() {
    local dir=${E2E_ARTIFACTS:-$E2E_TMP}
    mkdir -p "$dir"
    echo "$dir/$1.log"
}

wl_bus_has() {
    wl_run gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
wl_socket_up() { [ -S "$WL_DIR/run/wayland-test" ]; }

wl_start_bus() {
    wl_spawn dbus-daemon --session --nofork --nopidfile --address="unix:path=$WL_DIR/run/bus"
    e2e_wait_until 10 test -S "$WL_DIR/run/bus" || e2e_fail "the session bus did not start"
}

# Headless kwin with its global shortcut service on the session bus; more arguments go to
# kwin (--xwayland).
wl_start_kwin() {
    e2e_require kwin_wayland
    wl_setup
    wl_start_bus
    # Debian's kwin_wayland carries a file capability this container cannot grant, so exec
    # fails even for root: a plain copy runs.
    cp "$(command -v kwin_wayland)" "$WL_DIR/kwin_wayland"
    wl_spawn env "${WL_COMPOSITOR_ENV[@]}" "$WL_DIR/kwin_wayland" --virtual --no-lockscreen --socket wayland-test --width 1280 --height 800 "$@" \
        >"$(wl_log kwin)" 2>&1
    WL_COMPOSITOR_PID=$E2E_LAST_PID
    e2e_wait_until 20 wl_socket_up || e2e_fail "kwin did not open its Wayland socket"
    e2e_wait_until 20 wl_bus_has org.kde.kglobalaccel || e2e_fail "kwin's shortcut service did not start"
}

# kwin's XWayland (kwin started with --xwayland) for the session's processes, as a Plasma
# session has it: DISPLAY (also in WL_XDISPLAY) and its cookie, from XWayland's own command
# line.
wl_xwayland_args() {
    local p
    for p in $(pgrep -x Xwayland); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$WL_DIR/run" || continue
        tr '\0' '\n' <"/proc/$p/cmdline"
        return 0
    done
    return 1
}
wl_use_kwin_xwayland() {
    local auth
    e2e_wait_until 20 wl_xwayland_args >/dev/null || e2e_fail "kwin did not start XWayland: $(tail -n 5 "$(wl_log kwin)")"
    WL_XDISPLAY=$(wl_xwayland_args | grep -m1 '^:[0-9]*$' || true)
    auth=$(wl_xwayland_args | grep -A1 -x -- -auth | tail -n 1 || true)
    [ -n "$WL_XDISPLAY" ] || e2e_fail "XWayland's display is unknown: $(wl_xwayland_args | tr '\n' ' ')"
    WL_USER_ENV+=(DISPLAY="$WL_XDISPLAY")
    if [ -n "$auth" ]; then WL_USER_ENV+=(XAUTHORITY="$auth"); fi
}

# Headless mutter with its RemoteDesktop service on the session bus.
wl_start_mutter() {
    e2e_require mutter
    wl_setup
    wl_start_bus
    wl_spawn env "${WL_COMPOSITOR_ENV[@]}" mutter --headless --wayland --no-x11 --virtual-monitor 1280x800 --wayland-display wayland-test \
        >"$(wl_log mutter)" 2>&1
    WL_COMPOSITOR_PID=$E2E_LAST_PID
    e2e_wait_until 20 wl_socket_up || e2e_fail "mutter did not open its Wayland socket"
    e2e_wait_until 20 wl_bus_has org.gnome.Mutter.RemoteDesktop || e2e_fail "mutter's remote desktop service did not start"
}

# A text file in the session's home; prints its path.
wl_text_file() {
    local file="$WL_DIR/home/text-$RANDOM.txt"
    printf '%s' "$1" >"$file"
    wl_own "$WL_UID:$WL_UID" "$file"
    echo "$file"
}

# Native kwrite (KDE) or gedit on a file; sets WL_EDITOR_PID.
wl_start_kwrite() {
    e2e_require kwrite
    wl_spawn kwrite "$1" >"$(wl_log kwrite)" 2>&1
    WL_EDITOR_PID=$E2E_LAST_PID
}
wl_start_gedit() {
    e2e_require gedit
    wl_spawn gedit --standalone "$1" >"$(wl_log gedit)" 2>&1
    WL_EDITOR_PID=$E2E_LAST_PID
}

# The session's Aspell check screen (its user's home), once it runs; sets WL_ASPELL_PID.
wl_wait_aspell() {
    WL_ASPELL_PID=$(e2e_wait_until 15 e2e_aspell_check_pid "$WL_DIR/home") || return 1
}
# Types an answer into that Aspell once it waits for one, then waits until it has taken it.
#   wl_aspell_answer DESKTOP TEXT
wl_aspell_answer() {
    local before
    e2e_wait_until 15 e2e_waiting_for_input "$WL_ASPELL_PID" || e2e_fail "Aspell does not wait for an answer"
    before=$(e2e_bytes_read "$WL_ASPELL_PID")
    wl_type "$1" "$2"
    e2e_wait_until 15 e2e_aspell_took "$WL_ASPELL_PID" "$before" || e2e_fail "Aspell did not take '$2'"
}

# Keys and text through the session tool ("kde" or "gnome").
wl_keys() { local desktop=$1; shift; wl_run "$WL_TOOL" "$desktop" keys "$@"; }
wl_type() { wl_run "$WL_TOOL" "$1" type "$2"; }
# Waits until kwin's front window's title holds the text.
wl_wait_active() {
    wl_run "$WL_TOOL" kde wait-active "$1" || return 1
    # kwin marks a window active before its client has the keyboard: keys typed at the check
    # dialog at once were lost in part (one Down of two). The program says when it has it.
    [ "$1" != "Spell Check" ] || e2e_wait_until 10 wl_dialog_has_keyboard
}
wl_dialog_has_keyboard() {
    [ "$(cat "$WL_DIR"/*-timing.log 2>/dev/null | grep -E ' dialog-focus-(in|out)$' | tail -n 1 | cut -d' ' -f2)" = dialog-focus-in ]
}

# Like e2e_wait_until, for commands that take a while themselves: bounded by the clock.
#   wl_wait_until SECONDS COMMAND...
wl_wait_until() {
    local end=$((SECONDS + $1))
    shift
    while [ "$SECONDS" -lt "$end" ]; do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# On GNOME, where no window list tells: the editor has the keyboard once Control+A and
# Control+C in it copy the whole text.
wl_gnome_editor_holds() { wl_keys gnome ctrl+a && [ "$(wl_run "$WL_TOOL" gnome copy 2>/dev/null)" = "$1" ]; }
wl_wait_gnome_editor() {
    wl_wait_until 30 wl_gnome_editor_holds "$1" || e2e_fail "the editor did not take keys (or copy \"$1\")"
}

# A file's text once it holds the expected text (an editor saves in its own time).
wl_file_is() { [ "$(cat "$1")" = "$2" ]; }
# Saves the editor's document and waits (at most a second) for the file to hold the text;
# a save typed before the paste has landed writes the old text, so callers repeat it.
# The save waits until the last check's paste is typed and read from the program: typed
# before it (the program pastes only once the editor has settled in front), its Control+S
# met the program's Control+V in kwin's shared modifier state (an 's' in the text), or
# gedit was saving as the paste came and the document kept the old text.
wl_last_check_pasted() {
    local log
    for log in "$WL_DIR"/*-timing.log; do
        [ -f "$log" ] || continue
        awk '/ copy-key$/ { p = 0; s = 0 } / paste-key$/ { p = 1; s = 0 } / clipboard-served$/ { if (p) s = 1 }
             END { exit !(p && s) }' "$log" && return 0
    done
    return 1
}
wl_saved_is() {
    local desktop=$1 file=$2 want=$3
    e2e_wait_until 5 wl_last_check_pasted || return 1
    wl_keys "$desktop" ctrl+s && e2e_wait_until 1 wl_file_is "$file" "$want"
}
wl_wait_file_text() {
    local file=$1 want=$2 timeout=${3:-10}
    e2e_wait_until "$timeout" wl_file_is "$file" "$want" && return 0
    tail -n 12 "$WL_DIR"/*-timing.log >&2 2>/dev/null || true
    e2e_fail "$(basename "$file") holds \"$(cat "$file")\", not \"$want\""
}

# The program under test copied into the session (with settings that are not a first run)
# and, on KDE, the desktop entry that names kwin's restricted interfaces for its path.
wl_install_program() {
    local program=$1
    E2E_PROG_DIR="$WL_DIR/bin"
    mkdir -p "$E2E_PROG_DIR"
    [ -x "${E2E_BIN:?E2E_BIN is not set}/$program" ] || e2e_fail "$E2E_BIN/$program is not built"
    cp "$E2E_BIN/$program" "$E2E_PROG_DIR/$program"
    e2e_write_settings "$program" 0
    wl_desktop_entry "$program" "$E2E_PROG_DIR/$program"
    wl_own -R "$WL_UID:$WL_UID" "$E2E_PROG_DIR"
}

# Starts the program in the session; sets E2E_PROGRAM_PID.
wl_start_program() {
    local program=$1
    shift
    cd "$WL_DIR" && wl_spawn env VORLIX_DEBUG="$WL_DIR/$program-trace.log" VORLIX_TIMING="$WL_DIR/$program-timing.log" \
        "$@" "$E2E_PROG_DIR/$program"
    E2E_PROGRAM_PID=$E2E_LAST_PID
}

# kwin's windows by title (plasma window management, as the program sees them).
wl_kde_titles() { wl_run "$WL_TOOL" kde titles 2>/dev/null; }
wl_kde_has_window() { wl_kde_titles | grep -qx -- "$1"; }
wl_kde_no_window() { ! wl_kde_has_window "$1"; }
wl_kde_wait_window() { e2e_wait_until "${2:-15}" wl_kde_has_window "$1"; }
wl_kde_wait_no_window() { e2e_wait_until "${2:-10}" wl_kde_no_window "$1"; }
wl_kde_activate() { wl_run "$WL_TOOL" kde activate "$1" && wl_wait_active "$1"; }
# kwin's own record of the active window (plasma window management), kept from now on in
# FILE; wl_kde_active_changes FILE ends it and says which titles became active, one a line.
wl_kde_watch_active() {
    : >"$1"
    wl_own "$WL_UID:$WL_UID" "$1"
    wl_spawn sh -c 'exec "$0" kde watch-active >"$1"' "$WL_TOOL" "$1"
    WL_WATCH_PID=$E2E_LAST_PID
    e2e_wait_until 5 grep -qx ready "$1" || e2e_fail "the session tool does not watch kwin's windows"
}
wl_kde_active_changes() {
    kill "$WL_WATCH_PID"
    e2e_wait_until 5 grep -qx end "$1" || e2e_fail "the session tool did not end its record"
    sed '1d;$d' "$1"
}

# The clipboard as another client reads it (wl-paste on data-control).
wl_clipboard() { timeout 5 "${WL_AS[@]}" env -i "${WL_USER_ENV[@]}" wl-paste -n 2>/dev/null || true; }

# How often the program under test has passed a timing mark (VORLIX_TIMING): on GNOME,
# where no window list tells, its dialogs and pastes are seen so.
wl_marks() { cat "$WL_DIR"/*-timing.log 2>/dev/null | grep -c -- " $1\$" || true; }
wl_marks_above() { [ "$(wl_marks "$1")" -gt "$2" ]; }
wl_wait_mark() { e2e_wait_until "${3:-10}" wl_marks_above "$1" "$2"; }

# GNOME's settings as the session's user reads them (dconf).
wl_gsettings() { wl_run gsettings "$@" 2>/dev/null; }

# Headless GNOME Shell with the extensions given (folders with a metadata.json) enabled from
# the user's own extensions folder, its remote desktop service and their names on the session
# bus. The shell wants a system bus: a private one of the session's own.
#   wl_start_gnome_shell EXTENSION_DIR... ; then wl_bus_has NAME for each extension's name
wl_start_gnome_shell() {
    e2e_require gnome-shell gsettings
    wl_setup
    local dir uuids=()
    mkdir -p "$WL_DIR/home/.local/share/gnome-shell/extensions"
    local uuid
    for dir in "$@"; do
        # The shell takes an extension only from a folder named by its uuid.
        uuid=$(sed -n 's/.*"uuid": *"\([^"]*\)".*/\1/p' "$dir/metadata.json")
        [ -n "$uuid" ] || e2e_fail "$dir/metadata.json names no uuid"
        cp -r "$dir" "$WL_DIR/home/.local/share/gnome-shell/extensions/$uuid"
        uuids+=("'$uuid'")
    done
    cat >"$WL_DIR/system-bus.conf" <<EOF_BUS
<busconfig>
  <type>system</type>
  <listen>unix:path=$WL_DIR/run/system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
EOF_BUS
    wl_own -R "$WL_UID:$WL_UID" "$WL_DIR"
    WL_USER_ENV+=(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WL_DIR/run/system_bus")
    wl_spawn dbus-daemon --config-file="$WL_DIR/system-bus.conf" --nofork --nopidfile
    e2e_wait_until 10 test -S "$WL_DIR/run/system_bus" || e2e_fail "the system bus did not start"
    wl_start_bus
    local IFS=,
    wl_gsettings set org.gnome.shell enabled-extensions "[${uuids[*]}]" || e2e_fail "gsettings failed"
    unset IFS
    wl_spawn env "${WL_COMPOSITOR_ENV[@]}" gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 --wayland-display wayland-test \
        >"$(wl_log gnome-shell)" 2>&1
    WL_COMPOSITOR_PID=$E2E_LAST_PID
    e2e_wait_until 30 wl_socket_up || e2e_fail "gnome-shell did not open its Wayland socket"
    e2e_wait_until 30 wl_bus_has org.gnome.Mutter.RemoteDesktop || e2e_fail "mutter's remote desktop service did not start"
}
