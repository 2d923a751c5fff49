#!/usr/bin/env python3
"""Writes a cadastral catalogue of fiducial points (.TAF) and the rows a correct import stores.

    genera_catalogo_taf.py TAF CSV [RIGHE]

The catalogue holds RIGHE lines (200 000 unless told), every one a distinct point: municipality
codes A000, A001, ..., 100 sheets each, 100 points a sheet, in fixed columns (code 1-4, sheet
6-12, point 13-17, mark 19-29, description 31-100, X 102-113, Y 115-126, attribute 128-129,
Num 1 131-135, Num 2 136-141, date 143-148, note 150-165, elevation description 166-235,
attribute 237-238, elevation 240-251), Windows-1252 with CR LF; descriptions hold accented
letters. Everything follows from the line numbers, so two runs write the same bytes. The CSV
holds the table's sixteen fields of every row, in file order, as the import stores them.
"""
import csv
import sys

DESCRIZIONI = ["Spigolo fabbricato", "Palo ENEL", "Cippo di confine", "Campanile chiesa",
               "Angolo recinzione", "Pilastro cancello", "Croce su roccia", "Torretta acquedotto"]


def colloca(campi):
    riga = [" "] * 251
    for colonna, testo in campi:
        riga[colonna - 1:colonna - 1 + len(testo)] = testo
    return "".join(riga)


def main():
    taf, tabella = sys.argv[1], sys.argv[2]
    righe = int(sys.argv[3]) if len(sys.argv) > 3 else 200_000
    with open(taf, "w", encoding="cp1252", newline="") as f_taf, \
            open(tabella, "w", encoding="utf-8", newline="") as f_csv:
        scrittore = csv.writer(f_csv, lineterminator="\n")
        for i in range(righe):
            comune = f"A{i // 10_000:03d}"
            foglio = (i // 100) % 100 + 1
            punto = i % 100 + 1
            testo_foglio = str(foglio).rjust(4).ljust(7)
            testo_punto = str(punto).rjust(5)
            sigla = f"PF{punto:02d}/{foglio:04d}"
            descrizione = f"{DESCRIZIONI[i % len(DESCRIZIONI)]} à {i % 97} m dal ciglio"
            x = f"{5_000_000 + (i * 37) % 90_000 + (i % 100) / 100:.2f}"
            y = f"{1_500_000 + (i * 53) % 90_000 + (i % 7) / 10:.2f}"
            att = str(i % 3)
            num1, num2 = i % 30_000, (i * 7) % 1_000_000
            data = (f"{i % 28 + 1:02d}", f"{i % 12 + 1:02d}", f"{i % 30:02d}")
            nota = "verificato" if i % 5 == 0 else ""
            quota_descr = "Quota su marciapiede" if i % 2 else ""
            quota = f"{100 + i % 900}.{i % 1000:03d}"
            riga = colloca([(1, comune), (6, testo_foglio), (13, testo_punto), (19, sigla),
                            (31, descrizione), (102, x.rjust(12)), (115, y.rjust(12)),
                            (128, att.rjust(2)), (131, str(num1).rjust(5)),
                            (136, str(num2).rjust(6)), (143, "".join(data)), (150, nota),
                            (166, quota_descr), (237, "1 "), (240, quota.rjust(12))])
            f_taf.write(riga + "\r\n")
            scrittore.writerow([comune + testo_foglio + testo_punto, comune, str(foglio), punto,
                                sigla, descrizione, x, y, att, num1, num2, "/".join(data), nota,
                                quota_descr, "1", quota])


if __name__ == "__main__":
    main()
