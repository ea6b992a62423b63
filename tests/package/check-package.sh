#!/usr/bin/env bash
# Builds the Debian package from a configured build tree and checks it as a
# user and Debian's tools see it: every file at its standard place, the
# dependencies worked out from the binaries, lintian without errors, the
# unpacked programs running, both manual pages rendering and covering every
# option, and one version everywhere.
#   check-package.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 id=$3
for tool in cpack dpkg-deb dpkg-shlibdeps lintian man file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/pulsedisc_"$version"_*.deb) || fail "no pulsedisc_${version}_*.deb"
echo "package: $(basename "$deb")"

# Every file at its standard place.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in usr/bin/pulsedisc usr/bin/pulsedisc-cli \
         "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$id.svg" "usr/share/icons/hicolor/128x128/apps/$id.png" \
         usr/share/doc/pulsedisc/manual/index.html usr/share/doc/pulsedisc/copyright \
         usr/share/doc/pulsedisc/changelog.gz \
         usr/share/man/man1/pulsedisc.1.gz usr/share/man/man1/pulsedisc-cli.1.gz; do
  grep -qx "./$f" "$work/contents" || fail "missing in the package: /$f"
done
# Nothing outside /usr, nothing of the build or the tests.
if grep -v '^\./$' "$work/contents" | grep -v '^\./usr/' ; then fail "files outside /usr"; fi
if grep -Ei 'test|bench|\.a$|\.h$' "$work/contents"; then fail "build or test files in the package"; fi

# The control fields: the version, and dependencies that dpkg-shlibdeps found.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "control Version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6printsupport6 libcups2 libpng16-16 libcairo2 qt6-qpa-plugins; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section"

# lintian: no errors; the warnings are printed for the record.
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
if grep -q '^E:' "$work/lintian"; then fail "lintian reports errors"; fi

# Unpacked into a scratch root, the command line runs and draws a wheel.
dpkg-deb -x "$deb" "$work/root"
cli=$work/root/usr/bin/pulsedisc-cli
[ "$("$cli" --version)" = "pulsedisc-cli $version" ] || fail "--version: $("$cli" --version)"
"$cli" -o "$work/wheel.bmp" -o "$work/wheel.pdf" --type gray --tracks 4 --od 1 --id 0.25 --ppi 300
file "$work/wheel.bmp" | grep -q '300 x 300 x 1' || fail "wheel: $(file "$work/wheel.bmp")"
file "$work/wheel.pdf" | grep -q 'PDF document' || fail "wheel: $(file "$work/wheel.pdf")"

# Both manual pages render; the command line's covers every option of --help.
export LC_ALL=C MANWIDTH=100
man -l -P cat "$work/root/usr/share/man/man1/pulsedisc.1.gz" >"$work/pulsedisc.txt" 2>"$work/man.err"
man -l -P cat "$work/root/usr/share/man/man1/pulsedisc-cli.1.gz" >"$work/cli.txt" 2>>"$work/man.err"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man reports problems"; }
grep -q '^NAME' "$work/cli.txt" && grep -qE '^EXIT STATUS|Exit +status' "$work/cli.txt" \
  && grep -q '^FILES' "$work/cli.txt" && grep -q '^EXAMPLES' "$work/cli.txt" || fail "pulsedisc-cli(1) sections"
grep -q '^FILES' "$work/pulsedisc.txt" || fail "pulsedisc(1) sections"
for option in $("$cli" --help | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
  grep -qF -- "$option" "$work/cli.txt" || fail "pulsedisc-cli(1) lacks $option"
done

# One version: the package, --version (above), the manual pages, the AppStream release.
grep -q "Pulsedisc Generator $version" "$work/pulsedisc.txt" || fail "pulsedisc(1) version"
grep -q "pulsedisc-cli $version" "$work/cli.txt" || fail "pulsedisc-cli(1) version"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "AppStream release version"
zcat "$work/root/usr/share/doc/pulsedisc/changelog.gz" | head -1 | grep -qF "pulsedisc ($version)" \
  || fail "changelog version"
echo "package checked"
