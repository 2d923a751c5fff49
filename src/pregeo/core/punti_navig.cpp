/*
 * Keeps the rows of a points grid: its popup menu, the copying and pasting of rows, and the points
 * taken in from pasted text, coordinate files or a DXF list. Coordinate text goes line by line
 * through LeggiRiga, which sorts it into points and numbers of rejected lines; AggiungiPuntiNavig
 * then appends the points and MessaggioRigheScartate reports the rejects. Rows are added with an
 * empty number cell, so NumeraRigheNavig has to run after rows are added or removed.
 */
#include "pregeo/core/punti_navig.h"

#include "app/core/strumenti_testo.h"
#include "app/core/testi_numerici.h"
#include "editors/core/edit_punti_dati.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/record_libretto.h"

namespace gravo {

namespace {

const QChar Tab = u'\t';

// Indexed by the same item number that Abilitata and EseguiVoceRigheNavig compare with the Voce
// constants, so a caption moved here must move there too. A caption dropped from the end still
// compiles and leaves a null pointer.
constexpr const char* DidascalieNavig[VociPopupNavig] = {
    "Aggiungi riga",
    "Elimina riga",
    "-",
    "Copia",
    "Taglia",
    "Incolla",
    "-",
    "Incolla ID,X,Y,Z",
    "Incolla X,Y,Z",
    "-",
    "Importa ID,X,Y,Z",
    "Importa X,Y,Z",
    "Importa da DXF",
    "-",
    "Graficizza nuovi punti",
    "Calcola letture",
};

int NumeroRigheDati(const ModelloGriglia& navig) {
    return navig.Rows() - navig.FixedRows();
}

bool Abilitata(int voce, int righeDati, const QString& righeCopiate) {
    switch (voce) {
    case VoceEliminaPunto:
    case VoceTagliaPunto:
        // The last data row can be neither deleted nor cut, so these commands never leave the grid
        // without one.
        return righeDati > 1;
    case VoceIncollaPunto:
        return !righeCopiate.isEmpty();
    default:
        return true;
    }
}

QString CopiaRiga(const ModelloGriglia& navig) {
    QStringList celle;
    for (int c = NavigStazione; c < ColonneRigaNavig; ++c)
        celle.append(navig.TextMatrix(navig.Row(), c));
    return celle.join(Tab);
}

void IncollaRigheNavig(ModelloGriglia& navig, const QString& righeCopiate) {
    // The book grid's copy of several rows ends each with CR LF; ours is one row without.
    const QStringList righe = DividiRighe(righeCopiate);
    const int dove = navig.Row();
    // The leading TAB leaves the number cell empty, since the copy starts at the station column.
    // Adding i keeps the copied order: three rows pasted at row 5 become rows 5, 6 and 7, and the
    // old row 5 moves to 8.
    for (int i = 0; i < righe.size(); ++i)
        navig.AddItem(Tab + righe.at(i), dove + i);
    navig.setRow(dove);
}

int CampiDellaForma(FormaCoordinate forma) {
    return forma == FormaCoordinate::IdXYZ ? 4 : 3;
}

// Reads one line into `letti`; `separatore` null: the line's own.
void LeggiRiga(PuntiLetti& letti, const QString& linea, int numero, QChar separatore,
               FormaCoordinate forma) {
    // A blank line is passed over without being reported, but the callers still count it, so the
    // reported numbers match the lines of the source.
    if (linea.trimmed().isEmpty())
        return;
    // Serves both as the count of leading id fields and as the index of the east: with an id the
    // coordinates are fields 1 to 3, without one 0 to 2. Fields after those are ignored.
    const int conId = forma == FormaCoordinate::IdXYZ ? 1 : 0;
    const QStringList campi =
        CampiIncollati(linea, separatore.isNull() ? SeparatoreIncollato(linea) : separatore, conId);
    if (campi.size() < CampiDellaForma(forma)) {
        letti.righeCorte.push_back(numero);
        return;
    }
    const PuntoNuovo punto{conId ? campi[0] : QString(), campi[conId], campi[conId + 1],
                           campi[conId + 2]};
    // East and north must be present as well as readable; the height has no separate test for
    // being empty.
    const bool numeri = !punto.est.isEmpty() && !punto.nord.isEmpty() &&
                        NumeroLeggibile(punto.est) && NumeroLeggibile(punto.nord) &&
                        NumeroLeggibile(punto.quota);
    if (!numeri) {
        letti.righeNonNumeriche.push_back(numero);
        return;
    }
    letti.punti.push_back(punto);
}

// A row with nothing but its number.
bool RigaVuota(const ModelloGriglia& navig, int riga) {
    for (int c = NavigStazione; c < navig.Cols(); ++c)
        if (!navig.TextMatrix(riga, c).isEmpty())
            return false;
    return true;
}

} // namespace

VocePopup VocePopupNavigDi(int voce, const ModelloGriglia& navig, const QString& righeCopiate) {
    // The range is checked before the caption table is indexed; a number outside it gives a
    // disabled separator.
    if (voce < 0 || voce >= VociPopupNavig)
        return {QStringLiteral("-"), false};
    return {QString::fromUtf8(DidascalieNavig[voce]),
            Abilitata(voce, NumeroRigheDati(navig), righeCopiate)};
}

// The result tells whether the item belongs to the row commands, not whether anything changed: a
// disabled delete, cut or paste does nothing and still returns true. False leaves the item to the
// caller.
bool EseguiVoceRigheNavig(int voce, ModelloGriglia& navig, QString& righeCopiate) {
    const bool abilitata = Abilitata(voce, NumeroRigheDati(navig), righeCopiate);
    switch (voce) {
    case VoceAggiungiPunto:
        navig.AddItem(QString());
        return true;
    case VoceCopiaPunto:
        righeCopiate = CopiaRiga(navig);
        return true;
    case VoceEliminaPunto:
    case VoceTagliaPunto:
        if (abilitata) {
            // Delete fills the copied row just as cut does, so a deleted row can be pasted back.
            // The copy must come before the removal, because both work on the current row.
            righeCopiate = CopiaRiga(navig);
            navig.RemoveItem(navig.Row());
        }
        return true;
    case VoceIncollaPunto:
        if (abilitata)
            IncollaRigheNavig(navig, righeCopiate);
        return true;
    default:
        return false;
    }
}

void NumeraRigheNavig(ModelloGriglia& navig) {
    for (int r = navig.FixedRows(); r < navig.Rows(); ++r)
        navig.setTextMatrix(r, NavigId, QString::number(r - navig.FixedRows() + 1));
}

PuntiLetti PuntiIncollati(const QString& testo, FormaCoordinate forma) {
    const QStringList linee = DividiRighe(testo);
    PuntiLetti letti;
    if (linee.isEmpty())
        return letti;
    // The first line's separator is applied to the whole pasted text, whereas a file's lines are
    // each read with their own.
    const QChar separatore = SeparatoreIncollato(linee.front());
    for (int i = 0; i < linee.size(); ++i)
        LeggiRiga(letti, linee.at(i), i + 1, separatore, forma);
    return letti;
}

PuntiLetti PuntiDaFileCoordinate(const QString& percorso, FormaCoordinate forma) {
    PuntiLetti letti;
    PerOgniRigaTesto(percorso, [&](const RigaTesto& riga) {
        // The null separator makes LeggiRiga work it out afresh from this line.
        LeggiRiga(letti, riga.testo, riga.numero, QChar(), forma);
    });
    return letti;
}

std::vector<PuntoNuovo> PuntiDaElencoDxf(const QString& percorsoElenco) {
    std::vector<PuntoNuovo> punti;
    PerOgniRigaTesto(percorsoElenco, [&punti](const RigaTesto& riga) {
        const QStringList campi = riga.testo.split(Tab);
        if (campi.value(0) != QLatin1String("testo"))
            return;
        // Field 3 holds the coordinates joined by commas and field 6 the point's name: "10,20,5"
        // gives east 10, north 20, height 5. A missing field or coordinate becomes an empty text.
        const QStringList xyz = campi.value(3).split(u',');
        punti.push_back({campi.value(6), xyz.value(0), xyz.value(1), xyz.value(2)});
    });
    return punti;
}

QString MessaggioRigheScartate(const PuntiLetti& letti, const QString& origine) {
    if (letti.righeCorte.empty() && letti.righeNonNumeriche.empty())
        return {};
    QString testo = QStringLiteral("Righe non importate %1:").arg(origine);
    if (!letti.righeCorte.empty())
        testo += QStringLiteral("\ncampi mancanti ") + ElencoRighe(letti.righeCorte);
    if (!letti.righeNonNumeriche.empty())
        testo +=
            QStringLiteral("\ncoordinate non numeriche ") + ElencoRighe(letti.righeNonNumeriche);
    return testo;
}

void AggiungiPuntiNavig(ModelloGriglia& navig, const std::vector<PuntoNuovo>& punti) {
    // A grid holding just one blank data row counts as new, and the first point takes that row's
    // place. With no points the blank row stays.
    bool primaVuota = NumeroRigheDati(navig) == 1 && RigaVuota(navig, navig.FixedRows());
    for (const PuntoNuovo& punto : punti) {
        const QString riga =
            QStringList{QString(), QString(), punto.punto, punto.est, punto.nord, punto.quota}.join(
                Tab);
        if (primaVuota) {
            // The new row goes in above the blank one, which is then removed one place below, so
            // the grid has a data row throughout.
            navig.AddItem(riga, navig.FixedRows());
            navig.RemoveItem(navig.FixedRows() + 1);
            primaVuota = false;
        } else {
            navig.AddItem(riga);
        }
    }
}

QStringList TestoLetture(const ModelloGriglia& navig, double altezzaTesto) {
    const QString etichetta = QString::number(altezzaTesto) + Tab;
    QStringList righe;
    for (int r = navig.FixedRows(); r < navig.Rows(); ++r) {
        const QString est = navig.TextMatrix(r, NavigEst).trimmed();
        const QString nord = navig.TextMatrix(r, NavigNord).trimmed();
        // A point lacking east or north is left out, while one lacking only its height is kept
        // with that field empty.
        if (est.isEmpty() || nord.isEmpty())
            continue;
        righe.append(navig.TextMatrix(r, NavigPunto) + Tab + est + Tab + nord + Tab +
                     navig.TextMatrix(r, NavigQuota).trimmed() + Tab + etichetta);
    }
    return righe;
}

QStringList StazioniDelLibretto(const ModelloGriglia& lavori) {
    QStringList stazioni;
    // The scan begins one row below the first data row, which is never taken as a station.
    // Stations come in grid order, and one recorded twice is listed twice.
    for (int r = lavori.FixedRows() + 1; r < lavori.Rows(); ++r)
        if (lavori.TextMatrix(r, 0) == QLatin1String(RecordStazione))
            stazioni.append(DividiCampi(lavori.TextMatrix(r, 1)).Campo(1));
    return stazioni;
}

QString RigaPerEditor(const ModelloGriglia& navig, int riga) {
    QString testo;
    // A TAB follows the last cell too, unlike in CopiaRiga; RigaDaEditor ignores the extra empty
    // piece this makes when split.
    for (int c = NavigStazione; c < ColonneRigaNavig; ++c)
        testo += navig.TextMatrix(riga, c) + Tab;
    return testo;
}

void RigaDaEditor(ModelloGriglia& navig, int riga, const QString& testo) {
    const QStringList pezzi = testo.split(Tab);
    // Pieces missing from a short text read as empty and so clear their cells; the number column
    // is not touched.
    for (int c = NavigStazione; c < ColonneRigaNavig; ++c)
        navig.setTextMatrix(riga, c, pezzi.value(c - NavigStazione));
}

} // namespace gravo
