#!/usr/bin/env bash
# Builds the benchmarks, proves the renderer's pixels against the immediate-mode
# reference, runs every benchmark and the whole-program measurement, and writes
# bench/RESULTS.md.
#
#   bench/measure.sh [build-dir]        (default: build-bench)
#
# REPETITIONS (default 10; twice that for the frames) and PROGRAM_SECONDS (default
# 20) tune the run; the table quotes medians of the repetitions. Needs Xvfb,
# xdotool, xwininfo, /usr/bin/time and python3 (tools/install-deps.sh --test
# installs the Debian ones).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
repetitions=${REPETITIONS:-10}
seconds=${PROGRAM_SECONDS:-20}
results=$root/bench/RESULTS.md

missing() {
    echo "measure.sh: $1 is missing (tools/install-deps.sh --test installs it)" >&2
    exit 1
}
for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || missing "$tool"
done
[[ -x /usr/bin/time ]] || missing /usr/bin/time

configure=(-S "$root" -B "$build")
[[ -f $build/CMakeCache.txt ]] || configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake "${configure[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target circles bench_sketch bench_frame check_pixels

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "== pixels"
"$build/bench/check_pixels"

aggregate=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
           --benchmark_out_format=json)
echo "== update and overlap test"
"$build/bench/bench_sketch" "${aggregate[@]}" --benchmark_out="$work/sketch.json"
echo "== frames"
# Repetitions of different benchmarks interleave, so that a burst of load from
# elsewhere on the machine does not fall on one benchmark only.
# Twice the repetitions, each half as long, so that the median sees more moments.
"$build/bench/bench_frame" "${aggregate[@]}" --benchmark_repetitions=$((2 * repetitions)) \
    --benchmark_min_time=0.25 --benchmark_enable_random_interleaving=true \
    --benchmark_out="$work/frame.json"

# A private X server for the whole program; sets DISPLAY. Its output goes nowhere,
# so that it holds no pipe of ours open.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
        >/dev/null 2>&1 </dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    [[ -s $work/display ]] || { echo "measure.sh: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
}

stop_xvfb() {
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

fail_program() {
    echo "measure.sh: $1" >&2
    cat "$work/circles.err" >&2
    exit 1
}

# The real program at its own frame budget with the given number of circles;
# writes "cpu-seconds-per-wall-second peak-rss-kib" to the file given.
measure_program() {
    local circles=$1 out=$2
    start_xvfb
    /usr/bin/time -v -o "$work/time.txt" "$build/circles" >/dev/null 2>"$work/circles.err" </dev/null &
    local timer=$!
    local window= i
    for _ in $(seq 100); do
        window=$(xwininfo -root -children 2>/dev/null | awk '/1024x768/ { print $1; exit }')
        program_pid=$(pgrep -P "$timer" -x circles || true)
        [[ -n $window && -n $program_pid ]] && break
        sleep 0.1
    done
    [[ -n $window && -n $program_pid ]] || fail_program "the circles window never appeared"
    # Clicks count only once a frame has been shown.
    sleep 1
    if ((circles > 0)); then
        local clicks=()
        for ((i = 0; i < circles; ++i)); do
            clicks+=(mousemove --window "$window" $((60 + i % 10 * 90)) $((60 + i / 10 % 10 * 65)) click 1)
        done
        # xdotool warns that there is no window manager to ask for the focus.
        xdotool "${clicks[@]}" 2>>"$work/xdotool.err"
    fi
    sleep 1
    local ticks0 wall0 ticks1 wall1
    ticks0=$(cpu_ticks "$program_pid")
    wall0=$(date +%s.%N)
    sleep "$seconds"
    kill -0 "$program_pid" 2>/dev/null || fail_program "circles ended by itself during the measurement"
    ticks1=$(cpu_ticks "$program_pid")
    wall1=$(date +%s.%N)
    # Escape takes the program's ordinary way out. The program ends on the press,
    # so xdotool often finds the window gone when it sends the release and fails:
    # what counts is the program's own exit status.
    xdotool key --window "$window" Escape 2>>"$work/xdotool.err" || true
    wait "$timer" || fail_program "circles did not exit with status 0"
    program_pid=
    stop_xvfb
    local rss
    rss=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt")
    awk -v t0="$ticks0" -v t1="$ticks1" -v w0="$wall0" -v w1="$wall1" -v hz="$(getconf CLK_TCK)" \
        -v rss="$rss" 'BEGIN { printf "%.3f %d\n", (t1 - t0) / hz / (w1 - w0), rss }' >"$out"
}

echo "== whole program, ${seconds} s each"
measure_program 0 "$work/program0"
read -r cpu0 rss0 <"$work/program0"
echo "0 circles: $cpu0 CPU s per s, peak RSS $rss0 KiB"
measure_program 100 "$work/program100"
read -r cpu100 rss100 <"$work/program100"
echo "100 circles: $cpu100 CPU s per s, peak RSS $rss100 KiB"

python3 "$root/bench/results_table.py" "$work/sketch.json" "$work/frame.json" \
    "$cpu0" "$rss0" "$cpu100" "$rss100" "$seconds" > "$results"
echo "== wrote $results"
cat "$results"
