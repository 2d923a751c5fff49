#!/usr/bin/env bash
# Runs the fuzz targets built by `make fuzz`: each target in turn (PARALLEL at a time), for
# SECONDS seconds or RUNS executions, whichever comes first, from its seeds (tests/fuzz/bersagli.txt)
# and its stored regression inputs. A finding is kept under BUILD/trovati/<target>/; the summary
# lists each target's executions, its executions per second of processor time (its speed on one
# core, whatever else the machine is doing) and findings, and the script fails when any target
# found one.
# Each target runs as one process with one job (libFuzzer's default; -jobs would move its output
# into fuzz-N.log files of the current folder).
# Once a target's resident memory passes half its limit, libFuzzer by default empties the
# sanitizer's caches and quarantine every second: versione3 passed 1 GiB after 900 000 executions
# and then slowed from about 240 executions a second to under 50. The purge is turned off; the
# quarantine, which is what catches a use after free, stays whole, and the memory limit still
# holds.
#
#   scripts/fuzz.sh BUILD SECONDS RUNS PARALLEL [TARGET...]
set -uo pipefail

build=$1 secondi=$2 esecuzioni=$3 paralleli=$4
shift 4
radice=$(cd "$(dirname "$0")/.." && pwd)
elenco="$radice/tests/fuzz/bersagli.txt"
# The targets' scratch files (the job, the file read) in memory when the system offers it.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ]; then export TMPDIR=/dev/shm; fi

nomi=("$@")
if [ ${#nomi[@]} -eq 0 ]; then
  mapfile -t nomi < <(grep -E '^[a-z0-9]' "$elenco" | awk '{print $1}')
fi

prepara() { # the corpus of a target: seeds and stored regression inputs
  local nome=$1 corpus="$build/corpus/$1"
  # A target's findings are those of its latest run: an earlier run's, once mended and stored
  # under tests/fuzz/regressioni/, must not count again.
  rm -rf "$build/trovati/$nome"
  mkdir -p "$corpus" "$build/trovati/$nome" "$build/log"
  for seme in $(grep -E "^$nome[[:space:]]" "$elenco" | cut -d' ' -f2- ); do
    cp -f "$radice/tests/$seme" "$corpus/"
  done
  if [ -d "$radice/tests/fuzz/regressioni/$nome" ]; then
    cp -f "$radice/tests/fuzz/regressioni/$nome"/* "$corpus/" 2>/dev/null || true
  fi
}

esegui() {
  local nome=$1
  prepara "$nome"
  local TIMEFORMAT='%U %S' # the run's processor time, user and system, into <target>.tempo
  { time "$build/fuzz-$nome" "$build/corpus/$nome" -max_total_time="$secondi" -runs="$esecuzioni" \
    -rss_limit_mb=2048 -purge_allocator_interval=-1 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/trovati/$nome/" >"$build/log/$nome.log" 2>&1 ; } 2>"$build/log/$nome.tempo"
}

attivi=0
for nome in "${nomi[@]}"; do
  [ -x "$build/fuzz-$nome" ] || { echo "fuzz: manca $build/fuzz-$nome" >&2; exit 2; }
  esegui "$nome" &
  attivi=$((attivi + 1))
  if [ "$attivi" -ge "$paralleli" ]; then
    wait -n
    attivi=$((attivi - 1))
  fi
done
wait

esito=0
printf '%-12s %12s %12s  %s\n' bersaglio esecuzioni 'al secondo' trovati
for nome in "${nomi[@]}"; do
  eseguite=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/log/$nome.log" | tail -1 | awk '{print $2}')
  al_secondo=$(awk -v n="${eseguite:-0}" '{ t = $1 + $2; if (t > 0 && n > 0) printf "%d", n / t }' \
    "$build/log/$nome.tempo" 2>/dev/null)
  trovati=$(find "$build/trovati/$nome" -type f | wc -l)
  printf '%-12s %12s %12s  %s\n' "$nome" "${eseguite:-?}" "${al_secondo:-?}" "$trovati"
  [ "$trovati" -eq 0 ] && [ -n "$eseguite" ] || esito=1
done
exit $esito
