/*
 * Splits a TAB-separated row into a station list and eight boxes, and joins them again on closing.
 * The original values stay in `valori_`, indexed like the boxes, so that composing can tell an
 * edited box from one that merely cut its text.
 */
#include "pregeo/ui/frm_punti.h"

#include <QComboBox>
#include <QGroupBox>

namespace gravo {

namespace {

// Indexed by the box enumeration, so both must keep the same order.
constexpr const char* Didascalie[] = {
    " Identificativo del punto:", " Coordinata EST (m):",
    " Coordinata NORD (m):",      " Quota (m):",
    " Direzione azimutale:",      " Direzione zenitale:",
    " Distanza inclinata:",       " Altezza del prisma:",
};

constexpr int LunghezzaValore = 16;

} // namespace

FrmPunti::FrmPunti(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& riga, const QStringList& stazioni)
    : ModuloRiga(stato, interazione, parent, QString::fromUtf8(TitoloFrmPunti), QString()) {
    setObjectName(QStringLiteral("FrmPunti"));
    const QStringList pezzi = riga.split(u'\t');
    const QString stazione = pezzi.value(0);
    QStringList voci = stazioni;
    if (!stazione.isEmpty() && !voci.contains(stazione))
        voci.append(stazione);
    stazione_ = ElencoInCornice(QStringLiteral("Stazione"), QStringLiteral(" Identificativo:"),
                                voci, Cornice(QStringLiteral("Stazione"), 0, 0), 0);
    // The last match is taken, so of several equal stations the later entry is selected.
    if (!stazione.isEmpty())
        stazione_->setCurrentIndex(static_cast<int>(voci.lastIndexOf(stazione)));

    QGroupBox* punto = Cornice(QStringLiteral("Punto osservato"), 1, 0);
    for (int i = Punto; i <= AltezzaPrisma; ++i) {
        const QString tag = i == Punto ? QStringLiteral("AOL") : QStringLiteral("SOL");
        CasellaInCornice({tag, LunghezzaValore, QString::fromUtf8(Didascalie[i])}, punto, i);
        // Piece 0 is the station, so box i takes piece i + 1; a piece missing from a short row
        // becomes an empty text.
        valori_.append(pezzi.value(i + 1));
        ImpostaTesto(i, valori_.back());
    }
    Impagina();
}

QString FrmPunti::ComponiCampi() const {
    QString riga = stazione_->currentText() + u'\t';
    for (int i = Punto; i <= AltezzaPrisma; ++i) {
        // A box cuts a longer value to its length: untouched, the value itself goes back.
        const bool intatta = Testo(i) == valori_.at(i).left(MaxLength(i));
        // With a box of 16 characters, a value of 20 shows its first 16; if these are still there,
        // all 20 go back. Change one character and only the box's text is written. The TAB also
        // follows the last value.
        riga += (intatta ? valori_.at(i) : Testo(i)) + u'\t';
    }
    return riga;
}

} // namespace gravo
