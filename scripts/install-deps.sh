#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that a build of Pulsedisc Generator
# needs and that this machine lacks. Safe to run again and again: when nothing
# is missing it only asks dpkg and returns.
#
#   scripts/install-deps.sh [build] [test] [bench] [package] [fuzz]    (default: build test)
set -euo pipefail

build=(cmake g++ make pkg-config libcli11-dev nlohmann-json3-dev libpng-dev
       qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libcups2-dev
       fonts-wine fonts-liberation fontconfig libcairo2-dev help2man)
test=(libgtest-dev xvfb xauth
      cups cups-bsd printer-driver-cups-pdf poppler-utils
      desktop-file-utils appstream locales python3 python3-pil optipng
      librsvg2-bin python3-ezdxf
      clang-14)  # the tests build the core with clang as well
# clang with libFuzzer and the sanitizers' run-time for the fuzz targets.
fuzz=(clang-14 libclang-rt-14-dev)
bench=(libbenchmark-dev libcairo2-dev time poppler-utils)
# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; lintian and
# man check it in the tests.
package=(dpkg-dev file lintian man-db)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build test)

wanted=()
for g in "${groups[@]}"; do
  case "$g" in
    build) wanted+=("${build[@]}") ;;
    test)  wanted+=("${build[@]}" "${test[@]}" "${package[@]}") ;;
    bench) wanted+=("${build[@]}" "${bench[@]}") ;;
    package) wanted+=("${build[@]}" "${package[@]}") ;;
    fuzz) wanted+=("${build[@]}" "${fuzz[@]}") ;;
    *) echo "install-deps: unknown group '$g' (build, test, bench, package, fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# De-duplicate while keeping the order.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
echo "install-deps: installing ${missing[*]}"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; an old list may name versions the
# mirror no longer has. Either way one update and a second try settles it.
# Another apt-get at work (a second build at the same time) is waited for.
apt=(apt-get -o DPkg::Lock::Timeout=900)
if ! "${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${sudo[@]}" "${apt[@]}" update
  "${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
