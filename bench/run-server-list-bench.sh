#!/bin/bash
# The list window's pages of a server's list (server-list-bench) on a log
# imported into a server of our own: a throw-away configuration and data
# folder under WORK_DIR, free ports on 127.0.0.1, stopped on exit.
#
# usage: bench/run-server-list-bench.sh BUILD_DIR LOG [WORK_DIR]
#   RUNS=3   runs per figure (medians)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR

build=${1:?usage: run-server-list-bench.sh BUILD_DIR LOG [WORK_DIR]}
log=${2:?usage: run-server-list-bench.sh BUILD_DIR LOG [WORK_DIR]}
work=${3:-$build/server-list-bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
source "$(dirname "$0")/clickhouse-server.sh"

start_server
store=clickhouse://127.0.0.1:$http_port/default
echo "clickhouse-server on 127.0.0.1:$http_port, $server_dir"
/usr/bin/time -f 'import: %e s' "$build/bin/quilvo-cli" import -o "$store" --utc-offset +0900 "$log" > /dev/null
"$build/bench/server-list-bench" "$http_port" default "${RUNS:-3}"
