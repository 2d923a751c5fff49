#include "app/ui/applicazione.h"

#include "app/core/cartella_programma.h"
#include "app/core/parametri_programma.h"
#include "app/ui/finestra_principale.h"
#include "platform/interazione/qt/interazione_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>

namespace gravo {

Applicazione::Applicazione(const QString& cartellaEseguibile)
    : cartellaEseguibile_(cartellaEseguibile) {}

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

bool Applicazione::Avvia() {
    if (!PreparaCartella())
        return false;
    InizializzaStato(stato_);
    finestra_ = std::make_unique<FinestraPrincipale>(stato_, recenti_);
    interazione_ = std::make_unique<InterazioneQt>(finestra_->pannello(1), finestra_.get());
    finestra_->RipristinaGeometria(LeggiGeometria(stato_.FileIni(), QStringLiteral("Gravo")));
    LeggiImpostazioni();
    finestra_->Mostra();
    QCoreApplication::processEvents();
    return true;
}

} // namespace gravo
