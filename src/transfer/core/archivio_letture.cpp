/*
 * Turns the stations and readings that a reader hands over into rows of the readings table, and
 * keeps the counts the import reports. Both writes check the numbers first, then settle the key,
 * fill the row, write it and count it, so a refused value stops the import before its row is
 * touched. For a reading, the calculation mode and the reader's rules together decide which pair
 * of measures is stored, and the search for a free key may change the point name before it goes
 * into the row.
 */
#include "transfer/core/archivio_letture.h"

#include "transfer/core/errori_importazione.h"
#include "transfer/core/tabella_punti_battuti.h"

namespace gravo {

namespace {

// The cut comes before the trim, so leading blanks use up part of the length: with `lunghezza` 4,
// "  ab12" is cut to "  ab" and stored as "AB".
QString NomeDaArchiviare(const QString& nome, int lunghezza) {
    return nome.left(lunghezza).trimmed().toUpper();
}

// `punto` arrives here with the "*" already put in front by `ChiaveLibera`, so the message shows
// the name at which the search stopped, not always the one in the file.
[[noreturn]] void ErroreNessunPosto(const QString& stazione, const QString& punto) {
    throw Errore(ErroreRipetizione,
                 QStringLiteral("il punto ") + punto.toUpper() +
                     QStringLiteral(" della stazione ") + stazione.trimmed().toUpper() +
                     QStringLiteral(" è ripetuto, ma il suo nome non lascia posto a un altro "
                                    "\"*\" nei 16 caratteri del punto"));
}

// Every number a reader hands over is checked, whether the job's mode stores it, reduces it or
// leaves it aside: the same file is refused in either mode, before anything of the reading is
// written.
void ControllaNumeri(const LetturaStrumento& lettura) {
    ControllaNumero(lettura.altezzaPrisma, "l'altezza del prisma");
    ControllaNumero(lettura.distanza, "la distanza");
    ControllaNumero(lettura.zenit, "l'angolo zenitale");
    ControllaNumero(lettura.azimut, "l'azimut");
    ControllaNumero(lettura.distanzaOrizzontale, "la distanza orizzontale");
    ControllaNumero(lettura.dislivello, "il dislivello");
}

} // namespace

// The mode is compared exactly: a text other than "R", a lower-case "r" included, stores the
// measures as read. The table is held by reference and must outlive this object.
ArchivioLetture::ArchivioLetture(TabellaPuntiBattuti& tabella, const QString& modoCalcolo,
                                 double piGreco)
    : tabella_(tabella), ridurre_(modoCalcolo == QStringLiteral("R")), piGreco_(piGreco) {}

void ArchivioLetture::ScriviRigaStazione(const QString& stazione, const QString& altezzaStrumento) {
    ControllaNumero(altezzaStrumento, "l'altezza dello strumento");
    const QString chiave = ChiavePunto(stazione, QString());
    // Starting from the row already there keeps the fields not set below; a station seen for the
    // first time starts from an empty row. An empty `trovata` differs from every row in the
    // comparison further down, so a new station goes to `Scrivi`.
    const std::optional<RigaPuntiBattuti> trovata = tabella_.Cerca(chiave);
    RigaPuntiBattuti riga = trovata.value_or(RigaPuntiBattuti{});
    riga.Chiave = chiave;
    riga.Vertice = NomeDaArchiviare(stazione, LunghezzaNome);
    riga.H_Prisma = NumeroDaArchiviare(altezzaStrumento);
    // A station given again with the same height (some formats repeat it on every reading)
    // finds its row as it would write it.
    const bool nuova = riga != trovata ? tabella_.Scrivi(riga) : tabella_.Tieni(chiave);
    // `stazioni` grows at each call, `righeStazione` only when the table answers that the row is
    // new to this import. A station line repeated on ten readings therefore adds 10 to the first
    // count.
    ++conteggi_.stazioni;
    conteggi_.righeStazione += nuova ? 1 : 0;
}

void ArchivioLetture::ScriviRigaLettura(const LetturaStrumento& lettura,
                                        const RegoleLettore& regole) {
    ControllaNumeri(lettura);
    // The measures are chosen before the key, but only after the check above, so a reading refused
    // for a bad number is not counted in `nonRidotte` either.
    const Misure misure = MisureDaArchiviare(lettura, regole.riduzione);
    // The default name is set before the key is sought, so unnamed readings of one station are
    // repeats of "0": where repeats are kept they become "0", "*0", "**0". Without the default the
    // name stays empty and `ChiaveLibera` turns it into "*".
    QString punto = lettura.punto.trimmed();
    if (punto.isEmpty() && regole.puntoPredefinito)
        punto = QStringLiteral("0");
    // This call must come before `riga.Punto` is filled, because it rewrites `punto` with the name
    // that matches the key.
    const QString chiave = ChiaveLibera(lettura.stazione, punto, regole.ripetizioni);

    RigaPuntiBattuti riga;
    riga.Chiave = chiave;
    riga.Vertice = NomeDaArchiviare(lettura.stazione, LunghezzaNome);
    riga.Punto = NomeDaArchiviare(punto, regole.lunghezzaPunto);
    // Two cuts in a row: the shorter of the reader's length and the column's length wins.
    riga.Descrizione =
        lettura.descrizione.left(regole.lunghezzaDescrizione).left(LunghezzaDescrizione);
    riga.H_Prisma = NumeroDaArchiviare(lettura.altezzaPrisma);
    riga.Distanza = NumeroDaArchiviare(misure.distanza);
    // In spite of its name, `misure.zenit` holds the height difference when the reading has been
    // reduced, and the zenith angle when it is stored as read.
    riga.Zh_Disl = NumeroDaArchiviare(misure.zenit);
    riga.Azimut = NumeroDaArchiviare(lettura.azimut);
    const bool nuova = tabella_.Scrivi(riga);
    ++conteggi_.letture;
    conteggi_.righeLettura += nuova ? 1 : 0;
}

// The key under which the reading goes; `punto` receives the name with its "*" prefixes.
QString ArchivioLetture::ChiaveLibera(const QString& stazione, QString& punto,
                                      Ripetizioni ripetizioni) {
    // A blank point part is the key of the station's own row.
    if (punto.isEmpty())
        punto = QStringLiteral("*");
    // With `Sostituite` the first key is returned even if taken, so the write replaces that row.
    // Otherwise a "*" is added until a key is free: with "P1" and "*P1" in the table, the reading
    // goes under "**P1". The name grows by one at each turn, so the loop ends at a free key or at
    // the length limit.
    for (;;) {
        const QString chiave = ChiavePunto(stazione, punto);
        if (ripetizioni == Ripetizioni::Sostituite || !tabella_.Esiste(chiave))
            return chiave;
        const QString nome = punto.left(LunghezzaNome).trimmed();
        // The second test catches a name longer than the limit whose cut falls on a blank: 20
        // characters with a blank as the 16th leave 15 after the trim, which would seem to have
        // room though the name has lost its end.
        if (nome.size() >= LunghezzaNome || nome.size() < punto.size())
            ErroreNessunPosto(stazione, punto);
        punto = QStringLiteral("*") + nome;
    }
}

// Outside mode "R" the slope distance and the angle pass unchanged. In mode "R" a case either
// returns values taken from the file or breaks out to `Ridotte`, which computes them.
ArchivioLetture::Misure ArchivioLetture::MisureDaArchiviare(const LetturaStrumento& lettura,
                                                            Riduzione riduzione) {
    if (!ridurre_)
        return {lettura.distanza, lettura.zenit};
    switch (riduzione) {
    case Riduzione::Fornita:
        return {lettura.distanzaOrizzontale, lettura.dislivello};
    case Riduzione::ZenitNulloDaFile:
        // At a zero angle there is nothing to compute from, so the file's horizontal distance is
        // kept, with the zenith value itself as the second measure.
        if (ValoreNumero(lettura.zenit) == 0.0)
            return {lettura.distanzaOrizzontale, lettura.zenit};
        break;
    case Riduzione::DaFile:
        // The horizontal distance alone decides for both values: when it is present the file's
        // height difference is taken too, even if empty.
        if (!lettura.distanzaOrizzontale.isEmpty())
            return {lettura.distanzaOrizzontale, lettura.dislivello};
        break;
    case Riduzione::Calcolata:
        break;
    }
    return Ridotte(lettura);
}

ArchivioLetture::Misure ArchivioLetture::Ridotte(const LetturaStrumento& lettura) {
    // A reading of angles alone has nothing to reduce.
    if (NumeroDaArchiviare(lettura.distanza).isEmpty() &&
        NumeroDaArchiviare(lettura.zenit).isEmpty())
        return {};
    const auto ridotta = RiduciMisura(lettura.distanza, lettura.zenit, piGreco_);
    if (!ridotta) {
        // Only a reading that had a distance or an angle gets this far, so one with neither is not
        // counted as a failed reduction. The reading still gets its row, with both measures empty.
        ++conteggi_.nonRidotte;
        return {};
    }
    return {ridotta->distanza, ridotta->dislivello};
}

} // namespace gravo
