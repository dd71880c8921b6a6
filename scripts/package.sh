#!/usr/bin/env bash
# Builds the Debian package of the program into build/package/ (after scripts/setup.sh has
# built the program once), and checks its menu entry, its software-centre description and the
# package itself (lintian: no error, no warning).
#
#   scripts/package.sh            then, as administrator:  apt install ./build/package/mingtu_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

[[ -f build/CMakeCache.txt ]] || scripts/setup.sh
cmake build >/dev/null
cmake --build build --parallel "${MINGTU_BUILD_JOBS:-2}"

desktop-file-validate packaging/cn.mingtu_tiyuan.mingtu.desktop
appstreamcli validate --no-net --pedantic build/packaging/cn.mingtu_tiyuan.mingtu.metainfo.xml

rm -f build/package/mingtu_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/package/mingtu_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | grep -E 'Package|Version|Installed-Size|Depends|Recommends'
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "lintian: no errors, no warnings"
