/*
 * Edits a point whose fields depend on the options chosen. At opening Leggi checks the options,
 * fills and enables the boxes of the record's variant and notes in campiLetti_ how many fields it
 * took; from then on ClicOpzione keeps the boxes in step with the user's clicks. ComponiCampi
 * writes the fields in the order Leggi and LeggiPlanimetrico read them and passes campiLetti_ to
 * Coda for the rest. A change to the order or number of fields must be made on both sides.
 */
#include "pregeo/ui/frm_riga8.h"

#include "pregeo/core/campi_editori.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace gravo {

FrmRiga8::FrmRiga8(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& campi)
    : ModuloRiga(stato, interazione, parent, QStringLiteral("Libretto PREGEO - Riga 8"), campi) {
    setObjectName(QStringLiteral("FrmRiga8"));
    CreaOpzioni();
    CreaCaselle();
    Impagina();
    RiempiCombo1(AttendibilitaCompleta(), false);
    combo2_->addItems(AttendibilitaAltimetrica());
    combo2_->setCurrentIndex(-1);
    AbilitaTipologia(false);
    riferimento_->hide();
    for (QWidget* c : {Dati(Identificativo), Dati(Nord), Dati(Est), Dati(Quota),
                       static_cast<QWidget*>(combo1_), static_cast<QWidget*>(combo2_)})
        StatoCampo(c, false);
    // Reading comes after the lists are filled and the boxes disabled: Leggi only enables what the
    // record uses, and it picks items by their index in those lists.
    if (!campi.isEmpty())
        Leggi();
    // Options set by the opening are not clicks: only the user's clicks change the boxes.
    for (int i = Planimetrico; i <= ModestaEntita; ++i)
        connect(Option1(i), &QRadioButton::clicked, this, [this, i] { ClicOpzione(i); });
}

void FrmRiga8::CreaOpzioni() {
    const struct {
        const char* titolo;
        std::initializer_list<const char*> opzioni;
    } gruppi[] = {
        {"Caratteristiche del Punto", {"Planimetrico", "Altimetrico"}},
        {"Qualita' del Punto", {"Punto Fiduciale", "Punto Utente"}},
        {"Tipologia del Punto",
         {"Riferim. a Fraz. Approv.", "Tipo senza Misure", "Tipi di Modesta Entita'"}},
    };
    size_t indice = 0;
    int colonna = 0;
    for (const auto& g : gruppi) {
        QGroupBox* cornice = Cornice(QString::fromLatin1(g.titolo), 0, colonna++);
        auto* griglia = static_cast<QGridLayout*>(cornice->layout());
        for (const char* testo : g.opzioni) {
            // The frame as parent makes the buttons exclusive within their own group only. The
            // running index crosses the groups and must follow the enum Opzione: after two groups
            // of two, "Tipologia del Punto" starts at 4, which is Riferimento.
            auto* opzione = new QRadioButton(QString::fromLatin1(testo), cornice);
            opzione->setObjectName(QStringLiteral("Option1_%1").arg(indice));
            griglia->addWidget(opzione, griglia->rowCount(), 0);
            opzioni_.at(indice++) = opzione;
        }
    }
}

// Created in the order of the boxes' numbers.
void FrmRiga8::CreaCaselle() {
    const QString lol = QStringLiteral("LOL");
    const QString dol = QStringLiteral("DOL");
    // A text box: a fiducial identifier holds letters and "/", checked whole on leaving.
    CasellaInCornice({QStringLiteral("AOL"), 16, QStringLiteral("Identificativo")},
                     Cornice(QString(), 1, 0), 0);
    QGroupBox* planimetria = Cornice(QStringLiteral("Planimetria"), 2, 0, 1, 2);
    CasellaInCornice({dol, 16, QStringLiteral("Coord. Nord")}, planimetria, 0);
    CasellaInCornice({dol, 16, QStringLiteral("Coord. Est")}, planimetria, 1);
    combo1_ = ElencoInCornice(QStringLiteral("Combo1"), QStringLiteral("Attendibilita'"), {},
                              planimetria, 2);
    QGroupBox* altimetria = Cornice(QStringLiteral("Altimetria"), 2, 2);
    CasellaInCornice({dol, 16, QStringLiteral("Quota")}, altimetria, 0);
    combo2_ = ElencoInCornice(QStringLiteral("Combo2"), QStringLiteral("Attendibilita'"), {},
                              altimetria, 1);
    QGroupBox* nota = Cornice(QString(), 4, 0, 1, 3);
    nota->setFlat(true);
    CasellaInCornice({QStringLiteral("AOL"), 40, QStringLiteral(" Nota:")}, nota, 0);
    // Created after the note although it stands above it (row 3 against row 4): Anno, Protocollo
    // and IdRiferimento are boxes 5, 6 and 7, after Nota at 4. The lists take no box number.
    auto* riferimento = Cornice(QStringLiteral("Riferimento all'Atto precedente"), 3, 0, 1, 3);
    riferimento->setObjectName(QStringLiteral("FrameRiferimento"));
    CasellaInCornice({QStringLiteral("IOL"), 4, QStringLiteral("Anno")}, riferimento, 0);
    CasellaInCornice({lol, 6, QStringLiteral("Prot. Pres.")}, riferimento, 1);
    CasellaInCornice({lol, 16, QStringLiteral("Identificativo")}, riferimento, 2);
    riferimento_ = riferimento;
}

void FrmRiga8::StatoCampo(QWidget* controllo, bool stato) {
    controllo->setEnabled(stato);
    QPalette colori = controllo->palette();
    colori.setColor(QPalette::Base,
                    QApplication::palette().color(stato ? QPalette::Base : QPalette::Window));
    controllo->setPalette(colori);
}

void FrmRiga8::RiempiCombo1(const QStringList& voci, bool abilitato) {
    DimenticaElenco(combo1_);
    combo1_->clear();
    combo1_->addItems(voci);
    // addItems on an emptied combo selects its first item; -1 leaves the reliability unchosen
    // until the user picks one.
    combo1_->setCurrentIndex(-1);
    StatoCampo(combo1_, abilitato);
}

// Disabling leaves a checked typology checked. ComponiCampi therefore tests Fiduciale before
// Riferimento, so that a fiducial point gets no previous-deed field.
void FrmRiga8::AbilitaTipologia(bool abilitata) {
    for (int i = Riferimento; i <= ModestaEntita; ++i)
        Option1(i)->setEnabled(abilitata);
}

bool FrmRiga8::Scelta(int opzione) const {
    return Option1(opzione)->isChecked();
}

// The variant from the fields: planimetric when field 3 holds "."; a fiducial point when the
// identifier begins with "PF".
void FrmRiga8::Leggi() {
    RiempiCasella(Identificativo, 1);
    const VariantePunto variante = LeggiVariantePunto(CampiIniziali());
    Option1(variante.fiduciale ? Fiduciale : Utente)->setChecked(true);
    if (variante.planimetrico) {
        LeggiPlanimetrico();
        return;
    }
    Option1(Altimetrico)->setChecked(true);
    RiempiCasella(Quota, 2);
    StatoCampo(Dati(Quota), true);
    StatoCampo(combo2_, true);
    // indexOf gives -1 for a reliability outside the list. ComponiCampi still writes field 3 while
    // ElencoIntatto holds, so the note after it stays in field 4.
    RiempiElenco(combo2_, 3, AttendibilitaAltimetrica().indexOf(Record().Campo(3)));
    RiempiCasella(Nota, 4);
    campiLetti_ = 4;
}

// The fields after north and east depend on the variant: a fiducial point has reliability and note
// (5 read), a reference point reliability, previous deed and note (6 read), another user point
// only the note (4 read). setChecked emits no clicked, so ClicOpzione does not run and the boxes
// are enabled here.
void FrmRiga8::LeggiPlanimetrico() {
    const VariantePunto variante = LeggiVariantePunto(CampiIniziali());
    Option1(Planimetrico)->setChecked(true);
    RiempiCasella(Nord, 2);
    RiempiCasella(Est, 3);
    StatoCampo(Dati(Nord), true);
    StatoCampo(Dati(Est), true);
    if (variante.fiduciale || variante.riferimento) {
        StatoCampo(combo1_, true);
        RiempiElenco(combo1_, 4, AttendibilitaCompleta().indexOf(Record().Campo(4)));
    }
    if (variante.fiduciale) {
        RiempiCasella(Nota, 5);
        campiLetti_ = 5;
    } else if (variante.riferimento) {
        Option1(Riferimento)->setChecked(true);
        riferimento_->show();
        const RiferimentoAtto r = LeggiRiferimento(Record().Campo(5));
        RiempiCasella(Anno, 5, r.anno);
        RiempiCasella(Protocollo, 5, r.protocollo);
        RiempiCasella(IdRiferimento, 5, r.identificativo);
        RiempiCasella(Nota, 6);
        campiLetti_ = 6;
    } else {
        // ComponiCampi writes these two typologies alike, so only the count of fields tells them
        // apart here.
        Option1(Record().conteggio <= 4 ? ModestaEntita : SenzaMisure)->setChecked(true);
        // The note of a user point is read, so that it is written back.
        RiempiCasella(Nota, 4);
        campiLetti_ = 4;
    }
}

void FrmRiga8::ClicOpzione(int opzione) {
    const bool planimetrico = Scelta(Planimetrico);
    switch (opzione) {
    case Planimetrico:
    case Altimetrico:
        for (int c : {Nord, Est})
            StatoCampo(Dati(c), opzione == Planimetrico);
        StatoCampo(combo1_, opzione == Planimetrico);
        StatoCampo(Dati(Quota), opzione == Altimetrico);
        StatoCampo(combo2_, opzione == Altimetrico);
        StatoCampo(Dati(Identificativo), true);
        if (opzione == Altimetrico)
            StatoCampo(Dati(Nota), true);
        break;
    case Fiduciale:
        AbilitaTipologia(false);
        ImpostaTesto(Identificativo, QStringLiteral("PF"));
        RiempiCombo1(AttendibilitaCompleta(), true);
        riferimento_->hide();
        StatoCampo(Dati(Nota), true);
        break;
    case Utente:
        AbilitaTipologia(planimetrico);
        ImpostaTesto(Identificativo, QString());
        RiempiCombo1({}, false);
        // For a planimetric user point the disabled box also keeps the note out of the record,
        // since ComponiCampi looks at isEnabled.
        if (planimetrico)
            StatoCampo(Dati(Nota), false);
        break;
    case Riferimento:
        RiempiCombo1(AttendibilitaRiferimento(), true);
        riferimento_->show();
        break;
    default:
        RiempiCombo1({}, false);
        riferimento_->hide();
        break;
    }
}

// The text decides only while neither quality is checked, as on a new row: "PF03" counts as
// fiducial, while "pf03" and an empty box do not, the comparison being case-sensitive.
bool FrmRiga8::IdentificativoFiduciale() const {
    if (Scelta(Fiduciale) || Scelta(Utente))
        return Scelta(Fiduciale);
    return Testo(Identificativo).startsWith(QLatin1String("PF"));
}

bool FrmRiga8::ControllaCasella(int casella) {
    if (casella != Identificativo)
        return ModuloRiga::ControllaCasella(casella);
    if (Intatta(Identificativo))
        return true;
    const QString testo = Testo(Identificativo);
    return IdentificativoFiduciale() ? IdentificativoFiducialeValido(testo)
                                     : IdentificativoUtenteValido(testo);
}

QString FrmRiga8::TestoAmmesso(int casella) const {
    if (casella != Identificativo)
        return ModuloRiga::TestoAmmesso(casella);
    // Uses the same test as ControllaCasella, so the form named to the user is the one the text
    // was checked against.
    return QString::fromUtf8(IdentificativoFiduciale() ? TestoIdentificativoFiduciale
                                                       : TestoIdentificativoUtente);
}

// Leggi recognises a planimetric point by the "." in the east field, so a typed east must pass
// through CoordinataPunto or the point would reopen as altimetric. An intact box skips that
// conversion.
QString FrmRiga8::Coordinata(int casella) const {
    return Intatta(casella) ? CampoCasella(casella) : CoordinataPunto(Testo(casella));
}

QString FrmRiga8::ComponiCampi() const {
    QStringList campi = {CampoCasella(Identificativo)};
    if (Scelta(Planimetrico)) {
        campi << Coordinata(Nord) << Coordinata(Est);
        if (Scelta(Fiduciale) || Scelta(Riferimento))
            campi << CampoElenco(combo1_, combo1_->currentText());
        if (!Scelta(Fiduciale) && Scelta(Riferimento)) {
            // CampoCasella(Anno) stands for the whole of field 5, not the year alone, because all
            // three boxes were filled from that field; changing any one of them rebuilds it from
            // the three texts.
            const bool intatto = Intatta(Anno) && Intatta(Protocollo) && Intatta(IdRiferimento);
            campi << (intatto ? CampoCasella(Anno)
                              : ScriviRiferimento(
                                    {Testo(Anno), Testo(Protocollo), Testo(IdRiferimento)}));
        }
    } else {
        campi << CampoCasella(Quota);
        if (combo2_->currentIndex() >= 0 || (ElencoIntatto(combo2_) && HaCampo(3)))
            campi << CampoElenco(combo2_, combo2_->currentText());
    }
    // A disabled box writes no note. An empty one is still written while it is Intatta, but left
    // out once the user has emptied it.
    if (Dati(Nota)->isEnabled() && (!Testo(Nota).isEmpty() || Intatta(Nota)))
        campi << CampoCasella(Nota);
    return UnisciCampi(campi) + Coda(campiLetti_);
}

} // namespace gravo
