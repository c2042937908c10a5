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
# The keyboard reaches gedit, and the session notices and reads its copy.
wl_wait_gnome_editor "hello wrold"

wl_run "$WL_TOOL" gnome paste "héllo wörld — ß" || e2e_fail "the paste failed"
wl_keys gnome ctrl+s
wl_wait_file_text "$file" "héllo wörld — ß"
