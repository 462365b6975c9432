# Timing helpers the benchmark scripts source; they expect $work set.

# measure COMMAND...: prints "wall_seconds cpu_seconds peak_rss_kb"; the
# command's output stays in $work/stdout.txt and $work/stderr.txt.
measure() {
    if ! /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" > "$work/stdout.txt" 2> "$work/stderr.txt"; then
        echo "failed: $*" >&2
        cat "$work/stderr.txt" >&2
        exit 1
    fi
    awk 'END { printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time.txt"
}

# check_count N: the record count quilvo-cli printed at the end is N.
check_count() {
    stored=$(sed -n 's/.*総ﾚｺｰﾄﾞ数 \([0-9,]*\)件.*/\1/p' "$work/stdout.txt" | tr -d ,)
    [ "$stored" = "$1" ] || { echo "unexpected output: $(cat "$work/stdout.txt")" >&2; exit 1; }
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -1; }
