#!/usr/bin/env bash
# The full edition on its Wayland backend checks a selection in an X11 editor (gedit on
# sway's XWayland): data-control sees the XWayland selection, the virtual keyboard reaches
# the X window, foreign-toplevel brings it back. The session has DISPLAY and WAYLAND_DISPLAY,
# as a desktop's does, and the program still takes Wayland.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
WL_XWAYLAND=1
wl_begin vorlix -- gedit aspell Xwayland xprop xclip

original="Ths sentense is in an old window."
expected="This sentence is in an old window."
WL_EDITOR_X11=1 wl_start_editor "$original"
shell=$(wl_tree | jq -r --arg n "$E2E_EDITOR" '.. | objects | select(.name? == $n) | .shell // empty' | head -1)
[ "$shell" = xwayland ] || e2e_fail "gedit is not an X11 window (sway says shell '$shell')"
wl_start_program vorlix DISPLAY="$E2E_XDISPLAY"
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"
grep -q "Linux desktop: Wayland" "$E2E_TMP/vorlix-trace.log" || e2e_fail "the trace does not say the Wayland backend was taken"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"

wl_editor_select_all "$original"
wl_keys Super_L+z
wl_wait_focused "Spell Check" 15 || e2e_fail "the check dialog does not have the focus (focused: '$(wl_focused)')"
wl_screenshot "$E2E_ARTIFACTS/check-dialog-over-x11.png"
wl_correct_and_expect "$expected" Ths This sentense sentence
# The paste waited for X's input focus to be in the X11 window.
grep -q " x-focus$" "$E2E_TMP/vorlix-timing.log" || e2e_fail "the paste did not wait for X's focus in the X11 window"
# The X side sees the same clipboard (sway's XWayland bridge reads it from the program).
xclip_text=$(timeout 5 "${WL_AS[@]}" env DISPLAY="$E2E_XDISPLAY" xclip -o -selection clipboard 2>/dev/null || true)
[ "$xclip_text" = "$expected" ] || e2e_fail "X11 clients read '$xclip_text' from the clipboard"
e2e_log "PASS"
