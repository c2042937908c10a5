#!/usr/bin/env bash
# The full edition without aspell-15.dll beside it still starts; a check then says which
# file is missing where, shows no dialog and pastes nothing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
rm "$WINE_APP_DIR/aspell-15.dll"
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "the full edition did not start without aspell-15.dll"

original="Ths text stays as it is."
wine_start_notepad "$original" missing
wine_editor_select_all
xdotool key super+z
message=$(wine_probe --wait 15 text Vorlix "$WINE_MSGBOX_TEXT") || e2e_fail "no message about the missing library; windows: $(wine_probe windows | tr '\n' ';')"
e2e_log "message: $message"
wine_screenshot missing-library
folder=$(wine_path "$WINE_APP_DIR")
grep -qiF "aspell-15.dll" <<<"$message" || e2e_fail "the message does not name aspell-15.dll: $message"
grep -qiF "$folder" <<<"$message" || e2e_fail "the message does not name the folder $folder: $message"
! wine_probe windows | grep -q " $WINE_DIALOG\$" || e2e_fail "a check dialog is shown without the library"
wine_answer_message Vorlix "$message" Return
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wine_wait_editor_text "$original" 5
e2e_log "PASS"
