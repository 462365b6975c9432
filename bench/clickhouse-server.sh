# shellcheck shell=bash
# A ClickHouse server of the benchmark's own, which the scripts source: start_server
# writes a throw-away configuration and data folder under $work, starts
# Debian's clickhouse-server on free ports of 127.0.0.1 only (sets http_port and
# tcp_port) and stops it, and removes the folder, when the script exits, also on failure.
: "${work:?set work before sourcing clickhouse-server.sh}"
server_program=/usr/sbin/clickhouse-server
client_program=/usr/bin/clickhouse-client
server_dir=
server_pid=
stop_server() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2> /dev/null; then
        kill "$server_pid"
        for _ in $(seq 100); do kill -0 "$server_pid" 2> /dev/null || break; sleep 0.1; done
        kill -9 "$server_pid" 2> /dev/null || true
    fi
    [ -z "$server_dir" ] || rm -rf "$server_dir"
}

# Three ports nobody listens on now, each held while the next is chosen.
free_ports() {
    python3 -c 'import socket
held = [socket.socket() for _ in range(3)]
for s in held: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in held))'
}

write_config() {
    cat > "$server_dir/config.xml" << EOF
<?xml version="1.0"?>
<yandex>
  <logger><level>warning</level><log>$server_dir/server.log</log><errorlog>$server_dir/server.err.log</errorlog>
    <console>0</console></logger>
  <listen_host>127.0.0.1</listen_host>
  <http_port>$http_port</http_port>
  <tcp_port>$tcp_port</tcp_port>
  <interserver_http_port>$interserver_port</interserver_http_port>
  <interserver_http_host>127.0.0.1</interserver_http_host>
  <path>$server_dir/data/</path>
  <tmp_path>$server_dir/data/tmp/</tmp_path>
  <user_files_path>$server_dir/data/user_files/</user_files_path>
  <format_schema_path>$server_dir/data/format_schemas/</format_schema_path>
  <users_config>$server_dir/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <mark_cache_size>1073741824</mark_cache_size>
  <uncompressed_cache_size>1073741824</uncompressed_cache_size>
  <mlock_executable>false</mlock_executable>
</yandex>
EOF
    cat > "$server_dir/users.xml" << EOF
<?xml version="1.0"?>
<yandex>
  <profiles><default/></profiles>
  <users><default><password></password><networks><ip>127.0.0.1</ip></networks>
    <profile>default</profile><quota>default</quota></default></users>
  <quotas><default/></quotas>
</yandex>
EOF
}

start_server() {
    server_dir=$(mktemp -d "$work/clickhouse-XXXXXX")
    trap stop_server EXIT
    trap 'exit 130' INT TERM
    for _ in 1 2 3; do
        read -r http_port tcp_port interserver_port < <(free_ports)
        write_config
        "$server_program" --config-file="$server_dir/config.xml" > "$server_dir/console.log" 2>&1 &
        server_pid=$!
        for _ in $(seq 300); do
            if ! kill -0 "$server_pid" 2> /dev/null; then
                break
            fi
            if [ "$("$client_program" --port "$tcp_port" --query 'SELECT 1' 2> /dev/null)" = 1 ]; then
                return 0
            fi
            sleep 0.1
        done
        stop_server_process
        # Another program may have taken a port between our look and the server's bind.
        grep -qs 'Address already in use' "$server_dir/console.log" "$server_dir/server.err.log" || break
    done
    echo "clickhouse-server did not start:" >&2
    tail -20 "$server_dir/console.log" "$server_dir/server.err.log" >&2 || true
    exit 1
}
stop_server_process() {
    kill "$server_pid" 2> /dev/null || true
    wait "$server_pid" 2> /dev/null || true
    server_pid=
}

