#!/usr/bin/env bash
# Takes pictures of the screens a candidate sees: at 1366×768 and 1920×1080, and on dense
# screens at 2560×1440 with the program enlarged one and a half times and at 3840×2160 enlarged
# twice (QT_SCALE_FACTOR, as a desktop set to 150% or 200% has it). The program runs on a
# virtual desktop of each size with openbox as the window manager and is walked through the
# practice page, the result window, the statistics window, the wrong-question list, the
# feedback window, the parameters window, the exam room's log-in and confirmation screens and
# the exam room itself.
#
#   scripts/screens.sh [OUTPUT_FOLDER]     (default: build/screens)
#
# The pictures are OUTPUT_FOLDER/<desktop>/<desktop>-<screen>.png, where <desktop> is the size
# and, when enlarged, the scale (2560x1440-scale1.5). MINGTU_PROGRAM_DIR names another program
# folder to photograph (default: build/program, which the build must have made);
# MINGTU_SCREENS names fewer desktops, as size[:scale] ("3840x2160:2").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

output=${1:-build/screens}
mkdir -p "$output"
output=$(cd "$output" && pwd)
export MINGTU_PROGRAM_DIR=${MINGTU_PROGRAM_DIR:-$root/build/program}
[[ -x "$MINGTU_PROGRAM_DIR/mingtu" ]] || {
    echo "no program in $MINGTU_PROGRAM_DIR: build it first (scripts/setup.sh)" >&2
    exit 1
}

status=0
for desktop in ${MINGTU_SCREENS:-1366x768 1920x1080 2560x1440:1.5 3840x2160:2}; do
    size=${desktop%%:*}
    scale=1
    [[ "$desktop" == *:* ]] && scale=${desktop#*:}
    name=$size
    [[ "$scale" == 1 ]] || name=$size-scale$scale
    rm -rf "${output:?}/$name"
    mkdir -p "$output/$name"
    MINGTU_E2E_SCREENSHOTS="$output/$name" E2E_SCREEN_NAME=$name QT_SCALE_FACTOR=$scale \
        tests/e2e/desktop.sh --size "$size" --wm openbox screens_walk || status=$?
done
echo "pictures:"
find "$output" -name '*.png' | sort
exit "$status"
