#!/usr/bin/env bash
# Copies the checker cannot take, on headless sway: a press waits for its copy, and another
# client's copy arrives instead. Only a picture: the press ends as "no text", nothing is
# pasted. Bytes that are not UTF-8 though the type says so, and a text holding a NUL: a
# message says why, the title comes back, nothing is pasted into gedit.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin quendra -- gedit aspell

original="The editor's own text stays."
wl_start_editor "$original"
wl_start_program quendra
wl_wait_window "Quendra 4.2" 20 || e2e_fail "no main window titled 'Quendra 4.2'"
trace="$E2E_TMP/quendra-trace.log"
no_text_lines() { grep -c "No text found in clipboard" "$trace" 2>/dev/null || true; }
presses() { grep -c "Hotkey push detected" "$trace" 2>/dev/null || true; }

# A press in gedit with nothing selected, then another client's copy of `type` with the
# bytes of `file`.
press_then_copy() {
    local type=$1 file=$2 before
    wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
    wl_keys Control_L+End
    before=$(presses)
    wl_keys Super_L+z
    e2e_wait_until 10 test_more_presses "$before" || e2e_fail "the program did not take the press"
    e2e_spawn "${WL_AS[@]}" sh -c 'exec wl-copy --foreground -t "$0" <"$1"' "$type" "$file"
}
test_more_presses() { [ "$(presses)" -gt "$1" ]; }
no_text_seen() { [ "$(no_text_lines)" -ge 1 ]; }

# Waits for the program's message box, sees the title come back, closes the box.
expect_message() {
    local what=$1
    wl_wait_window "Quendra" 20 || e2e_fail "$what: no message box"
    wl_wait_window "Quendra 4.2" 10 || e2e_fail "$what: the title did not come back"
    wl_screenshot "$E2E_ARTIFACTS/message-$what.png"
    wl_focus "Quendra" || e2e_fail "$what: the message box could not be focused"
    wl_keys Return
    wl_wait_no_window "Quendra" 10 || e2e_fail "$what: the message box did not close"
}

printf '\x89PNG\r\n\x1a\n' >"$E2E_TMP/picture.png"
printf 'caf\xe9 au lait' >"$E2E_TMP/latin1.txt"
printf 'before\0after' >"$E2E_TMP/nul.txt"
wl_own "$E2E_TMP/picture.png" "$E2E_TMP/latin1.txt" "$E2E_TMP/nul.txt"

press_then_copy image/png "$E2E_TMP/picture.png"
e2e_wait_until 10 no_text_seen || e2e_fail "png: the press did not end as no text"
wl_has_window "Checking Spelling" || e2e_fail "png: the title does not stay 'Checking Spelling'"

press_then_copy "text/plain;charset=utf-8" "$E2E_TMP/latin1.txt"
expect_message undecodable
press_then_copy "text/plain;charset=utf-8" "$E2E_TMP/nul.txt"
expect_message nul

grep -q "pasting fixed back" "$trace" && e2e_fail "something was pasted"
wl_has_window "Quendra - Aspell" && e2e_fail "Aspell was started"
wl_expect_editor_text "$original"
e2e_log "PASS"
