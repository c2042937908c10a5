#!/usr/bin/env bash
# The full edition on headless sway into native gedit: Super+Z on a selection with two
# misspellings and accented words, the check dialog floating over the editor, chosen
# suggestions, the corrected text in the editor and served on the clipboard.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix -- gedit aspell

original="Ths naïve café has a sentense."
expected="This naïve café has a sentence."
wl_start_editor "$original"
wl_start_program vorlix
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"

wl_editor_select_all "$original"
wl_keys Super_L+z
wl_wait_window "Spell Check" 15 || e2e_fail "the check dialog did not appear"
wl_wait_focused "Spell Check" 10 || e2e_fail "the check dialog does not have the focus (focused: '$(wl_focused)')"
wl_floating "Spell Check" || e2e_fail "the check dialog is tiled, not floating over the editor"
wl_has_window "Checking Spelling" || e2e_fail "the main window's title does not say the check runs"
wl_screenshot "$E2E_ARTIFACTS/check-dialog.png"

i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
wl_choose_suggestion "$i" 1
# naïve and café are not in the English dictionary: skipped with Alt+S.
wl_keys Alt_L+s
wl_keys Alt_L+s
i=$(e2e_suggestion_index sentense sentence)
wl_choose_suggestion "$i" 0
wl_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open after the last misspelling"
wl_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"

wl_expect_editor_text "$expected"
wl_clipboard_is "$expected" || e2e_fail "the clipboard holds '$(wl_clipboard)', not the corrected text"

# The corrected text outlives the program (wlroots keeps none): a keeper of the program's
# own serves it until another client takes the selection, and then ends.
wl_as swaymsg '[app_id="^vorlix$"] kill' >/dev/null
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "vorlix did not end when its window was closed"
wl_clipboard_is "$expected" || e2e_fail "after the program ended the clipboard holds '$(wl_clipboard)'"
keeper=$(pgrep -u "${WL_USER}" -f -- "vorlix --keep-clipboard" | head -1)
[ -n "$keeper" ] || keeper=$(pgrep -f -- "vorlix --keep-clipboard" | head -1)
[ -n "$keeper" ] || e2e_fail "no keeper serves the text"
e2e_spawn "${WL_AS[@]}" wl-copy --foreground "another copy"
e2e_wait_until 10 wl_clipboard_is "another copy" || e2e_fail "another client could not take the clipboard"
e2e_wait_exit "$keeper" 10 || e2e_fail "the keeper went on after another client took the selection"
e2e_log "PASS"
