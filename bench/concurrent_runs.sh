#!/usr/bin/env bash
# Several users at once on one company: two users' IR8A runs (MASTER and PAYADM), a CPF
# recalculation (CLERK1) and an Income Tax Format submission (SALESHR) started at the same
# moment, on the embedded SQLite store and on PostgreSQL, on the generated demo company.
# Each result must equal the one its run gives alone (the runs one after the other, from the
# same start); the script prints the times of both ways and stops with status 1 on a
# difference or a failed run. Then one user twice: a submission and an IR8A run of the same
# user ID at once, which the user's run lock puts one after the other.
#   bench/concurrent_runs.sh [N]   employees (default 10000)
#   BUILD_DIR                      release build folder (default build-bench)
# PostgreSQL: a throwaway cluster is started with scripts/pg-cluster (skipped with a note
# when the server programs are missing). Results go to bench/results/concurrent_runs.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

n=${1:-10000}
build=${BUILD_DIR:-build-bench}
results=bench/results/concurrent_runs.txt
mkdir -p bench/results

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" yearend-cli >/dev/null
cli=$PWD/$build/cli/yearend-cli

work=$(mktemp -d "${TMPDIR:-/tmp}/yearend-concurrent.XXXXXX")
# The cluster's own folder: the server's user must reach it, which a private work folder
# does not allow.
pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/yearend-concurrent-pg.XXXXXX")
cleanup() {
    scripts/pg-cluster stop "$pg_dir" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# The demo company on the embedded store, its users' passwords, and a copy of the start.
root=$work/root
mkdir -p "$root"
"$cli" --data-root "$root" demo --employees "$n" >"$work/demo.txt"
declare -A pass
for u in MASTER PAYADM SALESHR CLERK1; do
    pass[$u]=$(awk -v u="$u" '$1 == u { print $2 }' "$work/demo.txt")
done
sqlite_db=$root/COMPANY/DEMO/DEMO.db
cp "$sqlite_db" "$work/start.db"

# Copies every table of the demo file into the PostgreSQL company (schema made by init-company).
copy_to_postgres() {
    local schema=company_demo table cols
    psql -q -v ON_ERROR_STOP=1 -c "DROP SCHEMA IF EXISTS $schema CASCADE" >/dev/null
    "$cli" --ini "$work/remote.ini" init-company DEMO --name "Demo Pte Ltd" >/dev/null
    for table in $(sqlite3 "$work/start.db" "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"); do
        [ "$(sqlite3 "$work/start.db" "SELECT COUNT(*) FROM \"$table\"")" -gt 0 ] || continue
        cols=$(sqlite3 "$work/start.db" "SELECT group_concat('\"' || lower(name) || '\"', ',') FROM pragma_table_info('$table')")
        sqlite3 -csv "$work/start.db" "SELECT * FROM \"$table\"" >"$work/table.csv"
        psql -q -v ON_ERROR_STOP=1 -c "\\copy $schema.\"${table,,}\" ($cols) FROM '$work/table.csv' CSV" >/dev/null
    done
    # Identity columns go on after the copied numbers.
    psql -q -v ON_ERROR_STOP=1 -At -c "SELECT format('SELECT setval(pg_get_serial_sequence(%L, %L), COALESCE(MAX(%I), 0) + 1, false) FROM %I.%I;', table_schema || '.' || quote_ident(table_name), column_name, column_name, table_schema, table_name) FROM information_schema.columns WHERE table_schema = '$schema' AND is_identity = 'YES'" |
        psql -q -v ON_ERROR_STOP=1 >/dev/null
}

restore() {
    if [ "$1" = sqlite ]; then cp "$work/start.db" "$sqlite_db"; else copy_to_postgres; fi
}

# The global arguments of a store.
args_of() {
    if [ "$1" = sqlite ]; then echo "--data-root $root --company DEMO"; else echo "--ini $work/remote.ini --company DEMO"; fi
}

# Starts one run in the background: name, store, user, command...
start_run() {
    local name=$1 store=$2 user=$3
    shift 3
    # shellcheck disable=SC2046
    YEAREND_PASSWORD=${pass[$user]} /usr/bin/time -f "%e" -o "$work/$name.time" \
        "$cli" $(args_of "$store") --user "$user" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids[$name]=$!
}

# What each run leaves: the user's IR8A records, the recalculated CPF records, the file.
snapshot_results() {
    local store=$1 phase=$2 sql_ir8ar sql_ytd
    sql_ir8ar="SELECT USERID, EMPCODE, TYPE, GROSSWAGE, BONUS, TOTAL, CPFEE, FUNDAMT, MOSQ FROM IR8AR WHERE USERID IN ('MASTER', 'PAYADM') ORDER BY USERID, EMPCODE, TYPE"
    sql_ytd="SELECT EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, OWCPFEMPEE, AWCPFEMPEE, OWCPFEMPER, AWCPFEMPER FROM YTDEMPL ORDER BY EMPCODE, PERIOD, CYCLE"
    if [ "$store" = sqlite ]; then
        sqlite3 "$sqlite_db" "$sql_ir8ar" | sed 's/\.0\b//g' >"$work/$store-$phase-ir8ar.txt"
        sqlite3 "$sqlite_db" "$sql_ytd" | sed 's/\.0\b//g' >"$work/$store-$phase-ytdempl.txt"
    else
        psql -At -c "SET search_path TO company_demo; $sql_ir8ar" | sed 's/\.0000\b//g' >"$work/$store-$phase-ir8ar.txt"
        psql -At -c "SET search_path TO company_demo; $sql_ytd" | sed 's/\.0000\b//g' >"$work/$store-$phase-ytdempl.txt"
    fi
    cp "$work/out/DEMO_IR8A.txt" "$work/$store-$phase-ir8a-file.txt"
}

declare -A pids
failed=0
run_phase() {
    local store=$1 phase=$2 name
    rm -rf "$work/out" && mkdir -p "$work/out"
    restore "$store"
    local t0 t1
    t0=$(date +%s.%N)
    if [ "$phase" = alone ]; then
        for name in cpf ir8a-master ir8a-payadm submit; do
            case $name in
            cpf) start_run cpf "$store" CLERK1 cpf-recalc ;;
            ir8a-master) start_run ir8a-master "$store" MASTER ir8a ;;
            ir8a-payadm) start_run ir8a-payadm "$store" PAYADM ir8a ;;
            submit) start_run submit "$store" SALESHR submit-text --out "$work/out" ;;
            esac
            wait "${pids[$name]}" || { echo "$store $phase: $name failed: $(cat "$work/$name.err")"; failed=1; }
            cp "$work/$name.time" "$work/$store-$phase-$name.time"
        done
    else
        start_run cpf "$store" CLERK1 cpf-recalc
        start_run ir8a-master "$store" MASTER ir8a
        start_run ir8a-payadm "$store" PAYADM ir8a
        start_run submit "$store" SALESHR submit-text --out "$work/out"
        for name in cpf ir8a-master ir8a-payadm submit; do
            wait "${pids[$name]}" || { echo "$store $phase: $name failed: $(cat "$work/$name.err")"; failed=1; }
            cp "$work/$name.time" "$work/$store-$phase-$name.time"
        done
    fi
    t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", b - a }' >"$work/$store-$phase-total.time"
    snapshot_results "$store" "$phase"
}

stores=(sqlite)
if pg_env=$(scripts/pg-cluster start "$pg_dir" 2>/dev/null) && [ -n "$pg_env" ]; then
    eval "$pg_env"
    printf '[SETTING]\nSERVERTYPE=REMOTE\n' >"$work/remote.ini"
    stores+=(postgres)
else
    echo "# PostgreSQL server programs not found: the PostgreSQL store is not measured" | tee -a "$results"
fi

{
    echo "# Several users at once ($(date -u +%Y-%m-%d), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg) at start, Release build, $n employees; machine shared with other work)"
    echo "# alone: the four runs one after the other from the same start; together: started at the same moment. Seconds of wall time."
    printf '%-9s %-9s %8s %12s %12s %8s %8s  %s\n' store way cpf ir8a_MASTER ir8a_PAYADM submit total results
} | tee "$results"

for store in "${stores[@]}"; do
    for phase in alone together; do
        run_phase "$store" "$phase"
    done
    same=yes
    for part in ir8ar ytdempl ir8a-file; do
        if ! cmp -s "$work/$store-alone-$part.txt" "$work/$store-together-$part.txt"; then
            same="DIFFERENT ($part)"
            failed=1
            break
        fi
    done
    for phase in alone together; do
        printf '%-9s %-9s %8s %12s %12s %8s %8s  %s\n' "$store" "$phase" \
            "$(cat "$work/$store-$phase-cpf.time")" "$(cat "$work/$store-$phase-ir8a-master.time")" \
            "$(cat "$work/$store-$phase-ir8a-payadm.time")" "$(cat "$work/$store-$phase-submit.time")" \
            "$(cat "$work/$store-$phase-total.time")" \
            "$([ "$phase" = together ] && echo "equal to alone: $same" || echo "IR8A records $(wc -l <"$work/$store-alone-ir8ar.txt"), file lines $(wc -l <"$work/$store-alone-ir8a-file.txt")")" |
            tee -a "$results"
    done
done

# One user twice: SALESHR's submission and, a second later, SALESHR's IR8A run of three
# employees (a second clerk sharing the ID). The run lock makes the second wait for the first
# (or stop with "Another run of user SALESHR is in progress" after the busy timeout); the
# submission's IR8A file must equal the one of the submission alone from the same start.
{
    echo "# One user twice: SALESHR submit-text, and 1 s later SALESHR ir8a --from E000001 --to E000003. Seconds of wall time."
    printf '%-9s %-9s %8s %8s %8s  %s\n' store way submit ir8a total results
} | tee -a "$results"
for store in "${stores[@]}"; do
    rm -rf "$work/out" && mkdir -p "$work/out"
    restore "$store"
    start_run same-alone "$store" SALESHR submit-text --out "$work/out"
    wait "${pids[same-alone]}" || { echo "$store same user: the submission alone failed: $(cat "$work/same-alone.err")"; failed=1; }
    cp "$work/out/DEMO_IR8A.txt" "$work/$store-same-alone-ir8a-file.txt"
    printf '%-9s %-9s %8s %8s %8s  %s\n' "$store" alone "$(cat "$work/same-alone.time")" - \
        "$(cat "$work/same-alone.time")" "file lines $(wc -l <"$work/$store-same-alone-ir8a-file.txt")" | tee -a "$results"

    rm -rf "$work/out" && mkdir -p "$work/out"
    restore "$store"
    t0=$(date +%s.%N)
    start_run same-submit "$store" SALESHR submit-text --out "$work/out"
    sleep 1
    start_run same-ir8a "$store" SALESHR ir8a --from E000001 --to E000003
    submit_status=0 ir8a_status=0
    wait "${pids[same-submit]}" || submit_status=$?
    wait "${pids[same-ir8a]}" || ir8a_status=$?
    t1=$(date +%s.%N)
    verdict="submission exit $submit_status, ir8a exit $ir8a_status"
    if [ "$ir8a_status" != 0 ]; then
        if grep -q "Another run of user SALESHR is in progress" "$work/same-ir8a.err"; then
            verdict+=" (stopped: $(grep -o 'Another run of user SALESHR[^)]*)' "$work/same-ir8a.err"))"
        else
            verdict+=" (FAILED: $(tr '\n' ' ' <"$work/same-ir8a.err"))"
            failed=1
        fi
    fi
    if [ "$submit_status" != 0 ] || ! cmp -s "$work/out/DEMO_IR8A.txt" "$work/$store-same-alone-ir8a-file.txt"; then
        verdict+=", submission file DIFFERENT from alone"
        failed=1
    else
        verdict+=", submission file equal to alone"
    fi
    printf '%-9s %-9s %8s %8s %8s  %s\n' "$store" together "$(cat "$work/same-submit.time")" \
        "$(cat "$work/same-ir8a.time")" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')" \
        "$verdict" | tee -a "$results"
done
exit "$failed"
