#!/bin/bash
# Times the tallies on a generated log database: the core as the tally
# windows run it (tally-bench: median wall time, peak RSS, result size and the
# query plan of each tally), then `quilvo-cli tally` end to end with its CSV
# written to /dev/null. The client x URL CSV is left out of the CLI runs: it
# is dense (one field per client and URL), gigabytes over a large log.
#
# usage: bench/run-tally-bench.sh BUILD_DIR [WORK_DIR]
#   RUNS=3           runs per tally
#   LINES=1000000    size of the generated log
# The database is generated once into WORK_DIR (default $TMPDIR/quilvo-bench) and kept.
set -euo pipefail

build=${1:?usage: run-tally-bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
lines=${LINES:-1000000}
cli=$build/bin/quilvo-cli
for tool in "$cli" "$build/bench/gen-ncsa-log" "$build/bench/tally-bench" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$work"
db=$work/tally-$lines.mdb
if [ ! -s "$db" ]; then
    "$build/bench/gen-ncsa-log" "$lines" "$work/tally-$lines.log" --seed 1
    "$cli" import -o "$db" --utc-offset +0900 --line-ends crlf --exclude none "$work/tally-$lines.log" > /dev/null
    rm -f "$work/tally-$lines.log"
fi

echo "database: $db ($lines records); $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/tally-bench" "$db" "$runs"

echo
printf '%-36s %9s %9s\n' "quilvo-cli tally ... > /dev/null" "wall s" "peak MiB"
for args in "url" "url-time --unit hour" "url-time --unit date" "weekday-hour --average"; do
    : > "$work/cli.txt"
    for _ in $(seq "$runs"); do
        # shellcheck disable=SC2086
        /usr/bin/time -f "%e %M" -a -o "$work/cli.txt" "$cli" tally $args "$db" > /dev/null
    done
    wall=$(cut -d' ' -f1 "$work/cli.txt" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    rss=$(cut -d' ' -f2 "$work/cli.txt" | sort -g | tail -1)
    printf '%-36s %9s %9.0f\n' "$args" "$wall" "$((rss / 1024))"
done
