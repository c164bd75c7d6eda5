#!/usr/bin/env bash
# Times the Income Tax Format run (IR8A computation and every file: IR8A, IR8S, Appendix 8A,
# Appendix 8B bands) against the IR8A run alone, side by side on the same demo company, and
# records both peak memories. The files of one run may hold at most 9,999 employees, so both
# runs are made under a saved selection of the first 9,000 employees ("BENCH").
#   bench/income_tax_scale.sh [N ...]     default: 10000 50000
# Results go to bench/results/income_tax_scale.txt (and standard output).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli="$PWD/$build/cli/yearend-cli"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 50000)
out=bench/results/income_tax_scale.txt
work=$(mktemp -d /tmp/yearend-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

seconds() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1; }

{
  echo "# Income Tax Format run against the IR8A run alone ($(date -u +%Y-%m-%d), $(nproc) cores, Release build, shared machine)"
  echo "# employees  selected  login_s  ir8a_s  files_s  ratio  ir8a_peak_MB  files_peak_MB"
} | tee "$out"
for n in "${sizes[@]}"; do
  root="$work/$n"
  mkdir -p "$root/files"
  password=$("$cli" --data-root "$root" demo --employees "$n" | awk '$1 == "MASTER" {print $2}')
  db="$root/COMPANY/DEMO/DEMO.db"
  last=$(sqlite3 "$db" "SELECT EMP_NO FROM EMPLOYEE ORDER BY EMP_NO LIMIT 1 OFFSET 8999;")
  sqlite3 "$db" "INSERT INTO QUERYHD (CODE, DESCRIPTION, COMPANY) VALUES ('BENCH', 'First 9000', '');
    INSERT INTO QUERY (CODE, STATUS, FIELDNO, DESCRIPTION, OP, VALUE, STATUS2, RELATION, TYPE, FIELD)
    VALUES ('BENCH', '', 0, 'Employee No', '<=', '$last', '', '', 'A', 'EMP_NO');"
  run() { YEAREND_PASSWORD="$password" seconds "$cli" --data-root "$root" --company DEMO --query BENCH "$@"; }
  read -r login _ < <(run employees)
  selected=$(YEAREND_PASSWORD="$password" "$cli" --data-root "$root" --company DEMO --query BENCH employees | wc -l)
  read -r ir8a ir8a_peak < <(run ir8a)
  read -r files files_peak < <(run submit-text --out "$root/files")
  ls "$root/files" | grep -q IR8A || { echo "submit-text wrote no IR8A file for $n employees" >&2; exit 1; }
  ir8a_run=$(awk -v t="$ir8a" -v l="$login" 'BEGIN { printf "%.2f", t - l }')
  files_run=$(awk -v t="$files" -v l="$login" 'BEGIN { printf "%.2f", t - l }')
  ratio=$(awk -v a="$files_run" -v b="$ir8a_run" 'BEGIN { printf "%.2f", a / b }')
  printf "%10s  %8s  %7s  %6s  %7s  %5s  %12s  %13s\n" "$n" "$selected" "$login" "$ir8a_run" \
    "$files_run" "$ratio" "$((ir8a_peak / 1024))" "$((files_peak / 1024))" | tee -a "$out"
done
