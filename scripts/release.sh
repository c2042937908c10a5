#!/usr/bin/env bash
# Makes the release artifacts in ./release (or the folder given): both Debian packages from
# the build tree (scripts/build.sh brings it up to date), checked by lintian, the Windows
# zips when the Windows build has made them, and their SHA-256 sums.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-release}
command -v lintian >/dev/null || { echo "release: lintian is not installed (scripts/install-deps.sh)" >&2; exit 1; }

bash scripts/build.sh
rm -rf build/packages
cmake --build build --target debs >/dev/null
debs=(build/packages/*.deb)
[ ${#debs[@]} -eq 2 ] || { echo "release: expected two packages, made: ${debs[*]}" >&2; exit 1; }
status=0
report=$(lintian --fail-on error,warning "${debs[@]}" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || { echo "release: lintian rejects the packages" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cp "${debs[@]}" "$out/"
zips=(build/windows/*.zip)
if [ -e "${zips[0]}" ]; then
    cp "${zips[@]}" "$out/"
else
    echo "release: no Windows zips in build/windows/ (the Windows build did not make them)" >&2
fi
(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "Release artifacts in $out/:"
(cd "$out" && ls -l --time-style=+ -- * | awk '{print "  " $5 "\t" $NF}')
