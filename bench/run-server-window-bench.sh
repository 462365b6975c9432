#!/bin/bash
# The tally windows on a ClickHouse server beside the same windows on a
# database file of the same log: the first paint of each (tally-window-bench),
# medians of RUNS, file and server runs interleaved. The server is our own (a
# throw-away configuration and data folder under WORK_DIR, free ports on
# 127.0.0.1, stopped on exit), loaded by quilvo-cli import from LOG; DB is
# that log's database file, copied into WORK_DIR first (the original is only read).
#
# usage: bench/run-server-window-bench.sh BUILD_DIR LOG DB [WORK_DIR]
#   RUNS=3   runs per window and store
set -euo pipefail
# shellcheck source-path=SCRIPTDIR

build=${1:?usage: run-server-window-bench.sh BUILD_DIR LOG DB [WORK_DIR]}
log=${2:?usage: run-server-window-bench.sh BUILD_DIR LOG DB [WORK_DIR]}
db=${3:?usage: run-server-window-bench.sh BUILD_DIR LOG DB [WORK_DIR]}
work=${4:-${TMPDIR:-/tmp}/quilvo-window-bench}
runs=${RUNS:-3}
mkdir -p "$work"
work=$(cd "$work" && pwd)
source "$(dirname "$0")/clickhouse-server.sh"

start_server
store=clickhouse://127.0.0.1:$http_port/default
echo "clickhouse-server on 127.0.0.1:$http_port (tcp $tcp_port), $server_dir"
start=$(date +%s.%N)
"$build/bin/quilvo-cli" import -o "$store" --utc-offset +0900 --line-ends crlf --exclude none "$log"
echo "import into the server: $(echo "$(date +%s.%N) - $start" | bc) s"
cp "$db" "$work/window-bench.mdb"
mkdir -p "$work/settings"
QT_QPA_PLATFORM=offscreen "$build/bench/tally-window-bench" "$work/window-bench.mdb" "$work/settings" "$runs" "$store"
rm -f "$work/window-bench.mdb"
