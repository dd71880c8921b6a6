#!/usr/bin/env bash
# Installs the Debian packages the program needs (only those missing), then
# configures and builds it into build/. Safe to run again: it only does what is left.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    g++ cmake ninja-build pkg-config dpkg-dev
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-charts-dev libgl-dev
    libqt6sql6-sqlite libqt6sql6-odbc tdsodbc unixodbc
    qt6-translations-l10n fonts-noto-cjk fonts-arphic-ukai
    libbenchmark-dev sqlite3 libsqlite3-dev fp-utils strace
    xvfb xauth imagemagick desktop-file-utils appstream lintian
    openbox xdotool x11-utils dbus dbus-x11 at-spi2-core
    python3 python3-pyatspi python3-gi python3-websocket python3-xlib
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The test suite checks the question pages with axe-core from npm (package.json): Node and
# npm come from Debian on a machine that has none.
command -v npm >/dev/null || missing+=(nodejs npm)

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci starts from an empty node_modules, so it runs only when the lock file or package.json
# changed since the last install (or that install is gone).
stamp=node_modules/.mingtu-installed.sha256
if [[ -f node_modules/axe-core/axe.min.js ]] && sha256sum --status -c "$stamp" 2>/dev/null; then
    :
else
    echo "Installing the npm packages of package-lock.json"
    if ! npm ci --no-audit --no-fund; then
        echo "setup.sh: npm ci failed; the page accessibility test needs axe-core (package.json)" >&2
        exit 1
    fi
    sha256sum package.json package-lock.json >"$stamp"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
