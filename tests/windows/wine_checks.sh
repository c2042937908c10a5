#!/usr/bin/env bash
# Runs the Windows check program (win_checks.exe) under Wine in a prefix of the test run's own.
# Usage: wine_checks.sh PREFIX WINDOWS_BIN ASPELL_WINDOWS_DIR setup|stop|CASE [ARGS...]
set -euo pipefail
prefix=$1 bin=$2 aspell=$3 what=$4
shift 4

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 && continue
        # CI installs Wine: there a missing one is a failure, not a skip.
        if [ -n "${E2E_REQUIRE_ALL:-}" ]; then echo "FAIL: $tool is not installed"; exit 1; fi
        echo "SKIP: $tool is not installed"
        exit 77
    done
}
require wine wineserver

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs only: no window on whatever display the caller has.
unset DISPLAY WAYLAND_DISPLAY

# A Unix path as the Windows programs see it (Wine's Z: drive is /).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

case $what in
setup)
    if [ ! -f "$prefix/system.reg" ]; then
        rm -rf "$prefix"
        mkdir -p "$(dirname "$prefix")"
        wineboot -i >/dev/null 2>&1
    fi
    # The first Wine processes must be gone before the tests use the prefix.
    wineserver -w
    exit 0 ;;
stop)
    # Ends what the checks left running, and the prefix with it: a prefix is hundreds of MB.
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    rmdir "$(dirname "$prefix")" 2>/dev/null || true
    exit 0 ;;
esac

[ -f "$bin/win_checks.exe" ] || { echo "FAIL: $bin/win_checks.exe was not built"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/win-checks.XXXXXX")
trap 'rm -rf "$work"' EXIT
case $what in
aspell-library)
    [ -f "$aspell/aspell-15.dll" ] || { echo "FAIL: no Aspell for Windows in $aspell"; exit 1; }
    # A copy the personal word list can be written into.
    cp -r "$aspell/." "$work/"
    set -- "$(winpath "$work")" ;;
aspell-missing)
    set -- "$(winpath "$work")" ;;
aspell-incomplete)
    set -- "$(winpath "$bin/incomplete-aspell")" ;;
resources)
    set -- "$(winpath "$bin/$1.exe")" "$1" "$2" ;;
desktop|layout|dialog-focus|hotkey-control)
    # Windows need a display: a virtual one of this check's own. No process of the prefix may
    # still run without one (the check runs alone), and none is left on it afterwards.
    require Xvfb
    wineserver -w
    if { [ "$what" = hotkey-control ] || [ "$what" = layout ]; } && [ "${1:-96}" != 96 ]; then
        # Another display scale: a copy of the prefix (hard links, the registry copied) whose
        # settings say so.
        cp -al "$prefix" "$work/prefix"
        for f in "$prefix"/*.reg; do cp --remove-destination "$f" "$work/prefix/"; done
        export WINEPREFIX=$work/prefix
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
        wineserver -w
    fi
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
    xvfb=$!
    trap 'wineserver -k 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    until [ -s "$work/display" ]; do
        kill -0 $xvfb 2>/dev/null || { echo "FAIL: Xvfb did not start"; exit 1; }
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")" ;;
esac
wine "$bin/win_checks.exe" "$what" "$@"
