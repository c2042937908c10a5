#!/usr/bin/env bash
# Cross-builds GNU Aspell for Windows (x86_64) with mingw-w64 and the patches in
# packaging/aspell-patches/, and lays it out as the folder the Windows zips take:
#
#   OUT/x86_64/   aspell-15.dll, aspell.exe, aspell.conf, data/, dict/, licenses/
#   OUT/sdk/      include/aspell.h, x86_64/aspell-15.def
#
#   scripts/build-aspell-windows.sh OUT [SOURCE]
#
# SOURCE is GNU Aspell 0.60.8.2: the release tarball (aspell-0.60.8.2.tar.gz, which has its
# configure) or a git export of tag rel-0.60.8.2 (configure is made with ./autogen), or an
# unpacked tree of either. Default: ../shared/aspell-src/aspell-0.60.8.2-git.tar.gz.
# Environment: WORK (scratch folder, default OUT.work), JOBS (default nproc),
# DICTIONARIES (Debian's dictionaries to carry, by Aspell name, from CMake
# -DSPELL_WINDOWS_DICTIONARIES; default English (en, en_US, en_GB, en_CA, en_AU) and the
# common languages below; the first one is the language aspell.conf pins).
set -Eeuo pipefail
trap 'echo "build-aspell-windows.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

HERE=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:?usage: build-aspell-windows.sh OUT [SOURCE]}
SOURCE=${2:-$HERE/../shared/aspell-src/aspell-0.60.8.2-git.tar.gz}
WORK=${WORK:-$OUT.work}
JOBS=${JOBS:-$(nproc)}
DICTIONARIES=${DICTIONARIES:-en en_US en_GB en_CA en_AU de fr es it pt_BR pt_PT nl pl ru sv}
HOST=x86_64-w64-mingw32
PATCHES=$HERE/packaging/aspell-patches
mkdir -p "$OUT" "$WORK"
OUT=$(cd "$OUT" && pwd)
WORK=$(cd "$WORK" && pwd)
LOGS=$WORK/logs
mkdir -p "$LOGS"
die() {
  echo "build-aspell-windows.sh: $*" >&2
  exit 1
}

# --- source, patched -----------------------------------------------------------------
SRC=$WORK/src
rm -rf "$SRC"
mkdir -p "$SRC"
if [ -d "$SOURCE" ]; then
  cp -a "$SOURCE/." "$SRC/"
else
  tar xzf "$SOURCE" -C "$SRC" --strip-components=1
fi
[ -f "$SRC/prog/aspell.cpp" ] || die "$SOURCE is not GNU Aspell's source"
version=$(sed -n 's/^AC_INIT(GNU Aspell, *\([^)]*\)).*/\1/p' "$SRC/configure.ac")
[ "$version" = 0.60.8.2 ] || die "the patches are for GNU Aspell 0.60.8.2, $SOURCE is $version"
for p in "$PATCHES"/*.patch; do
  patch -d "$SRC" -p1 -s --no-backup-if-mismatch < "$p" || die "$(basename "$p") does not apply"
done
if [ ! -x "$SRC/configure" ]; then
  (cd "$SRC" && ./autogen) > "$LOGS/autogen.log" 2>&1 || {
    tail -20 "$LOGS/autogen.log"
    die "autogen failed (needs autoconf, automake, libtool, autopoint, texinfo)"
  }
fi

# libtool compiles the DLL's objects with -DDLL_EXPORT, and winpthreads' <pthread.h> then
# declares its functions dllimport, which the static libwinpthread cannot satisfy. Hiding
# DLL_EXPORT while <pthread.h> is read links the mutexes statically: no libwinpthread-1.dll.
mkdir -p "$WORK/incfix"
cat > "$WORK/incfix/pthread.h" << 'EOF'
#pragma push_macro("DLL_EXPORT")
#undef DLL_EXPORT
#include_next <pthread.h>
#pragma pop_macro("DLL_EXPORT")
EOF

# --- aspell.exe's manifest: the programs' own, under Aspell's name and version --------
sed -e 's/@SPELL_MANIFEST_NAME@/aspell/' -e "s/@SPELL_MANIFEST_VERSION@/$version/" \
  "$HERE/resources/windows/program.manifest.in" > "$WORK/aspell.exe.manifest"
printf '1 24 "%s"\n' "$WORK/aspell.exe.manifest" > "$WORK/aspell-manifest.rc"
"$HOST-windres" "$WORK/aspell-manifest.rc" -O coff -o "$WORK/aspell-manifest.o"

# --- configure, make, install -----------------------------------------------------------
# c:/aspell is only the compiled-in prefix: data and dict lie under it, so Aspell keeps
# them as <prefix:data> and <prefix:dict> and the "prefix" option moves both.
# MINGW32=yes: configure's cross guess for "file ino" says no (st_ino is 0 on Windows and
# would make every dictionary look the same one). HAVE_GETCH=1: single-key answers in
# check mode (configure skips the test without curses). --enable-32-bit-hash-fun: the .rws
# hash Debian's aspell uses, so Debian's dictionaries are read as they are.
# Hardening: stack protector (libssp linked in statically); ASLR with high-entropy
# addresses and DEP through the linker's PE flags.
harden="-fstack-protector-strong"
ldharden="-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat"
BUILD=$WORK/build
STAGE=$WORK/stage
rm -rf "$BUILD" "$STAGE"
mkdir -p "$BUILD"
args=(--host=$HOST --build=x86_64-pc-linux-gnu
  --prefix=c:/aspell --enable-pkgdatadir=c:/aspell/data --enable-pkglibdir=c:/aspell/dict
  --sysconfdir=c:/aspell/. --enable-win32-relocatable --enable-32-bit-hash-fun
  --disable-nls --enable-compile-in-filters --disable-pspell-compatibility --enable-static
  CC="$HOST-gcc-posix -static-libgcc" CXX="$HOST-g++-posix -static-libgcc -static-libstdc++"
  CPPFLAGS="-I$WORK/incfix -DHAVE_GETCH=1"
  CFLAGS="-O2 $harden -ffile-prefix-map=$SRC=aspell"
  CXXFLAGS="-O2 $harden -ffile-prefix-map=$SRC=aspell")
(cd "$BUILD" && MINGW32=yes "$SRC/configure" "${args[@]}") > "$LOGS/configure.log" 2>&1 || {
  tail -30 "$LOGS/configure.log"
  die "configure failed"
}
# -Wc,-static reaches gcc (every runtime static; a bare -static would make libtool build no
# DLL); --exclude-libs keeps the runtime's symbols out of the DLL's exports; "-static
# libaspell.la" links aspell.exe without the DLL.
mk=(LDFLAGS="-Wc,-static -Wl,--exclude-libs=ALL $ldharden -fstack-protector-strong -Wl,--no-insert-timestamp"
  aspell_LDADD="-static libaspell.la $WORK/aspell-manifest.o")
make -C "$BUILD" -j"$JOBS" "${mk[@]}" > "$LOGS/make.log" 2>&1 || {
  grep -n -B2 -A6 -E 'error|Error' "$LOGS/make.log" | tail -40
  die "make failed"
}
# DESTDIR with its trailing slash: the prefix is c:/aspell, not /c:/aspell.
make -C "$BUILD" "${mk[@]}" install DESTDIR="$STAGE/" > "$LOGS/install.log" 2>&1 || {
  tail -30 "$LOGS/install.log"
  die "make install failed"
}
S=$STAGE/c:/aspell

# --- the program folder ---------------------------------------------------------------
O=$OUT/x86_64
rm -rf "$O" "$OUT/sdk"
mkdir -p "$O/data" "$O/dict" "$O/licenses" "$OUT/sdk/include" "$OUT/sdk/x86_64"
# The library under its Windows name; libtool calls it libaspell-15.dll.
cp "$S/bin/libaspell-15.dll" "$O/aspell-15.dll"
cp "$S/bin/aspell.exe" "$O/aspell.exe"
"$HOST-strip" --strip-unneeded "$O/aspell-15.dll"
"$HOST-strip" --strip-all "$O/aspell.exe"
cp "$S"/data/*.kbd "$O/data/"
# Filter modes (-H needs html.amf); the filters themselves are compiled in.
cp "$S"/dict/*.amf "$O/dict/"

crlf() { # crlf FROM TO: a text for Notepad, its last line ended too
  awk '{ sub(/\r*$/, "\r"); print }' "$1" > "$2"
}

# add_dictionary TO NAME: Debian's dictionary NAME (en_GB, pt_BR) as it is installed (its .rws
# were made with the 32-bit hash), the .multi files that NAME.multi leads to, its language's
# data and the character set that names, and the package's copyright, into the folder TO;
# what the program folder has already is not copied again.
add_dictionary() {
  local to=$1 lang=$2 lib=/usr/lib/aspell code=${2%%_*}
  local package=aspell-$(echo "$lang" | tr 'A-Z_' 'a-z-')
  [ -d "/usr/share/doc/$package" ] || package=aspell-$code
  [ -f "$lib/$lang.multi" ] || die "no $lib/$lang.multi: install Debian's $package"
  mkdir -p "$to/dict" "$to/data" "$to/licenses"
  local queue=("$lang.multi") f line
  while [ ${#queue[@]} -gt 0 ]; do
    f=${queue[0]}
    queue=("${queue[@]:1}")
    [ -f "$O/dict/$f" ] || [ -f "$to/dict/$f" ] && continue
    cp -L "$lib/$f" "$to/dict/$f"
    case $f in
    *.multi)
      while read -r line; do
        case $line in add\ *) queue+=("${line#add }") ;; esac
      done < "$lib/$f"
      ;;
    esac
  done
  # The language data: pt_BR.dat for pt_BR, de.dat for de_AT; with its affix, phonet and
  # replacement files.
  local data=$code
  [ -f "$lib/$lang.dat" ] && data=$lang
  for f in "$lib/$data.dat" "$lib/${data}"_*.dat; do
    [ -f "$f" ] || continue
    [ -f "$O/data/$(basename "$f")" ] || cp -L "$f" "$to/data/"
  done
  local charset
  charset=$(sed -n 's/^charset[[:space:]]\+//p' "$lib/$data.dat" | sed -n 1p | tr A-Z a-z)
  # Aspell's own spelling of the name: iso8859-1 is iso-8859-1.
  charset=$(echo "$charset" | sed 's/^iso8859/iso-8859/')
  for f in "$charset.cset" "$charset.cmap"; do
    [ -f "$S/data/$f" ] || die "Aspell has no $f for $lang"
    [ -f "$O/data/$f" ] || cp "$S/data/$f" "$to/data/"
  done
  # A keyboard layout the language names for its suggestions (pt_BR: br-abnt2).
  local keyboard
  keyboard=$(sed -n 's/^keyboard[[:space:]]\+//p' "$lib/$data.dat" | sed -n 1p)
  if [ -n "$keyboard" ] && [ ! -f "$O/data/$keyboard.kbd" ]; then
    [ -f "$lib/$keyboard.kbd" ] || die "no $lib/$keyboard.kbd for $lang"
    cp -L "$lib/$keyboard.kbd" "$to/data/"
  fi
  local licence="$O/licenses/copyright-$package-dictionary.txt"
  [ -f "$licence" ] || crlf "/usr/share/doc/$package/copyright" "$to/licenses/copyright-$package-dictionary.txt"
}
for lang in $DICTIONARIES; do add_dictionary "$O" "$lang"; done
# The language is pinned: otherwise it would follow LANG or the user's locale.
first=${DICTIONARIES%% *}
printf '# read by Aspell from <prefix>/aspell.conf\r\nlang %s\r\n' "$first" > "$O/aspell.conf"

crlf "$SRC/COPYING" "$O/licenses/COPYING.LGPL-2.1-aspell.txt"
crlf /usr/share/doc/mingw-w64-common/copyright "$O/licenses/copyright-mingw-w64-runtime-and-winpthreads.txt"
{
  printf 'GNU Aspell %s as built for this program, with these changes:\n\n' "$version"
  cat "$PATCHES"/*.patch
} > "$WORK/aspell-changes.txt"
crlf "$WORK/aspell-changes.txt" "$O/licenses/aspell-source-changes.txt"

# --- the SDK: the header and the C API's exports ---------------------------------------
cp "$S/include/aspell.h" "$OUT/sdk/include/"
"$HOST-objdump" -p "$O/aspell-15.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
  | sed -n 's/^\s*\[ *[0-9]*\] //p' > "$WORK/exports.txt"
{
  echo "LIBRARY aspell-15.dll"
  echo "EXPORTS"
  grep -E '^(new_|delete_|to_|get_)?aspell_|^(new|delete|to|get)_aspell' "$WORK/exports.txt"
} > "$OUT/sdk/x86_64/aspell-15.def"

# Only the system's DLLs: everything else is linked in (ADVAPI32 gives the stack
# protector its random guard).
for f in aspell-15.dll aspell.exe; do
  imports=$("$HOST-objdump" -p "$O/$f" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' ')
  [ "$imports" = "ADVAPI32.dll KERNEL32.dll msvcrt.dll " ] || die "$f imports $imports"
done
echo "GNU Aspell $version for Windows in $OUT"
