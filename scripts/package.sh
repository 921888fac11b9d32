#!/usr/bin/env bash
# Builds the Debian package from this tree and checks it with Debian's own
# tools: lintian (no errors), desktop-file-validate and appstreamcli.
#   bash scripts/package.sh [OUTPUT FOLDER]
# The tree is copied first, so the build leaves nothing behind in it; the
# .deb lands in the output folder (default: build-package/ of this tree).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$here/build-package}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$out" "$work/tarvolo"
tar -C "$here" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$work/tarvolo" -xf -
(cd "$work/tarvolo" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
deb=$(ls "$work"/tarvolo_*.deb)
changes=$(ls "$work"/tarvolo_*.changes)

echo "== lintian"
lintian --fail-on error "$changes"

echo "== desktop-file-validate, appstreamcli"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml

cp "$deb" "$out/"
echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
