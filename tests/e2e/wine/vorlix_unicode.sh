#!/usr/bin/env bash
# Text beyond the ANSI code page survives the full edition: Polish in Notepad (Unicode),
# the dialog highlights each word where it stands (positions count characters, not bytes),
# and after one correction the text comes back intact, in Notepad and on both clipboards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"

original="Zażółć gęślą jaźń, a sentense."
expected="Zażółć gęślą jaźń, a sentence."
wine_start_notepad "$original" polish
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
[ "$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT")" = "$original" ] ||
    e2e_fail "the dialog shows '$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT")'"
# The English dictionary knows none of the Polish words: the dialog stops at each, skipped.
# Aspell's English word characters end the first word before "ł", but the stop is the
# whole word.
for word in Zażółć gęślą jaźń; do
    wine_wait_stop "$word"
    wine_dialog_button "$WINE_IDC_SKIP"
done
wine_wait_stop sentense
wine_screenshot check-dialog-polish
wine_pick_suggestion sentence
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open"
wine_wait_editor_text "$expected" 10
clip=$(wine_probe clipboard) || e2e_fail "no Unicode text on the clipboard"
[ "$clip" = "$expected" ] || e2e_fail "the Win32 clipboard holds '$clip'"
x11=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING) || e2e_fail "X11 has no clipboard text"
[ "$x11" = "$expected" ] || e2e_fail "X11's clipboard holds '$x11'"
saved=$(wine_editor_save)
[ "$saved" = "$expected" ] || e2e_fail "Notepad saved '$saved'"
e2e_log "PASS"
