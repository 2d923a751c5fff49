#!/usr/bin/env bash
# Times workloads of the program against the least work their task needs:
# - the import of a large field download against SQLite's own insertion of the same rows;
# - the entity list of a large drawing against a bare scan of its group pairs;
# - the import of a catalogue of fiducial points against SQLite's own insertion of its rows;
# - the mesh of generated terrains against a constrained Delaunay triangulation.
#
#   scripts/bench.sh [ROUNDS]        (5 rounds unless told)
#
# Builds the benchmarks (make bench), writes a GSI-8 download of 100 000 readings in 1000
# set-ups and the CSV of the rows a correct import stores, then runs, interleaved, our import
# into a new job (build-bench/gravo-bench import-gsi) and the reference: the sqlite3 shell
# creating the same readings table and .import-ing the CSV. It prints the median wall-clock
# and processor times of each and their ratios, and compares the rows both stored: it fails
# when they differ. Then it writes an R12 drawing of about 50 MB (210 000 entities) and times,
# interleaved in the same way, the entity list (gravo-bench dxf-list) against the bare scan of
# the same file (gravo-bench dxf-scan), and the catalogue import (gravo-bench import-taf) against
# the sqlite3 shell's .import of the same points. Last, it writes terrains of 10 000, 32 000 and 100 000
# points with breaklines and times, interleaved, the mesh builder (gravo-bench mesh) against
# CGAL's constrained Delaunay triangulation of the same points and lines (gravo-bench-cgal),
# both counting the mesh work alone.
set -euo pipefail

radice="$(cd "$(dirname "$0")/.." && pwd)"
giri="${1:-5}"
cartella="$radice/build-bench/dati-bench"

make -C "$radice" --no-print-directory bench >&2
programma="$radice/build-bench/gravo-bench"
programma_cgal="$radice/build-bench/gravo-bench-cgal"
cronometra="$radice/bench/cronometra.py"

mkdir -p "$cartella"
gsi="$cartella/letture.gsi"
righe="$cartella/righe.csv"
python3 "$radice/bench/genera_letture_gsi.py" "$gsi" "$righe" 1000 100
lavoro="$cartella/LAVORO.mdb"
riferimento="$cartella/riferimento.db"
script_riferimento="$cartella/riferimento.sql"

pulisci() { rm -f "$1" "$1-wal" "$1-shm" "$1-journal"; }

# The reference's table is the job's own, as the job's schema gives it.
pulisci "$lavoro"
"$programma" import-gsi "$gsi" "$lavoro"
{
    echo "PRAGMA journal_mode=WAL;"
    sqlite3 "$lavoro" ".schema Punti_battuti"
    echo ".import --csv '$righe' Punti_battuti"
} >"$script_riferimento"

importa() {
    pulisci "$lavoro"
    python3 "$cronometra" "$programma" import-gsi "$gsi" "$lavoro"
}

riferimento() {
    pulisci "$riferimento"
    python3 "$cronometra" --ingresso "$script_riferimento" sqlite3 "$riferimento"
}

mediana() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
rapporto() { python3 -c "print(f'{$1 / $2:.2f}')"; }

# confronta NOSTRO FUNZIONE_NOSTRA RIFERIMENTO FUNZIONE_RIFERIMENTO: both functions, each
# printing "wall cpu" of one run, interleaved for $giri rounds; then the medians and ratios.
confronta() {
    local nome="$1" nostra_funzione="$2" nome_rif="$3" sua_funzione="$4"
    local pareti=() processori=() pareti_rif=() processori_rif=()
    local giro parete processore parete_rif processore_rif
    "$sua_funzione" >/dev/null # warms the file cache for both
    for ((giro = 1; giro <= giri; giro++)); do
        read -r parete processore < <("$nostra_funzione")
        pareti+=("$parete") processori+=("$processore")
        read -r parete_rif processore_rif < <("$sua_funzione")
        pareti_rif+=("$parete_rif") processori_rif+=("$processore_rif")
        echo "giro $giro: $nome $parete s (cpu $processore s)," \
            "$nome_rif $parete_rif s (cpu $processore_rif s)"
    done
    local nostra sua nostra_cpu sua_cpu
    nostra=$(mediana "${pareti[@]}") sua=$(mediana "${pareti_rif[@]}")
    nostra_cpu=$(mediana "${processori[@]}") sua_cpu=$(mediana "${processori_rif[@]}")
    echo "mediana di $giri giri: $nome $nostra s, $nome_rif $sua s," \
        "rapporto $(rapporto "$nostra" "$sua")"
    echo "tempo di processore: $nome $nostra_cpu s, $nome_rif $sua_cpu s," \
        "rapporto $(rapporto "$nostra_cpu" "$sua_cpu")"
}

confronta import-gsi importa "sqlite3 .import" riferimento

# Every stored value as SQL quotes it, so that Null, the empty text and numbers stay apart.
righe_salvate() {
    sqlite3 "$1" "SELECT quote(Chiave), quote(Vertice), quote(Punto), quote(Descrizione),
        quote(H_Prisma), quote(Distanza), quote(\"Zh/Disl\"), quote(Azimut)
        FROM Punti_battuti ORDER BY Chiave"
}
if ! diff <(righe_salvate "$lavoro") <(righe_salvate "$riferimento") >"$cartella/differenze.txt"; then
    echo "Le righe importate differiscono da quelle attese: vedere $cartella/differenze.txt" >&2
    exit 1
fi
echo "righe uguali: $(sqlite3 "$lavoro" 'SELECT count(*) FROM Punti_battuti')"

# The entity list of a large drawing against the least work of reading it.
disegno="$cartella/disegno.dxf"
elenco="$cartella/disegno.tab"
python3 "$radice/bench/genera_disegno_dxf.py" "$disegno"
elenca() { python3 "$cronometra" "$programma" dxf-list "$disegno" "$elenco"; }
scandisci() { python3 "$cronometra" "$programma" dxf-scan "$disegno"; }
echo
confronta dxf-list elenca dxf-scan scandisci
echo "entità elencate: $(grep -c . "$elenco")"

# The import of a national-size catalogue of fiducial points (200 000 lines) into a new
# archive, against the sqlite3 shell creating the same table (with its indexes) and
# .import-ing the rows a correct import stores; then both tables compared.
confronta_catalogo() {
    local taf="$cartella/catalogo.taf" righe_taf="$cartella/catalogo.csv"
    local archivio="$cartella/GRAVO.MDB" rif_catalogo="$cartella/riferimento-catalogo.db"
    local script_catalogo="$cartella/riferimento-catalogo.sql"
    python3 "$radice/bench/genera_catalogo_taf.py" "$taf" "$righe_taf" 200000
    pulisci "$archivio"
    "$programma" import-taf "$taf" "$archivio"
    {
        echo "PRAGMA journal_mode=WAL;"
        sqlite3 "$archivio" ".schema PF_Catasto"
        echo ".import --csv '$righe_taf' PF_Catasto"
    } >"$script_catalogo"
    importa_catalogo() {
        pulisci "$archivio"
        python3 "$cronometra" "$programma" import-taf "$taf" "$archivio"
    }
    riferimento_catalogo() {
        pulisci "$rif_catalogo"
        python3 "$cronometra" --ingresso "$script_catalogo" sqlite3 "$rif_catalogo"
    }
    echo
    confronta import-taf importa_catalogo "sqlite3 .import" riferimento_catalogo
    punti_salvati() {
        sqlite3 "$1" "SELECT quote(Chiave), quote(Comune), quote(Foglio), quote(Punto),
            quote(Sigla), quote(Descrizione), quote(X), quote(Y), quote(Att), quote(\"Num 1\"),
            quote(\"Num 2\"), quote(Data), quote(Note), quote(Descr_Quota), quote(Att_Quota),
            quote(Quota) FROM PF_Catasto ORDER BY Chiave"
    }
    if ! diff <(punti_salvati "$archivio") <(punti_salvati "$rif_catalogo") \
        >"$cartella/differenze-catalogo.txt"; then
        echo "I punti importati differiscono da quelli attesi: vedere" \
            "$cartella/differenze-catalogo.txt" >&2
        exit 1
    fi
    echo "punti uguali: $(sqlite3 "$archivio" 'SELECT count(*) FROM PF_Catasto')"
}
confronta_catalogo
# The mesh of generated terrains against a constrained Delaunay triangulation of the same
# points and lines: the seconds each program gives for its mesh work alone, reading excluded.
# tempo_maglia OUTPUT PROGRAM ARGUMENTS...: the program's output kept in OUTPUT, its times printed.
tempo_maglia() {
    local uscita="$1"
    shift
    "$@" >"$uscita"
    awk '$1 == "maglia" {print $2, $3}' "$uscita"
}
for punti in 10000 32000 100000; do
    terreno="$cartella/terreno-$punti.txt"
    python3 "$radice/bench/genera_terreno.py" "$terreno" "$punti"
    maglia() { tempo_maglia "$cartella/maglia.txt" "$programma" mesh "$terreno"; }
    maglia_cgal() { tempo_maglia "$cartella/maglia-cgal.txt" "$programma_cgal" "$terreno"; }
    echo
    echo "terreno di $punti punti, $(grep -c '^L' "$terreno") linee fisse"
    confronta "mesh $punti" maglia CGAL maglia_cgal
    echo "maglia: $(head -1 "$cartella/maglia.txt")"
    echo "maglia, $(sed -n 2p "$cartella/maglia.txt")"
    echo "CGAL: $(head -1 "$cartella/maglia-cgal.txt")"
done
