#!/usr/bin/env bash
# Demo companies of growing size: the generator's wall time and peak memory, and the floor that
# later runs are compared to, the time to read every pay row once with plain SQL through the
# sqlite3 command. Results go to bench/results/demo_scale.txt.
#   bench/demo_scale.sh [N ...]     sizes in employees (default 1000 10000 50000)
#   BUILD_DIR                       release build folder (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 50000)
build=${BUILD_DIR:-build-bench}
results=bench/results/demo_scale.txt

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli=$build/cli/yearend-cli

work=$(mktemp -d "${TMPDIR:-/tmp}/yearend-demo-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Seconds of wall time of a command, its output thrown away.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }' 
}

{
    echo "Demo company scale ($(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
    echo "generator: yearend-cli demo --employees N (release build, SQLite file)"
    echo "read: sqlite3 SELECT * of P_HTRX, P_DTRXAW, P_DTRXOT, P_DTRXSF, YTDEMPL, output discarded"
    echo
    printf '%-9s %10s %12s %10s %10s %12s %9s %9s\n' employees pay_runs pay_rows db_MiB gen_s gen_peak_MiB read_s rows/s
} | tee "$results"

for n in "${sizes[@]}"; do
    root=$work/root-$n
    mkdir -p "$root"
    /usr/bin/time -v -o "$work/time-$n.txt" "$cli" --data-root "$root" demo --employees "$n" >/dev/null
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time-$n.txt")
    gen=$(echo "$wall" | awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
    peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time-$n.txt")
    db=$root/COMPANY/DEMO/DEMO.db
    runs=$(sqlite3 "$db" "SELECT COUNT(*) FROM P_HTRX")
    rows=$(sqlite3 "$db" "SELECT (SELECT COUNT(*) FROM P_HTRX) + (SELECT COUNT(*) FROM P_DTRXAW) +
                                 (SELECT COUNT(*) FROM P_DTRXOT) + (SELECT COUNT(*) FROM P_DTRXSF) +
                                 (SELECT COUNT(*) FROM YTDEMPL)")
    size=$(du -m "$db" | cut -f1)
    sqlite3 "$db" "SELECT COUNT(*) FROM P_HTRX" >/dev/null  # warm the page cache once
    read=$(seconds sqlite3 "$db" "SELECT * FROM P_HTRX; SELECT * FROM P_DTRXAW; SELECT * FROM P_DTRXOT;
                                  SELECT * FROM P_DTRXSF; SELECT * FROM YTDEMPL;")
    rate=$(awk -v r="$rows" -v s="$read" 'BEGIN { printf "%.0f", r / s }')
    printf '%-9s %10s %12s %10s %10.1f %12s %9.2f %9s\n' "$n" "$runs" "$rows" "$size" "$gen" "$peak" "$read" "$rate" |
        tee -a "$results"
    rm -rf "$root"
done
