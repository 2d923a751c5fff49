// The book to and from PREGEO's archive, one connection per command in the foreign-file mode.
#include "pregeo/core/archivio_pregeo.h"

#include "app/core/formatta_riga.h"
#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/errore.h"

#include <QDir>
#include <QRegularExpression>

#include <utility>

namespace gravo {

namespace {

constexpr long ErroreDatiLibretto = 13;
constexpr int VersioneScrittura = 1000;
constexpr auto StatoImportato = "I";
constexpr auto FiguraCoordinata = "#######.##0";
// The columns of `Punti` that the points are read from: the book's id and the five after it.
constexpr int ColonnePunti = 6;
// How many times a save starts over when the archive changes under its question.
constexpr int TentativiSalvataggio = 3;

[[noreturn]] void Rifiuta(const QString& motivo) {
    throw Errore(ErroreDatiLibretto,
                 motivo + QStringLiteral(": il libretto non è stato memorizzato."));
}

const RigaLibretto* RecordDiTipo(const std::vector<RigaLibretto>& righe, const char* tipo) {
    for (const RigaLibretto& riga : righe)
        if (riga.tipo == QLatin1String(tipo) && !riga.aggiunta)
            return &riga;
    return nullptr;
}

qint64 Intero(const QString& testo, const char* campo) {
    static const QRegularExpression intero(QStringLiteral("^-?[0-9]{1,18}$"));
    const QString t = testo.trimmed();
    if (t.isEmpty())
        Rifiuta(QStringLiteral("Manca %1 nel record dei parametri").arg(QString::fromUtf8(campo)));
    if (!intero.match(t).hasMatch())
        Rifiuta(QStringLiteral("Nel record dei parametri %1 \"%2\" non è un numero intero")
                    .arg(QString::fromUtf8(campo), t));
    return t.toLongLong();
}

// The columns `arch2` gets from a save, in the order of both the insert and the update.
constexpr auto ColonneScritte =
    "Anno, Protocollo, Stato, Natura, dat, EstMedia, Versw, Datae, QuotaMedia, NomeDat";

QVariantList ValoriScritti(const LibrettoDaSalvare& l, const QString& dat, const QString& natura,
                           const QDateTime& adesso) {
    const QString nomeDat =
        QStringLiteral("%1").arg(l.anno % 100, 2, 10, QLatin1Char('0')) + l.protocollo;
    return {l.anno,
            l.protocollo,
            QString::fromLatin1(StatoImportato),
            natura,
            dat,
            l.estMedia,
            VersioneScrittura,
            adesso.toString(QStringLiteral("dd/MM/yyyy h.m.s")),
            l.quotaMedia,
            nomeDat};
}

std::optional<qint64> CercaLibretto(db::Connessione& archivio, const LibrettoDaSalvare& l) {
    db::Istruzione cerca = archivio.PreparaUnica(
        QStringLiteral("SELECT IDLibretto FROM arch2 WHERE Anno = ? AND trim(Protocollo) = ?"));
    cerca.Lega({l.anno, l.protocollo});
    if (!cerca.Passo())
        return std::nullopt;
    return cerca.Intero(0);
}

qint64 NuovoId(db::Connessione& archivio) {
    db::Istruzione massimo =
        archivio.PreparaUnica(QStringLiteral("SELECT max(IDLibretto) FROM arch2"));
    massimo.Passo();
    return massimo.Intero(0) + 1; // a null maximum (no book) reads 0
}

void Esegui(db::Connessione& archivio, const QString& sql, const QVariantList& valori = {}) {
    db::Istruzione istruzione = archivio.PreparaUnica(sql);
    istruzione.Lega(valori);
    istruzione.Esegui();
}

QString Testo(const db::Istruzione& istruzione, int colonna) {
    return istruzione.Colonna(colonna).toString(); // a null column reads ""
}

QString Coordinata(const QVariant& valore) {
    if (valore.isNull())
        return {};
    return FormattaRiga(QString::fromLatin1(FiguraCoordinata), valore.toString(),
                        NumeroLargo::Intero)
        .riga.trimmed();
}

// The number the points grid shows for a stored `NPunto`: one more, counted without overflow
// whatever PREGEO's column holds (a value at the top of 64 bits gives 2^63).
QString NumeroDelPunto(qint64 numero) {
    return numero >= 0 ? QString::number(static_cast<quint64>(numero) + 1)
                       : QString::number(numero + 1);
}

// The lines of a stored text: CR LF as PREGEO writes them, a lone LF or CR accepted as well.
QStringList Linee(const QString& testo) {
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    QStringList linee = testo.split(fineRiga);
    if (!linee.isEmpty() && linee.constLast().isEmpty())
        linee.removeLast(); // the empty piece after the final line end is no line
    return linee;
}

// Whether a command was reading the archive or writing it, which its failure says.
enum class Accesso { Lettura, Scrittura };

// The archive's tables with the columns the code names, each between blanks: a missing
// column is said with its table.
struct TabellaArchivio {
    const char* nome;
    const char* colonne;
};
constexpr TabellaArchivio Arch2{"arch2", " IDLibretto Anno Protocollo Stato Natura dat EstMedia "
                                         "Versw Datae QuotaMedia NomeDat Diagnostici agg "};
constexpr TabellaArchivio TabellaPunti{"Punti", " IDLibretto NPunto "};

// The tables among `tabelle` that hold a column of that name, as a message says them.
QString TabelleDellaColonna(const QString& colonna,
                            std::initializer_list<const TabellaArchivio*> tabelle) {
    QStringList nomi;
    for (const TabellaArchivio* tabella : tabelle)
        if (QLatin1String(tabella->colonne).contains(u' ' + colonna + u' ', Qt::CaseInsensitive))
            nomi.append(QStringLiteral("'%1'").arg(QLatin1String(tabella->nome)));
    return nomi.join(QStringLiteral(" o "));
}

// What is wrong with the archive, in Italian, from SQLite's failure; the number the error box
// shows with it.
std::pair<db::ErroreDb::Numero, QString>
CausaGuasto(const db::ErroreDb& errore, std::initializer_list<const TabellaArchivio*> tabelle) {
    using db::ErroreDb;
    const QString sqlite = errore.testoSqlite();
    static const QRegularExpression tabellaMancante(QStringLiteral("^no such table: (.+)$"));
    static const QRegularExpression colonnaMancante(
        QStringLiteral("^(?:no such column: (.+)|table (.+) has no column named (.+))$"));
    if (const auto t = tabellaMancante.match(sqlite); t.hasMatch())
        return {ErroreDb::TabellaNonTrovata,
                QStringLiteral("manca la tabella '%1'").arg(t.captured(1))};
    if (const auto c = colonnaMancante.match(sqlite); c.hasMatch()) {
        const QString colonna = c.hasCaptured(1) ? c.captured(1) : c.captured(3);
        const QString tabella = c.hasCaptured(2) ? QStringLiteral("'%1'").arg(c.captured(2))
                                                 : TabelleDellaColonna(colonna, tabelle);
        return {
            ErroreDb::ElementoNonTrovato,
            tabella.isEmpty()
                ? QStringLiteral("manca la colonna '%1'").arg(colonna)
                : QStringLiteral("manca la colonna '%1' nella tabella %2").arg(colonna, tabella)};
    }
    const auto numero = static_cast<ErroreDb::Numero>(errore.numero());
    switch (numero) {
    case ErroreDb::FormatoNonRiconosciuto:
        return {numero, QStringLiteral("il file non è un database, non è un archivio di PREGEO")};
    case ErroreDb::Bloccato:
        return {numero, QStringLiteral("l'archivio è bloccato da un altro programma, forse "
                                       "PREGEO: riprovare quando lo avrà rilasciato")};
    case ErroreDb::DatabaseDanneggiato:
        return {numero, QStringLiteral("il file è danneggiato")};
    case ErroreDb::FileNonApribile:
        return {numero, QStringLiteral("il file non esiste o non si può aprire")};
    case ErroreDb::SolaLettura:
        return {numero, QStringLiteral("il file è di sola lettura")};
    case ErroreDb::DiscoPieno:
        return {numero, QStringLiteral("il disco è pieno")};
    case ErroreDb::ErroreDisco:
        return {numero, QStringLiteral("errore di lettura o scrittura sul disco")};
    default:
        return {numero, QStringLiteral("errore del motore di database")};
    }
}

// A command on PREGEO's archive: a failure of the archive is said naming its path, whether it
// was being read or written and what is wrong, never in SQLite's own English words (kept in
// the error for the caller's checks).
template <typename Lavoro>
auto SullArchivio(const QString& archivio, Accesso accesso,
                  std::initializer_list<const TabellaArchivio*> tabelle, Lavoro&& lavoro) {
    try {
        return lavoro();
    } catch (const db::ErroreDb& errore) {
        const auto [numero, causa] = CausaGuasto(errore, tabelle);
        const QString percorso = QDir::toNativeSeparators(archivio);
        const QString testa =
            accesso == Accesso::Lettura
                ? QStringLiteral("Impossibile leggere l'archivio di PREGEO \"%1\"").arg(percorso)
                : QStringLiteral("Impossibile scrivere nell'archivio di PREGEO \"%1\"")
                      .arg(percorso);
        throw db::ErroreDb::Descritto(numero, testa + QStringLiteral(": ") + causa + u'.',
                                      errore.testoSqlite());
    }
}

// The book's own lines without the copies of the `agg` block at their end: a save of an
// earlier version wrote the lines read from `agg` back into `dat`, once for every opening
// and saving, and PREGEO reads `agg` after `dat` again.
QStringList SenzaCopieAgg(QStringList dat, const QStringList& agg) {
    const qsizetype n = agg.size();
    while (n > 0 && dat.size() >= n && dat.sliced(dat.size() - n) == agg)
        dat.resize(dat.size() - n);
    return dat;
}

// The points of `Punti`, read by their place in the table's columns, counted from 0: 1 the
// number, 2 the name, 3 to 5 east, north and height. Of the names only `IDLibretto` and
// `NPunto` are relied on.
std::vector<PuntoArchiviato> LeggiPuntiArchiviati(db::Connessione& pregeo, qint64 id) {
    db::Istruzione punti = pregeo.PreparaUnica(
        QStringLiteral("SELECT * FROM Punti WHERE IDLibretto = ? ORDER BY NPunto"));
    if (punti.Colonne() < ColonnePunti)
        throw Errore(ErroreDatiLibretto,
                     QStringLiteral("la tabella Punti ha %1 colonne, ne servono %2")
                         .arg(punti.Colonne())
                         .arg(ColonnePunti));
    punti.Lega({id});
    std::vector<PuntoArchiviato> letti;
    while (punti.Passo())
        letti.push_back({NumeroDelPunto(punti.Intero(1)), Testo(punti, 2),
                         Coordinata(punti.Colonna(3)), Coordinata(punti.Colonna(4)),
                         Coordinata(punti.Colonna(5))});
    return letti;
}

// The insert of a new book, or the update of the archived book of that id.
void ScriviLibretto(db::Connessione& pregeo, const LibrettoDaSalvare& libretto,
                    const QString& natura, const QDateTime& adesso,
                    const std::optional<qint64>& presente) {
    // The records of `agg` stay PREGEO's only in the row they were read from: any other row's
    // `agg` is that row's own, and a new row has none.
    const bool origine = presente && libretto.origine == presente;
    QVariantList valori = ValoriScritti(
        libretto, origine ? libretto.dat : libretto.dat + libretto.aggiunte, natura, adesso);
    const QString colonne = QString::fromLatin1(ColonneScritte);
    if (presente) {
        valori.append(*presente);
        Esegui(pregeo,
               QStringLiteral("UPDATE arch2 SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                              "WHERE IDLibretto = ?")
                   .arg(colonne),
               valori);
    } else {
        valori.append(NuovoId(pregeo));
        Esegui(pregeo,
               QStringLiteral("INSERT INTO arch2 (%1, IDLibretto) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(colonne),
               valori);
    }
}

} // namespace

QString PercorsoArchivioPregeo(const QString& cartellaPregeo) {
    return QDir(cartellaPregeo).filePath(QStringLiteral("arch/arch2.db"));
}

QString MessaggioPregeoNonDisponibile(const QString& cartellaPregeo, const QString& fileIni) {
    return QStringLiteral(
               "%1: manca l'archivio di PREGEO \"%2\".\n\nLe cartelle di PREGEO sono le voci "
               "PREGEO0 ... PREGEO4 della sezione [Parametri] di \"%3\" (C:\\PREGEO quando "
               "mancano); l'archivio è il file %4 della cartella indicata da PREGEO1. Correggere "
               "la voce PREGEO1 e riavviare il programma.")
        .arg(QString::fromUtf8(FunzioniPregeoNonDisponibili),
             QDir::toNativeSeparators(PercorsoArchivioPregeo(cartellaPregeo)),
             QDir::toNativeSeparators(fileIni),
             QDir::toNativeSeparators(QStringLiteral("arch/arch2.db")));
}

LibrettoDaSalvare PreparaLibrettoDaSalvare(const std::vector<RigaLibretto>& righe,
                                           std::optional<qint64> origine) {
    const RigaLibretto* intestazione = RecordDiTipo(righe, RecordIntestazione);
    const RigaLibretto* parametri = RecordDiTipo(righe, RecordParametri);
    if (intestazione == nullptr)
        Rifiuta(QStringLiteral("Manca il record di intestazione (tipo 0)"));
    if (parametri == nullptr)
        Rifiuta(QStringLiteral("Manca il record dei parametri (tipo 9)"));
    const PezziRecord testa = DividiCampi(intestazione->campi);
    static const QRegularExpression data(QStringLiteral("^[0-9]{8}$"));
    const QString giorno = testa.Campo(1).trimmed();
    if (giorno.isEmpty())
        Rifiuta(QStringLiteral("Manca la data del rilievo nel record di intestazione"));
    if (!data.match(giorno).hasMatch())
        Rifiuta(QStringLiteral("La data del rilievo \"%1\" nel record di intestazione non è di "
                               "otto cifre (ggmmaaaa)")
                    .arg(giorno));
    LibrettoDaSalvare libretto;
    libretto.anno = giorno.right(4).toInt();
    libretto.protocollo = testa.Campo(2).trimmed();
    if (libretto.protocollo.isEmpty())
        Rifiuta(QStringLiteral("Manca il protocollo nel record di intestazione"));
    const PezziRecord param = DividiCampi(parametri->campi);
    libretto.quotaMedia = Intero(param.Campo(1), "la quota media");
    libretto.estMedia = Intero(param.Campo(4), "l'est medio");
    // The book's own records apart from those of `agg`, which PREGEO appends itself when the
    // book goes back to their row; an empty row is no record.
    std::vector<RigaLibretto> proprie;
    std::vector<RigaLibretto> aggiunte;
    proprie.reserve(righe.size());
    for (const RigaLibretto& riga : righe)
        if (!riga.Vuota())
            (riga.aggiunta ? aggiunte : proprie).push_back(riga);
    libretto.dat = TestoArchivioLibretto(proprie);
    libretto.aggiunte = TestoArchivioLibretto(aggiunte);
    libretto.origine = origine;
    return libretto;
}

namespace {

EsitoSalvataggio SalvaNellArchivio(const QString& archivio, const LibrettoDaSalvare& libretto,
                                   const QString& natura, const QDateTime& adesso,
                                   const std::function<bool()>& sovrascrivi) {
    db::Connessione pregeo(archivio, db::Apertura::FileEstraneo);
    // The question waits on the user: it is asked with the archive free, so that PREGEO may
    // write it meanwhile. The book is looked up again in the write's transaction; when it is
    // no longer the one asked about (PREGEO removed it, or stored one of the same year and
    // protocol), the write is abandoned and the save starts over from what the archive holds.
    for (int volta = 1;; ++volta) {
        const std::optional<qint64> chiesto = CercaLibretto(pregeo, libretto);
        if (chiesto && !sovrascrivi())
            return EsitoSalvataggio::Rinunciato;
        // Taken at once: look-up, new id and write see one state of the archive. Closing the
        // connection without the commit abandons it, so a failure writes nothing.
        Esegui(pregeo, QStringLiteral("BEGIN IMMEDIATE"));
        const std::optional<qint64> presente = CercaLibretto(pregeo, libretto);
        if (presente != chiesto) {
            Esegui(pregeo, QStringLiteral("ROLLBACK"));
            if (volta == TentativiSalvataggio)
                throw Errore(ErroreDatiLibretto,
                             QStringLiteral("L'archivio di PREGEO è cambiato durante il "
                                            "salvataggio: il libretto non è stato memorizzato."));
            continue;
        }
        ScriviLibretto(pregeo, libretto, natura, adesso, presente);
        Esegui(pregeo, QStringLiteral("COMMIT"));
        return EsitoSalvataggio::Salvato;
    }
}

} // namespace

EsitoSalvataggio SalvaLibrettoInArchivio(const QString& archivio, const LibrettoDaSalvare& libretto,
                                         const QString& natura, const QDateTime& adesso,
                                         const std::function<bool()>& sovrascrivi) {
    return SullArchivio(archivio, Accesso::Scrittura, {&Arch2}, [&] {
        return SalvaNellArchivio(archivio, libretto, natura, adesso, sovrascrivi);
    });
}

namespace {

std::vector<VoceArchivio> ElencaLibretti(const QString& archivio) {
    db::Connessione pregeo(archivio, db::Apertura::FileEstraneo);
    // Only the first line of each book: the rest of a long `dat` is never copied out.
    db::Istruzione elenco = pregeo.PreparaUnica(
        QStringLiteral("SELECT IDLibretto, CASE instr(dat, char(10)) WHEN 0 THEN dat "
                       "ELSE substr(dat, 1, instr(dat, char(10)) - 1) END, Stato FROM arch2 "
                       "ORDER BY IDLibretto"));
    std::vector<VoceArchivio> voci;
    while (elenco.Passo()) {
        QString prima = Testo(elenco, 1);
        if (const qsizetype cr = prima.indexOf(QLatin1Char('\r')); cr >= 0)
            prima.truncate(cr);
        const QStringList pezzi = prima.split(QLatin1Char('|'));
        if (prima.isEmpty() || pezzi.size() < 7)
            continue;
        voci.push_back({elenco.Intero(0), pezzi[2], pezzi[1].right(2), pezzi[3], pezzi[4], pezzi[6],
                        Testo(elenco, 2)});
    }
    return voci;
}

} // namespace

std::vector<VoceArchivio> LeggiLibretti(const QString& archivio) {
    return SullArchivio(archivio, Accesso::Lettura, {&Arch2},
                        [&] { return ElencaLibretti(archivio); });
}

namespace {

std::optional<LibrettoArchiviato> LeggiLibroArchiviato(const QString& archivio, qint64 id) {
    db::Connessione pregeo(archivio, db::Apertura::FileEstraneo);
    db::Istruzione libro = pregeo.PreparaUnica(
        QStringLiteral("SELECT dat, Diagnostici, agg FROM arch2 WHERE IDLibretto = ?"));
    libro.Lega({id});
    if (!libro.Passo())
        return std::nullopt;
    LibrettoArchiviato letto;
    const QStringList agg = Linee(Testo(libro, 2));
    const QStringList dat = SenzaCopieAgg(Linee(Testo(libro, 0)), agg);
    LibrettoLetto righe = LeggiLineeLibretto(dat, 1);
    LibrettoLetto aggiunte = LeggiLineeLibretto(agg, static_cast<int>(dat.size()) + 1);
    for (RigaLibretto& riga : aggiunte.righe)
        riga.aggiunta = true;
    letto.righe = std::move(righe.righe);
    letto.righe.insert(letto.righe.end(), aggiunte.righe.begin(), aggiunte.righe.end());
    letto.scarti = righe.scarti + aggiunte.scarti;
    const QVariant diagnostici = libro.Colonna(1);
    if (!diagnostici.isNull())
        letto.elaborazione = diagnostici.toString().split(QLatin1Char('~'));
    try {
        letto.punti = LeggiPuntiArchiviati(pregeo, id);
    } catch (const db::ErroreDb& errore) {
        // The book is whole without its points: it opens, and the caller says what was missed.
        letto.puntiNonLetti = CausaGuasto(errore, {&TabellaPunti}).second;
    } catch (const Errore& errore) {
        letto.puntiNonLetti = errore.descrizione();
    }
    return letto;
}

} // namespace

std::optional<LibrettoArchiviato> LeggiLibrettoArchiviato(const QString& archivio, qint64 id) {
    return SullArchivio(archivio, Accesso::Lettura, {&Arch2, &TabellaPunti},
                        [&] { return LeggiLibroArchiviato(archivio, id); });
}

QString MessaggioPuntiNonLetti(const QString& motivo) {
    return QStringLiteral("Il libretto è stato aperto, ma i suoi punti archiviati nella tabella "
                          "Punti dell'archivio di PREGEO non sono stati letti: %1.")
        .arg(motivo.endsWith(QLatin1Char('.')) ? motivo.chopped(1) : motivo);
}

std::vector<PuntoArchiviato> PuntiDelLibretto(const LibrettoArchiviato& libretto) {
    std::vector<PuntoArchiviato> punti = libretto.punti;
    for (const RigaLibretto& riga : libretto.righe) {
        if (riga.tipo != QLatin1String(RecordPunto) || !LeggiVariantePunto(riga.campi).planimetrico)
            continue;
        const PezziRecord p = DividiCampi(riga.campi);
        // Numbered by the grid row it takes: the rows before it plus the header.
        punti.push_back(
            {QString::number(punti.size() + 1), p.Campo(1), p.Campo(3), p.Campo(2), QString()});
    }
    return punti;
}

} // namespace gravo
