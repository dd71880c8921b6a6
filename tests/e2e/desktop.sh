#!/usr/bin/env bash
# Runs end-to-end tests of the real program on a desktop of their own: an Xvfb screen of the
# given size, a session bus with the accessibility bus on it, and openbox as the window
# manager unless "--wm none" asks for a bare X server.
#
#   tests/e2e/desktop.sh [--size 1920x1080] [--wm openbox|none] MODULE...
#
# MODULE names a test module of this folder (test_exam_room, test_messages) or one test of it
# (test_exam_room.ExamRoomTest.test_...). MINGTU_PROGRAM_DIR names the built program folder
# (default: build/program); every test copies it, so the build's bank is never touched.
# MINGTU_E2E_SCREENSHOTS names the folder for the screenshots (default: a new temporary one).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [[ "${1:-}" == "--in-session" ]]; then
    # Inside dbus-run-session: the accessibility bus, the window manager, then the tests.
    shift
    wm=$1
    shift
    helpers=()
    stop_helpers() {
        local pid
        for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
        for pid in "${helpers[@]}"; do wait "$pid" 2>/dev/null || true; done
    }
    trap stop_helpers EXIT
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_LOG_DIR/at-spi.log" 2>&1 &
    helpers+=($!)
    if [[ "$wm" == "openbox" ]]; then
        openbox --sm-disable >"$E2E_LOG_DIR/openbox.log" 2>&1 &
        helpers+=($!)
        # The window manager is ready once it has announced itself on the root window.
        for _ in $(seq 300); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
                break
            fi
            sleep 0.1
        done
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || {
            echo "openbox did not come up on $DISPLAY" >&2
            exit 1
        }
    fi
    cd "$here"
    status=0
    /usr/bin/python3 -W ignore::DeprecationWarning -m unittest -v "$@" || status=$?
    exit "$status"
fi

size=1920x1080
wm=openbox
while [[ $# -gt 0 ]]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --wm) wm=$2; shift 2 ;;
        --) shift; break ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[[ $# -gt 0 ]] || { echo "usage: $0 [--size WxH] [--wm openbox|none] MODULE..." >&2; exit 2; }
[[ "$wm" == "openbox" || "$wm" == "none" ]] || { echo "--wm is openbox or none" >&2; exit 2; }

# The test suite's headless platform would hide every window from the X server.
unset QT_QPA_PLATFORM
export MINGTU_PROGRAM_DIR=${MINGTU_PROGRAM_DIR:-$(cd "$here/../.." && pwd)/build/program}
export E2E_WINDOW_MANAGER=$wm
export E2E_SCREEN_SIZE=$size

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/mingtu-e2e.XXXXXX")
export E2E_LOG_DIR=$run_dir
export MINGTU_E2E_SCREENSHOTS=${MINGTU_E2E_SCREENSHOTS:-$run_dir/screenshots}
mkdir -p "$MINGTU_E2E_SCREENSHOTS"

xvfb_pid=""
session_pid=""
cleanup() {
    if [[ -n "$session_pid" ]] && kill -0 "$session_pid" 2>/dev/null; then
        # Stopped from outside: the tests end their programs, the session its helpers.
        kill -TERM -- "-$session_pid" 2>/dev/null || true
        wait "$session_pid" 2>/dev/null || true
    fi
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    # The logs and screenshots stay for a look; the program copies are gone already.
    echo "e2e logs: $run_dir; screenshots: $MINGTU_E2E_SCREENSHOTS"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
    [[ -s "$run_dir/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[[ -s "$run_dir/display" ]] || { echo "Xvfb did not start:" >&2; cat "$run_dir/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$run_dir/display")
echo "desktop: DISPLAY=$DISPLAY ${size} window manager: $wm"

# The session runs as a process group of its own, so that a stop ends all of it.
setsid --wait dbus-run-session -- "$0" --in-session "$wm" "$@" &
session_pid=$!
status=0
wait "$session_pid" || status=$?
session_pid=""
exit "$status"
