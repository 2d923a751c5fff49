/*
 * Holds the parts common to the calculator windows: the result box, the two buttons, and the
 * checks that read a number or refuse a box. A derived window must call CreaRisultato and
 * CreaPulsanti before using the box or the buttons, whose pointers are null until then.
 */
#include "calculators/ui/modulo_calcolatore.h"

#include "app/core/messaggio_stato.h"
#include "calculators/core/numero_casella.h"
#include "platform/interazione/interazione.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace gravo {

ModuloCalcolatore::ModuloCalcolatore(StatoProgramma& stato, Interazione& interazione,
                                     QWidget* parent)
    : ModuloCampi(stato, interazione, parent) {}

QPlainTextEdit* ModuloCalcolatore::CreaRisultato(QWidget* contenitore) {
    risultato_ = new QPlainTextEdit(contenitore);
    risultato_->setObjectName(QStringLiteral("Dati13"));
    risultato_->setProperty("Tag", QStringLiteral("MOL"));
    // Tab moves to the next control instead of typing a tab into the result.
    risultato_->setTabChangesFocus(true);
    return risultato_;
}

void ModuloCalcolatore::CreaPulsanti(const QString& testoMem) {
    btMem_ = new QPushButton(testoMem, this);
    btMem_->setObjectName(QStringLiteral("BtMem"));
    btUscita_ = new QPushButton(QStringLiteral("&Chiudi"), this);
    btUscita_->setObjectName(QStringLiteral("BtUscita"));
    ImpostaPulsanteChiudi(btUscita_);
    connect(btUscita_, &QPushButton::clicked, this, &QWidget::close);
}

std::optional<double> ModuloCalcolatore::NumeroDa(int casella, const QString& nome) {
    const std::optional<double> numero = NumeroCasella(Testo(casella));
    if (!numero) {
        // The refusal puts the framework's general hint up; this box's own, naming it, follows.
        RifiutaUscita(casella);
        MessaggioStato(interazione_, SuggerimentoNumero(nome), false);
    }
    return numero;
}

bool ModuloCalcolatore::CaselleValide(int da, int a) {
    for (int i = da; i <= a; ++i)
        if (!Dati(i)->isHidden() && !ControllaCasella(i)) {
            RifiutaUscita(i);
            return false;
        }
    return true;
}

void ModuloCalcolatore::SvuotaRisultato() {
    risultato_->clear();
}

void ModuloCalcolatore::MostraRisultato(const QString& testo) {
    // A copy, because replace changes the string in place.
    QString righe = testo;
    risultato_->setPlainText(righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The empty message clears a hint left by an earlier refusal.
    MessaggioStato(interazione_, QString(), false);
}

} // namespace gravo
