// The workspace's own readers of PREGEO's texts: the field-book file that "Apri" reads, PREGEO's
// elaboration listing with the points taken from it for the sketch, and the rows of PREGEO's
// archive that the list and the opening of a book read. No input may lose a line without
// naming it, give a message box longer than a screen, or hand on a record that does not read
// back as itself; a refusal says why, and a failing archive names itself.
#include "bersaglio_fuzz.h"

#include "platform/db/errore_db.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/archivio_pregeo.h"
#include "pregeo/core/file_libretto.h"
#include "pregeo/core/listato_pregeo.h"
#include "pregeo/core/punti_schizzo.h"
#include "pregeo/core/record_libretto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <sqlite3.h>

namespace gravo::fuzz {

namespace {

// The longest message a list of lines may give: its heading (the path), the lines it names,
// each cut, and the count of the others. Well under what a message box shows on a screen.
constexpr qsizetype MessaggioMassimo = 4000;

bool Scrivi(const QString& percorso, const QByteArray& contenuto) {
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contenuto) == contenuto.size();
}

QByteArray Byte(std::span<const std::uint8_t> dati) {
    return QByteArray(reinterpret_cast<const char*>(dati.data()),
                      static_cast<qsizetype>(dati.size()));
}

// The lines of a text as a stored book has them, counted here apart from the program: CR LF,
// CR or LF ends a line; nothing after the last line end is no line.
qsizetype ContaLinee(QStringView testo) {
    qsizetype linee = 0;
    qsizetype lunghezza = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == u'\r' || testo[i] == u'\n') {
            if (testo[i] == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')
                ++i;
            ++linee;
            lunghezza = 0;
        } else {
            ++lunghezza;
        }
    }
    return linee + (lunghezza > 0 ? 1 : 0);
}

// The lines themselves, ended as ContaLinee counts them.
QStringList Linee(QStringView testo) {
    QStringList linee;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != u'\r' && testo[i] != u'\n')
            continue;
        linee.append(testo.sliced(inizio, i - inizio).toString());
        if (testo[i] == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < testo.size())
        linee.append(testo.sliced(inizio).toString());
    return linee;
}

// The counts of fields each type takes, written here apart from the program's table.
bool FormaAmmessa(const QString& tipo, qsizetype campi) {
    if (tipo == u"0")
        return campi == 8;
    if (tipo == u"1")
        return campi == 3;
    if (tipo == u"2")
        return campi >= 4 && campi <= 6;
    if (tipo == u"6")
        return campi == 1;
    if (tipo == u"7")
        return campi >= 2;
    if (tipo == u"8")
        return campi >= 2 && campi <= 6;
    if (tipo == u"9")
        return campi == 7;
    return true;
}

// What must hold of the records read from any text: a type code of one digit, no line and no
// field past its limit, and each record read back as itself.
Violazione ControllaRecord(const std::vector<RigaLibretto>& righe) {
    QStringList linee;
    for (const RigaLibretto& riga : righe) {
        if (riga.tipo.size() != 1 || riga.tipo[0] < u'0' || riga.tipo[0] > u'9')
            return QStringLiteral("record con il tipo \"%1\"").arg(riga.tipo.left(20));
        for (const QString& campo : riga.campi.split(u'|'))
            if (campo.size() > LunghezzaMassimaCampo)
                return QStringLiteral("record con un campo di %1 caratteri").arg(campo.size());
        linee.append(LineaRecord(riga));
        if (linee.constLast().size() > LunghezzaMassimaLinea)
            return QStringLiteral("record di %1 caratteri").arg(linee.constLast().size());
    }
    // A record of `agg` is read back as a record; its mark is the archive's, not the text's.
    std::vector<RigaLibretto> attese = righe;
    for (RigaLibretto& riga : attese)
        riga.aggiunta = false;
    const LibrettoLetto riletto = LeggiLineeLibretto(linee, 1);
    if (riletto.righe != attese || !riletto.scarti.isEmpty())
        return QStringLiteral("record che non si rileggono uguali");
    return std::nullopt;
}

// Every line of the text read is a record or is named.
Violazione ControllaLinee(qsizetype linee, std::size_t record, const QStringList& scarti) {
    if (static_cast<qsizetype>(record) + scarti.size() != linee)
        return QStringLiteral("%1 righe, %2 record e %3 scartate")
            .arg(linee)
            .arg(record)
            .arg(scarti.size());
    return std::nullopt;
}

// The messages that name lines stay short whatever the lines.
Violazione ControllaMessaggi(const QString& origine, const QStringList& scarti,
                             const QStringList& fuoriForma) {
    for (const QString& messaggio :
         {MessaggioRigheScartate(origine, scarti), MessaggioRecordFuoriForma(origine, fuoriForma),
          MessaggioFileSenzaRecord(origine, scarti)})
        if (messaggio.size() > origine.size() + MessaggioMassimo)
            return QStringLiteral("messaggio di %1 caratteri").arg(messaggio.size());
    return std::nullopt;
}

// ---- The points of the listing, then read for the sketch.

Violazione ControllaPuntiSchizzo(const ModelloGriglia& griglia) {
    try {
        for (const RigaPuntoSchizzo& p : LeggiPuntiSchizzo(griglia)) {
            const std::pair<double, std::int64_t> valori[] = {
                {p.est, p.estMm}, {p.nord, p.nordMm}, {p.quota, p.quotaMm}};
            for (const auto& [metri, millimetri] : valori) {
                if (!std::isfinite(metri))
                    return QStringLiteral("coordinata non finita del punto %1").arg(p.id);
                if (std::abs(metri * 1000.0 - millimetri) > 0.5 + 1e-6 * std::abs(metri * 1000.0))
                    return QStringLiteral("millimetri del punto %1 lontani dai metri").arg(p.id);
            }
        }
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("punti rifiutati senza messaggio");
    }
    return std::nullopt;
}

// ---- PREGEO's archive, made once with SQLite itself, one book rewritten for every input.

struct ArchivioFuzz {
    ArchivioFuzz() {
        QDir().mkpath(cartella.filePath(QStringLiteral("arch")));
        percorso = PercorsoArchivioPregeo(cartella.path());
        if (sqlite3_open(QFile::encodeName(percorso).constData(), &db) != SQLITE_OK)
            return;
        Esegui("PRAGMA synchronous=OFF;"
               "CREATE TABLE arch2 (IDLibretto INTEGER PRIMARY KEY, Anno INTEGER, "
               "Protocollo TEXT, Stato TEXT, Natura TEXT, dat TEXT, EstMedia INTEGER, "
               "Versw INTEGER, Datae TEXT, QuotaMedia INTEGER, NomeDat TEXT, Diagnostici TEXT, "
               "agg TEXT);"
               "CREATE TABLE Punti (IDLibretto INTEGER, NPunto INTEGER, name TEXT, E REAL, "
               "N REAL, H REAL);");
    }
    ~ArchivioFuzz() { sqlite3_close_v2(db); }
    ArchivioFuzz(const ArchivioFuzz&) = delete;
    ArchivioFuzz& operator=(const ArchivioFuzz&) = delete;

    bool Esegui(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // One statement with its texts bound (a null for an absent one), run to its end.
    bool Inserisci(const char* sql, const QList<std::optional<QByteArray>>& valori) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        for (int i = 0; i < valori.size(); ++i) {
            const std::optional<QByteArray>& v = valori[i];
            if (v)
                sqlite3_bind_text(stmt, i + 1, v->constData(), static_cast<int>(v->size()),
                                  SQLITE_TRANSIENT);
        }
        const bool fatto = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return fatto;
    }

    QTemporaryDir cartella;
    QString percorso;
    sqlite3* db = nullptr;
};

// The parts of the input: `dat`, then after a line "%%% Diagnostici" PREGEO's listing, after
// "%%% agg" the further record lines, after "%%% Punti" the points, one a line, their five
// values separated by "|". An absent part is a null column.
QList<std::optional<QByteArray>> Parti(const QByteArray& dati) {
    QList<std::optional<QByteArray>> parti;
    qsizetype inizio = 0;
    for (const char* separatore : {"\n%%% Diagnostici\n", "\n%%% agg\n", "\n%%% Punti\n"}) {
        const qsizetype trovato = dati.indexOf(separatore, inizio);
        if (trovato < 0)
            break;
        parti.append(dati.mid(inizio, trovato - inizio));
        inizio = trovato + qsizetype(qstrlen(separatore));
    }
    parti.append(dati.mid(inizio));
    while (parti.size() < 4)
        parti.append(std::nullopt);
    return parti;
}

bool RiempiArchivio(ArchivioFuzz& archivio, const QList<std::optional<QByteArray>>& parti) {
    if (!archivio.Esegui("BEGIN; DELETE FROM arch2; DELETE FROM Punti;") ||
        !archivio.Inserisci("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, Stato, dat, "
                            "Diagnostici, agg) VALUES (1, 2024, '1', 'I', ?, ?, ?)",
                            {parti[0], parti[1], parti[2]}))
        return false;
    if (parti[3]) {
        for (const QByteArray& riga : parti[3]->split('\n')) {
            QList<std::optional<QByteArray>> valori;
            for (const QByteArray& valore : riga.split('|').mid(0, 5))
                valori.append(valore);
            if (!archivio.Inserisci("INSERT INTO Punti VALUES (1, ?, ?, ?, ?, ?)", valori))
                return false;
        }
    }
    return archivio.Esegui("COMMIT;");
}

Violazione ControllaLibroArchiviato(const LibrettoArchiviato& libro,
                                    const QList<std::optional<QByteArray>>& parti) {
    QStringList dat = Linee(QString::fromUtf8(parti[0].value_or(QByteArray())));
    const QStringList agg = Linee(QString::fromUtf8(parti[2].value_or(QByteArray())));
    // Whole copies of `agg` at the end of `dat` are what older saves doubled: the opening
    // leaves them out.
    while (!agg.isEmpty() && dat.size() >= agg.size() && dat.sliced(dat.size() - agg.size()) == agg)
        dat.resize(dat.size() - agg.size());
    const qsizetype linee = dat.size() + agg.size();
    if (Violazione v = ControllaLinee(linee, libro.righe.size(), libro.scarti))
        return v;
    if (Violazione v = ControllaRecord(libro.righe))
        return v;
    if (Violazione v = ControllaMessaggi(QString(), libro.scarti, {}))
        return v;
    for (const PuntoArchiviato& punto : libro.punti)
        for (const QString& valore : {punto.est, punto.nord, punto.quota})
            if (!NumeroValido(valore))
                return QStringLiteral("coordinata \"%1\" del punto archiviato che non è un numero")
                    .arg(valore.left(40));
    return std::nullopt;
}

} // namespace

Violazione FuzzFileLibretto(std::span<const std::uint8_t> dati) {
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("LIBRETTO.DAT"));
    const QByteArray byte = Byte(dati);
    if (!Scrivi(percorso, byte))
        return QStringLiteral("file di prova non scritto");
    LibrettoLetto letto;
    try {
        letto = LeggiFileLibretto(percorso);
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("file rifiutato senza messaggio");
        return std::nullopt;
    }
    // The file layer reads the bytes as Windows-1252, in which every byte is one character.
    if (Violazione v =
            ControllaLinee(ContaLinee(QString::fromLatin1(byte)), letto.righe.size(), letto.scarti))
        return v;
    if (Violazione v = ControllaRecord(letto.righe))
        return v;
    qsizetype fuoriForma = 0;
    for (const RigaLibretto& riga : letto.righe)
        if (!FormaAmmessa(riga.tipo, riga.campi.count(u'|')))
            ++fuoriForma;
    if (fuoriForma != letto.fuoriForma.size())
        return QStringLiteral("%1 record fuori forma, %2 nominati")
            .arg(fuoriForma)
            .arg(letto.fuoriForma.size());
    return ControllaMessaggi(percorso, letto.scarti, letto.fuoriForma);
}

Violazione FuzzElaborazione(std::span<const std::uint8_t> dati) {
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("ELABORAZIONE.TXT"));
    if (!Scrivi(percorso, Byte(dati)))
        return QStringLiteral("file di prova non scritto");
    QString testo;
    try {
        testo = LeggiFileElaborazione(percorso);
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("file rifiutato senza messaggio");
        return std::nullopt;
    }
    const std::vector<PuntoArchiviato> punti = PuntiDellElaborazione(testo);
    for (std::size_t i = 0; i < punti.size(); ++i) {
        const PuntoArchiviato& p = punti[i];
        if (p.id != QString::number(i + 1))
            return QStringLiteral("punto %1 numerato %2").arg(i + 1).arg(p.id);
        if (p.nome.size() > 16 || p.nome != p.nome.trimmed())
            return QStringLiteral("nome di punto \"%1\"").arg(p.nome);
        if (p.est.size() > 10 || p.nord.size() > 10 || p.quota.size() > 10)
            return QStringLiteral("valore di più di dieci caratteri nel punto %1").arg(p.nome);
    }
    ModelloGriglia griglia;
    griglia.setCols(5);
    MettiPuntiInGriglia(griglia, punti);
    for (std::size_t i = 0; i < punti.size(); ++i) {
        const PuntoArchiviato& p = punti[i];
        const int r = static_cast<int>(i) + 1;
        const QString celle[] = {p.id, p.nome, p.est, p.nord, p.quota};
        for (int c = 0; c < 5; ++c)
            if (griglia.TextMatrix(r, c) != celle[c])
                return QStringLiteral("griglia diversa dai punti alla riga %1").arg(r);
    }
    return ControllaPuntiSchizzo(griglia);
}

Violazione FuzzArchivio(std::span<const std::uint8_t> dati) {
    static ArchivioFuzz archivio;
    const QList<std::optional<QByteArray>> parti = Parti(Byte(dati));
    if (archivio.db == nullptr || !RiempiArchivio(archivio, parti)) {
        archivio.Esegui("ROLLBACK;");
        return QStringLiteral("archivio di prova non scritto");
    }
    const QString nome = QDir::toNativeSeparators(archivio.percorso);
    try {
        const std::vector<VoceArchivio> voci = LeggiLibretti(archivio.percorso);
        if (voci.size() > 1 || (voci.size() == 1 && voci[0].id != 1))
            return QStringLiteral("elenco di libretti che l'archivio non ha");
        const std::optional<LibrettoArchiviato> libro =
            LeggiLibrettoArchiviato(archivio.percorso, 1);
        if (!libro)
            return QStringLiteral("libretto archiviato non trovato");
        PuntiDelLibretto(*libro);
        return ControllaLibroArchiviato(*libro, parti);
    } catch (const db::ErroreDb& errore) {
        if (!errore.descrizione().contains(nome))
            return QStringLiteral("errore dell'archivio che non lo nomina: ") +
                   errore.descrizione();
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("archivio rifiutato senza messaggio");
    }
    return std::nullopt;
}

} // namespace gravo::fuzz
