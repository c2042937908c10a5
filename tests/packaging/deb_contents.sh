#!/usr/bin/env bash
# What the Debian packages hold: the exact file list, owners and modes, the control fields,
# dependencies that this machine meets, a manual page that covers every settings key, no
# file that both packages claim, and apt's plan for installing both side by side.
# Usage: deb_contents.sh NAME VERSION DEB [NAME VERSION DEB]...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
source "$here/deb_lib.sh"
e2e_require dpkg-deb dpkg-query man col gzip
e2e_setup
src="$here/../.."

# The settings keys as the code names them: the hotkey record's fields, the free edition's two.
hotkey_keys=$(sed -n 's/^ *int \([A-Za-z]*\) = .*;$/\1/p' "$src/app/hotkey_settings.h")
free_keys=$(sed -n 's/^inline constexpr const char\* k[A-Za-z]*Key = "\([A-Za-z]*\)";$/\1/p' "$src/checker_external/external_checker.h")
[ "$(wc -w <<<"$hotkey_keys")" = 6 ] || e2e_fail "expected six hotkey settings in app/hotkey_settings.h, read: $hotkey_keys"
[ "$(wc -w <<<"$free_keys")" = 2 ] || e2e_fail "expected two free-edition settings, read: $free_keys"

all_files=""
debs=()
while [ $# -ge 3 ]; do
    name=$1 version=$2 deb=$3
    shift 3
    [ -s "$deb" ] || e2e_fail "$deb was not made"
    debs+=("$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")")
    e2e_log "checking $(basename "$deb")"

    # The control fields.
    [ "$(dpkg-deb -f "$deb" Package)" = "$name" ] || e2e_fail "$deb: Package is $(dpkg-deb -f "$deb" Package)"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || e2e_fail "$deb: Version is $(dpkg-deb -f "$deb" Version)"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || e2e_fail "$deb: wrong Architecture"
    [ "$(basename "$deb")" = "${name}_$version-1_$(dpkg --print-architecture).deb" ] || e2e_fail "$deb: not Debian's file name"
    depends=$(dpkg-deb -f "$deb" Depends)
    case $name in
    vorlix) wanted=("aspell-en | aspell-dictionary" "xdg-utils" "libaspell15 (>= *)" "libgtk-3-0 (>= *)" "libxtst6") unwanted=("aspell" "xterm | x-terminal-emulator") ;;
    quendra) wanted=("aspell" "aspell-en | aspell-dictionary" "xterm | x-terminal-emulator" "xdg-utils" "libgtk-3-0 (>= *)" "libxtst6") unwanted=("libaspell15 (>= *)") ;;
    *) e2e_fail "no expectations for a package named $name" ;;
    esac
    for rel in "${wanted[@]}"; do
        deb_has_relation "$depends" "$rel" || e2e_fail "$deb: Depends lacks '$rel': $depends"
    done
    for rel in "${unwanted[@]}"; do
        deb_has_relation "$depends" "$rel" && e2e_fail "$deb: Depends holds '$rel', which $name does not need: $depends"
    done
    deb_relations_met "$depends" || e2e_fail "$deb: this machine does not meet its Depends: $depends"
    # Other languages' dictionaries are offered beside it.
    suggests=$(dpkg-deb -f "$deb" Suggests)
    for rel in aspell-de aspell-fr aspell-es aspell-pl aspell-pt-br aspell-ru; do
        deb_has_relation "$suggests" "$rel" || e2e_fail "$deb: Suggests lacks '$rel': $suggests"
    done

    # Exactly these files, root's, with Debian's modes; nothing from the build tree.
    listing=$(dpkg-deb -c "$deb")
    files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
    expected=$(sort <<EOF_FILES
./usr/bin/$name
./usr/share/applications/$name.desktop
./usr/share/doc/$name/changelog.Debian.gz
./usr/share/doc/$name/copyright
./usr/share/gnome-shell/extensions/$name-windows@vorlix.example.com/extension.js
./usr/share/gnome-shell/extensions/$name-windows@vorlix.example.com/metadata.json
./usr/share/gnome-shell/extensions/$name-windows45@vorlix.example.com/extension.js
./usr/share/gnome-shell/extensions/$name-windows45@vorlix.example.com/metadata.json
./usr/share/icons/hicolor/16x16/apps/$name.png
./usr/share/icons/hicolor/32x32/apps/$name.png
./usr/share/lintian/overrides/$name
./usr/share/man/man1/$name.1.gz
EOF_FILES
)
    [ "$files" = "$expected" ] || e2e_fail "$deb holds other files than expected: $(diff <(echo "$expected") <(echo "$files") | sed -n 's/^[<>]/&/p' | tr '\n' ' ')"
    bad=$(awk '$2 != "root/root" {print "owner " $2 " " $6} $1 ~ /^d/ && $1 != "drwxr-xr-x" {print "mode " $1 " " $6}
        $1 ~ /^-/ && $6 == "./usr/bin/'"$name"'" && $1 != "-rwxr-xr-x" {print "mode " $1 " " $6}
        $1 ~ /^-/ && $6 != "./usr/bin/'"$name"'" && $1 != "-rw-r--r--" {print "mode " $1 " " $6}' <<<"$listing")
    [ -z "$bad" ] || e2e_fail "$deb: $bad"
    all_files+="$files"$'\n'

    root="$E2E_TMP/root-$name"
    dpkg-deb -x "$deb" "$root"
    grep -qx "Exec=/usr/bin/$name" "$root/usr/share/applications/$name.desktop" || e2e_fail "$name.desktop does not start /usr/bin/$name"
    grep -qx "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management" \
        "$root/usr/share/applications/$name.desktop" || e2e_fail "$name.desktop does not name KDE's interfaces"
    grep -qx "Icon=$name" "$root/usr/share/applications/$name.desktop" || e2e_fail "$name.desktop names another icon"
    # The MIT licence of the tree's LICENSE, word for word, under Debian's name for it.
    copyright="$root/usr/share/doc/$name/copyright"
    grep -qx 'License: Expat' "$copyright" || e2e_fail "$name's copyright names no MIT (Expat) licence"
    grep -qi 'all rights' "$copyright" && e2e_fail "$name's copyright still reserves all rights"
    grep -qx 'Copyright: .* The Vorlix and Quendra developers' "$copyright" || e2e_fail "$name's copyright names another holder"
    licence=$(awk '/^License: Expat$/ { body = ""; next } { body = body $0 "\n" } END { printf "%s", body }' "$copyright" |
        sed 's/^ //; s/^\.$//')
    [ "$licence" = "$(sed -n '/^Permission/,$p' "$src/LICENSE")" ] || e2e_fail "$name's copyright differs from LICENSE"
    zcat "$root/usr/share/doc/$name/changelog.Debian.gz" | head -1 | grep -q "^$name ($version-1) " ||
        e2e_fail "the changelog's last entry is not $name $version-1"

    # The manual page: its sections, the settings file where it lives, every key the
    # program reads.
    page=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/$name.1.gz" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS DESCRIPTION "SETTINGS FILE" "WHERE IT CANNOT WORK" FILES ENVIRONMENT; do
        grep -qx "$section" <<<"$page" || e2e_fail "the manual page of $name has no section $section"
    done
    keys=$hotkey_keys
    [ "$name" = quendra ] && keys+=" $free_keys"
    for key in $keys "~/.config/$name/$name.ini" "/usr/bin/$name" "Super+Z" Wayland; do
        grep -qF -- "$key" <<<"$page" || e2e_fail "the manual page of $name does not mention $key"
    done
done
[ $# -eq 0 ] || e2e_fail "usage: $0 NAME VERSION DEB [NAME VERSION DEB]..."

# Side by side: no file in two packages, and apt would install them together here,
# removing nothing.
shared=$(sed '/^$/d' <<<"$all_files" | sort | uniq -d)
[ -z "$shared" ] || e2e_fail "files in more than one package: $shared"
if command -v apt-get >/dev/null; then
    plan=$(apt-get install --simulate --no-install-recommends "${debs[@]}" 2>&1) || e2e_fail "apt would not install them: $plan"
    grep -q '^Remv ' <<<"$plan" && e2e_fail "installing them would remove packages: $(grep '^Remv ' <<<"$plan")"
    for deb in "${debs[@]}"; do
        pkg=$(dpkg-deb -f "$deb" Package)
        grep -q "^Inst $pkg " <<<"$plan" || grep -q "^$pkg is already the newest" <<<"$plan" ||
            e2e_fail "apt's plan does not install $pkg: $plan"
    done
fi
e2e_log "PASS"
