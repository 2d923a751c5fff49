#!/usr/bin/env python3
"""Writes a PREGEO archive of field books for the list's benchmark.

    genera_archivio_pregeo.py ARCHIVIO [LIBRETTI] [BYTE_PER_LIBRETTO]

The archive holds the tables `arch2` and `Punti` with the columns the program reads, in the
rollback journal PREGEO keeps; each book's `dat` is a header line followed by station and
reading lines up to the size asked. Everything follows from the book's number, so two runs
write the same bytes.
"""
import os
import sqlite3
import sys


def libretto(numero, dimensione):
    righe = [f"0|0101{1990 + numero % 35}|{numero:06d}|A{numero % 1000:03d}|"
             f"{numero % 900:03d}0|{numero}|TECNICO {numero % 97}|GEOMETRA|PD|"]
    totale = len(righe[0]) + 2
    lettura = 0
    while totale < dimensione:
        if lettura % 50 == 0:
            riga = f"1|S{lettura // 50}|1.550|CHIODO|"
        else:
            riga = (f"2|{lettura}|{lettura % 400}.1234|99.8765|{lettura % 200}.456|1.600|"
                    f"PUNTO {lettura}|")
        righe.append(riga)
        totale += len(riga) + 2
        lettura += 1
    return "".join(r + "\r\n" for r in righe)


def main():
    percorso = sys.argv[1]
    libretti = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    dimensione = int(sys.argv[3]) if len(sys.argv) > 3 else 50_000
    if os.path.exists(percorso):
        os.remove(percorso)
    db = sqlite3.connect(percorso)
    db.executescript(
        "CREATE TABLE arch2 (IDLibretto INTEGER PRIMARY KEY, Anno INTEGER, Protocollo TEXT, "
        "Stato TEXT, Natura TEXT, dat TEXT, EstMedia INTEGER, Versw INTEGER, Datae TEXT, "
        "QuotaMedia INTEGER, NomeDat TEXT, Diagnostici TEXT, agg TEXT);"
        "CREATE TABLE Punti (IDLibretto INTEGER, NPunto INTEGER, name TEXT, E REAL, N REAL, "
        "H REAL);")
    db.executemany(
        "INSERT INTO arch2 (IDLibretto, Anno, Protocollo, Stato, dat) VALUES (?, ?, ?, ?, ?)",
        ((n, 1990 + n % 35, f"{n:06d}", "I" if n % 3 else None, libretto(n, dimensione))
         for n in range(1, libretti + 1)))
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
