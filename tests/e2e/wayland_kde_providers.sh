#!/usr/bin/env bash
# On headless kwin with native kwrite, the KDE providers the program uses: a global
# shortcut of KDE's shortcut service reaches its owner when pressed and is refused to a
# second owner, fake input types into the front window, and plasma window management names
# that window.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_setup
wl_start_kwin

file=$(wl_text_file "hello wrold")
wl_start_kwrite "$file"
wl_wait_active "$(basename "$file")" || e2e_fail "kwrite did not come to the front"

# The hotkey: registered for one owner, taken for another, and a press reaches the first.
out="$E2E_TMP/hotkey.out"
wl_spawn "$WL_TOOL" kde hotkey vorlixtest meta+z >"$out"
hotkey_pid=$E2E_LAST_PID
e2e_wait_until 10 grep -qx registered "$out" || e2e_fail "Meta+Z was not registered: $(cat "$out")"
second=$(wl_run "$WL_TOOL" kde hotkey othertest meta+z || true)
[ "$second" = taken ] || e2e_fail "a second owner of Meta+Z got \"$second\", not taken"
wl_keys kde meta+z
e2e_wait_exit "$hotkey_pid" 10 || e2e_fail "the press of Meta+Z did not reach its owner"
grep -qx pressed "$out" || e2e_fail "the owner of Meta+Z heard no press: $(cat "$out")"

# Keys into the front window, UTF-8 left intact around them.
wl_keys kde ctrl+end
wl_type kde " again, Fixed"
wl_keys kde ctrl+s
wl_wait_file_text "$file" "hello wrold again, Fixed"
