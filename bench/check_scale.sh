#!/usr/bin/env bash
# Times the year-end check (check-year) on demo companies against the IR8A run alone (ir8a),
# both without the login, and records their peak memory.
#   bench/check_scale.sh [N ...]     default: 50000
# YE_BENCH_BUILD names the Release build folder (default build-bench).
# Results go to bench/results/check_scale.txt (and standard output).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps
build=${YE_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli="$PWD/$build/cli/yearend-cli"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50000)
out=bench/results/check_scale.txt
work=$(mktemp -d /tmp/yearend-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

seconds() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1; }

{
  echo "# Year-end check against the IR8A run ($(date -u +%Y-%m-%d), $(nproc) cores, Release build, shared machine)"
  echo "# employees  login_s  ir8a_s  check_s  ratio  ir8a_peak_MB  check_peak_MB  findings"
} | tee "$out"
for n in "${sizes[@]}"; do
  root="$work/$n"
  mkdir -p "$root"
  password=$("$cli" --data-root "$root" demo --employees "$n" | awk '$1 == "MASTER" {print $2}')
  export YEAREND_PASSWORD="$password"
  read -r login _ < <(seconds "$cli" --data-root "$root" --company DEMO employees)
  read -r ir8a ir8aPeak < <(seconds "$cli" --data-root "$root" --company DEMO ir8a)
  # check-year exits 1 when it lists findings.
  /usr/bin/time -f "%e %M" -o "$work/time" "$cli" --data-root "$root" --company DEMO check-year \
    >"$work/check.out" 2>/dev/null || true
  read -r check checkPeak < <(tail -n 1 "$work/time")
  findings=$(awk -F': *' '/^Findings/ {print $2}' "$work/check.out")
  unset YEAREND_PASSWORD
  runIr8a=$(awk -v t="$ir8a" -v l="$login" 'BEGIN { printf "%.2f", t - l }')
  runCheck=$(awk -v t="$check" -v l="$login" 'BEGIN { printf "%.2f", t - l }')
  ratio=$(awk -v c="$runCheck" -v r="$runIr8a" 'BEGIN { printf "%.2f", c / r }')
  printf "%10s  %7s  %6s  %7s  %5s  %12s  %13s  %8s\n" "$n" "$login" "$runIr8a" "$runCheck" \
    "$ratio" "$((ir8aPeak / 1024))" "$((checkPeak / 1024))" "$findings" | tee -a "$out"
done
