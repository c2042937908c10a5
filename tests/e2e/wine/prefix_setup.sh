#!/usr/bin/env bash
# Makes the Wine prefix that every Windows end-to-end test of this run copies: a 64-bit
# prefix without Mono and Gecko, with every Wine process of its making gone (processes
# started here, without a display, would otherwise keep later windows off the X display).
# prefix_setup.sh [TAG USER]: the prefix prefix-TAG instead, made for the user named USER
# (Wine names the profile after USER when it makes a prefix).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_require wine wineboot wineserver
dir=${E2E_WINE_DIR:?E2E_WINE_DIR is not set}
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export HOME="$dir/home" LANG=C.UTF-8 LC_ALL=C.UTF-8
if [ $# -eq 2 ]; then
    export WINEPREFIX="$dir/prefix-$1" HOME="$dir/home-$1" USER=$2 LOGNAME=$2
fi
unset DISPLAY WAYLAND_DISPLAY
if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
fi
mkdir -p "$HOME"
start=$(date +%s%N)
log="$WINEPREFIX.wineboot.log"  # one per prefix: they may be made in the same run
timeout 240 wineboot -i >"$log" 2>&1 || { cat "$log" >&2; e2e_fail "wineboot -i failed"; }
timeout 120 wineserver -w || e2e_fail "the prefix's Wine processes did not end"
# The user's folders link to the home they were made in; the copies need folders of their own.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
[ -f "$WINEPREFIX/system.reg" ] || e2e_fail "wineboot made no registry"
touch "$WINEPREFIX/ready"
e2e_log "prefix $WINEPREFIX made in $((($(date +%s%N) - start) / 1000000)) ms"
