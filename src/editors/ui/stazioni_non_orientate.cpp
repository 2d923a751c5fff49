/*
 * Runs a four-box record form: the station's name selects a row, and three values are read from it
 * and stored back. Leaving the station box reads the row and keeps it in `caricato_` with its key.
 * The save hands that copy, the typed texts and the row to a comparison that decides what is
 * written. Each save therefore relies on the load before it, and on the key to tell whether the
 * copy belongs to the station now named. The functions at the end open one window per table and
 * close them all.
 */
#include "editors/ui/stazioni_non_orientate.h"

#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "app/ui/fcons_cod.h"
#include "app/ui/vid_arch.h"
#include "editors/core/edit_punti_dati.h"
#include "editors/core/stazioni_non_orientate_dati.h"
#include "platform/db/lettura.h"
#include "platform/interazione/interazione.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gravo {

namespace {

// Box numbers follow the order in which the constructor adds the boxes: the station is 0 and the
// values 1 to 3. Value i of a row is therefore box i + 1, and box 2 takes its name from
// `NomiValori[1]`, "Coordinata Y".
constexpr int CasellaStazione = 0;
constexpr const char* NomiValori[] = {"Coordinata X", "Coordinata Y", "Corr. angolare"};

// Any source other than the coordinates falls back to the readings, so the form only ever works on
// one of these two tables.
int TabellaDi(int tabellaSorgente) {
    return tabellaSorgente == TabellaCoordinate ? TabellaCoordinate : TabellaLetture;
}

} // namespace

StazioniNonOrientate::StazioniNonOrientate(StatoProgramma& stato, Interazione& interazione,
                                           int tabella, QWidget* parent)
    : ModuloRecord(stato, interazione, TabellaDi(tabella), CasellaStazione, parent),
      consCod_(new QPushButton(QStringLiteral("C&onsultazione"), this)) {
    setObjectName(QStringLiteral("StazioniNonOrientate"));
    setWindowTitle(NumTabella() == TabellaCoordinate
                       ? QStringLiteral("Coordinate Rettangolari Stazioni")
                       : QStringLiteral("Stazioni Poligonale non Orientata"));
    auto* schede = new QTabWidget(this);
    schede->setObjectName(QStringLiteral("TabStrip1"));
    auto* generale = new QWidget;
    schede->addTab(generale, QStringLiteral("Generale"));
    auto* pagina = new QVBoxLayout(generale);
    auto* caselle = new QWidget(generale);
    AggiungiCasella({QStringLiteral("AOL"), 16, QStringLiteral(" Stazione")}, caselle);
    for (const char* valore : NomiValori)
        AggiungiCasella({QStringLiteral("DOL"), 14, QLatin1Char(' ') + QString::fromLatin1(valore)},
                        caselle);
    ImpaginaCaselle(caselle, 0, 3);
    pagina->addWidget(caselle);
    auto* spiegazione = new QLabel(
        QStringLiteral("Le coordinate delle stazioni non orientate, e relativa correzione "
                       "angolare, permettono di orientare il rilievo eseguito senza apertura e "
                       "chiusura a terra. Queste vengono utilizzate dall'elaborazione della "
                       "poligonale non orientata ricercando dalla prima stazione conosciuta. Il "
                       "calcolo viene eseguito in maniera rigida quindi viene presa in esame "
                       "solo una coppia di coordinate."),
        generale);
    spiegazione->setWordWrap(true);
    pagina->addWidget(spiegazione);
    consCod_->setObjectName(QStringLiteral("ConsCod"));
    connect(consCod_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicConsCod(); }); });
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede);
    colonna->addLayout(RigaPulsanti({consCod_}));
    // The window keeps the size its layout asks for and the user cannot resize it.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

// A value box only marks the form as changed, while the station box loads the row of the station
// named. False means the box refused its text; a blank station is let through without a load and
// leaves the values as they are.
bool StazioniNonOrientate::UscitaCasella(int casella) {
    if (!ControllaUscita(casella))
        return false;
    if (casella != CasellaStazione) {
        if (Testo(casella) != valorePrecedente_)
            modificato_ = 1;
        return true;
    }
    const QString nome = Testo(CasellaStazione);
    if (nome.trimmed().isEmpty())
        return true;
    // Enabled before the read, so that a name with no stored row can be saved too; removal below
    // needs a row that was found.
    AbilitaMemorizza(true);
    RigaStazioneNonOrientata riga = Riga();
    RigaMemorizzata valori;
    {
        // The block ends the read before the boxes are filled.
        const db::Lettura lettura(*stato_.DbLavoro);
        valori = riga.Leggi();
    }
    for (int i = 0; i < 3; ++i)
        ImpostaTesto(i + 1, valori ? riga.TestoDaValore(i, valori->at(static_cast<size_t>(i)))
                                   : QString());
    AbilitaElimina(valori.has_value());
    // Kept even when no row was found: the key with an empty row records that this station had
    // none. The move comes last because the lines above still use `valori`.
    caricato_ = {ChiaveStazione(nome), std::move(valori)};
    return true;
}

// Built anew from the station box at each call, so it follows the text shown at that moment; the
// load and the save both go through it.
RigaStazioneNonOrientata StazioniNonOrientate::Riga() {
    std::array<QString, 3> nomi;
    for (int i = 0; i < 3; ++i)
        nomi.at(static_cast<size_t>(i)) = NomeCasella(i + 1);
    return RigaStazioneNonOrientata(*stato_.DbLavoro, NumTabella(), Testo(CasellaStazione), nomi);
}

// Nothing is written after a No, a blank station or a value that is no number.
void StazioniNonOrientate::ClicMemorizza() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaAggiorna)))
        return;
    const QString nome = Testo(CasellaStazione);
    if (nome.trimmed().isEmpty()) {
        interazione_.beep();
        return;
    }
    if (!ValoriNumerici())
        return;
    // Values loaded for another station say nothing of this one's row.
    const RigaMemorizzata caricata =
        caricato_.chiave == ChiaveStazione(nome) ? caricato_.riga : std::nullopt;
    RigaStazioneNonOrientata riga = Riga();
    const EsitoConfronto esito =
        MemorizzaConfrontando(riga, interazione_, caricata, {Testo(1), Testo(2), Testo(3)});
    modificato_ = 0;
    if (!esito.memorizzato)
        return;
    // The row as it now stands becomes the base of the next comparison; with the old one, a second
    // save would take the values just stored for another copy's changes.
    caricato_ = {ChiaveStazione(nome), esito.riga};
    // Boxes whose stored value was left alone show that value in place of the text they held.
    for (int i = 0; i < 3; ++i)
        if (esito.lasciati.at(static_cast<size_t>(i)))
            ImpostaTesto(i + 1, riga.TestoDaValore(i, esito.riga->at(static_cast<size_t>(i))));
    AbilitaElimina(true);
    if (Dati(CasellaStazione)->isEnabled())
        SpostaFuoco(CasellaStazione);
}

// A known coordinate that is no number would move the whole unoriented traverse.
bool StazioniNonOrientate::ValoriNumerici() {
    // Stops at the first unreadable box, so one message appears at a time.
    for (int casella = 1; casella <= 3; ++casella) {
        if (NumeroLeggibile(Testo(casella)))
            continue;
        interazione_.beep();
        interazione_.messaggio(
            QStringLiteral("%1: \"%2\" non è un numero. Nulla è stato memorizzato.")
                .arg(QString::fromLatin1(NomiValori[casella - 1]), Testo(casella)));
        SpostaFuoco(casella);
        return false;
    }
    return true;
}

void StazioniNonOrientate::ClicElimina() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaElimina)))
        return;
    // A No here does not cancel the removal: it limits it to the station's own row.
    const bool conPunti = interazione_.domanda(QString::fromUtf8(DomandaEliminaPunti));
    // Zero removed rows leaves the boxes untouched only when the station row alone was asked for;
    // with the points included, the form is emptied whatever the count.
    if (EliminaStazioneNonOrientata(*stato_.DbLavoro, NumTabella(), Testo(CasellaStazione),
                                    conPunti) == 0 &&
        !conPunti) {
        interazione_.beep(); // the station row was not stored
        return;
    }
    caricato_ = {};
    DopoEliminazione();
}

// Clears the station box as well, leaving the form ready for another name.
void StazioniNonOrientate::DopoEliminazione() {
    for (int i = 0; i <= UltimoCampo(); ++i)
        ImpostaTesto(i, QString());
    AbilitaElimina(false);
    modificato_ = 0;
    if (Dati(CasellaStazione)->isEnabled())
        SpostaFuoco(CasellaStazione);
}

void StazioniNonOrientate::TastoF3() {
    ApriVidArch(stato_, interazione_, this);
}

void StazioniNonOrientate::ClicConsCod() {
    const auto stazione =
        ConsultaTabella(stato_, interazione_, NumTabella(),
                        ElencoStazioniNonOrientate(NumTabella()), ModoConsultazione::Scelta, this);
    if (!stazione)
        return;
    // Values that cannot be stored stay on screen rather than give way to the station picked.
    if (modificato_ && !ValoriNumerici())
        return;
    // Reached also with unsaved changes, provided that their values are numbers.
    ScegliRecord(CasellaStazione, stazione->trimmed());
}

void ApriStazioniNonOrientate(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    const int tabella = TabellaDi(stato.TabellaSorgente);
    if (parent) {
        for (auto* aperto :
             parent->findChildren<StazioniNonOrientate*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A window on the other table does not count as open, so the two can stand side by
            // side.
            if (aperto->NumTabella() == tabella) {
                aperto->raise();
                aperto->activateWindow();
                return;
            }
        }
    }
    auto* modulo = new StazioniNonOrientate(stato, interazione, tabella, parent);
    // Closing a shown window frees it; one that fails to load is never shown, hence the explicit
    // delete below.
    modulo->setAttribute(Qt::WA_DeleteOnClose);
    if (!modulo->Carica()) {
        delete modulo;
        return;
    }
    modulo->show();
}

void ChiudiStazioniNonOrientate(QWidget* parent) {
    if (!parent)
        return;
    // `findChildren` returns a list of its own, so windows that go away while closing do not
    // disturb the loop.
    for (auto* aperto :
         parent->findChildren<StazioniNonOrientate*>(QString(), Qt::FindDirectChildrenOnly))
        aperto->ChiudiComunque();
}

} // namespace gravo
