#!/usr/bin/env bash
# Times the IR8A run on demo companies against the floor of reading the same source rows once
# with the sqlite3 command, and records its peak memory.
#   bench/ir8a_scale.sh [N ...]     default: 10000 50000
# Results go to bench/results/ir8a_scale.txt (and standard output).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli="$PWD/$build/cli/yearend-cli"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 50000)
out=bench/results/ir8a_scale.txt
work=$(mktemp -d /tmp/yearend-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

seconds() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1; }

{
  echo "# IR8A run ($(date -u +%Y-%m-%d), $(nproc) cores, Release build)"
  echo "# employees  floor_s  login_s  ir8a_s  ratio_to_floor  ir8a_peak_MB"
} | tee "$out"
for n in "${sizes[@]}"; do
  root="$work/$n"
  mkdir -p "$root"
  password=$("$cli" --data-root "$root" demo --employees "$n" | awk '$1 == "MASTER" {print $2}')
  db="$root/COMPANY/DEMO/DEMO.db"
  read -r floor _ < <(seconds sqlite3 "$db" "SELECT * FROM P_HTRX; SELECT * FROM P_DTRXAW; SELECT * FROM P_DTRXOT;
    SELECT * FROM P_DTRXSF; SELECT * FROM YTDEMPL; SELECT * FROM EMPLOYEE;")
  # The login prepares the user's employee rows; the IR8A command does the same before it runs.
  read -r login _ < <(YEAREND_PASSWORD="$password" seconds "$cli" --data-root "$root" --company DEMO employees)
  read -r total peak < <(YEAREND_PASSWORD="$password" seconds "$cli" --data-root "$root" --company DEMO ir8a)
  run=$(awk -v t="$total" -v l="$login" 'BEGIN { printf "%.2f", t - l }')
  ratio=$(awk -v r="$run" -v f="$floor" 'BEGIN { printf "%.2f", r / f }')
  printf "%10s  %7s  %7s  %6s  %14s  %12s\n" "$n" "$floor" "$login" "$run" "$ratio" "$((peak / 1024))" | tee -a "$out"
done
