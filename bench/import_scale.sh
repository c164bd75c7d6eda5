#!/usr/bin/env bash
# Times the benefit import (import-benefits) of a file of one line per employee on a demo
# company, against the floor of loading the same file into a table with the sqlite3 command,
# and records the peak memory of each run (files of different sizes on the same company: the
# peak stays flat in the file size).
#   bench/import_scale.sh [LINES ...]     default: 2000 10000 (on a company of the largest)
# Results go to bench/results/import_scale.txt (and standard output).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli="$PWD/$build/cli/yearend-cli"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 10000)
largest=$(printf '%s\n' "${sizes[@]}" | sort -n | tail -n 1)
out=bench/results/import_scale.txt
work=$(mktemp -d /tmp/yearend-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

seconds() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1; }

root="$work/company"
mkdir -p "$root"
password=$("$cli" --data-root "$root" demo --employees "$largest" | awk '$1 == "MASTER" {print $2}')
db="$root/COMPANY/DEMO/DEMO.db"
run() { YEAREND_PASSWORD="$password" seconds "$cli" --data-root "$root" --company DEMO "$@"; }

# A benefit file as a spreadsheet writes it: quoted addresses with commas, amounts with cents.
employees=$(YEAREND_PASSWORD="$password" "$cli" --data-root "$root" --company DEMO employees |
  grep -v '^Emp Size')
"$cli" --data-root "$root" import-benefits --template "$work/heading.csv" >/dev/null
write_file() {
  local lines=$1 file=$2
  {
    cat "$work/heading.csv"
    echo "$employees" | head -n "$lines" | awk -F'\n' '{
      printf "%s,8400.00,\"BLK %d, #01-%02d\",ORCHARD ROAD,SINGAPORE,238801,01/01/2014,31/12/2014,365,", $1, NR, NR % 90
      printf "12000.00,0,0,0,0,0,0,120.50,0,0,0,0,0,0,420.00,0,0,0,0,0,0,N,0,0,0,0,0,0,0,0,500.25,"
      printf "\"CAR, DRIVER\",,700.00,0,2400.00,0,0,P,2\r\n"
    }'
  } >"$file"
}

{
  echo "# Benefit import ($(date -u +%Y-%m-%d), $(nproc) cores, Release build, company of $largest employees)"
  echo "# lines  floor_s  login_s  check_s  insert_s  update_s  ratio_insert_to_floor  ratio_update_to_floor  peak_MB_check  peak_MB_update"
} | tee "$out"
read -r login _ < <(run employees)
for n in "${sizes[@]}"; do
  file="$work/bik-$n.csv"
  write_file "$n" "$file"
  sqlite3 "$db" "DELETE FROM IRDX8A;"
  # The floor: the same file read by sqlite3 into a scratch table of the company's store.
  read -r floor _ < <(seconds sqlite3 "$db" ".import --csv $file BENCH_IMPORT_$n")
  sqlite3 "$db" "DROP TABLE BENCH_IMPORT_$n;"
  read -r check checkPeak < <(run import-benefits "$file" --check)
  read -r insert _ < <(run import-benefits "$file")
  read -r update updatePeak < <(run import-benefits "$file")
  stored=$(sqlite3 "$db" "SELECT COUNT(*) FROM IRDX8A WHERE YEAR = '2014' AND REC_ID = 'O';")
  [ "$stored" = "$n" ] || { echo "expected $n stored rows, found $stored" >&2; exit 1; }
  net() { awk -v t="$1" -v l="$login" 'BEGIN { printf "%.2f", t - l }'; }
  ratio() { awk -v r="$1" -v f="$floor" 'BEGIN { printf "%.1f", r / f }'; }
  c=$(net "$check"); i=$(net "$insert"); u=$(net "$update")
  printf "%7s  %7s  %7s  %7s  %8s  %8s  %21s  %21s  %13s  %14s\n" "$n" "$floor" "$login" "$c" "$i" "$u" \
    "$(ratio "$i")" "$(ratio "$u")" "$((checkPeak / 1024))" "$((updatePeak / 1024))" | tee -a "$out"
done
