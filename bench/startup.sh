#!/usr/bin/env bash
# Cold start of the program to its first complete chapter page, and peak resident memory
# with that page, over several runs on a virtual display. Memory is given for the program's
# own process (GNU time, resident set) and for the program with its browser processes
# together (sampled proportional set size, so shared libraries count once).
#   bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
program=$PWD/build/program/mingtu
[[ -x $program ]] || { echo "build the program first (scripts/setup.sh)"; exit 1; }

# Proportional set size (shared pages divided among their users) of the program and the
# browser processes it started, in kB: what the program costs the machine.
tree_pss() {
    local total=0 pid pss
    for pid in $(pgrep -f '(build/program/mingtu|QtWebEngineProcess)' || true); do
        pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
        total=$((total + ${pss:-0}))
    done
    echo "$total"
}

for i in $(seq "$runs"); do
    log=$(mktemp)
    MINGTU_QUIT_AFTER_FIRST_PAGE=1 xvfb-run -a -s "-screen 0 1280x800x24" \
        /usr/bin/time -v "$program" >"$log" 2>&1 &
    runner=$!
    peak=0
    while kill -0 "$runner" 2>/dev/null; do
        now=$(tree_pss)
        ((now > peak)) && peak=$now
        sleep 0.02
    done
    page=$(grep -o 'first page complete after [0-9]* ms' "$log" | grep -o '[0-9]*' || echo "?")
    wall=$(grep 'Elapsed (wall clock)' "$log" | awk '{print $NF}')
    rss=$(grep 'Maximum resident set size' "$log" | awk '{print $NF}')
    echo "run $i: first page ${page} ms, process wall ${wall}, peak RSS program $((rss / 1024)) MB," \
         "program with browser processes $((peak / 1024)) MB (PSS)"
    rm -f "$log"
done
