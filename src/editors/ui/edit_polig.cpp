/*
 * Supplies the traverse side of a grid editor whose common behaviour lies in EditorCellaFinestra,
 * passing the work on the data to functions outside the class. Rows loaded from the job come back
 * to Scrivi beside the edited ones, so that saving has both to work from. The opening function
 * allows one such window per area.
 */
#include "editors/ui/edit_polig.h"

#include "app/core/stato_programma.h"
#include "compute/core/carica_poligonale.h"
#include "editors/core/edit_polig_dati.h"
#include "platform/griglia/griglia.h"
#include "platform/modello_griglia/modello_griglia.h"

namespace gravo {

// Copies the calculation mode, which then stays the same for headings and checks until the window
// closes.
EditPolig::EditPolig(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : EditorCellaFinestra(stato, interazione, parent), modo_(stato.ModoCalcolo) {
    setWindowTitle(QStringLiteral("Immissione Poligonale"));
}

QString EditPolig::Intestazioni() const {
    return IntestazioniPoligonale(modo_);
}

int EditPolig::ColonneDati() const {
    return CampiPoligonale;
}

TipoColonna EditPolig::Tipo(int colonna) const {
    return ColonnaPoligonale(colonna);
}

QString EditPolig::MotivoCellaChiusa(int riga, int colonna) const {
    // The grid's row count is read at each call, because which row is the last, with its closed
    // fore readings, changes as rows are added or removed.
    return MotivoCellaChiusaPoligonale(riga, colonna, Lavori()->modello().Rows());
}

RigheCaricate EditPolig::LeggiRighe() {
    return PoligonaleCaricata(*stato_.DbLavoro);
}

QString EditPolig::MessaggioCaricamento(int righe) const {
    QString testo = QStringLiteral(" %1 Stazioni lette").arg(righe);
    // The limit warning, when there is one, follows the count on its own line; an empty one adds
    // no blank line.
    const QString limite = AvvisoLimite(righe, MassimoStazioni, "stazioni");
    return limite.isEmpty() ? testo : testo + QStringLiteral("\n") + limite;
}

void EditPolig::Consulta(std::vector<QStringList>& righe) {
    ConsultaPoligonale(*stato_.DbLavoro, righe);
}

QString EditPolig::DomandaMemorizza() const {
    return QStringLiteral("Confermi aggiornamento poligonale?");
}

void EditPolig::Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) {
    MemorizzaPoligonale(*stato_.DbLavoro, caricate, righe);
}

QString EditPolig::OggettoRighe() const {
    return QStringLiteral("righe della poligonale");
}

void EditPolig::Verifica(int riga) {
    // The mode is the one from the opening, while tolerance and decimal separator are the current
    // ones.
    const ImpostazioniControllo impostazioni{modo_, stato_.Tolleranza, stato_.Separatori.decimale};
    // No message means no call, so the text shown by an earlier check is not replaced here.
    if (const auto messaggio = VerificaStazione(Righe(), riga, impostazioni))
        MostraVerifica(*messaggio);
}

void EditPolig::Allinea(int colonna) {
    ModelloGriglia& griglia = Lavori()->modello();
    // Only column 1 aligns left; the fixed cell of column 0 aligns right and the other fixed cells
    // are centred.
    griglia.setColAlignment(colonna, colonna == 1 ? Allineamento::SinistraCentro
                                                  : Allineamento::DestraCentro);
    griglia.setFixedAlignment(colonna, colonna == 0 ? Allineamento::DestraCentro
                                                    : Allineamento::CentroCentro);
}

void ApriEditPolig(StatoProgramma& stato, Interazione& interazione, QMdiArea* area) {
    // An editor already open is only brought forward, without reloading, so its unsaved changes
    // stay.
    if (auto* aperto = EditorAperto<EditPolig>(area)) {
        PortaAvanti(aperto);
        return;
    }
    auto* editor = new EditPolig(stato, interazione, nullptr);
    // Loading comes before showing: on failure the editor, still without a parent to free it, is
    // deleted and nothing appears.
    if (!editor->Carica()) {
        delete editor;
        return;
    }
    MostraEditor(editor, area, QStringLiteral("Poligonale"), stato.FileIni());
}

} // namespace gravo
