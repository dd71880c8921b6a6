#!/usr/bin/env bash
# Takes pictures of the screens a candidate sees, at 1366×768 and at 1920×1080: the program
# runs on a virtual desktop of each size with openbox as the window manager and is walked
# through the practice page, the result window, the statistics window, the wrong-question
# list, the feedback window, the parameters window and the exam room's log-in and
# confirmation screens.
#
#   scripts/screens.sh [OUTPUT_FOLDER]     (default: build/screens)
#
# The pictures are OUTPUT_FOLDER/<size>/<size>-<screen>.png. MINGTU_PROGRAM_DIR names another
# program folder to photograph (default: build/program, which the build must have made).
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
for size in 1366x768 1920x1080; do
    rm -rf "${output:?}/$size"
    mkdir -p "$output/$size"
    MINGTU_E2E_SCREENSHOTS="$output/$size" \
        tests/e2e/desktop.sh --size "$size" --wm openbox screens_walk || status=$?
done
echo "pictures:"
find "$output" -name '*.png' | sort
exit "$status"
