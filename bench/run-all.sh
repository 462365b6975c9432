#!/bin/bash
# One table of the figures that decide whether the analyzer keeps up with a
# large log: the import of generated 1M and 10M line logs (against GoAccess
# and, when given, an earlier build), the count and first rows of every list
# view, and each tally in each view on the 10M row database. Medians of RUNS,
# runs of the tools interleaved so that a busy machine weighs on all alike.
# Where clickhouse-server is installed, the same on a ClickHouse server of its
# own beside them (bench/run-clickhouse-bench.sh): two more columns, the store
# on the server and the engine alone.
#
# usage: bench/run-all.sh BUILD_DIR [BASELINE_BUILD_DIR] [WORK_DIR]
#   RUNS=3                   runs per figure
#   SIZES="1000000 10000000" log sizes; the last one is also the database size
#   DB=FILE                  an existing database for the tallies instead of the
#                            last import (ROWS=N: its rows, for view-bench's own database)
#   BASELINE_TALLIES=no      time quilvo-cli tally on the current build only (the
#                            baseline's slow filtered URL tallies take minutes)
#   CLICKHOUSE=no            leave the ClickHouse columns out
# Generated logs and databases are kept in WORK_DIR (default $TMPDIR/quilvo-bench).
set -euo pipefail

build=${1:?usage: run-all.sh BUILD_DIR [BASELINE_BUILD_DIR] [WORK_DIR]}
base=${2:-}
work=${3:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
sizes=${SIZES:-"1000000 10000000"}
largest=${sizes##* }
mkdir -p "$work"
source "$(dirname "$0")/timing.sh"

for tool in "$build/bin/quilvo-cli" "$build/bench/gen-ncsa-log" "$build/bench/view-bench" \
            "$build/bench/tally-bench" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
builds=(current)
[ -n "$base" ] && builds+=(baseline)
has_goaccess=$(command -v goaccess > /dev/null && echo yes || echo no)

# A baseline built before the programs moved to bin/ has its CLI under src/cli/.
base_cli=$base/bin/quilvo-cli
[ -n "$base" ] && [ ! -x "$base_cli" ] && base_cli=$base/src/cli/quilvo-cli
cli_of() { if [ "$1" = current ]; then echo "$build/bin/quilvo-cli"; else echo "$base_cli"; fi; }
dir_of() { if [ "$1" = current ]; then echo "$build"; else echo "$base"; fi; }

results=$work/all-results.txt # lines: build<TAB>figure<TAB>seconds
: > "$results"
record() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$results"; }

# --- import ---------------------------------------------------------------
for lines in $sizes; do
    log=$work/ncsa-$lines.log
    [ -s "$log" ] || "$build/bench/gen-ncsa-log" "$lines" "$log" --seed 1
    for b in "${builds[@]}" goaccess; do : > "$work/import-$b.txt"; done
    for _ in $(seq "$runs"); do
        for b in "${builds[@]}"; do
            rm -f "$work/import-$b.mdb"
            measure "$(cli_of "$b")" import -o "$work/import-$b.mdb" --utc-offset +0900 --line-ends crlf \
                --exclude none "$log" >> "$work/import-$b.txt"
            check_count "$lines"
        done
        if [ "$has_goaccess" = yes ]; then
            measure goaccess "$log" --log-format=COMMON -o "$work/out.html" --no-progress >> "$work/import-goaccess.txt"
        fi
    done
    for b in "${builds[@]}" goaccess; do
        [ -s "$work/import-$b.txt" ] && record "$b" "import $lines lines" "$(cut -d' ' -f1 "$work/import-$b.txt" | median)"
    done
done
db=${DB:-$work/all-$largest.mdb}
rows=${ROWS:-$largest}
[ -n "${DB:-}" ] || mv "$work/import-current.mdb" "$db"
rm -f "$work"/import-*.mdb "$work/out.html"
tally_builds=("${builds[@]}")
[ "${BASELINE_TALLIES:-yes}" = no ] && tally_builds=(current)

# --- list views (view-bench generates its own database once) ---------------
for b in "${builds[@]}"; do
    "$(dir_of "$b")/bench/view-bench" "$rows" "$work" "$runs" |
        awk -v b="$b" '/^  / { v = $NF; $NF = ""; sub(/^ +/, ""); sub(/ +$/, ""); printf "%s\tview: %s\t%.3f\n", b, $0, v / 1000 }' \
        >> "$results"
done

# --- tallies through quilvo-cli (client x URL: its dense CSV would be gigabytes, see tally-bench)
for view in all private global errors; do
    for tally in url "url-time --unit hour" weekday-hour; do
        for b in "${tally_builds[@]}"; do : > "$work/tally-$b.txt"; done
        for _ in $(seq "$runs"); do
            for b in "${tally_builds[@]}"; do
                # shellcheck disable=SC2086
                measure "$(cli_of "$b")" tally $tally "$db" --view "$view" --private '192.168.*,10.*' \
                    >> "$work/tally-$b.txt"
            done
        done
        for b in "${tally_builds[@]}"; do
            record "$b" "quilvo-cli tally $tally, view $view" "$(cut -d' ' -f1 "$work/tally-$b.txt" | median)"
        done
    done
done
# Each tally in each view in the core, as the windows run it (current build only: its view list).
"$build/bench/tally-bench" "$db" "$runs" | tee "$work/tally-bench.txt" |
    awk '!/^ / && NR > 1 { printf "current\ttally-bench: %s, view %s\t%s\n", substr($0, 16, 26), substr($0, 1, 14), substr($0, 43, 9) }' |
    sed 's/ *,/,/; s/ *\t/\t/g; s/\t */\t/g' >> "$results"

# --- the ClickHouse store on a server of its own, on the same log ----------------
has_clickhouse=no
if [ "${CLICKHOUSE:-yes}" != no ] && [ -x /usr/sbin/clickhouse-server ] && [ -x /usr/bin/clickhouse-client ]; then
    has_clickhouse=yes
    : > "$work/clickhouse-figures.txt"
    RUNS=$runs LINES=$rows DB=$db FILE_IMPORT=no RESULTS=$work/clickhouse-figures.txt \
        "$(dirname "$0")/run-clickhouse-bench.sh" "$build" "$work" > "$work/clickhouse-bench.txt"
    # Its file figures join the current column where this script has none of that name.
    awk -F'\t' -v OFS='\t' 'NR == FNR { known[$2] = 1; next }
        $1 == "server" { print "clickhouse", $2, $3 } $1 == "engine" { print "engine", $2, $3 }
        $1 == "file" && !($2 in known) { print "current", $2, $3 }' "$results" "$work/clickhouse-figures.txt" \
        >> "$results"
fi

# --- the table ---------------------------------------------------------------
echo "$(nproc) cores; load after: $(cut -d' ' -f1-3 /proc/loadavg); runs $runs; medians in seconds"
echo "ratio: baseline (or GoAccess for the import) / current; above 1 means the current build is faster"
[ "$has_clickhouse" = no ] || echo "clickhouse: the current build on a ClickHouse server; engine: clickhouse-client" \
    "alone (RowBinary insert, plain GROUP BY, a view's query); ch/engine: our cost over the engine's" \
    "(the server's own table and the md5 of its tallies against the file's: $work/clickhouse-bench.txt)"
awk -F'\t' -v clickhouse="$has_clickhouse" '
    function shown(v) { return v == "" ? "-" : v }
    BEGIN {
        printf "%-62s %10s %10s %10s %8s", "figure", "current", "baseline", "goaccess", "ratio"
        if (clickhouse == "yes")
            printf " %10s %10s %9s", "clickhouse", "engine", "ch/engine"
        printf "\n"
    }
    { value[$1, $2] = $3; if (!($2 in order)) { order[$2] = ++n; name[n] = $2 } }
    END {
        for (i = 1; i <= n; i++) {
            f = name[i]; c = value["current", f]; b = value["baseline", f]; g = value["goaccess", f]
            ref = (b != "") ? b : g
            ratio = (ref != "" && c > 0) ? sprintf("%.2fx", ref / c) : "-"
            printf "%-62s %10s %10s %10s %8s", f, shown(c), shown(b), shown(g), ratio
            if (clickhouse == "yes") {
                s = value["clickhouse", f]; e = value["engine", f]
                printf " %10s %10s %9s", shown(s), shown(e), (s != "" && e > 0) ? sprintf("%.2fx", s / e) : "-"
            }
            printf "\n"
        }
    }' "$results"
