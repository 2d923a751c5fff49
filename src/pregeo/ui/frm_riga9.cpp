/*
 * Maps seven record fields onto four boxes and three lists. The constructor builds the controls
 * and then fills them field by field; ComponiCampi passes on the same seven in the same order,
 * empty ones included, because a field is known only by its position. The update type is shown as
 * a description and stored as a code, so the list's index doubles as the index into
 * TipiAggiornamento() and both must keep one order.
 */
#include "pregeo/ui/frm_riga9.h"

#include "pregeo/core/campi_editori.h"

#include <QComboBox>
#include <QGroupBox>

namespace gravo {

namespace {

QStringList VociAggiornamento() {
    QStringList voci;
    for (const TipoAggiornamento& t : TipiAggiornamento())
        voci.append(t.voce);
    return voci;
}

// The comparison is exact and the first match wins; a code outside the table gives -1, the index a
// combo box uses for no selection.
int IndiceAggiornamento(const QString& codice) {
    const auto& tipi = TipiAggiornamento();
    for (size_t i = 0; i < tipi.size(); ++i)
        if (tipi[i].codice == codice)
            return static_cast<int>(i);
    return -1;
}

} // namespace

FrmRiga9::FrmRiga9(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& campi)
    : ModuloRiga(stato, interazione, parent, QStringLiteral("Libretto PREGEO - Riga 9"), campi) {
    setObjectName(QStringLiteral("FrmRiga9"));
    // Created in the record's order of fields, which is the order Tab and Enter follow.
    CasellaInCornice({QStringLiteral("LOL"), 10, QStringLiteral(" Quota in metri:")},
                     Cornice(QStringLiteral("Quota sul livello medio del mare"), 0, 0), 0);
    QGroupBox* precisioni = Cornice(QStringLiteral("Precisioni strumentali"), 1, 0);
    combo4_ = ElencoInCornice(QStringLiteral("Combo4"), QStringLiteral(" Precisione lineare (mm):"),
                              PrecisioniLineari(), precisioni, 0);
    combo3_ =
        ElencoInCornice(QStringLiteral("Combo3"), QStringLiteral(" Precisione angolare (cc):"),
                        PrecisioniAngolari(), precisioni, 1);
    // Created before the version and the note to become box 1, as EstMedia requires, although its
    // frame stands below theirs in row 2. Lists do not count as boxes.
    CasellaInCornice({QStringLiteral("LOL"), 10, QStringLiteral(" Est Media:")},
                     Cornice(QString(), 2, 0), 0);
    CasellaInCornice({QStringLiteral("AOL"), 40, QStringLiteral(" Versione:")}, precisioni, 2);
    combo1_ = ElencoInCornice(QStringLiteral("Combo1"), QStringLiteral(" Tipo di Aggiornamento:"),
                              VociAggiornamento(), precisioni, 3);
    CasellaInCornice({QStringLiteral("AOL"), 40, QStringLiteral(" Nota:")}, precisioni, 4);
    Impagina();
    if (campi.isEmpty()) {
        ImpostaTesto(Versione, QString::fromLatin1(VersionePregeo));
        return;
    }
    RiempiCasella(Quota, 1);
    RiempiElenco(combo4_, 2, PrecisioniLineari().indexOf(Record().Campo(2)));
    RiempiElenco(combo3_, 3, PrecisioniAngolari().indexOf(Record().Campo(3)));
    RiempiCasella(EstMedia, 4);
    RiempiCasella(Versione, 5);
    RiempiElenco(combo1_, 6, IndiceAggiornamento(Record().Campo(6)));
    RiempiCasella(Nota, 7);
}

QString FrmRiga9::ComponiCampi() const {
    const int tipo = combo1_->currentIndex();
    // Without a choice the index is -1, which cast to size_t would be out of range and make at()
    // throw; the code is then empty.
    const QString codice =
        tipo < 0 ? QString() : TipiAggiornamento().at(static_cast<size_t>(tipo)).codice;
    return UnisciCampi({CampoCasella(Quota), CampoElenco(combo4_, combo4_->currentText()),
                        CampoElenco(combo3_, combo3_->currentText()), CampoCasella(EstMedia),
                        CampoCasella(Versione), CampoElenco(combo1_, codice), CampoCasella(Nota)}) +
           Coda(7);
}

} // namespace gravo
