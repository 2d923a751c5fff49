#!/usr/bin/env python3
"""The reference of `gravo-bench letture-coordinate`: the same readings computed from the same
files with dictionaries, written in the same form.

    letture_coordinate.py CARTELLA

Each points-grid row that names a station: the station's coordinates (first listing row of its
id), its first station record and instrument height, its orientation (the first reading of the
block to a point of the listing not on the station's east and north), the correction and the
direction in ten-thousandths of a gon, the distance and the zenith 100 - asin(dh / D) rho from
the heights (0 is no height), the reading's record in four, five or six fields, not added when
the block already reads its point. Then the book with each reading right after its station
record, the newest first.
"""
import math
import os
import sys

RHO = 63.66197724
GIRO = 4_000_000


def numero(testo):
    testo = testo.replace(",", ".", 1).replace(" ", "")
    try:
        return float(testo) if testo else 0.0
    except ValueError:
        return 0.0


def azimut(de, dn):
    if dn != 0:
        a = math.atan(de / dn) * RHO
        if dn < 0:
            a += 200
        elif de < 0:
            a += 400
        return a
    return 100.0 if de > 0 else 300.0


def decimi(gon):
    # Halves away from zero, as the program rounds.
    return int(math.copysign(math.floor(abs(gon) * 10000 + 0.5), gon))


def testo(valore, decimali):
    t = f"{valore:.{decimali}f}"
    return t[1:] if t.startswith("-") and float(t) == 0 else t


def leggi(cartella, nome, campi):
    with open(os.path.join(cartella, nome), encoding="utf-8") as f:
        return [(r.split("\t") + [""] * campi)[:campi] for r in f.read().split("\n") if r]


def primi_campi(campi):
    pezzi = campi.split("|", 2)
    return pezzi[0], pezzi[1] if len(pezzi) > 1 else ""


def main():
    cartella = sys.argv[1]
    libretto = leggi(cartella, "libretto.tsv", 2)
    coordinate = {}
    for punto, e, n, q in leggi(cartella, "coordinate.tsv", 4):
        if punto:
            coordinate.setdefault(punto, (numero(e), numero(n), numero(q)))
    navig = leggi(cartella, "navig.tsv", 6)

    record = {}
    inizi = []
    for k, (tipo, campi) in enumerate(libretto):
        if tipo == "1":
            inizi.append(k)
            record.setdefault(primi_campi(campi)[0], k)
    fine_blocco = {k: (inizi[i + 1] if i + 1 < len(inizi) else len(libretto))
                   for i, k in enumerate(inizi)}

    stazioni = {}

    def prepara(id_stazione):
        if id_stazione not in coordinate or id_stazione not in record:
            return None
        es, ns, qs = coordinate[id_stazione]
        k = record[id_stazione]
        letti, correzione = set(), None
        for j in range(k + 1, fine_blocco[k]):
            tipo, campi = libretto[j]
            if tipo != "2":
                continue
            punto, direzione = primi_campi(campi)
            letti.add(punto)
            if correzione is None and punto in coordinate:
                eo, no, _ = coordinate[punto]
                if eo != es or no != ns:
                    correzione = decimi(numero(direzione) - azimut(eo - es, no - ns))
        if correzione is None:
            return None
        return k, es, ns, qs, numero(primi_campi(libretto[k][1])[1]), correzione, letti

    uscita, inserimenti = [], []
    for i, (id_stazione, punto, e, n, q, hp) in enumerate(navig, 1):
        if not id_stazione:
            uscita.append(f"{i}\t-")
            continue
        if id_stazione not in stazioni:
            stazioni[id_stazione] = prepara(id_stazione)
        s = stazioni[id_stazione]
        if s is None or not punto or "|" in punto or "|" in hp or not e.strip() or not n.strip():
            uscita.append(f"{i}\t-")
            continue
        k, es, ns, qs, strumento, correzione, letti = s
        e, n, quota, altezza = numero(e), numero(n), numero(q), numero(hp)
        de, dn = e - es, n - ns
        if qs == 0 or quota == 0:
            distanza, zenit = math.sqrt(de * de + dn * dn), 100.0
        else:
            dh = (quota + altezza) - (qs + strumento) if altezza != 0 else quota - qs
            distanza = math.sqrt(de * de + dn * dn + dh * dh)
            zenit = 100 - math.asin(max(-1.0, min(1.0, dh / distanza))) * RHO if distanza else 100
        testo_distanza = testo(distanza, 3)
        if float(testo_distanza) == 0:
            uscita.append(f"{i}\t-")
            continue
        direzione = (decimi(azimut(de, dn)) + correzione) % GIRO
        testo_direzione, testo_zenit = testo(direzione / 10000, 4), testo(zenit, 4)
        uscita.append(f"{i}\t{testo_direzione}\t{testo_zenit}\t{testo_distanza}")
        if punto in letti:
            continue
        letti.add(punto)
        if altezza == 0 and float(testo_zenit) == 100:
            campi = [punto, testo_direzione, testo_distanza]
        elif altezza == 0:
            campi = [punto, testo_direzione, testo_zenit, testo_distanza]
        else:
            campi = [punto, testo_direzione, testo_zenit, testo_distanza, hp]
        inserimenti.append((k, "2|" + "|".join(campi) + "||"))

    dopo = {}
    for k, riga in reversed(inserimenti):
        dopo.setdefault(k, []).append(riga)
    for k, (tipo, campi) in enumerate(libretto):
        uscita.append(f"{tipo}|{campi}")
        uscita.extend(dopo.get(k, ()))
    sys.stdout.write("\n".join(uscita) + "\n")


if __name__ == "__main__":
    main()
