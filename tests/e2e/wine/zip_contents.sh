#!/usr/bin/env bash
# What each Windows zip holds: its program, Aspell's files exactly as the Aspell-for-Windows
# folder has them, README.txt and the licenses, and nothing else (nothing from the build
# tree).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_require unzip
src="$(cd "$(dirname "$0")/../../.." && pwd)"
aspell_dir=${E2E_ASPELL_DIR:?E2E_ASPELL_DIR is not set}
[ -f "$aspell_dir/aspell.exe" ] || e2e_fail "no Aspell for Windows in $aspell_dir"
e2e_setup

check_zip() {
    local edition=$1 needs=$2 zip dir top list f rel
    zip=$(wine_zip "$edition")
    dir="$E2E_TMP/$edition"
    mkdir -p "$dir"
    list=$(unzip -Z1 "$zip") || e2e_fail "$zip cannot be listed"
    while IFS= read -r f; do
        case $f in /* | *..* | *\\*) e2e_fail "$zip holds an unsafe path: $f" ;; esac
    done <<<"$list"
    unzip -q "$zip" -d "$dir"
    # The files may sit in one top folder.
    top=$(find "$dir" -mindepth 1 -maxdepth 1)
    if [ "$(wc -l <<<"$top")" = 1 ] && [ -d "$top" ]; then dir=$top; fi

    local required=("$edition.exe" README.txt LICENSE.txt aspell.conf "$needs")
    while IFS= read -r f; do required+=("${f#"$aspell_dir"/}"); done < <(find "$aspell_dir/data" "$aspell_dir/dict" -type f)
    for f in "${required[@]}"; do [ -f "$dir/$f" ] || e2e_fail "$zip lacks $f"; done
    [ -n "$(find "$dir/licenses" -type f -size +0 2>/dev/null)" ] || e2e_fail "$zip has no licenses"
    for f in "$aspell_dir"/licenses/*; do
        [ -f "$dir/licenses/$(basename "$f")" ] || e2e_fail "$zip lacks Aspell's license file $(basename "$f")"
    done
    grep -q "$edition.exe" "$dir/README.txt" || e2e_fail "$zip's README.txt does not name $edition.exe"
    # The project's MIT licence; every text a user reads ends its lines with CR LF (Notepad).
    [ "$(tr -d '\r' <"$dir/LICENSE.txt")" = "$(cat "$src/LICENSE")" ] || e2e_fail "$zip's LICENSE.txt is not the tree's LICENSE"
    grep -q '^MIT License' "$dir/LICENSE.txt" || e2e_fail "$zip's LICENSE.txt is not the MIT licence"
    for f in "$dir/README.txt" "$dir/LICENSE.txt" "$dir"/licenses/*.txt; do
        [ -z "$(grep -n -v $'\r$' "$f" | head -3)" ] || e2e_fail "$zip's ${f#"$dir"/} has lines without CR LF: $(grep -n -v $'\r$' "$f" | head -3)"
    done

    # Nothing else: every other file is one of Aspell's, byte for byte.
    while IFS= read -r f; do
        rel=${f#"$dir"/}
        case $rel in "$edition.exe" | README.txt | LICENSE.txt | licenses/*) continue ;; esac
        [ -f "$aspell_dir/$rel" ] || e2e_fail "$zip holds $rel, which is neither the program, its README, a license nor Aspell's"
        cmp -s "$f" "$aspell_dir/$rel" || e2e_fail "$zip's $rel differs from Aspell's"
    done < <(find "$dir" -type f)

    e2e_log "$(basename "$zip"): $(wc -l <<<"$list") entries"
}

check_zip vorlix aspell-15.dll
check_zip quendra aspell.exe
e2e_log "PASS"
