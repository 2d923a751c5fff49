#include "app/ui/applicazione.h"

#include "app/core/archivio.h"
#include "app/core/cartella_programma.h"
#include "app/core/controlla_versione.h"
#include "app/core/esecutore_comandi.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/mostra_errore.h"
#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/ui/comandi_applicazione.h"
#include "app/ui/comandi_moduli.h"
#include "app/ui/finestra_attesa.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/menu_finestra.h"
#include "platform/db/attesa_lettura.h"
#include "platform/db/attesa_salvataggio.h"
#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/qt/interazione_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>

namespace gravo {

Applicazione::Applicazione(const QString& cartellaEseguibile, Composizione componi)
    : Applicazione(cartellaEseguibile, std::move(componi), nullptr) {}

// The job steps of the schema, of the format upgrade and of the general-data form.
Applicazione::Applicazione(const QString& cartellaEseguibile, Composizione componi,
                           std::unique_ptr<Interazione> interazione)
    : cartellaEseguibile_(cartellaEseguibile), componi_(std::move(componi)),
      interazione_(std::move(interazione)) {
    agganci_.CreaTabelleBase = [this](db::Database& lavoro) {
        CreaTabelleBase(lavoro, stato_.Tolleranza, stato_.ModoCalcolo);
    };
    agganci_.ControllaVersione = [this] { ControllaVersione(stato_, *interazione_); };
    AgganciaDatiGenerali(*this);
}

// The waits of a later program in this process (the tests') show no window of this one's.
Applicazione::~Applicazione() {
    db::ImpostaAttesaSalvataggio({});
    db::ImpostaAttesaLettura({});
    ImpostaAttesaTurnoVisibile({});
}

bool Applicazione::PreparaCartella() {
    stato_.CartellaProgramma = RisolviCartellaProgramma();
    QString testo = QStringLiteral("Impossibile preparare la cartella del programma \"%1\".")
                        .arg(QDir::toNativeSeparators(stato_.CartellaProgramma));
    try {
        if (PreparaCartellaProgramma(stato_.CartellaProgramma,
                                     CartellaDatiInstallati(cartellaEseguibile_),
                                     InstallaArchivio) &&
            QDir::setCurrent(stato_.CartellaProgramma))
            return true;
    } catch (const std::exception& eccezione) {
        const Errore e = ErroreDaEccezione(eccezione);
        testo = TestoErrore(e.numero(), e.descrizione());
    }
    QMessageBox box(QMessageBox::Critical, QString(), testo, QMessageBox::Ok);
    box.exec();
    return false;
}

// The archive and its catalogue tables: without them the program cannot start.
bool Applicazione::ApriArchivio() {
    try {
        // Guarded as a job is: no other copy deletes or replaces it while it is open here.
        if (!guardiaArchivio_.Prendi(stato_, *interazione_))
            return false;
        stato_.DbArchivio = gravo::ApriArchivio(stato_.CartellaProgramma);
        AssicuraTabelleArchivio(*stato_.DbArchivio);
        return true;
    } catch (const std::exception& eccezione) {
        stato_.PresaArchivio.Rilascia(); // a missing archive leaves no lock file behind
        MostraErrore(*interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
}

// Everything from the recent jobs onward: a value that cannot be read keeps its default and
// start-up goes on.
void Applicazione::LeggiImpostazioni() {
    recenti_.Carica(stato_.FileIni());
    LeggiParametri(stato_);
    LeggiSeparatori(stato_, QLocale::system());
}

// The frame's own commands, then the subsystems' from the composition; an item left without
// a command stays disabled.
void Applicazione::PreparaComandi() {
    stampante_ = std::make_unique<QPrinter>();
    lavoro_ =
        std::make_unique<GestioneLavoro>(stato_, recenti_, *interazione_, *finestra_, agganci_);
    manutenzione_ = std::make_unique<ManutenzioneLavoro>(stato_, *interazione_, *lavoro_);
    finestra_->ImpostaFineLavoro([this] { lavoro_->ChiudiAllaFine(); });
    esecutore_ = std::make_unique<EsecutoreComandi>(comandi_, *interazione_,
                                                    [this] { return lavoro_->RichiediLavoro(); });
    finestra_->menu().ImpostaEsecutore([this](IdVoce voce) { esecutore_->Esegui(voce); });
    RegistraComandiApplicazione(*this);
    RegistraComandiModuli(*this);
    if (componi_)
        componi_(*this);
    finestra_->menu().AggiornaComandi();
}

void Applicazione::Termina() {
    finestra_->close();
    if (fineProgramma_)
        fineProgramma_(1);
    else
        QCoreApplication::exit(1);
}

bool Applicazione::Avvia() {
    if (!PreparaCartella())
        return false;
    InizializzaStato(stato_);
    finestra_ = std::make_unique<FinestraPrincipale>(stato_, recenti_, comandi_);
    if (!interazione_)
        interazione_ = std::make_unique<InterazioneQt>(finestra_->pannello(1), finestra_.get());
    db::ImpostaAttesaSalvataggio(MostraAttesaSalvataggioQt(finestra_.get()));
    db::ImpostaAttesaLettura(MostraAttesaLetturaQt(finestra_.get()));
    ImpostaAttesaTurnoVisibile(MostraAttesaTurnoQt(finestra_.get()));
    if (!ApriArchivio())
        return false;
    PreparaComandi();
    finestra_->RipristinaGeometria(LeggiGeometria(stato_.FileIni(), QStringLiteral("Gravo")));
    LeggiImpostazioni();
    finestra_->MostraRecenti();
    finestra_->Mostra();
    QCoreApplication::processEvents();
    for (const auto& passo : passiAvvio_)
        passo();
    try {
        AggFldPF(*stato_.DbArchivio);
    } catch (const Errore&) {
        // As every step after the window's geometry: a failed upgrade is retried at the next
        // start, the program works on without it.
    }
    return true;
}

} // namespace gravo
