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

work=$(mktemp -d "${TMPDIR:-/tmp}/win-checks.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Wine reads the Linux command line and file names in the locale's encoding.
export LC_ALL=C.UTF-8

if [ "$what" = aspell-program ]; then
    # aspell.exe run from a folder named FOLDER, with that folder named in full on its command
    # line as the prefix: the personal word list is written there and honoured by the next run.
    folder=$work/$1
    mkdir -p "$folder"
    cp -r "$aspell/." "$folder/"
    rm -f "$folder/en.pws"
    cd "$folder"
    fail=0
    set +e +o pipefail
    expect() { # expect WHAT GOT WANTED
        if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', wanted '$3'"; fail=1; fi
    }
    printf 'Quendrix teh house\r\n' > "$folder/Wörter Ω.txt"
    got=$(wine aspell.exe --prefix "$(winpath "$folder")" list < "Wörter Ω.txt" | tr -d '\r' | tr '\n' ' ')
    expect "two words are unknown" "$got" "Quendrix teh "
    # -a: "*" adds to the personal word list, "#" saves it.
    printf '*Quendrix\n#\n' | wine aspell.exe --prefix "$(winpath "$folder")" -a > /dev/null
    expect "the personal word list is written in the folder" "$(tr -d '\r' < "$folder/en.pws" 2>/dev/null | tail -1)" Quendrix
    got=$(wine aspell.exe --prefix "$(winpath "$folder")" list < "Wörter Ω.txt" | tr -d '\r' | tr '\n' ' ')
    expect "the next run honours it" "$got" "teh "
    # The filter modes are listed from the folder (html.amf: the tags are skipped).
    printf '<p class="zorp">smal</p>\r\n' > "$folder/Seite Ω.html"
    got=$(wine aspell.exe --prefix . --mode=html list < "Seite Ω.html" | tr -d '\r' | tr '\n' ' ')
    expect "the filter mode files are found" "$got" "smal "
    exit $fail
fi

[ -f "$bin/win_checks.exe" ] || { echo "FAIL: $bin/win_checks.exe was not built"; exit 1; }
case $what in
aspell-library)
    [ -f "$aspell/aspell-15.dll" ] || { echo "FAIL: no Aspell for Windows in $aspell"; exit 1; }
    # A copy the personal word list can be written into, in a folder of the name given.
    folder=$work/${1:-aspell}
    mkdir -p "$folder"
    cp -r "$aspell/." "$folder/"
    set -- "$(winpath "$folder")" ;;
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
