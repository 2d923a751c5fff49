#!/usr/bin/env bash
# Times workloads of the program against the least work their task needs:
# - the import of a large field download against SQLite's own insertion of the same rows;
# - the entity list of a large drawing against a bare scan of its group pairs;
# - the import of a catalogue of fiducial points against SQLite's own insertion of its rows;
# - the mesh of generated terrains against a constrained Delaunay triangulation;
# - the contour lines of a terrain model against gdal_contour on a raster of the same surface;
# - the terrain model's overlap check on a north-south strip against the same strip east-west;
# - the PREGEO field book of 100 000 readings, and the list of a PREGEO archive of 2 000 books,
#   against the sqlite3 shell printing the same rows;
# - the readings computed from coordinates against a Python reference doing the same with
#   dictionaries;
# - the survey sketch of 20 000 points written as map themes against the sqlite3 shell
#   importing the same rows, and as the job drawing against a bare scan of the drawing it wrote.
#
#   scripts/bench.sh [ROUNDS] [curve|letture|schizzo|manutenzione]   (5 rounds unless told;
#   "curve": the contours alone; "letture": the readings from coordinates alone; "schizzo": the
#   survey sketch's themes and drawing alone; "manutenzione": the compaction, repair, format
#   rebuild and duplicate of a 100 MB job alone, the compaction also against a plain copy for
#   the backup plus the sqlite3 shell's VACUUM of the job, the duplicate also against the
#   shell's .restore of the source into the job)
#
# Builds the benchmarks (make bench), writes a GSI-8 download of 100 000 readings in 1000
# set-ups and the CSV of the rows a correct import stores, then runs, interleaved, our import
# into a new job (build-bench/gravo-bench import-gsi) and the reference: the sqlite3 shell
# creating the same readings table and .import-ing the CSV. It prints the median wall-clock
# and processor times of each and their ratios, and compares the rows both stored: it fails
# when they differ. Then it writes an R12 drawing of about 50 MB (210 000 entities) and times,
# interleaved in the same way, the entity list (gravo-bench dxf-list) against the bare scan of
# the same file (gravo-bench dxf-scan), the map's reading of it into layers (gravo-bench
# map-drawing) against the same scan, and the catalogue import (gravo-bench import-taf) against
# the sqlite3 shell's .import of the same points, the distance search on that catalogue
# (gravo-bench cerca-pf) against the shell running the same filter in SQL, and the pair check of
# a 20-point field book over 200 000 measured distances (gravo-bench coppie-pf) against the
# shell's single query of 190 pair conditions, rows compared. Then it writes terrains of 10 000, 32 000 and 100 000
# points with breaklines and times, interleaved, the mesh builder (gravo-bench mesh) against
# CGAL's constrained Delaunay triangulation of the same points and lines (gravo-bench-cgal),
# both counting the mesh work alone. Then the contour lines of the 32 000-point terrain every
# metre (gravo-bench contour) against gdal_contour on a raster of the same surface.
set -euo pipefail

radice="$(cd "$(dirname "$0")/.." && pwd)"
giri="${1:-5}"
solo="${2:-}"
cartella="$radice/build-bench/dati-bench"

make -C "$radice" --no-print-directory bench >&2
programma="$radice/build-bench/gravo-bench"
programma_cgal="$radice/build-bench/gravo-bench-cgal"
cronometra="$radice/bench/cronometra.py"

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

# The readings computed from coordinates for 5 000 points-grid rows, with a listing of 20 000
# points and a book of 20 000 records (bench/genera_letture_coordinate.py), against
# bench/letture_coordinate.py computing the same readings with dictionaries; both outputs
# (the computed columns and the book with its new readings) compared.
confronta_letture() {
    local dati="$cartella/letture-coordinate" riferimento="$radice/bench/letture_coordinate.py"
    python3 "$radice/bench/genera_letture_coordinate.py" "$dati" 5000 20000 20000
    letture_nostre() { python3 "$cronometra" "$programma" letture-coordinate "$dati"; }
    letture_python() { python3 "$cronometra" python3 "$riferimento" "$dati"; }
    echo
    confronta letture-coordinate letture_nostre "Python con dizionari" letture_python
    "$programma" letture-coordinate "$dati" >"$dati/nostre.txt"
    python3 "$riferimento" "$dati" >"$dati/python.txt"
    if ! diff "$dati/nostre.txt" "$dati/python.txt" >"$dati/differenze.txt"; then
        echo "Le letture differiscono da quelle del riferimento: vedere $dati/differenze.txt" >&2
        exit 1
    fi
    local righe libretto calcolate
    righe=$(wc -l <"$dati/nostre.txt") libretto=$(wc -l <"$dati/libretto.tsv")
    calcolate=$(grep -cP '^\d+\t\d' "$dati/nostre.txt")
    echo "uscite uguali: $calcolate letture calcolate," \
        "$((righe - $(wc -l <"$dati/navig.tsv") - libretto)) aggiunte a un libretto di $libretto righe"
}

# The survey sketch of a book of 500 stations and 2 000 boundaries over 20 000 points written as
# map themes (gravo-bench schizzo: both tables and four shapefiles) against the sqlite3 shell
# .import-ing the same point and entity rows into the same tables; the rows are those the
# generator works out by the sketch's rules, and both tables are compared with them.
pulisci() { rm -f "$1" "$1-wal" "$1-shm" "$1-journal"; }
confronta_schizzo() {
    local dati="$cartella/schizzo" job="$cartella/SCHIZZO.mdb" rif="$cartella/riferimento-schizzo.db"
    local script_rif="$cartella/riferimento-schizzo.sql"
    python3 "$radice/bench/genera_schizzo.py" "$dati" 20000 500 2000
    # The job's workspace tables as the program makes them, holding the generated book and grid.
    pulisci "$job"
    "$programma" workspace "$job"
    sqlite3 "$job" "UPDATE Pregeo8_WRK SET
        Libretto = CAST(readfile('$dati/libretto.txt') AS TEXT),
        Coordinate = CAST(readfile('$dati/coordinate.txt') AS TEXT);"
    {
        sqlite3 "$job" ".schema Pregeo8_ORD"
        sqlite3 "$job" ".schema Pregeo8_ENT"
        echo "BEGIN;"
        echo ".import --csv '$dati/ord.csv' Pregeo8_ORD"
        echo ".import --csv '$dati/ent.csv' Pregeo8_ENT"
        echo "COMMIT;"
    } >"$script_rif"
    schizzo_nostro() { python3 "$cronometra" "$programma" schizzo "$job" "$dati/shape"; }
    schizzo_riferimento() {
        pulisci "$rif"
        python3 "$cronometra" --ingresso "$script_rif" sqlite3 "$rif"
    }
    echo
    confronta schizzo schizzo_nostro "sqlite3 .import" schizzo_riferimento
    righe_schizzo() {
        sqlite3 "$1" "SELECT quote(Punto), X, Y, Z FROM Pregeo8_ORD ORDER BY rowid;
            SELECT quote(Tipo), quote(Layer), quote(Colore), quote(X), quote(Y), quote(Z),
            quote(Angle), quote(Size), quote(Style), quote(Tag) FROM Pregeo8_ENT ORDER BY rowid;"
    }
    if ! diff <(righe_schizzo "$job") <(righe_schizzo "$rif") >"$cartella/differenze-schizzo.txt"; then
        echo "Le righe dello schizzo differiscono da quelle attese:" \
            "vedere $cartella/differenze-schizzo.txt" >&2
        exit 1
    fi
    echo "righe dello schizzo uguali: $(sqlite3 "$job" 'SELECT count(*) FROM Pregeo8_ORD') punti," \
        "$(sqlite3 "$job" 'SELECT count(*) FROM Pregeo8_ENT') entità"
}

# The survey sketch's drawing of a field book and 20 000 points (gravo-bench schema-dxf: the
# job's table of sketch points refilled, the drawing written and put in place, the previous one
# kept as backup) against the bare scan of the drawing it wrote (gravo-bench dxf-scan); then
# the drawing's entities by kind and layer, counted by ezdxf, against what the generator says a
# correct drawing holds.
confronta_schema_dxf() {
    local job="$cartella/SCHEMA.mdb" libro="$cartella/schema-libretto.txt"
    local punti="$cartella/schema-punti.txt" attesi="$cartella/schema-attesi.txt"
    local disegno_schema="$cartella/SCHEMA.dxf"
    python3 "$radice/bench/genera_schema_dxf.py" "$libro" "$punti" "$attesi" 20000
    pulisci "$job"
    rm -f "$disegno_schema" "$disegno_schema".bak*
    "$programma" schema-dxf "$job" "$libro" "$punti" >/dev/null
    schema_nostro() {
        python3 "$cronometra" "$programma" schema-dxf "$job" "$libro" "$punti"
    }
    schema_scansione() { python3 "$cronometra" "$programma" dxf-scan "$disegno_schema"; }
    echo
    confronta schema-dxf schema_nostro dxf-scan schema_scansione
    if ! diff "$attesi" <(/usr/bin/python3 - "$disegno_schema" <<'PY'
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
assert not doc.audit().errors, "ezdxf audit"
conta = {}
for e in doc.modelspace():
    if e.dxf.layer not in ("TESTO", "PARAM"):
        k = e.dxftype() + "/" + e.dxf.layer
        conta[k] = conta.get(k, 0) + 1
print("".join("%s %d\n" % (k, v) for k, v in sorted(conta.items())), end="")
PY
    ) >"$cartella/differenze-schema.txt"; then
        echo "Il disegno dello schema differisce da quello atteso:" \
            "vedere $cartella/differenze-schema.txt" >&2
        exit 1
    fi
    echo "entità dello schema uguali alle attese: $(awk '{s += $2} END {print s}' "$attesi")"
}

# The commands that give a job new content, on a job of about 100 MB (700 000 readings, a
# quarter of them deleted): the compaction, the repair, the format rebuild of the job made an
# older version's and a duplicate over the job, each writing the new content into the job's own
# file and, for the first three, the job as it was to JOB.BAK. The reference is the same work as a replacement by renames does it: for the
# compaction, in the sqlite3 shell, the compact copy (VACUUM INTO) checked, the job renamed to
# JOB.BAK and the copy renamed into place; for the repair, the same rebuild into a new file
# (gravo-bench ricostruisci) and the same two renames; for the format rebuild, the same rebuild
# ending in the same two renames (gravo-bench converti --a-parte); for the duplicate, the engine's copy of
# the source (.backup) renamed over the job. Each round starts from a fresh copy of the job, not timed.
confronta_manutenzione() {
    local gsi_grande="$cartella/letture-grandi.gsi" base="$cartella/MANUTENZIONE-base.mdb"
    local job="$cartella/MANUTENZIONE.mdb" rif="$cartella/riferimento-manutenzione.mdb"
    local sorgente="$cartella/SORGENTE.mdb"
    if [[ ! -f "$base" ]]; then
        python3 "$radice/bench/genera_letture_gsi.py" "$gsi_grande" /dev/null 7000 100
        pulisci "$base"
        "$programma" import-gsi "$gsi_grande" "$base" >/dev/null
        sqlite3 "$base" "DELETE FROM Punti_battuti WHERE rowid % 4 = 0;"
        pulisci "$sorgente"
        cp "$base" "$sorgente"
    fi
    prepara_manutenzione() {
        rm -f "$job" "$rif" "${job%.mdb}.BAK" "${rif%.mdb}.BAK" "$rif.nuovo"
        cp "$base" "$job"
        cp "$base" "$rif"
    }
    rinomina_riferimento() {
        echo "sqlite3 '$rif.nuovo' 'PRAGMA integrity_check' >/dev/null &&" \
            "mv '$rif' '${rif%.mdb}.BAK' && mv '$rif.nuovo' '$rif'"
    }
    compatta_nostra() { prepara_manutenzione; python3 "$cronometra" "$programma" compatta "$job"; }
    compatta_riferimento() {
        python3 "$cronometra" bash -c "sqlite3 '$rif' \"VACUUM INTO '$rif.nuovo'\" &&
            $(rinomina_riferimento)"
    }
    # The engine's own compaction in place: a plain copy for the backup, then VACUUM, which
    # writes the compact content back into the job's file under its journal.
    compatta_vacuum() {
        python3 "$cronometra" bash -c "cp '$rif' '${rif%.mdb}.BAK' && sqlite3 '$rif' VACUUM"
    }
    ripara_nostra() { prepara_manutenzione; python3 "$cronometra" "$programma" ripara "$job"; }
    # The repair as it replaced the job before: the same rebuild into a new file, two renames.
    ripara_riferimento() {
        python3 "$cronometra" bash -c "'$programma' ricostruisci '$rif' '$rif.nuovo' >/dev/null &&
            mv '$rif' '${rif%.mdb}.BAK' && mv '$rif.nuovo' '$rif'"
    }
    # The format rebuild of the same job made an older version's, against the same rebuild
    # ending in the two renames that replaced the job before.
    converti_nostra() {
        prepara_manutenzione
        sqlite3 "$job" "UPDATE Gravo SET Versione = '4.00'"
        sqlite3 "$rif" "UPDATE Gravo SET Versione = '4.00'"
        python3 "$cronometra" "$programma" converti "$job"
    }
    converti_riferimento() {
        rm -f "${rif%.mdb}.BAK"
        python3 "$cronometra" "$programma" converti "$rif" --a-parte
    }
    duplica_nostra() {
        prepara_manutenzione
        python3 "$cronometra" "$programma" duplica "$sorgente" "$job"
    }
    duplica_riferimento() {
        python3 "$cronometra" bash -c "sqlite3 '$sorgente' \".backup '$rif.nuovo'\" &&
            mv '$rif.nuovo' '$rif'"
    }
    # The engine's own copy into the job's file, under its journal, as Duplica's is.
    duplica_restore() { python3 "$cronometra" sqlite3 "$rif" ".restore '$sorgente'"; }
    echo
    echo "lavoro di $(stat -c %s "$base") byte, $(sqlite3 "$base" 'SELECT count(*) FROM Punti_battuti') letture"
    confronta compatta compatta_nostra "VACUUM INTO e rinomine" compatta_riferimento
    confronta compatta compatta_nostra "copia e VACUUM" compatta_vacuum
    confronta ripara ripara_nostra "ricostruzione e rinomine" ripara_riferimento
    confronta "conversione di formato" converti_nostra "ricostruzione e rinomine" converti_riferimento
    confronta "duplica su un lavoro" duplica_nostra ".backup e rinomina" duplica_riferimento
    confronta "duplica su un lavoro" duplica_nostra ".restore" duplica_restore
    prepara_manutenzione
    "$programma" compatta "$job" >/dev/null
    if [[ "$(sqlite3 "$job" 'PRAGMA integrity_check; SELECT count(*) FROM Punti_battuti')" != \
        "$(sqlite3 "$base" 'PRAGMA integrity_check; SELECT count(*) FROM Punti_battuti')" ]] ||
        ! cmp -s "$base" "${job%.mdb}.BAK"; then
        echo "Il lavoro compattato o la sua riserva differiscono dal lavoro di partenza" >&2
        exit 1
    fi
    prepara_manutenzione
    "$programma" duplica "$sorgente" "$job" >/dev/null
    sqlite3 "$rif" ".restore '$sorgente'"
    if [[ "$(sqlite3 "$job" 'PRAGMA integrity_check; SELECT count(*) FROM Punti_battuti')" != \
        "$(sqlite3 "$rif" 'PRAGMA integrity_check; SELECT count(*) FROM Punti_battuti')" ]]; then
        echo "Il lavoro duplicato differisce da quello del riferimento" >&2
        exit 1
    fi
}

mkdir -p "$cartella"
# "manutenzione" as the second argument runs the job commands' comparison alone.
if [[ "$solo" == manutenzione ]]; then
    confronta_manutenzione
    exit 0
fi
# "letture" or "schizzo" as the second argument runs that comparison alone.
if [[ "$solo" == letture ]]; then
    confronta_letture
    exit 0
fi
if [[ "$solo" == schizzo ]]; then
    confronta_schizzo
    confronta_schema_dxf
    exit 0
fi
# "curve" as the second argument runs the contour comparison alone.
if [[ "$solo" != curve ]]; then
gsi="$cartella/letture.gsi"
righe="$cartella/righe.csv"
python3 "$radice/bench/genera_letture_gsi.py" "$gsi" "$righe" 1000 100
lavoro="$cartella/LAVORO.mdb"
riferimento="$cartella/riferimento.db"
script_riferimento="$cartella/riferimento.sql"

# The reference's table is the job's own, as the job's schema gives it.
pulisci "$lavoro"
"$programma" import-gsi "$gsi" "$lavoro"
{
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
# The map's reading of the same drawing into its line and text layers.
mappa() { python3 "$cronometra" "$programma" map-drawing "$disegno"; }
echo
confronta map-drawing mappa dxf-scan scandisci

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

# The fiducial-point searches on that archive. The distance search over the 200 000 points (no
# map) against the sqlite3 shell running the same filter in SQL; then the pair check of a field
# book of 20 fiducial points over 200 000 measured distances against the shell running the
# check as one query with a condition for each of the 190 pairs in both orders. Both compare
# the rows found with the shell's.
confronta_ricerche() {
    local archivio="$cartella/GRAVO.MDB" dis="$cartella/misurate.dis"
    local x0=5045000 y0=1545000 d=2000
    local sql_cerca="$cartella/cerca-pf.sql" sql_coppie="$cartella/coppie-pf.sql"
    python3 "$radice/bench/genera_misurate_dis.py" "$dis" 200000
    "$programma" import-dis "$dis" "$archivio"
    # In whole millimetres, as the program compares them: a point exactly at D is left out.
    local mx="(CAST(round(CAST(X AS REAL) * 1000) AS INTEGER) - $((x0 * 1000)))"
    local my="(CAST(round(CAST(Y AS REAL) * 1000) AS INTEGER) - $((y0 * 1000)))"
    echo "SELECT Comune, Foglio, Punto FROM PF_Catasto WHERE trim(X) <> '' AND trim(Y) <> ''" \
        "AND $mx * $mx + $my * $my < $((d * 1000)) * $((d * 1000)) ORDER BY rowid;" >"$sql_cerca"
    python3 - >"$sql_coppie" <<'PY'
def lato(s, p):
    numero, allegato = p
    t = f"Comune{s} = 'A001' AND Foglio{s} = 12 AND PF{s} = {numero}"
    # The import keeps the annex's two columns ("B "): compared without its blanks.
    return t + (f" AND trim(allegato{s}) = '{allegato}' COLLATE NOCASE" if allegato > "0" else "")
punti = [(i, "B" if i % 10 == 5 else "0") for i in range(1, 21)]
coppie = [f"({lato(1, a)} AND {lato(2, b)}) OR ({lato(1, b)} AND {lato(2, a)})"
          for n, a in enumerate(punti) for b in punti[n + 1:]]
print("SELECT Prot_uff FROM Misurate WHERE " + " OR ".join(coppie) + " ORDER BY rowid;")
PY
    cerca_nostra() {
        python3 "$cronometra" "$programma" cerca-pf "$archivio" $x0 $y0 $d "$cartella/cerca-pf.txt"
    }
    cerca_riferimento() { python3 "$cronometra" --ingresso "$sql_cerca" sqlite3 "$archivio"; }
    coppie_nostra() {
        python3 "$cronometra" "$programma" coppie-pf "$archivio" "$cartella/coppie-pf.txt"
    }
    coppie_riferimento() { python3 "$cronometra" --ingresso "$sql_coppie" sqlite3 "$archivio"; }
    # ricerca NAME OURS REFERENCE_NAME REFERENCE ROWS SQL WHAT: the timing, then our rows
    # against the shell's.
    ricerca() {
        echo
        confronta "$1" "$2" "$3" "$4"
        if ! diff "$5" <(sqlite3 "$archivio" <"$6") >"$5.differenze"; then
            echo "Le righe trovate differiscono da quelle di sqlite3: vedere $5.differenze" >&2
            exit 1
        fi
        echo "$7 uguali: $(grep -c . "$5")"
    }
    ricerca cerca-pf cerca_nostra "sqlite3 distanza in SQL" cerca_riferimento \
        "$cartella/cerca-pf.txt" "$sql_cerca" punti
    ricerca coppie-pf coppie_nostra "sqlite3 190 coppie in OR" coppie_riferimento \
        "$cartella/coppie-pf.txt" "$sql_coppie" distanze
}
confronta_ricerche

# The field-book workspace of a large job (a book of 10 000 records, a listing of 20 000 lines,
# 5 000 points in each points grid) saved into the job and restored into its grids, against
# the sqlite3 shell storing the same four texts into the same table and reading them back.
confronta_area() {
    local job="$cartella/AREA.mdb" rif_area="$cartella/riferimento-area.db"
    local script_area="$cartella/riferimento-area.sql"
    pulisci "$job"
    "$programma" workspace "$job" "$cartella"
    pulisci "$rif_area"
    sqlite3 "$rif_area" "$(sqlite3 "$job" '.schema Pregeo8_WRK')"
    {
        echo "DELETE FROM Pregeo8_WRK;"
        echo "INSERT INTO Pregeo8_WRK VALUES (CAST(readfile('$cartella/libretto.txt') AS TEXT)," \
            "CAST(readfile('$cartella/elaborazione.txt') AS TEXT)," \
            "CAST(readfile('$cartella/coordinate.txt') AS TEXT)," \
            "CAST(readfile('$cartella/letture.txt') AS TEXT));"
        echo "SELECT writefile('$cartella/rif-libretto.txt', Libretto)," \
            "writefile('$cartella/rif-elaborazione.txt', Elaborazione)," \
            "writefile('$cartella/rif-coordinate.txt', Coordinate)," \
            "writefile('$cartella/rif-letture.txt', Letture) FROM Pregeo8_WRK;"
    } >"$script_area"
    area_nostra() {
        python3 "$cronometra" "$programma" workspace "$job"
    }
    area_riferimento() {
        python3 "$cronometra" --ingresso "$script_area" sqlite3 "$rif_area"
    }
    echo
    confronta workspace area_nostra "sqlite3 readfile/writefile" area_riferimento
    if [[ "$(sqlite3 "$job" 'SELECT hex(Libretto) || hex(Coordinate) FROM Pregeo8_WRK')" != \
        "$(sqlite3 "$rif_area" 'SELECT hex(Libretto) || hex(Coordinate) FROM Pregeo8_WRK')" ]]; then
        echo "L'area di lavoro salvata differisce da quella del riferimento" >&2
        exit 1
    fi
}
confronta_area
# The field book rebuilt from 100 000 readings, against the sqlite3 shell printing the same
# record lines from the same table in key order; then both outputs compared. The book takes at
# most 205 stations, so the job is the import's download in 200 set-ups of 500 readings.
confronta_libretto() {
    local script_libretto="$cartella/riferimento-libretto.sql" lavoro="$cartella/LIBRETTO.mdb"
    python3 "$radice/bench/genera_letture_gsi.py" "$cartella/libretto.gsi" \
        "$cartella/libretto.csv" 200 500
    pulisci "$lavoro"
    "$programma" import-gsi "$cartella/libretto.gsi" "$lavoro" >/dev/null
    # Every station of that job has its own row and readings; numbers by the book's pictures.
    cat >"$script_libretto" <<'SQL'
SELECT '0|';
SELECT '9|';
SELECT CASE WHEN trim(substr(Chiave, 17)) = ''
    THEN printf('1|%s|%s|CHIODO|', trim(substr(Chiave, 1, 16)), ifnull(H_Prisma, ''))
    ELSE printf('2|%s|%s|%s|%s|%s|%s|', trim(Punto),
        iif(ifnull(Azimut, '') = '', '', printf('%.4f', CAST(replace(Azimut, ',', '.') AS REAL))),
        iif(ifnull("Zh/Disl", '') = '', '',
            printf('%.4f', CAST(replace("Zh/Disl", ',', '.') AS REAL))),
        iif(ifnull(Distanza, '') = '', '',
            printf('%.3f', CAST(replace(Distanza, ',', '.') AS REAL))),
        printf('%.3f', CAST(replace(ifnull(H_Prisma, '0'), ',', '.') AS REAL)),
        trim(ifnull(Descrizione, '')))
    END
FROM Punti_battuti ORDER BY Chiave;
SQL
    libretto_nostro() { python3 "$cronometra" "$programma" libretto "$lavoro"; }
    libretto_riferimento() {
        python3 "$cronometra" --ingresso "$script_libretto" sqlite3 -readonly "$lavoro"
    }
    echo
    confronta libretto libretto_nostro "sqlite3 printf" libretto_riferimento
    if ! diff <("$programma" libretto "$lavoro") \
        <(sqlite3 -readonly "$lavoro" <"$script_libretto") >"$cartella/differenze-libretto.txt"; then
        echo "Il libretto differisce da quello del riferimento:" \
            "vedere $cartella/differenze-libretto.txt" >&2
        exit 1
    fi
    echo "righe del libretto uguali: $("$programma" libretto "$lavoro" | wc -l)"
}
confronta_libretto
# The list of a PREGEO archive of 2 000 books of 50 KB, against the sqlite3 shell running the
# same first-line query; the listed rows compared (the reference's first lines split by awk,
# outside the timing).
confronta_elenco_libretti() {
    local archivio="$cartella/arch2.db" script_elenco="$cartella/riferimento-elenco.sql"
    python3 "$radice/bench/genera_archivio_pregeo.py" "$archivio" 2000 50000
    cat >"$script_elenco" <<'SQL'
.separator "\t"
SELECT IDLibretto, CASE instr(dat, char(10)) WHEN 0 THEN dat
    ELSE substr(dat, 1, instr(dat, char(10)) - 1) END, ifnull(Stato, '')
FROM arch2 ORDER BY IDLibretto;
SQL
    elenco_nostro() { python3 "$cronometra" "$programma" elenco-libretti "$archivio"; }
    elenco_riferimento() {
        python3 "$cronometra" --ingresso "$script_elenco" sqlite3 -readonly "$archivio"
    }
    echo
    confronta elenco-libretti elenco_nostro "sqlite3 prima riga" elenco_riferimento
    if ! diff <("$programma" elenco-libretti "$archivio") \
        <(sqlite3 -readonly "$archivio" <"$script_elenco" | tr -d '\r' | awk -F '\t' '{
            n = split($2, p, "|"); if (n < 7) next
            print $1 "|" p[3] "|" substr(p[2], length(p[2]) - 1) "|" p[4] "|" p[5] "|" p[7] "|" $3
        }') >"$cartella/differenze-elenco.txt"; then
        echo "L'elenco dei libretti differisce da quello del riferimento:" \
            "vedere $cartella/differenze-elenco.txt" >&2
        exit 1
    fi
    echo "libretti elencati uguali: $("$programma" elenco-libretti "$archivio" | wc -l)"
}
confronta_elenco_libretti
confronta_manutenzione
confronta_letture
confronta_schizzo
confronta_schema_dxf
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
fi

# Contour lines every metre on the 32 000-point terrain against GDAL's contouring of a raster of
# the same surface. Made beforehand and not timed: the triangles as the contour command
# receives them (gravo-bench contour-model: the mesh builder's edges and the triangles they
# close) and the raster (bench/rasterizza_triangoli.py: the triangles sampled at the cell
# centres, one cell per 5 m x 5 m, the survey's own density of shots, then a GeoTIFF). Two
# comparisons, each interleaved: the contour work alone, input in memory, up to the files
# written (gravo-bench contour against bench/curve_gdal.py, GDAL's ContourGenerate into a DXF,
# the work of gdal_contour); then one whole process of each (ours also reads the 7.5 MB
# triangle list, gdal_contour starts GDAL and reads the raster).
terreno_curve="$cartella/terreno-curve.txt"
triangoli_curve="$cartella/TRIANG"
raster_curve="$cartella/terreno-curve.tif"
mkdir -p "$cartella/curve"
python3 "$radice/bench/genera_terreno.py" "$terreno_curve" 32000
"$programma" contour-model "$terreno_curve" "$triangoli_curve" >"$cartella/modello-curve.txt"
python3 "$radice/bench/rasterizza_triangoli.py" "$triangoli_curve" "$cartella/terreno-curve.asc" 5
gdal_translate -q -of GTiff "$cartella/terreno-curve.asc" "$raster_curve"
# tempo_curve OUTPUT PROGRAM ARGUMENTS...: the program's output kept in OUTPUT, its times printed.
tempo_curve() {
    local uscita="$1"
    shift
    "$@" >"$uscita"
    awk '$1 == "curve" {print $2, $3}' "$uscita"
}
curve() {
    tempo_curve "$cartella/curve.txt" "$programma" contour "$triangoli_curve" "$cartella/curve" 1
}
curve_gdal() {
    rm -f "$cartella/curve-gdal.dxf"
    tempo_curve "$cartella/curve-gdal.txt" /usr/bin/python3 "$radice/bench/curve_gdal.py" \
        "$raster_curve" "$cartella/curve-gdal.dxf" 1
}
curve_processo() {
    python3 "$cronometra" "$programma" contour "$triangoli_curve" "$cartella/curve" 1
}
gdal_contour_processo() {
    rm -f "$cartella/curve-gdal-contour.dxf"
    # A DXF layer has no attribute fields: gdal_contour says so of its ID field, and goes on.
    python3 "$cronometra" gdal_contour -q -3d -i 1 -f DXF "$raster_curve" \
        "$cartella/curve-gdal-contour.dxf" 2> >(grep -v "field 'ID' not created" >&2)
}
echo
echo "curve di livello ogni metro: $(cat "$cartella/modello-curve.txt"), raster" \
    "$(gdalinfo "$raster_curve" | sed -n 's/^Size is //p') celle"
confronta "curve 1 m" curve "GDAL ContourGenerate" curve_gdal
echo "curve: $(head -1 "$cartella/curve.txt")"
echo "GDAL: $(ogrinfo -so -al "$cartella/curve-gdal.dxf" | sed -n 's/^Feature Count: //p') linee"
confronta "processo gravo-bench contour" curve_processo gdal_contour gdal_contour_processo

# The terrain model's triangle-overlap check on a strip of 100 000 triangles laid east-west,
# then north-south: the sweep runs along the model's longer side, so the north-south strip
# must take at most twice the east-west one (gravo-bench overlap fails otherwise).
echo
echo "sovrapposizioni, striscia di 100 000 triangoli:"
"$programma" overlap 50000
