/*
 * Builds and runs a modal settings dialog with three text boxes and two pairs of radio buttons.
 * Carica copies the stored values into the controls and clears modificato_; option clicks and
 * chosen programs set it again, and ScaricaModulo writes everything back only if it is set and the
 * user agrees. The selezione flags mirror the buttons, both to tell a real change from a repeated
 * click and to supply the values saved. Carica has to run before the dialog is shown, as the
 * constructor leaves the options unselected.
 */
#include "app/ui/parametri_operativi.h"

#include "app/core/comando_esterno.h"
#include "app/core/controllo_campo.h"
#include "app/core/scegli_file.h"
#include "app/core/valori_parametri.h"
#include "app/ui/modulo_record.h"
#include "platform/interazione/interazione.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gravo {

namespace {

constexpr int CasellaTolleranza = 0;

// The frame is the button's parent, and Qt makes radio buttons with the same parent exclusive.
// Each pair therefore needs a frame of its own, or choosing a language would deselect the
// calculation mode.
QRadioButton* Opzione(const char* nome, const char* testo, QWidget* cornice) {
    auto* opzione = new QRadioButton(QString::fromUtf8(testo), cornice);
    opzione->setObjectName(QString::fromLatin1(nome));
    return opzione;
}

// Creates both buttons and hands them back through the references prima and seconda; this is how
// the constructor fills its four radio button members.
QGroupBox* Coppia(const char* nome, const char* titolo, QRadioButton*& prima, const char* nomePrima,
                  const char* testoPrima, QRadioButton*& seconda, const char* nomeSeconda,
                  const char* testoSeconda, QWidget* pagina) {
    auto* cornice = new QGroupBox(QString::fromUtf8(titolo), pagina);
    cornice->setObjectName(QString::fromLatin1(nome));
    prima = Opzione(nomePrima, testoPrima, cornice);
    seconda = Opzione(nomeSeconda, testoSeconda, cornice);
    auto* colonna = new QVBoxLayout(cornice);
    colonna->addWidget(prima);
    colonna->addWidget(seconda);
    return cornice;
}

} // namespace

ParametriOperativi::ParametriOperativi(StatoProgramma& stato, Interazione& interazione,
                                       QWidget* parent)
    : ModuloCampi(stato, interazione, parent),
      sfoglia_(new QPushButton(QStringLiteral("&Sfoglia"), this)),
      chiudi_(new QPushButton(QStringLiteral("&Chiudi"), this)) {
    setObjectName(QStringLiteral("ParametriOperativi"));
    setWindowTitle(QStringLiteral("Parametri Operativi"));
    auto* schede = new QTabWidget(this);
    schede->setObjectName(QStringLiteral("TabStrip1"));
    auto* pagina = new QWidget;
    schede->addTab(pagina, QStringLiteral("Generale"));
    // The order of these calls fixes the box numbers used throughout the class: 0 tolerance, 1
    // PREGEO, 2 CAD.
    AggiungiCasella({QStringLiteral("COL"), 10,
                     QStringLiteral(" Tolleranza ribattuta per distanza e dislivello")},
                    pagina);
    AggiungiCasella({QStringLiteral("AOL"), 240, QStringLiteral(" Attivazione PREGEO")}, pagina);
    AggiungiCasella({QStringLiteral("AOL"), 240, QStringLiteral(" Attivazione CAD")}, pagina);
    for (int i = 0; i <= UltimoCampo(); ++i)
        Deslbl(i)->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* griglia = new QGridLayout(pagina);
    for (int i = 0; i <= UltimoCampo(); ++i) {
        griglia->addWidget(Deslbl(i), i, 0);
        griglia->addWidget(Dati(i), i, 1);
    }
    // The three boxes take grid rows 0 to 2, so the frames go in row 3; a fourth box would need
    // them moved down.
    griglia->addWidget(Coppia("Frame2", "Versione Gravo", ridotta_, "Ridotta", "Distanza ridotta",
                              inclinata_, "Inclinata", "Distanza inclinata", pagina),
                       3, 0);
    griglia->addWidget(Coppia("Frame3", "Versione CAD", cadIng_, "CadIng", "Lingua inglese",
                              cadIta_, "CadIta", "Lingua italiana", pagina),
                       3, 1);
    sfoglia_->setObjectName(QStringLiteral("Sfoglia"));
    chiudi_->setObjectName(QStringLiteral("Chiudi"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(sfoglia_);
    pulsanti->addStretch();
    pulsanti->addWidget(chiudi_);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede);
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    ImpostaPulsanteChiudi(chiudi_);
    // Must follow the two Coppia calls, which set these pointers. The signal is clicked, not
    // toggled, because setChecked in Carica does not emit clicked and so loading is not taken for
    // a change.
    for (QRadioButton* opzione : {ridotta_, inclinata_, cadIng_, cadIta_})
        connect(opzione, &QRadioButton::clicked, this, [this] { ClicOpzione(); });
    connect(sfoglia_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicSfoglia(); }); });
    connect(chiudi_, &QPushButton::clicked, this, &QWidget::close);
}

void ParametriOperativi::Carica() {
    const ValoriParametri valori = CaricaParametri(stato_);
    // A stored mode other than ModoRidotta selects Inclinata, and likewise a CAD type other than
    // "I" selects English, so each pair ends up with one button selected even for an empty value.
    selezioneRidotta_ = valori.modo == QLatin1String(ModoRidotta);
    (selezioneRidotta_ ? ridotta_ : inclinata_)->setChecked(true);
    selezioneCadIta_ = valori.tipoCad == QLatin1String("I");
    (selezioneCadIta_ ? cadIta_ : cadIng_)->setChecked(true);
    ImpostaTesto(0, valori.tolleranza);
    ImpostaTesto(1, valori.attivaPregeo);
    ImpostaTesto(2, valori.attivaCad);
    // Comes last, so that the dialog starts unchanged whatever filling the boxes did to the flag.
    modificato_ = 0;
}

// A click that changes the selection of its pair is a change; one on the selected button is not.
void ParametriOperativi::ClicOpzione() {
    // One handler serves all four buttons, so both pairs are compared. With Ridotta selected, a
    // click on Inclinata gives false against true: the flag turns false and modificato_ becomes 1.
    // Clicking back to Ridotta leaves it at 1.
    if (ridotta_->isChecked() != selezioneRidotta_) {
        selezioneRidotta_ = ridotta_->isChecked();
        modificato_ = 1;
    }
    if (cadIta_->isChecked() != selezioneCadIta_) {
        selezioneCadIta_ = cadIta_->isChecked();
        modificato_ = 1;
    }
}

bool ParametriOperativi::ControllaCasella(int casella) {
    if (!ModuloCampi::ControllaCasella(casella))
        return false;
    // The tolerance has to pass both the general check and its own; the other boxes need only the
    // general one.
    return casella != CasellaTolleranza || TolleranzaValida(Testo(casella));
}

QString ParametriOperativi::TestoAmmesso(int casella) const {
    return casella == CasellaTolleranza ? QString::fromUtf8(AmmessaTolleranza)
                                        : ModuloCampi::TestoAmmesso(casella);
}

void ParametriOperativi::DoppioClicCasella(int casella) {
    if (casella == 1 || casella == 2)
        ClicSfoglia();
}

// The chosen program's path goes into the box as chosen: it is a command line that will be
// run, and on a case-sensitive file system another case would name another file.
void ParametriOperativi::ClicSfoglia() {
    // The target is the form's current box, also after a double click. With the tolerance box
    // current there is no program to choose, hence the beep.
    const int casella = CampoCorrente();
    if (casella != 1 && casella != 2) {
        interazione_.beep();
        return;
    }
    const QString percorso =
        ScegliFile(interazione_, QStringLiteral("Selezionare ") + Deslbl(casella)->text(),
                   QString::fromUtf8(FiltroProgrammi), QString());
    if (percorso.isEmpty())
        return;
    // Checked before the box is touched, so a refused file leaves the earlier command line and the
    // changed mark as they were.
    if (!ProgrammaEseguibile(percorso)) {
        interazione_.messaggio(TestoNonEseguibile(percorso));
        Dati(casella)->setFocus(Qt::OtherFocusReason);
        return;
    }
    ImpostaTesto(casella, percorso);
    modificato_ = 1;
    Dati(casella)->setFocus(Qt::OtherFocusReason);
}

void ParametriOperativi::ScaricaModulo() {
    if (!modificato_)
        return;
    // Cleared before the question, so after either answer a further call returns at once without
    // asking again.
    modificato_ = 0;
    if (!interazione_.domanda(QString::fromUtf8(DomandaSalva)))
        return;
    // The values go by position: mode, tolerance, PREGEO, CAD, language. CadIta is written as "I",
    // which Carica reads back as Italian; "E" fails that comparison and selects English.
    SalvaParametri(stato_, {selezioneRidotta_ ? QString::fromLatin1(ModoRidotta)
                                              : QString::fromLatin1(ModoInclinata),
                            Testo(0), Testo(1), Testo(2),
                            selezioneCadIta_ ? QStringLiteral("I") : QStringLiteral("E")});
}

void ApriParametriOperativi(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    ParametriOperativi dialogo(stato, interazione, parent);
    dialogo.Carica();
    dialogo.exec();
}

} // namespace gravo
