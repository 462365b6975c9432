#!/bin/bash
# Times the whole `quilvo-cli import` (parse, store, index) against GoAccess
# on generated NCSA logs, runs of both tools interleaved so that a busy machine
# weighs on both alike. Prints per size the median wall time, lines per
# second, the ratio to the reference, median CPU time and the peak RSS of all runs.
#
# usage: bench/run-import-bench.sh BUILD_DIR [WORK_DIR]
#   RUNS=3               runs per tool and size
#   SIZES="1000000 10000000"
#   BASELINE_CLI=PATH    compare against this quilvo-cli (an earlier build) instead of GoAccess
# The logs are generated once into WORK_DIR (default $TMPDIR/quilvo-bench) and kept.
set -euo pipefail

build=${1:?usage: run-import-bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
sizes=${SIZES:-"1000000 10000000"}
cli=$build/bin/quilvo-cli
gen=$build/bench/gen-ncsa-log

for tool in "$cli" "$gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
baseline=${BASELINE_CLI:-}
if [ -n "$baseline" ]; then
    [ -x "$baseline" ] || { echo "missing $baseline" >&2; exit 1; }
    reference=baseline
else
    command -v goaccess > /dev/null || { echo "goaccess is not installed (apt-get install goaccess)" >&2; exit 1; }
    reference=goaccess
fi
mkdir -p "$work"

source "$(dirname "$0")/timing.sh"

# import_with CLI LOG LINES: one timed import, checked for the stored count.
import_with() {
    rm -f "$work/out.mdb"
    measure "$1" import -o "$work/out.mdb" --utc-offset +0900 --line-ends crlf --exclude none "$2"
    check_count "$3"
}

echo "quilvo-cli: $cli import -o OUT.mdb --utc-offset +0900 --line-ends crlf --exclude none LOG"
if [ "$reference" = baseline ]; then
    echo "baseline:   $baseline import (the same arguments)"
else
    echo "goaccess:   goaccess LOG --log-format=COMMON -o OUT.html --no-progress"
fi
echo "runs per tool and size: $runs; $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-10s %9s %12s %9s %9s %10s\n' lines tool "wall s" "lines/s" ratio "cpu s" "peak MiB"
for lines in $sizes; do
    log=$work/ncsa-$lines.log
    [ -s "$log" ] || "$gen" "$lines" "$log" --seed 1
    : > "$work/quilvo.txt"
    : > "$work/$reference.txt"
    for _ in $(seq "$runs"); do
        import_with "$cli" "$log" "$lines" >> "$work/quilvo.txt"
        if [ "$reference" = baseline ]; then
            import_with "$baseline" "$log" "$lines" >> "$work/baseline.txt"
        else
            measure goaccess "$log" --log-format=COMMON -o "$work/out.html" --no-progress >> "$work/goaccess.txt"
        fi
    done
    reference_wall=$(cut -d' ' -f1 "$work/$reference.txt" | median)
    for tool in quilvo "$reference"; do
        wall=$(cut -d' ' -f1 "$work/$tool.txt" | median)
        cpu=$(cut -d' ' -f2 "$work/$tool.txt" | median)
        rss=$(cut -d' ' -f3 "$work/$tool.txt" | maximum)
        awk -v n="$lines" -v t="$tool" -v w="$wall" -v g="$reference_wall" -v c="$cpu" -v r="$rss" \
            'BEGIN { printf "%-10d %-10s %9.2f %12.0f %8.2fx %9.2f %10.1f\n", n, t, w, n / w, g / w, c, r / 1024 }'
    done
done
rm -f "$work/out.mdb" "$work/out.html"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
