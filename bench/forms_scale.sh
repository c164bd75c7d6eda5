#!/usr/bin/env bash
# Times printing the IR8A, IR8S and Appendix 8A forms of demo companies to PDF files (each
# command runs the IR8A computation first, as the print dialog does) and records pages per
# second and the command's peak memory. The forms are written page by page, so the peak should
# not grow with the number of pages.
#   bench/forms_scale.sh [N ...]     default: 10000
# Results go to bench/results/forms_scale.txt (and standard output).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli="$PWD/$build/cli/yearend-cli"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000)
out=bench/results/forms_scale.txt
work=$(mktemp -d /tmp/yearend-forms-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

{
  echo "# Form printing to PDF ($(date -u +%Y-%m-%d), $(nproc) cores, Release build)"
  echo "# employees  form        pages  total_s  pages_per_s  peak_MB"
} | tee "$out"
for n in "${sizes[@]}"; do
  root="$work/$n"
  mkdir -p "$root"
  password=$("$cli" --data-root "$root" demo --employees "$n" | awk '$1 == "MASTER" {print $2}')
  for form in "1 IR8A" "2 IR8S" "3 Appendix8A"; do
    set -- $form
    pdf="$root/form$1.pdf"
    log="$root/form$1.log"
    YEAREND_PASSWORD="$password" /usr/bin/time -f "%e %M" -o "$root/time$1" \
      "$cli" --data-root "$root" --company DEMO print "$1" --pdf "$pdf" >"$log"
    read -r seconds peak <"$root/time$1"
    pages=$(sed -n 's/.*Pages=\([0-9]*\).*/\1/p' "$log")
    rate=$(awk -v p="$pages" -v s="$seconds" 'BEGIN { printf "%.1f", p / s }')
    printf "%10s  %-12s %6s  %7s  %11s  %7s\n" "$n" "$2" "$pages" "$seconds" "$rate" "$((peak / 1024))" | tee -a "$out"
    rm -f "$pdf"
  done
done
