#!/usr/bin/env bash
# Times the CPF recalculation ("cpf-recalc --recalc-wages", the heaviest: every run's wages and
# contributions are rewritten) on demo companies against the floor of reading the same rows
# once with plain SQL through the sqlite3 command, and records its peak memory.
#   bench/cpf_scale.sh [N ...]     sizes in employees (default 10000 20000)
#   BUILD_DIR                      release build folder (default build-bench)
# Results go to bench/results/cpf_scale.txt (and standard output).
#
# Times are given as wall time and as CPU time (user + system), the best of three rounds: on a
# shared machine the wall time of the run and of the floor move with the other load, their CPU
# times much less. The login (password check and the user's employee rows) is timed apart with
# the "employees" command and taken off. The demo company reports next-year bonuses for 2014,
# so the run also processes January to June 2015.
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 20000)
build=${BUILD_DIR:-build-bench}
results=bench/results/cpf_scale.txt
mkdir -p bench/results

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli=$PWD/$build/cli/yearend-cli

work=$(mktemp -d "${TMPDIR:-/tmp}/yearend-cpf-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT

# "wall cpu peak_KiB" of a command, its output thrown away.
measure() {
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null
    awk '{ printf "%.2f %.2f %d\n", $1, $2 + $3, $4 }' "$work/time.txt"
}

least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a + 0 < b + 0) ? a : b }'; }

floor_sql="SELECT * FROM P_HTRX WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM P_DTRXAW WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM P_DTRXOT WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM P_DTRXSF WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM P_DTRXRD WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM YTDEMPL WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM EMPVOL WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM CPFTRX WHERE PPERIOD BETWEEN '201401' AND '201506';
SELECT * FROM EMPBONUS WHERE PERIOD BETWEEN '201401' AND '201506';
SELECT * FROM EMPLOYEE;"

{
    echo "# CPF recalculation ($(date -u +%Y-%m-%d), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), Release build, SQLite file)"
    echo "# floor: sqlite3 SELECT * of the rows the run reads (pay runs and lines, YTDEMPL, EMPVOL, CPFTRX, EMPBONUS of 201401-201506, EMPLOYEE)"
    echo "# run: cpf-recalc --recalc-wages less the login; ratio = run / floor; peak: the cpf-recalc process, and the login alone (\"employees\")"
    printf '%-9s %8s %10s %10s %9s %9s %10s %10s %9s %15s\n' employees pay_rows floor_wall floor_cpu run_wall run_cpu ratio_wall ratio_cpu peak_MiB login_peak_MiB
} | tee "$results"

declare -A cpu_of wall_of
for n in "${sizes[@]}"; do
    root=$work/root-$n
    mkdir -p "$root"
    password=$("$cli" --data-root "$root" demo --employees "$n" | awk '$1 == "MASTER" { print $2 }')
    db=$root/COMPANY/DEMO/DEMO.db
    rows=$(sqlite3 "$db" "SELECT (SELECT COUNT(*) FROM P_HTRX) + (SELECT COUNT(*) FROM P_DTRXAW) +
                                 (SELECT COUNT(*) FROM P_DTRXOT) + (SELECT COUNT(*) FROM P_DTRXSF) +
                                 (SELECT COUNT(*) FROM P_DTRXRD) + (SELECT COUNT(*) FROM YTDEMPL)")
    cp "$db" "$work/start.db"
    # The best of three rounds, each recalculation on the company as generated.
    fwall=999999 fcpu=999999 lwall=999999 lcpu=999999 twall=999999 tcpu=999999 lpeak=0 peak=0
    for round in 1 2 3; do
        cp "$work/start.db" "$db"
        read -r w u _ < <(measure sqlite3 "$db" "$floor_sql")
        fwall=$(least "$fwall" "$w") fcpu=$(least "$fcpu" "$u")
        read -r w u m < <(YEAREND_PASSWORD="$password" measure "$cli" --data-root "$root" --company DEMO employees)
        lwall=$(least "$lwall" "$w") lcpu=$(least "$lcpu" "$u") lpeak=$((m > lpeak ? m : lpeak))
        read -r w u m < <(YEAREND_PASSWORD="$password" measure "$cli" --data-root "$root" --company DEMO cpf-recalc --recalc-wages)
        twall=$(least "$twall" "$w") tcpu=$(least "$tcpu" "$u") peak=$((m > peak ? m : peak))
    done
    rwall=$(awk -v t="$twall" -v l="$lwall" 'BEGIN { printf "%.2f", t - l }')
    rcpu=$(awk -v t="$tcpu" -v l="$lcpu" 'BEGIN { printf "%.2f", t - l }')
    cpu_of[$n]=$rcpu
    wall_of[$n]=$rwall
    printf '%-9s %8s %10s %10s %9s %9s %10s %10s %9s %15s\n' "$n" "$rows" "$fwall" "$fcpu" "$rwall" "$rcpu" \
        "$(awk -v r="$rwall" -v f="$fwall" 'BEGIN { printf "%.2f", r / f }')" \
        "$(awk -v r="$rcpu" -v f="$fcpu" 'BEGIN { printf "%.2f", r / f }')" "$((peak / 1024))" "$((lpeak / 1024))" |
        tee -a "$results"
done

# Growth between consecutive sizes: run time per employee should stay flat.
for ((i = 1; i < ${#sizes[@]}; ++i)); do
    a=${sizes[i - 1]}
    b=${sizes[i]}
    echo "# $b vs $a employees: run cpu x$(awk -v x="${cpu_of[$b]}" -v y="${cpu_of[$a]}" 'BEGIN { printf "%.2f", x / y }')," \
        "run wall x$(awk -v x="${wall_of[$b]}" -v y="${wall_of[$a]}" 'BEGIN { printf "%.2f", x / y }')" | tee -a "$results"
done
