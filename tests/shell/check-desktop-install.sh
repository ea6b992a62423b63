#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a Linux desktop
# finds and accepts the launcher, the icon and the metainfo there, and that
# the manual is installed where the program looks for it.
#   check-desktop-install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for f in "applications/$id.desktop" "metainfo/$id.metainfo.xml" \
         "icons/hicolor/scalable/apps/$id.svg" "icons/hicolor/128x128/apps/$id.png" \
         "doc/pulsedisc/manual/index.html"; do
  [ -f "$share/$f" ] || { echo "missing: share/$f"; exit 1; }
done
if [ -e "$build/src/app/pulsedisc" ]; then
  [ -x "$prefix/bin/pulsedisc" ] || { echo "missing: bin/pulsedisc"; exit 1; }
fi
# The launcher names the installed program and icon.
grep -qx "Exec=pulsedisc" "$share/applications/$id.desktop"
grep -qx "Icon=$id" "$share/applications/$id.desktop"

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
echo "desktop files valid"
