#!/bin/sh
# Runs the fuzz targets side by side, each for a set time, and tells how
# many inputs each tried, how many a second, and whether one crashed.
#   sh fuzz/run.sh BUILD SECONDS WORK [--fresh] [TARGET...]
#   sh fuzz/run.sh BUILD --replay WORK [TARGET...]
# BUILD holds the targets (see fuzz/CMakeLists.txt). New inputs worth keeping
# go to WORK/<target> (emptied first with --fresh); fuzz/corpus/<target> is
# read as the seed corpus and never written. Crashing inputs are saved in
# WORK/<target>-crashes/; once the fault is fixed, copy them into
# fuzz/corpus/<target>/ so that every later run tries them again.
# --replay runs every input of fuzz/corpus/<target> once and stops: with the
# sanitizers built in, that is the regression run of `make test`.
# FUZZ_DRIVER_WORKERS (default 2): processes for fuzz_driver, the slowest
# target, sharing its corpus (each picks up what the others found); every
# other target runs in one. FUZZ_RUNS (default none): a target stops once its
# processes have tried that many inputs, leaving its core to the others.
set -u
build=$1
seconds=$2
work=$3
shift 3
fresh=0
if [ "${1:-}" = "--fresh" ]; then
  fresh=1
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-"fuzz_bank_amount fuzz_content fuzz_driver fuzz_store_load"}

driver_workers=${FUZZ_DRIVER_WORKERS:-2}
goal=${FUZZ_RUNS:-}

workers_of() {
  if [ "$1" = fuzz_driver ] && [ "$seconds" != --replay ]; then echo "$driver_workers"; else echo 1; fi
}

# One process of target $1, worker $2 of $3.
fuzz() {
  t=$1
  n=$2
  of=$3
  dict=""
  [ -f "$here/$t.dict" ] && dict="-dict=$here/$t.dict"
  # Every driver command is short: a kilobyte of them reaches what longer inputs would, sooner.
  maxlen=65536
  [ "$t" = fuzz_driver ] && maxlen=1024
  if [ "$seconds" = --replay ]; then
    time="-runs=0"
    maxlen=0  # seeds of any length, as they are
  else
    time="-max_total_time=$seconds"
    # Each worker tries its share of the goal.
    [ -n "$goal" ] && time="$time -runs=$(( (goal + of - 1) / of ))"
  fi
  # The game's diagnostics go to standard error: -close_fd_mask=2 keeps them
  # out of the way, and libFuzzer still reports a crash.
  "$build/$t" $dict $time -print_final_stats=1 -close_fd_mask=2 -max_len=$maxlen -timeout=20 \
    -rss_limit_mb=4096 -artifact_prefix="$work/$t-crashes/" "$work/$t" "$here/corpus/$t" >"$work/$t.$n.log" 2>&1
  echo $? >"$work/$t.$n.status"
}

for t in $targets; do
  [ "$fresh" = 1 ] || [ "$seconds" = --replay ] && rm -rf "${work:?}/$t" "${work:?}/$t-crashes"
  mkdir -p "$work/$t" "$work/$t-crashes"
  rm -f "$work/$t".*.status "$work/$t".*.log
  of=$(workers_of "$t")
  n=1
  while [ "$n" -le "$of" ]; do
    fuzz "$t" "$n" "$of" &
    n=$((n + 1))
  done
done
wait

failed=0
for t in $targets; do
  of=$(workers_of "$t")
  runs=0
  rate=0
  status=0
  n=1
  while [ "$n" -le "$of" ]; do
    log="$work/$t.$n.log"
    s=$(cat "$work/$t.$n.status" 2>/dev/null || echo 1)
    [ "$s" -eq 0 ] || { status=$s; bad=$log; }
    r=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    a=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    runs=$((runs + ${r:-0}))
    rate=$((rate + ${a:-0}))
    n=$((n + 1))
  done
  workers=""
  [ "$of" -gt 1 ] && workers=" on $of processes"
  if [ "$status" -eq 0 ]; then
    if [ "$seconds" = --replay ]; then
      echo "$t: the corpus replayed ($runs executions), no crash"
    else
      took=$seconds
      [ "$rate" -gt 0 ] && [ $((runs / rate)) -lt "$seconds" ] && took=$((runs / rate))
      if [ "$rate" -eq 0 ] && [ "$runs" -gt 0 ]; then
        # libFuzzer gives no rate for a run shorter than a second.
        echo "$t: $runs executions in under a second$workers, no crash"
      else
        echo "$t: $runs executions in about $took s ($rate a second$workers), no crash"
      fi
    fi
  else
    failed=1
    echo "$t: CRASHED after $runs executions (exit $status); inputs in $work/$t-crashes/, log in $bad:"
    grep -E "ERROR|fault:|SUMMARY|runtime error" "$bad" | head -n 8 | sed 's/^/  /'
  fi
done
exit $failed
