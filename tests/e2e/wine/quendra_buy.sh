#!/usr/bin/env bash
# The free edition's main window: its extra button opens the full edition's product page in
# the web browser (Wine hands it to xdg-open, here one that writes down what it was given),
# and the program goes on running.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack quendra
wine_write_settings quendra 0
mkdir -p "$E2E_TMP/browser"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$E2E_TMP/opened" >"$E2E_TMP/browser/xdg-open"
chmod +x "$E2E_TMP/browser/xdg-open"
export PATH="$E2E_TMP/browser:$PATH"
wine_start_program quendra
wine_wait_title "Quendra 4.2" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Quendra 4.2'"
wine_activate_main "Quendra 4.2" >/dev/null
[ "$(wine_probe text "Quendra 4.2" '#1000')" = "Like Quendra? Consider buying Vorlix" ] ||
    e2e_fail "the button reads '$(wine_probe text "Quendra 4.2" '#1000')'"
wine_click "Quendra 4.2" '#1000'
e2e_wait_until 15 grep -qxF "https://vorlix.example.com/" "$E2E_TMP/opened" ||
    e2e_fail "the button opened no product page: $(cat "$E2E_TMP/opened" 2>/dev/null)"
wine_probe title "Quendra 4.2" >/dev/null || e2e_fail "the program is gone after the button"
e2e_log "PASS"
