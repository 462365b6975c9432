#!/bin/bash
# Times `quilvo-cli export` (the list window's CSV file, streamed newest first
# through the access-time index, code page 932) on a generated log database,
# against `quilvo-cli dump` of the same database (all rows as UTF-8 CSV in
# stored order, no formatting) measured in the same run. Median of RUNS.
#
# usage: bench/run-export-bench.sh BUILD_DIR [WORK_DIR]
#   RUNS=3            runs per command
#   LINES=10000000    size of the generated log
# The database is generated once into WORK_DIR (default $TMPDIR/quilvo-bench) and kept.
set -euo pipefail

build=${1:?usage: run-export-bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
lines=${LINES:-10000000}
cli=$build/bin/quilvo-cli
for tool in "$cli" "$build/bench/gen-ncsa-log" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$work"
. "$(dirname "$0")/timing.sh"
db=$work/export-$lines.mdb
if [ ! -s "$db" ]; then
    "$build/bench/gen-ncsa-log" "$lines" "$work/export-$lines.log" --seed 1
    "$cli" import -o "$db" --utc-offset +0900 --line-ends crlf --exclude none "$work/export-$lines.log" > /dev/null
    rm -f "$work/export-$lines.log"
fi

echo "database: $db ($lines records); $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %9s %9s %9s %12s\n' "command" "wall s" "cpu s" "peak MiB" "rows/s"
run() { # label command...
    local label=$1; shift
    : > "$work/runs.txt"
    for _ in $(seq "$runs"); do
        measure "$@" >> "$work/runs.txt"
    done
    local wall cpu rss
    wall=$(cut -d' ' -f1 "$work/runs.txt" | median)
    cpu=$(cut -d' ' -f2 "$work/runs.txt" | median)
    rss=$(cut -d' ' -f3 "$work/runs.txt" | maximum)
    printf '%-40s %9s %9s %9.0f %12.0f\n' "$label" "$wall" "$cpu" "$((rss / 1024))" "$(echo "$lines / $wall" | bc -l)"
    echo "$wall" > "$work/$label.wall"
}
run dump sh -c "'$cli' dump '$db' > '$work/dump.csv'"
run export "$cli" export --all-columns "$db" "$work/export.csv"
run export-heading-columns "$cli" export --heading "$db" "$work/export-columns.csv"
echo "export / dump wall-time ratio: $(echo "$(cat "$work/export.wall") / $(cat "$work/dump.wall")" | bc -l | cut -c1-5)"
rm -f "$work/dump.csv" "$work/export.csv" "$work/export-columns.csv" "$work"/*.wall "$work/runs.txt"
