#!/usr/bin/env bash
# The free edition from its zip: the hotkey in Notepad opens Aspell's check screen in the
# console window, the user answers there, the corrected text lands in Notepad once the
# last answer's key is let go, and no
# temporary file stays behind (none in C:\ either). A text beyond the ANSI code page is
# refused with a message and Notepad's text left alone, and so is every text while
# aspell.exe is missing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require xset
wine_setup
wine_unpack quendra
wine_write_settings quendra 0
# A section of someone else's: the program's own write must leave it as it is.
printf '[Other]\r\nKeep=this line\r\n' >>"$WINE_APP_DIR/quendra.ini"
cp "$WINE_APP_DIR/quendra.ini" "$E2E_TMP/quendra.ini"

original="Ths line has misteaks."
expected="This line has mistakes."
wine_start_notepad "$original" letter
# Its diagnostic lines go to the debugger output, which Wine writes to the program's log.
WINE_PROGRAM_DEBUG=-all,+debugstr wine_start_program quendra
wine_wait_title "Quendra 4.2" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Quendra 4.2'"
wine_screenshot main-window
temp_dirs=("$WINE_USER_DIR/AppData/Local/Temp" "$WINE_USER_DIR/Temp")
touch "$E2E_TMP/before-check"
no_check_files() { [ -z "$(find "${temp_dirs[@]}" -newer "$E2E_TMP/before-check" -type f 2>/dev/null)" ]; }

wine_editor_select_all
xdotool key super+z
console=$(e2e_wait_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 20) || e2e_fail "no console window appeared"
wine_wait_title "Checking Spelling" 5 || e2e_fail "the title does not say the check runs"
screen=$(wine_wait_aspell_word Ths) || e2e_fail "Aspell's screen does not show 'Ths'"
wine_screenshot console
wine_activate "$console" "$WINE_CONSOLE_TITLE" || e2e_fail "the console could not be activated"
key=$(wine_aspell_choice "$screen" Ths This)
[ -n "$key" ] || e2e_fail "Aspell offers no 'This' for 'Ths': $screen"
xdotool key "$key"
screen=$(wine_wait_aspell_word misteaks) || e2e_fail "Aspell did not go on to 'misteaks'"
key=$(wine_aspell_choice "$screen" misteaks mistakes)
[ -n "$key" ] || e2e_fail "Aspell offers no 'mistakes' for 'misteaks'"
# The last answer's key stays held a while: nothing is pasted until it is let go (it landed
# in Notepad after the paste). Without repeats, so the held key types nothing more itself.
xset r off
xdotool keydown "$key"
e2e_wait_no_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 15 || e2e_fail "the console stayed open"
# The checker has read the text back and cleaned up: the paste would follow at once.
e2e_wait_until 10 no_check_files || e2e_fail "the checker's file stayed"
pasted=0
grep -qF 'OutputDebugStringA "pasting fixed back' "$WINE_PROGRAM_LOG" && pasted=1
xdotool keyup "$key"
xset r on
[ "$pasted" = 0 ] || e2e_fail "the paste did not wait for the last answer's key to be let go"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wine_wait_editor_text "$expected" 10
wine_wait_foreground "$WINE_EDITOR_TITLE" 5 || e2e_fail "Notepad is not in front after the paste"
for line in "Starting Ortavo" "Hotkey push detected" "Calling spellCheckClipboard" "pasting fixed back"; do
    grep -qF "OutputDebugStringA \"$line" "$WINE_PROGRAM_LOG" ||
        e2e_fail "the debugger output lacks '$line': $(grep debugstr "$WINE_PROGRAM_LOG" | head -20)"
done
# The whole trace of the start and the press, in order, as Wine quotes it ("\n" a line end,
# "\x11" Control's byte); key states vary with the moment, clipboard notices with Wine.
trace=$(sed -n 's/.*OutputDebugStringA "\(.*\)"$/\1/p' "$WINE_PROGRAM_LOG" | sed 's/current state -\{0,1\}[0-9]*/current state N/')
releases='Release 18, current state N\n
Release 17, current state N\n
Release 91, current state N\n
Release 16, current state N\n'
want="Starting Ortavo
Hotkey push detected
$releases
Sending key 17 (char \\x11)
Sending key 67 (char C)
Release 67, current state N\\n
Release 17, current state N\\n
Calling spellCheckClipboard\\n
pasting fixed back
Sending key 17 (char \\x11)
Sending key 86 (char V)
Release 86, current state N\\n
Release 17, current state N\\n
$releases"
got=$(grep -vxF 'Windows called OnDrawClipboard (new clipboard contents)\n' <<<"$trace" | head -20)
[ "$got" = "$want" ] || e2e_fail "the trace differs: $(diff <(echo "$want") <(echo "$got") | tr '\n' ' ')"
grep -A1 -xF 'Windows called OnDrawClipboard (new clipboard contents)\n' <<<"$trace" | grep -qxF 'Calling spellCheckClipboard\n' ||
    e2e_fail "no clipboard notice before 'Calling spellCheckClipboard': $(tr '\n' ' ' <<<"$trace")"
grep -A1 -xF 'pasting fixed back' <<<"$trace" | grep -qxF 'Windows called OnDrawClipboard (new clipboard contents)\n' ||
    e2e_fail "the program's own paste wrote no clipboard notice: $(tr '\n' ' ' <<<"$trace")"

# Nothing of the check stays on disk: not in the user's temp folders, not in C:\.
left=$(find "${temp_dirs[@]}" "$WINEPREFIX/drive_c" -maxdepth 1 -newer "$E2E_TMP/before-check" -type f 2>/dev/null || true)
left+=$(find "${temp_dirs[@]}" -newer "$E2E_TMP/before-check" -type f 2>/dev/null || true)
[ -z "$left" ] || e2e_fail "the check left files behind: $left"
[ ! -e "$WINEPREFIX/drive_c/quendraTextFile.tmp" ] || e2e_fail "the check used c:\\quendraTextFile.tmp"

# Polish text cannot pass through the console's ANSI code page: refused, nothing pasted.
polish="Zażółć gęślą jaźń misteak"
wine_start_notepad "$polish" polish
wine_editor_select_all
xdotool key super+z
box=$(wine_probe --wait 15 text Quendra '#65535') || e2e_fail "no message about the text that cannot be checked"
e2e_log "message: $box"
wine_screenshot code-page-message
[ -z "$(xdotool search --onlyvisible --name "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 2>/dev/null)" ] ||
    e2e_fail "Aspell was started on a text it would corrupt"
xdotool windowactivate "$(e2e_wait_window '^Quendra$' 5)" >/dev/null 2>&1 || true
wine_wait_foreground Quendra 5 || e2e_fail "the message box could not be activated"
xdotool key Return
wine_wait_no_title Quendra 5 || e2e_fail "the message box did not close"
wine_wait_title "Checking Finished" 10 || e2e_fail "the refused check did not finish"
wine_wait_editor_text "$polish" 5

# Without aspell.exe in its folder the check says where it looked and pastes nothing.
mv "$WINE_APP_DIR/aspell.exe" "$E2E_TMP/aspell.exe"
wine_start_notepad "Ths stays." missing
wine_editor_select_all
xdotool key super+z
wine_answer_message Quendra "Aspell.exe not found at $(wine_path "$WINE_APP_DIR")\\" Return
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish without aspell.exe"
wine_wait_editor_text "Ths stays." 5
mv "$E2E_TMP/aspell.exe" "$WINE_APP_DIR/aspell.exe"

# An orderly end writes the same values back and leaves the rest of the file alone.
wine_activate_main "Quendra 4.2" >/dev/null
wine_close_main "Quendra 4.2"
wine_wait_program_gone quendra.exe 10 || e2e_fail "the free edition did not end"
cmp -s "$WINE_APP_DIR/quendra.ini" "$E2E_TMP/quendra.ini" ||
    e2e_fail "the settings file changed: $(od -c "$WINE_APP_DIR/quendra.ini" | head -20)"
e2e_log "PASS"
