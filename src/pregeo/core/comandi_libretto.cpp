/*
 * Turns the current row and the selection of the book grid into a button state, an editor choice
 * or a row edit. The type in column 0 picks the case and the fields in column 1 refine it.
 * EseguiVocePopup drives the popup's edits: it applies the enabling test that VocePopupDi
 * displays, then copies rows to text with their marks, removes them, pastes them or inserts a new
 * one. The buffer text and its marks belong to the caller, who passes both to each command.
 */
#include "pregeo/core/comandi_libretto.h"

#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/record_libretto.h"

#include <QStringList>

namespace gravo {

namespace {

// Ends each line of a multi-row copy and splits the buffer on paste, so both sides must keep the
// same mark.
const QString Crlf = QStringLiteral("\r\n");

QString Tipo(const ModelloGriglia& lavori) {
    return lavori.TextMatrix(lavori.Row(), 0);
}

QString Campi(const ModelloGriglia& lavori) {
    return lavori.TextMatrix(lavori.Row(), 1);
}

// The type code of the row an "Inserisci riga" item inserts.
QString TipoInserito(int voce) {
    return QLatin1String(voce == VoceInserisci1   ? RecordStazione
                         : voce == VoceInserisci2 ? RecordLettura
                         : voce == VoceInserisci6 ? RecordNota
                                                  : RecordPunto);
}

bool Rimovibile(const SelezioneRighe& selezione) {
    // Tests the upper end of the selection, whichever end it was started from: rows 5 to 2 give
    // Prima() 2, below 3, and the whole selection is refused.
    return selezione.Prima() >= PrimaRigaRimovibile;
}

bool Abilitata(int voce, const SelezioneRighe& selezione, const QString& righeCopiate) {
    switch (voce) {
    case VoceElimina:
    case VoceTaglia:
        return Rimovibile(selezione);
    case VoceIncolla:
        return !righeCopiate.isEmpty();
    default:
        return true;
    }
}

} // namespace

PulsantiLettura ClicLibretto(const ModelloGriglia& lavori) {
    if (Tipo(lavori) != QLatin1String(RecordLettura))
        return PulsantiLettura::Disabilitati;
    switch (FormaDiLettura(Campi(lavori))) {
    case FormaLettura::AzimutDistanzaRidotta:
        return PulsantiLettura::Due;
    case FormaLettura::AzimutZenitDistanza:
        return PulsantiLettura::Tre;
    case FormaLettura::AzimutZenitDistanzaAltezza:
        return PulsantiLettura::Quattro;
    case FormaLettura::Sconosciuta:
        break;
    }
    // Reached by a reading whose form is not recognised, which differs from a row that is no
    // reading at all.
    return PulsantiLettura::Invariati;
}

EditorRecord EditorDellaRiga(const ModelloGriglia& lavori) {
    const QString tipo = Tipo(lavori);
    if (tipo == QLatin1String(RecordIntestazione))
        return EditorRecord::Intestazione;
    if (tipo == QLatin1String(RecordStazione))
        return EditorRecord::Stazione;
    if (tipo == QLatin1String(RecordLettura))
        return EditorRecord::Lettura;
    if (tipo == QLatin1String(RecordNota))
        return EditorRecord::Nota;
    if (tipo == QLatin1String(RecordParametri))
        return EditorRecord::Parametri;
    if (tipo == QLatin1String(RecordPunto)) {
        // Points of the survey object ("%") and proposed points ("*") are not edited here.
        const QString punto = DividiCampi(Campi(lavori)).Campo(1);
        if (!punto.contains(QLatin1Char('%')) && !punto.contains(QLatin1Char('*')))
            return EditorRecord::Punto;
    }
    return EditorRecord::Nessuno;
}

VocePopup VocePopupDi(int voce, const SelezioneRighe& selezione, const QString& righeCopiate) {
    VocePopup v;
    switch (voce) {
    case VoceElimina:
        v.didascalia =
            selezione.Multipla() ? QStringLiteral("Elimina righe") : QStringLiteral("Elimina riga");
        break;
    case VoceCopia:
        v.didascalia = QStringLiteral("Copia");
        break;
    case VoceTaglia:
        v.didascalia = QStringLiteral("Taglia");
        break;
    case VoceIncolla:
        v.didascalia = QStringLiteral("Incolla");
        break;
    case VoceInserisci1:
    case VoceInserisci2:
    case VoceInserisci6:
    case VoceInserisci8:
        v.didascalia = QStringLiteral("Inserisci riga ") + TipoInserito(voce);
        break;
    default:
        v.didascalia = QStringLiteral("-");
        break;
    }
    // The same test guards EseguiVocePopup, so what the popup shows as disabled is also what the
    // command refuses.
    v.abilitata = Abilitata(voce, selezione, righeCopiate);
    return v;
}

std::vector<bool> MarcheAggiunte::Incollate(const QString& righeCopiate,
                                            std::optional<qint64> libretto) const {
    // Two empty optionals compare equal, so an unknown origin is refused explicitly; otherwise
    // rows copied from one book of unknown origin would keep their marks in another. The text
    // comparison drops marks left over from an earlier buffer.
    if (righeCopiate != righe || !origine || origine != libretto)
        return {};
    return aggiunte;
}

QString CopiaRighe(const ModelloGriglia& lavori, const SelezioneRighe& selezione) {
    // Coded as the workspace text: a TAB of the fields text stays in the fields. The mark of a
    // record from `agg` stays out of the text, which the points grid pastes cell by cell.
    const auto riga = [&lavori](int r) {
        return RigaArea({lavori.TextMatrix(r, 0), lavori.TextMatrix(r, 1)});
    };
    // A single row carries no line end, while each row of a multiple copy does; IncollaRighe
    // accepts both.
    if (!selezione.Multipla())
        return riga(selezione.corrente);
    QString testo;
    for (int r = selezione.Prima(); r <= selezione.Ultima(); ++r)
        testo += riga(r) + Crlf;
    return testo;
}

MarcheAggiunte MarcheDelleRighe(const ModelloGriglia& lavori, const SelezioneRighe& selezione,
                                const QString& righe, std::optional<qint64> origine) {
    MarcheAggiunte marche{righe, origine, {}};
    // Goes from top to bottom as CopiaRighe does, so entry i belongs to line i of the buffer.
    for (int r = selezione.Prima(); r <= selezione.Ultima(); ++r)
        marche.aggiunte.push_back(RigaAggiunta(lavori, r));
    return marche;
}

void RimuoviRighe(ModelloGriglia& lavori, SelezioneRighe& selezione) {
    const int prima = selezione.Prima();
    const int ultima = selezione.Ultima();
    const int fisse = lavori.FixedRows();
    if (prima <= fisse && ultima >= lavori.Rows() - 1) {
        // Every row under the header: the grid keeps one, emptied.
        lavori.setRows(fisse + 1);
        for (int c = 0; c < lavori.Cols(); ++c)
            lavori.setTextMatrix(fisse, c, QString());
        selezione = {fisse, fisse};
        lavori.setRow(fisse);
        return;
    }
    // From the bottom up, because each removal shifts the rows below it and would change the
    // numbers still to be removed.
    for (int r = ultima; r >= prima; --r)
        lavori.RemoveItem(r);
    // The row that moved up into the gap becomes current, or the last row when the removal reached
    // the end: with rows 0 to 5, removing 4 and 5 leaves four rows, so row 3 is chosen.
    const int corrente = prima < lavori.Rows() ? prima : lavori.Rows() - 1;
    selezione = {corrente, corrente};
    lavori.setRow(corrente);
}

void IncollaRighe(ModelloGriglia& lavori, const QString& righeCopiate,
                  const std::vector<bool>& aggiunte) {
    QStringList righe = righeCopiate.split(Crlf);
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece, which would otherwise be pasted as a
    // blank row. The size test keeps a buffer of one line.
    if (righe.size() > 1 && righe.back().isEmpty())
        righe.removeLast(); // nothing follows the last line end
    const int dove = lavori.Row();
    // Tells whether this grid has the column for the mark; it is not the archived book that the
    // other functions call by this name.
    const bool origine = lavori.Cols() > ColonnaOrigine;
    for (int i = 0; i < righe.size(); ++i) {
        // The parts fill the columns from column 0, as for any paste (a row of the points
        // grid gives its first two cells); the fields text is decoded.
        const QStringList parti = righe.at(i).split(QLatin1Char('\t'));
        // Each line goes one row below the previous one, which keeps the buffer's order: pasting
        // three lines at row 5 fills rows 5, 6 and 7.
        const int r = dove + i;
        lavori.AddItem(parti.at(0), r);
        lavori.setTextMatrix(r, 1, DecodificaCampiArea(parti.value(1)));
        // The list of marks may be shorter than the buffer, and is empty when Incollate finds no
        // match; lines beyond its end stay unmarked.
        if (origine && static_cast<std::size_t>(i) < aggiunte.size() &&
            aggiunte[static_cast<std::size_t>(i)])
            lavori.setTextMatrix(r, ColonnaOrigine, QString::fromLatin1(MarcaAggiunta));
    }
    // The first pasted row ends up current, so a second paste goes above the first.
    lavori.setRow(dove);
}

void InserisciRigaTipo(ModelloGriglia& lavori, const QString& tipo) {
    const int dove = lavori.Row();
    lavori.AddItem(tipo, dove);
    lavori.setRow(dove);
}

void EseguiVocePopup(int voce, ModelloGriglia& lavori, SelezioneRighe& selezione,
                     QString& righeCopiate, MarcheAggiunte& marche, std::optional<qint64> origine) {
    // The range is checked first because Abilitata answers true for numbers it does not know.
    // Separators pass both tests and end in the default case below.
    if (voce < PrimaVocePopupLibretto || voce > UltimaVocePopupLibretto ||
        !Abilitata(voce, selezione, righeCopiate))
        return;
    switch (voce) {
    case VoceCopia:
    case VoceElimina:
    case VoceTaglia:
        // The text comes first, since the marks store it to recognise their buffer later, and both
        // are taken before the rows disappear. A delete fills the buffer just as a cut does,
        // replacing what was there.
        righeCopiate = CopiaRighe(lavori, selezione);
        marche = MarcheDelleRighe(lavori, selezione, righeCopiate, origine);
        if (voce != VoceCopia)
            RimuoviRighe(lavori, selezione);
        break;
    case VoceIncolla:
        IncollaRighe(lavori, righeCopiate, marche.Incollate(righeCopiate, origine));
        break;
    case VoceInserisci1:
    case VoceInserisci2:
    case VoceInserisci6:
    case VoceInserisci8:
        InserisciRigaTipo(lavori, TipoInserito(voce));
        break;
    default:
        break;
    }
}

} // namespace gravo
