/*
 * Lays out the record form of the municipality codes and runs it modally. The constructor adds
 * four boxes, each described by its Tag, to a tab page with an explanatory label, and connects the
 * consultation button. A code picked there goes to ScegliRecord, which makes it the form's record.
 * ApriCodiciComuni calls Carica before exec, so a failed load shows no form.
 */
#include "app/ui/codici_comuni.h"

#include "app/core/tabelle_modulo.h"
#include "app/ui/fcons_cod.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gravo {

CodiciComuni::CodiciComuni(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloRecord(stato, interazione, NumeroCodiciComuni, 0, parent),
      consCod_(new QPushButton(QStringLiteral("C&onsultazione"), this)) {
    setObjectName(QStringLiteral("CodiciComuni"));
    setWindowTitle(QStringLiteral("Elenco Codici Comuni"));
    auto* schede = new QTabWidget(this);
    schede->setObjectName(QStringLiteral("TabStrip1"));
    // Created without a parent because addTab takes ownership of the page.
    auto* generale = new QWidget;
    schede->addTab(generale, QStringLiteral("Generale"));
    auto* pagina = new QVBoxLayout(generale);
    auto* caselle = new QWidget(generale);
    // Tag "AOLB2802" reads as text, outlined, pick list only, table 28, with field 2 listed beside
    // each code; the other boxes have no check.
    AggiungiCasella({QStringLiteral("AOLB2802"), 4, QStringLiteral(" Codice")}, caselle);
    AggiungiCasella({QStringLiteral("AOL"), 30, QStringLiteral(" Comune")}, caselle);
    AggiungiCasella({QStringLiteral("AOL"), 2, QStringLiteral(" Provincia")}, caselle);
    AggiungiCasella({QStringLiteral("AOL"), 4, QStringLiteral(" Cod. Comune")}, caselle);
    ImpaginaCaselle(caselle, 0, 3);
    pagina->addWidget(caselle);
    auto* spiegazione = new QLabel(
        QStringLiteral("La codifica dei comuni viene utilizzata per la visualizzazione delle "
                       "coordinate TAF dei fiduciali dei vari fogli catastali per comune."),
        generale);
    spiegazione->setWordWrap(true);
    pagina->addWidget(spiegazione);
    consCod_->setObjectName(QStringLiteral("ConsCod"));
    connect(consCod_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicConsCod(); }); });
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede);
    colonna->addLayout(RigaPulsanti({consCod_}));
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

// A row picked in the table list becomes the form's record, after the question on the record
// left with changes.
void CodiciComuni::ClicConsCod() {
    const auto codice = ConsultaTabella(stato_, interazione_, NumeroCodiciComuni, {},
                                        ModoConsultazione::Scelta, this);
    // No code means that nothing was picked: the record on the form stays as it is.
    if (!codice)
        return;
    ScegliRecord(0, *codice);
}

// The form lives on the stack: exec() blocks until it is closed, so it needs no deletion.
void ApriCodiciComuni(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    CodiciComuni modulo(stato, interazione, parent);
    if (modulo.Carica())
        modulo.exec();
}

} // namespace gravo
