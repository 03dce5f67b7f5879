#!/usr/bin/env bash
# Builds the benchmarks, proves both renderers' pixels against plain OpenGL (the
# render equality test), runs every benchmark, the frame loop's rate and the
# whole-program measurement with each renderer, and writes bench/RESULTS.md.
#
#   bench/measure.sh [build-dir]        (default: build-bench)
#
# REPETITIONS (default 10; twice that for the frames) and PROGRAM_SECONDS (default
# 20) tune the run; the table quotes medians of the repetitions. Needs Xvfb,
# xdotool, xwininfo, /usr/bin/time and python3 (tools/install-deps.sh --bench
# installs them).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
repetitions=${REPETITIONS:-10}
seconds=${PROGRAM_SECONDS:-20}
results=$root/bench/RESULTS.md

missing() {
    echo "measure.sh: $1 is missing (tools/install-deps.sh --bench installs it)" >&2
    exit 1
}
for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || missing "$tool"
done
[[ -x /usr/bin/time ]] || missing /usr/bin/time

configure=(-S "$root" -B "$build")
[[ -f $build/CMakeCache.txt ]] || configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake "${configure[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target circles bench_sketch bench_raster bench_frame bench_loop \
    render_equality_test

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "== pixels: both renderers against plain OpenGL"
KIT_RENDERER= "$build/tests/render/render_equality_test" --gtest_brief=1
KIT_RENDERER=gl "$build/tests/render/render_equality_test" --gtest_brief=1

aggregate=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
           --benchmark_out_format=json)
echo "== update and overlap test"
"$build/bench/bench_sketch" "${aggregate[@]}" --benchmark_out="$work/sketch.json"
echo "== painting in memory, on one thread and in bands"
"$build/bench/bench_raster" "${aggregate[@]}" --benchmark_min_time=0.1 --benchmark_out="$work/raster.json"
echo "== frames"
# Repetitions of different benchmarks interleave, so that a burst of load from
# elsewhere on the machine does not fall on one benchmark only.
# Twice the repetitions, each half as long, so that the median sees more moments.
"$build/bench/bench_frame" "${aggregate[@]}" --benchmark_repetitions=$((2 * repetitions)) \
    --benchmark_min_time=0.25 --benchmark_enable_random_interleaving=true \
    --benchmark_out="$work/frame.json"
echo "== the frame loop's rate"
"$build/bench/bench_loop" 2>/dev/null | tee "$work/loop.txt"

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

# The real program at its own frame budget with the given number of circles and
# renderer ("" for the kit's own choice, or "gl"), for the given seconds; writes
# "cpu-seconds-per-wall-second peak-rss-kib" to the file given.
measure_program() {
    local circles=$1 renderer=$2 duration=$3 out=$4
    start_xvfb
    KIT_RENDERER=$renderer /usr/bin/time -v -o "$work/time.txt" "$build/circles" \
        >/dev/null 2>"$work/circles.err" </dev/null &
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
        # A 10 × 10 grid, each point clicked circles / 100 times.
        local clicks=()
        for ((i = 0; i < 100; ++i)); do
            clicks+=(mousemove --window "$window" $((60 + i % 10 * 90)) $((60 + i / 10 * 65))
                     click --repeat $((circles / 100)) --delay 1 1)
        done
        # xdotool warns that there is no window manager to ask for the focus.
        xdotool "${clicks[@]}" 2>>"$work/xdotool.err"
    fi
    sleep 1
    local ticks0 wall0 ticks1 wall1
    ticks0=$(cpu_ticks "$program_pid")
    wall0=$(date +%s.%N)
    sleep "$duration"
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
programs=()
for renderer in "" gl; do
    for circles in 0 100; do
        measure_program "$circles" "$renderer" "$seconds" "$work/program"
        read -r cpu rss <"$work/program"
        echo "${renderer:-default} renderer, $circles circles: $cpu CPU s per s, peak RSS $rss KiB"
        programs+=("${renderer:-default}" "$circles" "$cpu" "$rss")
    done
    measure_program 2000 "$renderer" 5 "$work/program"
    read -r cpu rss <"$work/program"
    echo "${renderer:-default} renderer, 2000 circles: peak RSS $rss KiB"
    programs+=("${renderer:-default}" 2000 "$cpu" "$rss")
done

python3 "$root/bench/results_table.py" "$work/sketch.json" "$work/raster.json" "$work/frame.json" "$work/loop.txt" \
    "$seconds" "${programs[@]}" > "$results"
echo "== wrote $results"
cat "$results"
