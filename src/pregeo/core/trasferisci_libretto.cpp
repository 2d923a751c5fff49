// The transfer to PREGEO's older archive: the record, the data file, and the user's word when
// PREGEO holds a file.
#include "pregeo/core/trasferisci_libretto.h"

#include "app/core/cursore_attesa.h"
#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "app/core/testi_numerici.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/archivio_pregeo.h"
#include "pregeo/core/libretto_da_letture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>

namespace gravo {

namespace {

constexpr long ErroreFile = 75;
constexpr int LunghezzaComune = 4;
constexpr int LunghezzaTecnico = 19;

// As the runtime's Mid$ statement: the value replaces as many characters as it has, at most
// `larghezza`, from the 1-based `inizio`.
void Sostituisci(QString& testo, int inizio, int larghezza, const QString& valore) {
    // The count is the smaller of the field's width and the value's length, so a short value is
    // not padded and the characters after it stay as they were. The text keeps its length, which
    // the fixed positions of the record depend on.
    const qsizetype n = std::min<qsizetype>(larghezza, valore.size());
    testo.replace(inizio - 1, n, valore.left(n));
}

QString Fisso(const QString& testo, int larghezza) {
    // The last argument cuts text longer than the width as well as padding shorter text: with
    // width 4, "Rm" becomes "RM" and two spaces, and "Torino" becomes "TORI".
    return testo.leftJustified(larghezza, QLatin1Char(' '), true).toUpper();
}

// The sheet times ten, at least four digits.
QString FoglioPerDieci(const QString& foglio) {
    // Rounded rather than cut, since a decimal sheet number times ten may fall just below the
    // whole number in floating point. Sheet "12" gives 120 and the text "0120"; "12.5" gives
    // "0125".
    const long long valore = std::llround(Val(NormalizzaNumero(foglio)) * 10.0);
    return QStringLiteral("%1").arg(valore, 4, 10, QLatin1Char('0'));
}

QString Anno2(const QString& data) {
    // Takes the last two characters whatever the separators are: "05/03/2024" gives "24". Trimming
    // first keeps a trailing space from being counted as part of the year.
    return data.trimmed().right(2);
}

QString Numero(const QString& valore, const char* figura) {
    // A value that cannot be formatted throws its error instead of leaving a faulty field in the
    // line. TrasferisciLibretto builds the lines before its first write, so neither file has been
    // touched by then.
    const EsitoRiga esito = FormattaRiga(QString::fromLatin1(figura), valore, NumeroLargo::Intero);
    if (!esito.riuscita())
        throw *esito.errore;
    return esito.riga.trimmed();
}

QString LineaLettura(const RigaPuntiBattuti& riga, bool modoI, double piGreco) {
    QString distanza = NormalizzaNumero(riga.Distanza);
    if (modoI) {
        // The zenith is in gons, 200 to the half turn, hence pi / 200 to reach radians. At 100 gon
        // the sine is 1 and the distance stays as it is; a slope distance of 50 at 50 gon gives 50
        // x 0.70711 = 35.355.
        const double orizzontale =
            Val(distanza) * std::sin(Val(NormalizzaNumero(riga.Zh_Disl)) * piGreco / 200.0);
        // Turned back into text because Numero takes text. The fixed notation never yields an
        // exponent, and nine decimals leave the rounding to three to the figure used below.
        distanza = QString::number(orizzontale, 'f', 9);
    }
    const QString nota = riga.Descrizione.trimmed();
    // The three values go in with a single call of arg, which replaces all places in one pass: a
    // point name that itself contains "%2" is not taken for a place to fill.
    QString linea =
        QStringLiteral("2|%1|%2|%3|")
            .arg(riga.Punto.trimmed(), Numero(NormalizzaNumero(riga.Azimut), "#######0.0000"),
                 Numero(distanza, "#######0.000"));
    if (!nota.isEmpty())
        linea += nota + QLatin1Char('|');
    return linea;
}

// What stands at the archive's name is no file to write (another account's link, a FIFO...):
// closing PREGEO would change nothing. `voce` says what stands there.
struct ArchivioRifiutato {
    QString voce;
};

// Runs the write until it succeeds or the user gives up; a refused archive is said, not retried.
template <class Scrittura> bool ConRiprova(Interazione& interazione, Scrittura&& scrivi) {
    // Each Yes runs the whole write again from its beginning, so `scrivi` must be repeatable:
    // ScriviRecord puts the same bytes at the same offset, and ScriviDati starts its file anew.
    // Exceptions of other types are not caught here and go to the caller.
    for (;;) {
        try {
            scrivi();
            return true;
        } catch (const ArchivioRifiutato& rifiuto) {
            interazione.messaggio(QString::fromUtf8(TestoLibrettoNonTrasferito).arg(rifiuto.voce));
            return false;
        } catch (const Errore&) {
            if (!interazione.domanda(QString::fromUtf8(DomandaChiudiPregeo)))
                return false;
        }
    }
}

// PREGEO's folder may be shared by the office: the archive is written only as a regular file
// already there (the format has no empty archive to make), through no link but this
// account's own, and never waited on.
void ScriviRecord(const QString& percorso, int numero, const QString& record) {
    QFile file;
    // Windows-1252 uses one byte for each character, so the 39 characters of the record become 39
    // bytes. The offset computed below relies on this.
    const QByteArray byte = A1252(record);
    // ReadWrite matters: opening with WriteOnly alone makes Qt truncate the file, and the records
    // of the other books would be lost.
    if (!ApriFileNormale(file, percorso, QIODevice::ReadWrite, Collegamento::SoloProprio)) {
        // Copied at once, because the calls that build the messages below may change errno. The
        // two reasons tested next concern what stands at the path, so trying again is pointless;
        // the others become an Errore, which ConRiprova turns into the question.
        const int motivo = errno;
        if (motivo == ELOOP || motivo == ErroreNonFileNormale)
            throw ArchivioRifiutato{VoceNonApribile(percorso, Collegamento::SoloProprio)};
        throw Errore(ErroreFile,
                     QStringLiteral("Impossibile scrivere l'archivio %1 (%2)")
                         .arg(QDir::toNativeSeparators(percorso), MotivoSistema(motivo)));
    }
    // Records count from 1: record 1 starts at byte 0, record 3 at 2 x 39 = 78. The flush belongs
    // to the test because QFile buffers its writes, and a failure such as a full disk could
    // otherwise go unnoticed until the file is closed.
    if (!file.seek(static_cast<qint64>(numero - 1) * LunghezzaRecordArchivio7) ||
        file.write(byte) != byte.size() || !file.flush())
        throw Errore(ErroreFile, QStringLiteral("Impossibile scrivere l'archivio %1 (%2)")
                                     .arg(QDir::toNativeSeparators(percorso), file.errorString()));
}

void ScriviDati(const QString& percorso, const QStringList& linee) {
    // The lines reach the final name only with `conferma`; an exception thrown before it leaves
    // the function without putting an incomplete file in place.
    ScritturaTesto file(percorso);
    for (const QString& linea : linee)
        file.scriviRiga(linea);
    file.conferma();
}

} // namespace

// Lays the header's values over the book's earlier record at fixed 1-based positions. The padding
// comes first so that those positions exist even when the record is empty, as for a book not yet
// archived; the final cut brings a longer incoming record back to size.
QString RecordArchivio7(const IntestazioneTrasferimento& i, const QString& record) {
    QString testo = record.leftJustified(LunghezzaRecordArchivio7, QLatin1Char(' '));
    Sostituisci(testo, 1, 6, i.protocollo);
    Sostituisci(testo, 7, 4, Fisso(i.comune, LunghezzaComune));
    Sostituisci(testo, 12, 2, Anno2(i.data));
    Sostituisci(testo, 14, 4, FoglioPerDieci(i.foglio));
    Sostituisci(testo, 19, 19, Fisso(i.tecnico, LunghezzaTecnico));
    Sostituisci(testo, 39, 1, QStringLiteral("I"));
    return testo.left(LunghezzaRecordArchivio7);
}

QStringList LineeLibretto7(const IntestazioneTrasferimento& i, const db::Database& lavoro,
                           const QString& modoCalcolo, double piGreco) {
    const QString data = i.data.trimmed();
    // The date becomes six digits by position: "05/03/2024" gives "05", "03" and "24", so
    // "050324". This holds only for two-digit days and months. Municipality and surveyor are cut
    // to the same widths as in the record, then lose their padding, since here the bars separate
    // the fields.
    const QStringList testa{QStringLiteral("0"),
                            data.left(2) + data.mid(3, 2) + Anno2(data),
                            i.protocollo.trimmed(),
                            Fisso(i.comune, LunghezzaComune).trimmed(),
                            FoglioPerDieci(i.foglio),
                            i.particelle.toUpper().trimmed(),
                            Fisso(i.tecnico, LunghezzaTecnico).trimmed(),
                            i.titolo.trimmed().toUpper(),
                            i.provincia.trimmed().toUpper()};
    // The join puts bars only between the fields; the one added after it closes the last field, as
    // in the station and reading lines.
    QStringList linee{testa.join(QLatin1Char('|')) + QLatin1Char('|')};
    const bool modoI = modoCalcolo == QLatin1String("I");
    // Both callbacks append to the same list, so the order in which PercorriLetture visits
    // stations and readings is the order of the lines in the file.
    PercorriLetture(
        lavoro,
        [&](const StazioneElenco& s) { linee.append(QStringLiteral("1|%1|").arg(s.Vertice)); },
        [&](const RigaPuntiBattuti& riga) { linee.append(LineaLettura(riga, modoI, piGreco)); });
    return linee;
}

EsitoTrasferimento TrasferisciLibretto(const IntestazioneTrasferimento& intestazione,
                                       PostoArchivio7& posto, const db::Database& lavoro,
                                       const QString& modoCalcolo, double piGreco,
                                       const std::array<QString, 5>& percorsiPregeo,
                                       Interazione& interazione) {
    // All checks and the rewrite question come before the status message and the wait cursor, so
    // these early returns have nothing to restore.
    if (percorsiPregeo[0].isEmpty()) {
        interazione.messaggio(QString::fromUtf8(FunzioniPregeoNonDisponibili));
        return EsitoTrasferimento::NonDisponibile;
    }
    if (intestazione.data.trimmed().isEmpty()) {
        interazione.beep();
        return EsitoTrasferimento::MancaData;
    }
    const QString protocollo = intestazione.protocollo.trimmed();
    if (protocollo.isEmpty()) {
        interazione.beep();
        return EsitoTrasferimento::MancaProtocollo;
    }
    // The protocol names the data file: digits and "-" only, so it can reach no other folder.
    static const QRegularExpression nomeValido(QStringLiteral("^[0-9-]{1,6}$"));
    if (!nomeValido.match(protocollo).hasMatch()) {
        interazione.messaggio(QStringLiteral("Il protocollo \"%1\" può contenere solo cifre e "
                                             "\"-\", al più 6: il libretto non è trasferito.")
                                  .arg(protocollo));
        return EsitoTrasferimento::MancaProtocollo;
    }
    if (posto.numero >= 1 && !interazione.domanda(QString::fromUtf8(DomandaRiscritturaLibretto)))
        return EsitoTrasferimento::Rinunciato;

    MessaggioStato(interazione, QString::fromUtf8(TestoTrasferimento), true);
    CursoreAttesa(interazione);
    // The job read whole before anything is written.
    const QStringList linee = LineeLibretto7(intestazione, lavoro, modoCalcolo, piGreco);
    // A book already archived keeps its record; a new one takes the place after the last. With 12
    // records it becomes number 13, written at byte 12 x 39 = 468.
    const int numero = posto.numero >= 1 ? posto.numero : static_cast<int>(posto.totale) + 1;
    const QString record = RecordArchivio7(intestazione, posto.record);
    const QString archivio = QDir(percorsiPregeo[1]).filePath(QStringLiteral("arch/arch2"));
    // Year and protocol are joined without a separator: date "05/03/2024" and protocol "1234" give
    // "dati/241234.dat".
    const QString dati =
        QDir(percorsiPregeo[2])
            .filePath(QStringLiteral("dati/%1%2.dat").arg(Anno2(intestazione.data), protocollo));
    bool fatto = ConRiprova(interazione, [&] { ScriviRecord(archivio, numero, record); });
    if (fatto) {
        // Set as soon as the record is written, before the data file is tried. If the user then
        // gives up on the data file, a later transfer with this `posto` rewrites the same record
        // instead of adding a second one.
        posto.numero = static_cast<qint16>(numero);
        posto.record = record;
        fatto = ConRiprova(interazione, [&] { ScriviDati(dati, linee); });
    }
    MessaggioStato(interazione, QString::fromLatin1(TestoPronto), false);
    CursoreNormale(interazione);
    return fatto ? EsitoTrasferimento::Trasferito : EsitoTrasferimento::Rinunciato;
}

} // namespace gravo
