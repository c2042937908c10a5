#!/usr/bin/env bash
# The cycle's cases on headless sway in native gedit, one session: a press with nothing
# selected leaves another client's clipboard as it was; part of a multi-line text is
# checked and only that part replaced; a correct text comes back as it was without a
# dialog; Cancel pastes nothing. sway's record of focus changes: a check with a dialog moves
# the focus twice (to the dialog, back to gedit), a correct text's check not at all.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix -- gedit aspell

original=$'The first line has a wrnog word.\nThe second line has a misteak in it.\nThe third line is fine too.'
wl_start_editor "$original"
wl_start_program vorlix
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"

# Another client's copy, served by it alone.
e2e_spawn "${WL_AS[@]}" wl-copy --foreground "kept text"
copier=$E2E_LAST_PID
e2e_wait_until 10 wl_clipboard_is "kept text" || e2e_fail "wl-copy does not serve its text"

# Nothing selected: the press waits for a copy that does not come, and takes nothing.
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_keys Control_L+End
e2e_wait_until 10 wl_primary_is "" || e2e_fail "gedit still has a selection"
wl_keys Super_L+z
wl_wait_window "Checking Spelling" 10 || e2e_fail "the press did not wait for a copy"
wl_clipboard_is "kept text" || e2e_fail "the press changed the clipboard: '$(wl_clipboard)'"
kill -0 "$copier" 2>/dev/null || e2e_fail "wl-copy lost the selection to the press"

# Part of the text: the second line alone.
second="The second line has a misteak in it."
wl_keys Control_L+Home Down Home Shift_L+End
e2e_wait_until 10 wl_primary_is "$second" || e2e_fail "the second line is not selected (primary: '$(wl_primary)')"
wl_watch_focus "$E2E_TMP/focus-dialog"
wl_keys Super_L+z
wl_wait_focused "Spell Check" 15 || e2e_fail "the check dialog did not get the focus"
i=$(e2e_suggestion_index misteak mistake)
wl_choose_suggestion "$i" 1
wl_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
expected=$'The first line has a wrnog word.\nThe second line has a mistake in it.\nThe third line is fine too.'
wl_expect_editor_text "$expected"
wl_clipboard_is "The second line has a mistake in it." || e2e_fail "the clipboard holds '$(wl_clipboard)'"
changes=$(wl_focus_changes "$E2E_TMP/focus-dialog")
[ "$(wc -l <<<"$changes")" = 2 ] && [ "$(head -1 <<<"$changes")" = "Spell Check" ] &&
    tail -1 <<<"$changes" | grep -q -- "$(basename "$E2E_FILE")" || e2e_fail "the focus went to: $(tr '\n' '|' <<<"$changes")"

# A correct text: no dialog, and the same text comes back. The title from the last check
# goes back first, so "Checking Finished" is this press's.
wl_wait_window "Vorlix 4.1" 10 || e2e_fail "the title did not return to 'Vorlix 4.1'"
third="The third line is fine too."
wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
wl_keys Control_L+End Shift_L+Home
e2e_wait_until 10 wl_primary_is "$third" || e2e_fail "the third line is not selected (primary: '$(wl_primary)')"
wl_watch_focus "$E2E_TMP/focus-clean"
wl_keys Super_L+z
wl_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
wl_has_window "Spell Check" && e2e_fail "a check dialog opened for a correct text"
wl_clipboard_is "$third" || e2e_fail "the clipboard holds '$(wl_clipboard)', not the correct text"
wl_expect_editor_text "$expected"
changes=$(wl_focus_changes "$E2E_TMP/focus-clean")
[ -z "$changes" ] || e2e_fail "a correct text's check moved the focus to: $(tr '\n' '|' <<<"$changes")"

# Cancel: the dialog closes, nothing is pasted over the selection, the cycle ends.
wl_wait_window "Vorlix 4.1" 10 || e2e_fail "the title did not return to 'Vorlix 4.1'"
first="The first line has a wrnog word."
wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
wl_keys Control_L+Home Shift_L+End
e2e_wait_until 10 wl_primary_is "$first" || e2e_fail "the first line is not selected (primary: '$(wl_primary)')"
wl_keys Super_L+z
wl_wait_focused "Spell Check" 15 || e2e_fail "the check dialog did not get the focus"
wl_screenshot "$E2E_ARTIFACTS/check-dialog-part.png"
wl_keys Escape
wl_wait_no_window "Spell Check" 10 || e2e_fail "Cancel did not close the check dialog"
wl_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished after Cancel"
e2e_wait_until 10 wl_focused_like "text-" || e2e_fail "gedit did not get the focus back (focused: '$(wl_focused)')"
text=$(wl_editor_text)
[ "$text" = "$expected" ] || e2e_fail "after Cancel the editor holds '$text'"
wl_primary_is "$first" || e2e_fail "after Cancel the selection is '$(wl_primary)', not the first line"
e2e_log "PASS"
