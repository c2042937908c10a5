#!/usr/bin/env bash
# A compositor without the protocols the Wayland desktop needs (weston: no data-control, no
# virtual keyboard), with XWayland: the factory falls back to X11 through XWayland, and the
# program starts, says once (per session) what native windows lack and what the user can do,
# and goes on to its main window.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_require weston Xwayland xdotool dbus-daemon
e2e_setup
unset DISPLAY
AS=()
if [ "$(id -u)" = 0 ]; then AS=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
e2e_install_programs vorlix
e2e_write_settings vorlix 0
if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$E2E_TMP"
    chmod 755 "$E2E_TMP"
fi
chmod 700 "$XDG_RUNTIME_DIR"
x() { "${AS[@]}" xdotool "$@" 2>/dev/null; }

e2e_spawn "${AS[@]}" weston --backend=headless-backend.so --xwayland --socket=wl-e2e --width=1280 --height=800 \
    --log="$E2E_TMP/weston.log"
e2e_wait_until 15 grep -q "xserver listening on display :" "$E2E_TMP/weston.log" || e2e_fail "weston started no XWayland"
export WAYLAND_DISPLAY=wl-e2e
DISPLAY=:$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$E2E_TMP/weston.log" | head -1)
export DISPLAY

start() {
    cd "$E2E_TMP" && e2e_spawn "${AS[@]}" env VORLIX_DEBUG="$E2E_TMP/trace-$1.log" "$E2E_PROG_DIR/vorlix"
}
has_window() { [ -n "$(x search --onlyvisible --name "$1" | head -1)" ]; }

start 1
e2e_wait_until 30 has_window '^Vorlix$' || e2e_fail "no message box through XWayland"
grep -q "only X11 windows, shown through XWayland, can be checked" "$E2E_TMP/trace-1.log" ||
    e2e_fail "the message does not say what can be checked"
grep -q "no wlr data-control" "$E2E_TMP/trace-1.log" || e2e_fail "the message does not name the missing role"
# XWayland on headless weston has no keyboard for the test to close the message with: the
# program is killed, and a start again in the same session goes straight to its main window.
[ "$(x search --onlyvisible --name '^Vorlix' | wc -l)" = 1 ] || e2e_fail "more than the one message"
kill -KILL "$E2E_LAST_PID"
e2e_wait_exit "$E2E_LAST_PID" 10 || e2e_fail "the program did not end"
start 2
e2e_wait_until 30 has_window '^Vorlix 4.1' || e2e_fail "the second start showed no main window"
has_window '^Vorlix$' && e2e_fail "the message came again in the same session"
grep -q "Linux desktop: X11" "$E2E_TMP/trace-2.log" || e2e_fail "the factory did not fall back to X11"

e2e_log "PASS"
