#!/usr/bin/env bash
# A large selection: the editor's copy comes to the program in INCR chunks (GTK sends more
# than 256 KB that way), the program's paste goes back in one property (it fits one X
# request; its INCR serving is covered in tests/gtk), and the text comes back whole.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad xclip aspell dbus-run-session

line="The quick brown fox jumps over the lazy dog near the river bank, and it is glad."
text=""
while [ ${#text} -lt 400000 ]; do text+="$line"$'\n'; done
e2e_start_editor "$text"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
e2e_editor_select_all
start=$(date +%s)
xdotool key super+z
e2e_wait_title "$main" "Checking Finished" 60 || e2e_fail "the check of a large text did not finish"
e2e_log "checked and pasted ${#text} bytes in $(($(date +%s) - start)) s"
# The paste replaced the selection (the editor marks itself modified), with the same text.
e2e_wait_until 5 e2e_editor_modified || e2e_fail "nothing was pasted into the editor"
got=$(e2e_editor_text)
[ "$got" = "${text%$'\n'}" ] || [ "$got"$'\n' = "$text" ] || e2e_fail "the large text came back changed (${#got} bytes)"
clip=$(timeout 10 xclip -o -selection clipboard -t UTF8_STRING | wc -c)
[ "$clip" = "${#text}" ] || e2e_fail "the clipboard serves $clip bytes, not ${#text}"
e2e_log "PASS"
