#!/bin/bash
# Times `quilvo-cli import` (parse, store, index) of a generated IIS W3C
# extended log against a generated NCSA log of the same request mix and line
# count, runs of both interleaved so that a busy machine weighs on both alike.
# The W3C log changes its #Fields halfway. Prints per format the median wall
# time, lines per second, the W3C speed per line as a ratio to NCSA (above 1:
# faster), median CPU time and the peak RSS of all runs.
#
# usage: bench/run-w3c-bench.sh BUILD_DIR [WORK_DIR]
#   RUNS=3            runs per format
#   LINES=1000000     requests per log
# The logs are generated once into WORK_DIR (default $TMPDIR/quilvo-bench) and kept.
set -euo pipefail

build=${1:?usage: run-w3c-bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
lines=${LINES:-1000000}
cli=$build/bin/quilvo-cli

for tool in "$cli" "$build/bench/gen-ncsa-log" "$build/bench/gen-w3c-log" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$work"

source "$(dirname "$0")/timing.sh"

echo "quilvo-cli: $cli import -o OUT.mdb --utc-offset +0900 --line-ends crlf --exclude none LOG"
echo "lines: $lines per log; runs per format: $runs; $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for format in ncsa w3c; do
    log=$work/$format-$lines.log
    [ -s "$log" ] || "$build/bench/gen-$format-log" "$lines" "$log" --seed 1
    : > "$work/$format.txt"
done
for _ in $(seq "$runs"); do
    for format in ncsa w3c; do
        rm -f "$work/out.mdb"
        measure "$cli" import -o "$work/out.mdb" --utc-offset +0900 --line-ends crlf --exclude none \
            "$work/$format-$lines.log" >> "$work/$format.txt"
        check_count "$lines"
    done
done
printf '%-6s %9s %9s %12s %9s %9s %10s\n' format "MiB" "wall s" "lines/s" ratio "cpu s" "peak MiB"
ncsa_wall=$(cut -d' ' -f1 "$work/ncsa.txt" | median)
for format in ncsa w3c; do
    wall=$(cut -d' ' -f1 "$work/$format.txt" | median)
    cpu=$(cut -d' ' -f2 "$work/$format.txt" | median)
    rss=$(cut -d' ' -f3 "$work/$format.txt" | maximum)
    size=$(stat -c %s "$work/$format-$lines.log")
    awk -v n="$lines" -v f="$format" -v s="$size" -v w="$wall" -v b="$ncsa_wall" -v c="$cpu" -v r="$rss" \
        'BEGIN { printf "%-6s %9.1f %9.2f %12.0f %8.2fx %9.2f %10.1f\n", f, s / 1048576, w, n / w, b / w, c, r / 1024 }'
done
rm -f "$work/out.mdb"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
