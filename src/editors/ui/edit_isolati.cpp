/*
 * Supplies the isolated-vertex side of a grid editor whose common behaviour lies in
 * EditorCellaFinestra: headings, column types, loading, saving, checking and alignment. Loading
 * also reads the launching stations, which the row checks then use together with the grid's rows.
 * The work on the data is passed to functions outside the class, and the job database must be open
 * for it.
 */
#include "editors/ui/edit_isolati.h"

#include "app/core/stato_programma.h"
#include "compute/core/carica_poligonale.h"
#include "editors/core/edit_polig_dati.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"

namespace gravo {

// The calculation mode is copied here, so headings and checks keep using the same one while the
// window is open, even if the program state changes.
EditIsolati::EditIsolati(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : EditorCellaFinestra(stato, interazione, parent), modo_(stato.ModoCalcolo) {
    setWindowTitle(QStringLiteral("Immissione vertici isolati"));
}

QString EditIsolati::Intestazioni() const {
    return IntestazioniIsolati(modo_);
}

int EditIsolati::ColonneDati() const {
    return CampiIsolati;
}

TipoColonna EditIsolati::Tipo(int colonna) const {
    return ColonnaIsolati(colonna);
}

RigheCaricate EditIsolati::LeggiRighe() {
    auto righe = IsolatiCaricati(*stato_.DbLavoro);
    // Read once with the rows; stations stored later are not seen by the checks of this window.
    stazioni_ = LeggiStazioniLancio(*stato_.DbLavoro);
    return righe;
}

QString EditIsolati::MessaggioCaricamento(int righe) const {
    QString testo = QStringLiteral(" %1 Vertici isolati letti").arg(righe);
    // An empty warning means there is nothing to add; otherwise it goes on a second line below the
    // count, such as " 12 Vertici isolati letti".
    const QString limite = AvvisoLimite(righe, MassimoIsolati, "vertici isolati");
    return limite.isEmpty() ? testo : testo + QStringLiteral("\n") + limite;
}

void EditIsolati::Consulta(std::vector<QStringList>& righe) {
    ConsultaIsolati(*stato_.DbLavoro, righe);
}

QString EditIsolati::DomandaMemorizza() const {
    return QStringLiteral("Confermi aggiornamento vertici isolati?");
}

void EditIsolati::Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) {
    MemorizzaIsolati(*stato_.DbLavoro, caricate, righe);
}

QString EditIsolati::OggettoRighe() const {
    return QStringLiteral("righe dei vertici isolati");
}

void EditIsolati::Verifica(int riga) {
    // Unlike the mode, tolerance and decimal separator are taken from the program state at each
    // check, so a change applies from the next one.
    const ImpostazioniControllo impostazioni{modo_, stato_.Tolleranza, stato_.Separatori.decimale};
    const EsitoVerificaIsolato esito = VerificaIsolato(Righe(), riga, stazioni_, impostazioni);
    // A launching station that is not found is announced by itself; the check's own message is
    // still shown afterwards.
    if (esito.lancioNonTrovato) {
        interazione_.beep();
        interazione_.messaggio(QStringLiteral("Collegamento vertici isolati non verificato"));
    }
    MostraVerifica(esito.messaggio);
}

void EditIsolati::Allinea(int colonna) {
    ModelloGriglia& griglia = Lavori()->modello();
    // Columns 1 and 6 hold names and align left, the others right; the fixed cells are centred
    // except in column 0.
    const bool nome = colonna == 1 || colonna == 6;
    griglia.setColAlignment(colonna,
                            nome ? Allineamento::SinistraCentro : Allineamento::DestraCentro);
    griglia.setFixedAlignment(colonna, colonna == 0 ? Allineamento::SinistraCentro
                                                    : Allineamento::CentroCentro);
}

void ApriEditIsolati(StatoProgramma& stato, Interazione& interazione, QMdiArea* area) {
    // One editor per area: a second request brings the open window forward and keeps its unsaved
    // rows, instead of loading again.
    if (auto* aperto = EditorAperto<EditIsolati>(area)) {
        PortaAvanti(aperto);
        return;
    }
    auto* editor = new EditIsolati(stato, interazione, nullptr);
    // Loaded before it is shown, so a failed load leaves no window behind. The editor has no
    // parent yet and must be deleted here.
    if (!editor->Carica()) {
        delete editor;
        return;
    }
    MostraEditor(editor, area, QStringLiteral("Isolati"), stato.FileIni());
}

} // namespace gravo
