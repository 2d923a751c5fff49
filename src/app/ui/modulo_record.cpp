/*
 * Runs the life of a record form as focus, click and closing handlers around one open table.
 * Entering a key box disables both buttons and settles pending changes; leaving it reads the
 * record, and caricato_ carries what was loaded to the next save for comparison. The flag
 * modificato_ links the handlers: edits and picks set it, while saving, deleting and moving to
 * another key clear it. Carica must succeed before the handlers run, because they work on the
 * table it opens.
 */
#include "app/ui/modulo_record.h"

#include "app/core/mostra_errore.h"
#include "app/core/record_modulo.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/ui/f6.h"
#include "platform/interazione/interazione.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace gravo {

namespace {

QPushButton* Pulsante(const char* nome, const char* testo, QWidget* modulo) {
    auto* pulsante = new QPushButton(QString::fromUtf8(testo), modulo);
    pulsante->setObjectName(QString::fromLatin1(nome));
    return pulsante;
}

} // namespace

ModuloRecord::ModuloRecord(StatoProgramma& stato, Interazione& interazione, int numTabella,
                           int ultimoCampoChiave, QWidget* parent)
    : ModuloCampi(stato, interazione, parent), numTabella_(numTabella),
      ultimoCampoChiave_(ultimoCampoChiave), btMem_(Pulsante("BtMem", "&Memorizza", this)),
      btCanc_(Pulsante("BtCanc", "&Elimina", this)),
      btUscita_(Pulsante("BtUscita", "&Chiudi", this)) {
    // ClicMemorizza and ClicElimina are virtual, so a derived form's override runs on the same
    // click.
    connect(btMem_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicMemorizza(); }); });
    connect(btCanc_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicElimina(); }); });
    connect(btUscita_, &QPushButton::clicked, this, &QWidget::close);
    ImpostaPulsanteChiudi(btUscita_);
    // With K = 0 both buttons wait for a key to be left; with K = -1 there is no key to wait for
    // and they start enabled.
    if (ultimoCampoChiave_ >= 0) {
        btMem_->setEnabled(false);
        btCanc_->setEnabled(false);
    }
}

ModuloRecord::~ModuloRecord() {
    if (tabellaAperta_)
        ChiudiTabellaModulo(stato_, numTabella_);
}

bool ModuloRecord::Carica() {
    try {
        ApriTabellaModulo(stato_, numTabella_);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
    tabellaAperta_ = true;
    modificato_ = 0;
    return true;
}

void ModuloRecord::AbilitaMemorizza(bool abilitato) {
    btMem_->setEnabled(abilitato);
}

void ModuloRecord::AbilitaElimina(bool abilitato) {
    btCanc_->setEnabled(abilitato);
}

void ModuloRecord::EntrataCasella(int casella) {
    if (casella <= ultimoCampoChiave_) {
        // Back on the key: the record on screen is left, stored first if the user wants.
        AbilitaElimina(false);
        AbilitaMemorizza(false);
        // Answering No drops the changes, since the flag is cleared next either way; if the save
        // throws, that line is not reached and the flag stays set.
        if (modificato_)
            ClicMemorizza();
        modificato_ = 0;
    }
    ModuloCampi::EntrataCasella(casella);
}

bool ModuloRecord::UscitaCasella(int casella) {
    if (!ControllaUscita(casella))
        return false;
    if (casella > ultimoCampoChiave_) {
        if (Testo(casella) != valorePrecedente_)
            modificato_ = 1;
    } else {
        LeggiRecord(stato_, numTabella_, UltimoCampo(), ultimoCampoChiave_, *this, caricato_);
    }
    return true;
}

bool ModuloRecord::F6Attivo(int casella) const {
    const QChar controllo = TagCampo(Tag(casella)).Controllo();
    return controllo != u' ' && LettereElenco().contains(controllo);
}

void ModuloRecord::DoppioClicCasella(int casella) {
    if (F6Attivo(casella))
        ApriElenco(casella);
}

QPoint ModuloRecord::PosizioneElenco(int casella) const {
    const QWidget* dati = Dati(casella);
    // The 1000 is added after the conversion, so it counts twips, not pixels.
    return {TwipsDaPixel(x() + dati->x() + dati->width()), TwipsDaPixel(dati->y()) + 1000};
}

void ModuloRecord::ApriElenco(int casella) {
    const QPoint posizione = PosizioneElenco(casella);
    const QString valore =
        ScegliCodiceF6(stato_, interazione_, Tag(casella), posizione, PrefissoCodice(), this);
    if (valore.isEmpty())
        return;
    ImpostaTesto(casella, valore);
    if (casella > ultimoCampoChiave_)
        modificato_ = 1;
}

void ModuloRecord::ClicMemorizza() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaSalva)))
        return;
    ScriviRecord(stato_, interazione_, numTabella_, UltimoCampo(), ultimoCampoChiave_, *this,
                 caricato_);
    modificato_ = 0;
}

void ModuloRecord::ClicElimina() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaElimina)))
        return;
    CancellaRecord(stato_, interazione_, numTabella_, UltimoCampo(), ultimoCampoChiave_, *this);
    // The deleted record's values must not serve as the comparison for a later save.
    caricato_ = {};
    modificato_ = 0;
}

void ModuloRecord::ScaricaModulo() {
    // The save needs the table, so it comes before the closing. Clearing tabellaAperta_ then keeps
    // the destructor from closing the slot a second time.
    if (modificato_)
        Protetto([this] { ClicMemorizza(); });
    modificato_ = 0;
    if (tabellaAperta_) {
        ChiudiTabellaModulo(stato_, numTabella_);
        tabellaAperta_ = false;
    }
}

// With K = 0 the steps are: focus to box 0, entry of 0, focus to box 1, exit of 0, which reads the
// record, entry of 1. If the exit is refused, the entry of 1 does not run.
void ModuloRecord::CaricaChiave() {
    const int chiave = ultimoCampoChiave_;
    SpostaFuoco(chiave);
    EntrataCasella(chiave);
    if (chiave + 1 > UltimoCampo())
        return;
    SpostaFuoco(chiave + 1);
    if (UscitaCasella(chiave))
        EntrataCasella(chiave + 1);
}

void ModuloRecord::ScegliRecord(int casella, const QString& chiave) {
    // Must come before the new key's text: the save is handed this form, whose key box still shows
    // the old record's key. Clearing the flag afterwards keeps CaricaChiave's entry step from
    // asking again.
    if (modificato_)
        ClicMemorizza();
    modificato_ = 0;
    ImpostaTesto(casella, chiave);
    if (isEnabled())
        CaricaChiave();
}

QHBoxLayout* ModuloRecord::RigaPulsanti(std::initializer_list<QWidget*> altri) {
    auto* riga = new QHBoxLayout;
    riga->addWidget(btMem_);
    riga->addWidget(btCanc_);
    for (QWidget* altro : altri)
        riga->addWidget(altro);
    riga->addStretch();
    riga->addWidget(btUscita_);
    return riga;
}

} // namespace gravo
