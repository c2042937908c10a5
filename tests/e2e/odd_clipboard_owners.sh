#!/usr/bin/env bash
# Clipboard owners a check cannot use: one that answers text requests with a picture, one
# that never answers, one whose bytes are not valid UTF-8, one whose text holds a NUL. Each
# leaves the editor's text alone; the picture is no text and stops silently, the others say
# so in a message box and put the title back. An owner that offers only Latin-1 STRING
# is read through it, and a NUL that only ends the text is its terminator.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tool=${E2E_CLIP_TOOL:?E2E_CLIP_TOOL is not set}
e2e_begin quendra -- mousepad import aspell xterm dbus-run-session

# An empty document: Control+C there copies nothing, so the owner below answers the check.
e2e_start_editor ""
e2e_start_program quendra
main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "no main window"
trace="$E2E_TMP/quendra-trace.log"
no_text_lines() { grep -c "No text found in clipboard" "$trace" 2>/dev/null || true; }

printf 'caf\xe9 teh end' >"$E2E_TMP/latin1.bin"
printf 'abc\0def teh end' >"$E2E_TMP/nul.bin"
printf 'Nothing is wrong here.\0' >"$E2E_TMP/nul-end.bin"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$E2E_TMP/png.bin"

presses() { { grep -o "Hotkey push detected" "$trace" 2>/dev/null || true; } | wc -l; }

# A press in the empty editor, then an owner that takes the clipboard while the press
# waits for its copy, as an application's copy does.
press_then_owner() {
    local ready="$E2E_TMP/owner-$RANDOM" before
    before=$(presses)
    e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
    xdotool key super+z
    for i in $(seq 1 200); do
        [ "$(presses)" -gt "$before" ] && break
        sleep 0.05
    done
    [ "$(presses)" -gt "$before" ] || e2e_fail "the program did not take the press"
    e2e_spawn "$tool" own --ready "$ready" "$@"
    e2e_wait_file "$ready" 10 || e2e_fail "the test owner did not take the clipboard"
}

# Waits for the program's message box, checks the title came back, and closes the box.
expect_box() {
    local what=$1 box
    box=$(e2e_wait_window '^Quendra$' 20) || e2e_fail "$what: no message box"
    e2e_wait_title "$main" "Quendra 4.2" 5 || e2e_fail "$what: the title did not come back"
    e2e_activate "$box" || true
    xdotool key Return
    e2e_wait_no_window '^Quendra$' 5 || e2e_fail "$what: the message box did not close"
}

# Answers every text target with a picture: no text, so the press stops as when a picture
# is copied (the free edition's trace says so; a check would run Aspell on the bytes).
press_then_owner --list UTF8_STRING --list STRING --answer-all image/png="$E2E_TMP/png.bin"
for i in $(seq 1 200); do
    [ "$(no_text_lines)" = 1 ] && break
    sleep 0.05
done
[ "$(no_text_lines)" = 1 ] || e2e_fail "png: the press did not end as no text: $(tr -c '[:print:]\n' '.' <"$trace")"
[ "$(e2e_window_title "$main")" = "Checking Spelling" ] || e2e_fail "png: the title is '$(e2e_window_title "$main")'"

press_then_owner --silent
expect_box "silent owner"

press_then_owner --serve UTF8_STRING="$E2E_TMP/latin1.bin"
expect_box "invalid UTF-8"

press_then_owner --serve UTF8_STRING="$E2E_TMP/nul.bin"
expect_box "NUL"

if xdotool search --onlyvisible --name '^Quendra - Aspell$' >/dev/null 2>&1; then e2e_fail "Aspell was started"; fi
grep -q "pasting fixed back" "$trace" && e2e_fail "something was pasted"
text=$(e2e_editor_text)
[ -z "$text" ] || e2e_fail "the editor holds '$text'"

# An owner that offers only STRING: its Latin-1 bytes are checked and pasted as UTF-8.
printf '\xa35 is the price.' >"$E2E_TMP/string.bin"
press_then_owner --serve STRING="$E2E_TMP/string.bin"
e2e_wait_title "$main" "Checking Finished" 20 || e2e_fail "STRING: the check did not finish"
for i in $(seq 1 100); do
    [ "$(e2e_window_title "$E2E_EDITOR" | cut -c1)" = "*" ] && break
    sleep 0.05
done
text=$(e2e_editor_text)
[ "$text" = "£5 is the price." ] || e2e_fail "STRING: the editor holds '$text'"

# A NUL that ends the text is its terminator: the text before it is checked and pasted
# (into the emptied editor, whose Control+C copies nothing).
e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
xdotool key --clearmodifiers ctrl+a Delete
e2e_wait_title "$main" "Quendra 4.2" 10 || e2e_fail "NUL at the end: the title did not come back first"
press_then_owner --serve UTF8_STRING="$E2E_TMP/nul-end.bin"
e2e_wait_title "$main" "Checking Finished" 20 || e2e_fail "NUL at the end: the check did not finish"
for i in $(seq 1 100); do
    [ "$(e2e_window_title "$E2E_EDITOR" | cut -c1)" = "*" ] && break
    sleep 0.05
done
text=$(e2e_editor_text | od -An -c | tr -s ' ')
[ "$text" = "$(printf 'Nothing is wrong here.' | od -An -c | tr -s ' ')" ] ||
    e2e_fail "NUL at the end: the editor holds '$text'"
e2e_log "PASS"
