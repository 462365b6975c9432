#!/bin/bash
# The ClickHouse store against the engine alone and against the database file,
# on a generated log: the import (quilvo-cli import into the server, the server
# alone inserting the same rows in RowBinary, quilvo-cli import into a file),
# each list view's count and first rows (the server's by clickhouse-client, the
# file's by view-bench) and each tally in each view (quilvo-cli tally on the
# server, the plain GROUP BY of the same groups by clickhouse-client, quilvo-cli
# tally on the file). Medians of RUNS, runs interleaved so that a busy machine
# weighs on all alike. The server is our own: a throw-away configuration and
# data folder under WORK_DIR, free ports on 127.0.0.1, stopped on exit.
#
# usage: bench/run-clickhouse-bench.sh BUILD_DIR [WORK_DIR]
#   RUNS=3           runs per figure
#   LINES=10000000   size of the generated log
#   DB=FILE          an existing database file of that log for the file's views
#                    and tallies (its import is still timed, into a scratch file)
#   FILE_IMPORT=no   with DB: leave the import into a file out (run-all times it)
#   RESULTS=FILE     also append the figures to FILE (lines: column<TAB>figure<TAB>seconds)
# The generated log is kept in WORK_DIR (default $TMPDIR/quilvo-bench).
# client-url is left out of the CLI runs: its dense CSV (a field per client and
# URL) would be tens of gigabytes; the engine's figure for it is given alone.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR

build=${1:?usage: run-clickhouse-bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-${TMPDIR:-/tmp}/quilvo-bench}
runs=${RUNS:-3}
lines=${LINES:-10000000}
cli=$build/bin/quilvo-cli
mkdir -p "$work"
work=$(cd "$work" && pwd)
source "$(dirname "$0")/timing.sh"
source "$(dirname "$0")/clickhouse-server.sh"

for tool in "$cli" "$build/bench/gen-ncsa-log" "$build/bench/view-bench" "$server_program" "$client_program" \
            /usr/bin/time python3; do
    command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 1; }
done

start_server
store=clickhouse://127.0.0.1:$http_port/default
ch() { "$client_program" --port "$tcp_port" "$@"; }
echo "clickhouse-server $(ch --query 'SELECT version()') on 127.0.0.1:$http_port (tcp $tcp_port), $server_dir"

results=$work/clickhouse-results.txt # lines: column<TAB>figure<TAB>seconds
: > "$results"
record() {
    printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$results"
    [ -z "${RESULTS:-}" ] || printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$RESULTS"
}
times_of() { cut -d' ' -f1 "$work/ch-$1.txt" | median; }

# --- import -------------------------------------------------------------------
log=$work/ncsa-$lines.log
[ -s "$log" ] || "$build/bench/gen-ncsa-log" "$lines" "$log" --seed 1
import_options=(--utc-offset +0900 --line-ends crlf --exclude none)
file_db=$work/ch-file-$lines.mdb
rows_bin=$work/ch-rows.bin
for c in server engine file; do : > "$work/ch-import-$c.txt"; done
for run in $(seq "$runs"); do
    ch --query 'DROP TABLE IF EXISTS WWW'
    measure "$cli" import -o "$store" "${import_options[@]}" "$log" >> "$work/ch-import-server.txt"
    check_count "$lines"
    if [ "$run" = 1 ]; then
        ch --query 'SELECT * FROM WWW FORMAT RowBinary' > "$rows_bin"
    fi
    ch --query 'DROP TABLE IF EXISTS WWW2'
    ch --query 'CREATE TABLE WWW2 AS WWW'
    measure "$client_program" --port "$tcp_port" --query 'INSERT INTO WWW2 FORMAT RowBinary' < "$rows_bin" \
        >> "$work/ch-import-engine.txt"
    [ "$(ch --query 'SELECT count() FROM WWW2')" = "$lines" ] || { echo "WWW2 is not $lines rows" >&2; exit 1; }
    if [ "${FILE_IMPORT:-yes}" != no ] || [ -z "${DB:-}" ]; then
        rm -f "$file_db"
        measure "$cli" import -o "$file_db" "${import_options[@]}" "$log" >> "$work/ch-import-file.txt"
        check_count "$lines"
    fi
done
ch --query 'DROP TABLE WWW2'
rm -f "$rows_bin"
for c in server engine file; do
    if [ -s "$work/ch-import-$c.txt" ]; then record "$c" "import $lines lines" "$(times_of "import-$c")"; fi
done
db=${DB:-$file_db}
echo "import: log $(du -m "$log" | cut -f1) MiB, file $(du -m "$db" | cut -f1) MiB, server" \
    "$(ch --query "SELECT round(sum(bytes) / 1048576) FROM system.parts WHERE active AND table = 'WWW'") MiB"

# --- the views: the conditions of the list windows, written plainly --------------
# (the private patterns 192.168.* and 10.*, as view-bench and the CLI runs use them)
# shellcheck disable=SC2016 # the backticks quote ClickHouse names
client='`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`' url='`対象URL`' time='`接続日時`'
private="(startsWith($client, '192.168.') OR startsWith($client, '10.'))"
errors="(\`ｻｰﾋﾞｽ状態\` >= '4' AND \`ｻｰﾋﾞｽ状態\` < '6')"
views=(all normal errors global private)
declare -A condition=([all]=1 [normal]="NOT $errors" [errors]=$errors [global]="NOT $private" [private]=$private)
declare -A cli_view=([all]="--view all" [normal]="--view all --ok-only" [errors]="--view errors"
                     [global]="--view global" [private]="--view private")
declare -A bench_view=([all]="all addresses" [normal]="all, normal view" [errors]="errors view"
                       [global]="global view" [private]="private view")
newest_first="$time DESC"
# shellcheck disable=SC2016
for column in "$client" '`ﾕｰｻﾞ名`' "$time" '`送信ﾊﾞｲﾄ`' '`ｻｰﾋﾞｽ状態`' '`操作内容`' "$url" '`ﾊﾟﾗﾒｰﾀ`'; do
    newest_first+=", $column DESC"
done

# clickhouse-client --time: the query's own time, without the client's start.
query_time() {
    ch --time --format Null --query "$1" 2> "$work/stderr.txt" ||
        { echo "failed: $1" >&2; cat "$work/stderr.txt" >&2; exit 1; }
    tail -1 "$work/stderr.txt"
}
for view in "${views[@]}"; do : > "$work/ch-count-$view.txt"; : > "$work/ch-first-$view.txt"; done
for _ in $(seq "$runs"); do
    for view in "${views[@]}"; do
        query_time "SELECT count() FROM WWW WHERE ${condition[$view]}" >> "$work/ch-count-$view.txt"
        query_time "SELECT * FROM WWW WHERE ${condition[$view]} ORDER BY $newest_first LIMIT 40" \
            >> "$work/ch-first-$view.txt"
    done
done
for view in "${views[@]}"; do
    record engine "view $view, generated log: count" "$(times_of "count-$view")"
    record engine "view $view, generated log: first 40 rows" "$(times_of "first-$view")"
done
# view-bench times the list window's queries on the same file (it takes DIR/view-ROWS.mdb as it finds it).
mkdir -p "$work/ch-views"
ln -sf "$db" "$work/ch-views/view-$lines.mdb"
"$build/bench/view-bench" "$lines" "$work/ch-views" "$runs" > "$work/ch-view-bench.txt"
rm -f "$work/ch-views/view-$lines.mdb"
for view in "${views[@]}"; do
    for part in "COUNT(*):count" "first rows shown:first 40 rows"; do
        ms=$(grep -F "  ${bench_view[$view]}: ${part%%:*}" "$work/ch-view-bench.txt" | awk '{ print $NF }')
        record file "view $view, generated log: ${part#*:}" "$(awk -v ms="$ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
    done
done

# --- the tallies ------------------------------------------------------------------
declare -A plain=(
    [url]="SELECT lower($url) AS u, count() FROM WWW WHERE %s GROUP BY u"
    [client-url]="SELECT lower($client) AS c, lower($url) AS u, count() FROM WWW WHERE %s GROUP BY c, u"
    [url-time]="SELECT lower($url) AS u, toHour($time) AS h, count() FROM WWW WHERE %s GROUP BY u, h"
    [weekday-hour]="SELECT toDate($time) AS d, toHour($time) AS h, count() FROM WWW WHERE %s GROUP BY d, h")
declare -A tally_args=([url]=url [client-url]=client-url [url-time]="url-time --unit hour" [weekday-hour]=weekday-hour)
tallies=(url url-time weekday-hour client-url)
: > "$work/ch-md5.txt" # the md5 of the server's CSV and the file's, each run
for view in "${views[@]}"; do
    for tally in "${tallies[@]}"; do
        for c in server engine file; do : > "$work/ch-tally-$c.txt"; done
        # shellcheck disable=SC2059
        sql=$(printf "${plain[$tally]}" "${condition[$view]}")
        for _ in $(seq "$runs"); do
            if [ "$tally" != client-url ]; then
                # shellcheck disable=SC2086
                measure "$cli" tally ${tally_args[$tally]} "$store" ${cli_view[$view]} --private '192.168.*,10.*' \
                    >> "$work/ch-tally-server.txt"
                cp "$work/stdout.txt" "$work/ch-tally-out-server.csv"
            fi
            measure "$client_program" --port "$tcp_port" --format Null --query "$sql" >> "$work/ch-tally-engine.txt"
            if [ "$tally" != client-url ]; then
                # shellcheck disable=SC2086
                measure "$cli" tally ${tally_args[$tally]} "$db" ${cli_view[$view]} --private '192.168.*,10.*' \
                    >> "$work/ch-tally-file.txt"
                printf '%-44s server %s  file %s\n' "tally ${tally_args[$tally]}, view $view" \
                    "$(md5sum < "$work/ch-tally-out-server.csv" | cut -c1-32)" \
                    "$(md5sum < "$work/stdout.txt" | cut -c1-32)" >> "$work/ch-md5.txt"
            fi
        done
        for c in server engine file; do
            if [ -s "$work/ch-tally-$c.txt" ]; then
                record "$c" "quilvo-cli tally ${tally_args[$tally]}, view $view" "$(times_of "tally-$c")"
            fi
        done
    done
done
rm -f "$work"/ch-tally-out-server.csv "$work/stdout.txt"

# --- the table --------------------------------------------------------------------
echo "md5 of quilvo-cli tally's CSV on the server and on the file (each run):"
sort -u "$work/ch-md5.txt" | awk '{ print "  " $0 ($(NF - 2) == $NF ? "  same" : "  DIFFERENT") }'
echo "$(nproc) cores; load after: $(cut -d' ' -f1-3 /proc/loadavg); runs $runs; medians in seconds"
echo "server: quilvo-cli on the server; engine: clickhouse-client alone (RowBinary insert, plain GROUP BY,"
echo "  views: its --time); file: quilvo-cli (views: view-bench) on the file"
echo "server/engine: our cost over the engine's; file/server: above 1 means the server is faster"
printf '%-58s %9s %9s %9s %14s %12s\n' figure server engine file server/engine file/server
awk -F'\t' '
    { value[$1, $2] = $3; if (!($2 in order)) { order[$2] = ++n; name[n] = $2 } }
    function shown(v) { return v == "" ? "-" : v }
    function ratio(a, b) { return (a != "" && b != "" && b > 0) ? sprintf("%.2fx", a / b) : "-" }
    END {
        for (i = 1; i <= n; i++) {
            f = name[i]; s = value["server", f]; e = value["engine", f]; d = value["file", f]
            printf "%-58s %9s %9s %9s %14s %12s\n", f, shown(s), shown(e), shown(d), ratio(s, e),
                ratio(d, s != "" ? s : e)
        }
    }' "$results"
