#include "app/ui/applicazione.h"

#include "app/core/cartella_programma.h"
#include "app/core/esecutore_comandi.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/parametri_programma.h"
#include "app/ui/comandi_applicazione.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/menu_finestra.h"
#include "platform/interazione/qt/interazione_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>

namespace gravo {

Applicazione::Applicazione(const QString& cartellaEseguibile)
    : cartellaEseguibile_(cartellaEseguibile) {}

Applicazione::Applicazione(const QString& cartellaEseguibile,
                           std::unique_ptr<Interazione> interazione)
    : cartellaEseguibile_(cartellaEseguibile), interazione_(std::move(interazione)) {}

Applicazione::~Applicazione() = default;

bool Applicazione::PreparaCartella() {
    stato_.CartellaProgramma = RisolviCartellaProgramma();
    if (PreparaCartellaProgramma(stato_.CartellaProgramma,
                                 CartellaDatiInstallati(cartellaEseguibile_)) &&
        QDir::setCurrent(stato_.CartellaProgramma))
        return true;
    QMessageBox box(QMessageBox::Critical, QString(),
                    QStringLiteral("Impossibile preparare la cartella del programma \"%1\".")
                        .arg(QDir::toNativeSeparators(stato_.CartellaProgramma)),
                    QMessageBox::Ok);
    box.exec();
    return false;
}

// Everything from the recent jobs onward: a value that cannot be read keeps its default and
// start-up goes on.
void Applicazione::LeggiImpostazioni() {
    recenti_.Carica(stato_.FileIni());
    LeggiParametri(stato_);
    LeggiSeparatori(stato_, QLocale::system());
}

// Each subsystem registers the commands of its own menu items; an item left without one stays
// disabled.
void Applicazione::PreparaComandi() {
    stampante_ = std::make_unique<QPrinter>();
    lavoro_ =
        std::make_unique<GestioneLavoro>(stato_, recenti_, *interazione_, *finestra_, agganci_);
    manutenzione_ = std::make_unique<ManutenzioneLavoro>(stato_, *interazione_, *lavoro_);
    esecutore_ = std::make_unique<EsecutoreComandi>(comandi_, *interazione_,
                                                    [this] { return lavoro_->RichiediLavoro(); });
    finestra_->menu().ImpostaEsecutore([this](IdVoce voce) { esecutore_->Esegui(voce); });
    RegistraComandiApplicazione(*this);
    finestra_->menu().AggiornaComandi();
}

void Applicazione::Termina() {
    finestra_->close();
    QCoreApplication::exit(1);
}

bool Applicazione::Avvia() {
    if (!PreparaCartella())
        return false;
    InizializzaStato(stato_);
    finestra_ = std::make_unique<FinestraPrincipale>(stato_, recenti_, comandi_);
    if (!interazione_)
        interazione_ = std::make_unique<InterazioneQt>(finestra_->pannello(1), finestra_.get());
    PreparaComandi();
    finestra_->RipristinaGeometria(LeggiGeometria(stato_.FileIni(), QStringLiteral("Gravo")));
    LeggiImpostazioni();
    finestra_->MostraRecenti();
    finestra_->Mostra();
    QCoreApplication::processEvents();
    return true;
}

} // namespace gravo
