#!/usr/bin/env bash
# Sets up, builds and starts the program on the bundled sample question bank.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

program=build/program/mingtu
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    cat <<MSG

The program is built ($program), but this machine has no display to show it on.
Run it in one of these ways:
  - on a virtual display:         xvfb-run -n 99 -s "-screen 0 1280x800x24" $program
    (take a picture of it with:   DISPLAY=:99 import -window root shot.png)
  - viewed from another machine:  QT_QPA_PLATFORM=vnc:size=1280x800 $program
    then connect a VNC viewer to this machine, port 5900.
MSG
    exit 2
fi
exec "$program"
