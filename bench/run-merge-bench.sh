#!/bin/bash
# Times `quilvo-cli merge` of two generated 1M-row databases against the
# imports that made them, in the same run, so that a busy machine weighs on
# both alike. Each run imports the two logs (timed) and merges the two
# databases (timed); prints the median wall time per row of each and their ratio.
#
# usage: bench/run-merge-bench.sh BUILD_DIR [WORK_DIR]
#   RUNS=3          runs
#   LINES=1000000   lines per log (rows per database)
# The logs are generated once into WORK_DIR (default $TMPDIR/quilvo-bench) and kept.
# Measured on 2 cores (load ~3), RUNS=3: import 5.72 us/row, merge 3.89 us/row (0.68x).
set -euo pipefail

build=${1:?usage: run-merge-bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
lines=${LINES:-1000000}
cli=$build/bin/quilvo-cli
gen=$build/bench/gen-ncsa-log

for tool in "$cli" "$gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$work"

source "$(dirname "$0")/timing.sh"

for seed in 1 2; do
    log=$work/ncsa-$lines-seed$seed.log
    [ -s "$log" ] || "$gen" "$lines" "$log" --seed "$seed" > /dev/null
done

echo "import: $cli import -o DB.mdb --utc-offset +0900 --line-ends crlf --exclude none LOG (two logs of $lines lines)"
echo "merge:  $cli merge -o OUT.mdb A.mdb B.mdb (the two databases just imported)"
echo "runs: $runs; $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
: > "$work/import.txt"
: > "$work/merge.txt"
: > "$work/import-rss.txt"
for _ in $(seq "$runs"); do
    wall=0
    cpu=0
    for seed in 1 2; do
        rm -f "$work/db$seed.mdb"
        read -r w c r < <(measure "$cli" import -o "$work/db$seed.mdb" --utc-offset +0900 --line-ends crlf \
            --exclude none "$work/ncsa-$lines-seed$seed.log")
        check_count "$lines"
        wall=$(awk -v a="$wall" -v b="$w" 'BEGIN { print a + b }')
        cpu=$(awk -v a="$cpu" -v b="$c" 'BEGIN { print a + b }')
        echo "$r" >> "$work/import-rss.txt"
    done
    echo "$wall $cpu" >> "$work/import.txt"
    rm -f "$work/merged.mdb"
    measure "$cli" merge -o "$work/merged.mdb" "$work/db1.mdb" "$work/db2.mdb" >> "$work/merge.txt"
    check_count $((2 * lines))
done
rows=$((2 * lines))
import_wall=$(cut -d' ' -f1 "$work/import.txt" | median)
printf '%-8s %10s %12s %10s %9s %10s\n' step "wall s" "us/row" ratio "cpu s" "peak MiB"
for step in import merge; do
    wall=$(cut -d' ' -f1 "$work/$step.txt" | median)
    cpu=$(cut -d' ' -f2 "$work/$step.txt" | median)
    if [ "$step" = import ]; then rss=$(maximum < "$work/import-rss.txt"); else rss=$(cut -d' ' -f3 "$work/merge.txt" | maximum); fi
    awk -v s="$step" -v n="$rows" -v w="$wall" -v i="$import_wall" -v c="$cpu" -v r="$rss" \
        'BEGIN { printf "%-8s %10.2f %12.3f %9.2fx %9.2f %10.1f\n", s, w, w * 1e6 / n, w / i, c, r / 1024 }'
done
rm -f "$work/db1.mdb" "$work/db2.mdb" "$work/merged.mdb" "$work/import-rss.txt"
echo "(import: both logs, $rows rows in all; ratio: merge time over import time for the same rows)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
