#!/usr/bin/env bash
# An hourly appending run on a 10M-row store against importing its new lines alone:
#   bench/run-append-bench.sh BUILD WORK [RUNS]
# On a copy of a 10M-row database file (DB, default /tmp/cbench/ch-file-10000000.mdb) and on a
# ClickHouse server of its own holding the rows of the 10M-line log (LOG, default
# /tmp/cbench/ncsa-10000000.log): a live log that the store's ledger has read 100,000 lines of
# grows by 100,000 lines before each run, which `import --append` adds; the baseline imports the
# same 100,000 lines alone, into a new file or an empty server database. BATCH sets another number of lines.
# Medians of RUNS (3), the runs interleaved.
set -euo pipefail
build=${1:?usage: run-append-bench.sh BUILD WORK [RUNS]}
work=${2:?usage: run-append-bench.sh BUILD WORK [RUNS]}
runs=${3:-3}
db=${DB:-/tmp/cbench/ch-file-10000000.mdb}
log=${LOG:-/tmp/cbench/ncsa-10000000.log}
cli=$(realpath "$build/bin/quilvo-cli")
mkdir -p "$work"
work=$(realpath "$work")
here=$(dirname "$0")
. "$here/timing.sh"
. "$here/clickhouse-server.sh"
batch=${BATCH:-100000}
offset=(--utc-offset +0900)

# The lines of the live log: batch k (0 = read before the first run) is a slice of the 10M log.
slice() { sed -n "$(( $1 * batch + 1 )),$(( ($1 + 1) * batch ))p;$(( ($1 + 1) * batch ))q" "$log"; }
slice 0 > "$work/live-file.log"
cp "$work/live-file.log" "$work/live-server.log"

echo "copying the 10M-row database file ..." >&2
cp "$db" "$work/store.mdb"
rows_file=$(sqlite3 "$work/store.mdb" 'SELECT count(*) FROM WWW')

start_server
store="clickhouse://127.0.0.1:$http_port/default"
echo "importing the 10M-line log into the server ..." >&2
"$cli" import -o "$store" "${offset[@]}" "$log" > /dev/null

# The ledger reads the first batch of the live log (not timed).
"$cli" import --append -o "$work/store.mdb" "${offset[@]}" "$work/live-file.log" > /dev/null
"$cli" import --append -o "$store" "${offset[@]}" "$work/live-server.log" > /dev/null
rows_file=$((rows_file + batch))
rows_server=$((10000000 + batch))

: > "$work/results.txt"
for run in $(seq "$runs"); do
    slice "$run" > "$work/batch.log"
    cat "$work/batch.log" >> "$work/live-file.log"
    cat "$work/batch.log" >> "$work/live-server.log"
    rows_file=$((rows_file + batch)); rows_server=$((rows_server + batch))

    rm -f "$work/alone.mdb"
    echo "file-alone $(measure "$cli" import -o "$work/alone.mdb" "${offset[@]}" "$work/batch.log")" \
        >> "$work/results.txt"
    check_count "$batch"
    echo "file-append $(measure "$cli" import --append -o "$work/store.mdb" "${offset[@]}" "$work/live-file.log")" \
        >> "$work/results.txt"
    check_count "$rows_file"

    "$client_program" --port "$tcp_port" --query "CREATE DATABASE alone$run"
    echo "server-alone $(measure "$cli" import -o "clickhouse://127.0.0.1:$http_port/alone$run" "${offset[@]}" \
        "$work/batch.log")" >> "$work/results.txt"
    check_count "$batch"
    echo "server-append $(measure "$cli" import --append -o "$store" "${offset[@]}" "$work/live-server.log")" \
        >> "$work/results.txt"
    check_count "$rows_server"
done

printf '| store | %s lines alone, s | appended to the 10M-row store, s | difference, s | ratio |\n' "$batch"
printf '|---|---|---|---|---|\n'
for kind in file server; do
    alone=$(awk -v k="$kind-alone" '$1 == k { print $2 }' "$work/results.txt" | median)
    appended=$(awk -v k="$kind-append" '$1 == k { print $2 }' "$work/results.txt" | median)
    awk -v k="$kind" -v a="$alone" -v b="$appended" \
        'BEGIN { printf "| %s | %.2f | %.2f | %+.2f | %.2fx |\n", k, a, b, b - a, b / a }'
done
