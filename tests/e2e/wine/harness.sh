#!/usr/bin/env bash
# What the other Windows tests rely on, with Wine's Notepad alone: a Unicode text opened and
# read back, the window manager moving Wine's foreground, Control+A and Control+C typed with
# xdotool, the copy on the Win32 clipboard and on X11's, and a cleanup after which no Wine
# or X process of the test is left.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup

text="Zażółć gęślą jaźń"
wine_start_notepad "$text" polish
e2e_log "Notepad is up"
wine_wait_editor_text "$text" 10
first=$WINE_EDITOR
first_title=$WINE_EDITOR_TITLE
first_file=$WINE_EDITOR_FILE
wine_start_notepad "second window" other
wine_wait_foreground "$WINE_EDITOR_TITLE" 5 || e2e_fail "the newest Notepad is not in front"

# Back to the first through the window manager: Wine's foreground follows.
WINE_EDITOR=$first WINE_EDITOR_TITLE=$first_title WINE_EDITOR_FILE=$first_file
wine_editor_select_all
xdotool key --clearmodifiers ctrl+c
clip=$(wine_probe --wait 5 --expect "$text" clipboard) || e2e_fail "the Win32 clipboard holds '$clip'"
x11=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING) || e2e_fail "X11 has no clipboard text"
[ "$x11" = "$text" ] || e2e_fail "X11's clipboard holds '$x11'"

# Typing replaces the selection; saving writes the file as Unicode.
xdotool type --delay 20 "abc"
wine_wait_editor_text "abc" 5
saved=$(wine_editor_save)
[ "$saved" = "abc" ] || e2e_fail "Notepad saved '$saved'"
wine_screenshot notepad

# The cleanup ends every Wine process of the prefix and the display.
display_pid=${E2E_PIDS[0]}
prefix=$WINEPREFIX
[ -n "$(wine_prefix_pids)" ] || e2e_fail "no Wine process found before the cleanup"
wine_cleanup
left=$(WINEPREFIX=$prefix wine_prefix_pids)
[ -z "$left" ] || e2e_fail "Wine processes left after the cleanup: $left"
kill -0 "$display_pid" 2>/dev/null && e2e_fail "Xvfb is still running after the cleanup"
e2e_log "PASS"
