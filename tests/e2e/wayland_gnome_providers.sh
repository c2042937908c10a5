#!/usr/bin/env bash
# On headless mutter with native gedit, the GNOME providers the program uses: Mutter's
# RemoteDesktop session types into the front window, notices the copy that its Control+C
# makes and reads it, and serves its own UTF-8 text to the paste its Control+V makes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_setup
wl_start_mutter

file=$(wl_text_file "hello wrold")
wl_start_gedit "$file"
# gedit is in front once keys reach it: a typed mark ends up in the file.
typed_reaches() { wl_keys gnome ctrl+end && wl_type gnome "." && wl_keys gnome ctrl+s && wl_file_is "$file" "hello wrold."; }
e2e_wait_until 20 typed_reaches || e2e_fail "keys did not reach gedit: $(cat "$file")"

wl_keys gnome ctrl+a
copied=$(wl_run "$WL_TOOL" gnome copy) || e2e_fail "the copy was not noticed or not read"
[ "$copied" = "hello wrold." ] || e2e_fail "the copy read \"$copied\""

wl_run "$WL_TOOL" gnome paste "héllo wörld — ß" || e2e_fail "the paste failed"
wl_keys gnome ctrl+s
wl_wait_file_text "$file" "héllo wörld — ß"
