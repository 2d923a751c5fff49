// Reading a version-3 job set. The files are Windows-1252; the readings and coordinates are
// records of 120 characters, the others lines ending with CR LF.
#include "compute/core/dati_versione3.h"

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace gravo {
namespace {

constexpr int LunghezzaRecord = 120;
constexpr int MassimoRigheRelazione = 41;
// The version-3 editors wrote this character where the user broke a line of the report.
constexpr QChar FineRigaRelazione(0x00F9);

[[noreturn]] void Fallisci(const QString& file, const QString& posizione, const QString& testo) {
    throw Errore(ErroreDatoV3, QStringLiteral("%1, %2: %3").arg(file, posizione, testo));
}

// The files of the set's folder, listed once for the six look-ups: a folder of old jobs may
// hold thousands of files.
struct CartellaSet {
    explicit CartellaSet(const QString& percorsoBase)
        : base(QFileInfo(percorsoBase).fileName()), cartella(QFileInfo(percorsoBase).dir()),
          nomi(cartella.entryList(QDir::Files | QDir::Hidden)) {}

    // The file of the set with the extension given, its name matched whatever its letter
    // case: the sets come from systems that did not tell "LAV.GRV" from "lav.grv".
    std::optional<QString> Trova(const QString& estensione) const {
        const QString cercato = base + estensione;
        for (const QString& nome : nomi)
            if (nome.compare(cercato, Qt::CaseInsensitive) == 0)
                return cartella.filePath(nome);
        return std::nullopt;
    }

    QString base;
    QDir cartella;
    QStringList nomi;
};

std::optional<QByteArray> LeggiByte(const std::optional<QString>& percorso) {
    if (!percorso)
        return std::nullopt;
    // The set is the one the user chose to convert: a link of theirs to it is followed.
    QFile file;
    if (!ApriFileNormale(file, *percorso, QIODevice::ReadOnly, Collegamento::Segui))
        throw Errore(75, QStringLiteral("Errore di accesso al file: %1").arg(*percorso));
    return file.readAll();
}

QString Trim(const QString& s) {
    return s.trimmed();
}

// A value must fit its column of the job.
QString Adatta(const QString& valore, int larghezza, const QString& file, const QString& pos) {
    if (valore.size() > larghezza)
        Fallisci(file, pos,
                 QStringLiteral("\"%1\" supera i %2 caratteri").arg(valore).arg(larghezza));
    return valore;
}

// A value of a numeric field must be a number (or empty): a letter never reaches the job.
QString Numero(const QString& valore, const QString& file, const QString& pos) {
    if (!NumeroLeggibile(valore))
        Fallisci(file, pos, QStringLiteral("\"%1\" non \u00E8 un numero").arg(valore));
    return valore;
}

// Records 4 to the count, the count being the length over 120 rounded half to even. A last
// record that the file holds only in part is completed with blanks.
template <typename Riga> std::vector<RigaPuntoV3> LeggiRecord(const QByteArray& byte, Riga riga) {
    std::vector<RigaPuntoV3> righe;
    QSet<QString> chiavi;
    const long conteggio = CLng(static_cast<double>(byte.size()) / LunghezzaRecord);
    for (long r = 4; r <= conteggio; ++r) {
        QString record = Da1252(byte.mid((r - 1) * LunghezzaRecord, LunghezzaRecord))
                             .leftJustified(LunghezzaRecord);
        QString chiave = record.left(22).toUpper() + QString(10, u' ');
        if (chiavi.contains(chiave))
            continue;
        chiavi.insert(chiave);
        righe.push_back({chiave, riga(record, QStringLiteral("record %1").arg(r))});
    }
    return righe;
}

// Columns from 1, as the record layouts give them.
QString Colonne(const QString& record, int da, int a) {
    return record.mid(da - 1, a - da + 1);
}

std::vector<RigaPuntoV3> LeggiLetture(const QByteArray& byte, const QString& file) {
    return LeggiRecord(byte, [&file](const QString& rec, const QString& pos) {
        const bool stazione = Colonne(rec, 17, 22).trimmed().isEmpty();
        QStringList campi{Trim(Colonne(rec, 1, 16).toUpper()),
                          Trim(Colonne(rec, 17, 22).toUpper())};
        if (stazione)
            campi << Colonne(rec, 45, 54) << Colonne(rec, 55, 64) << Colonne(rec, 65, 78)
                  << Colonne(rec, 79, 92) << Colonne(rec, 93, 102);
        else
            campi << Colonne(rec, 45, 68) << Colonne(rec, 69, 78) << Colonne(rec, 79, 92)
                  << Colonne(rec, 93, 102) << Colonne(rec, 103, 112);
        for (int i = 2; i < campi.size(); ++i)
            campi[i] = Adatta(Trim(campi[i]), i == 2 ? 40 : 14, file, pos);
        for (int i = 3; i < campi.size(); ++i) // H_Prisma, Distanza, Zh/Disl, Azimut
            Numero(campi[i], file, pos);
        return campi;
    });
}

std::vector<RigaPuntoV3> LeggiCoordinate(const QByteArray& byte, const QString& file) {
    return LeggiRecord(byte, [&file](const QString& rec, const QString& pos) {
        return QStringList{Colonne(rec, 1, 16).toUpper(), Colonne(rec, 17, 22).toUpper(),
                           Numero(Trim(Colonne(rec, 45, 58)), file, pos),
                           Numero(Trim(Colonne(rec, 59, 72)), file, pos),
                           Numero(Trim(Colonne(rec, 73, 82)), file, pos)};
    });
}

// The number that a pair of the date line begins with: blanks skipped, then digits.
int NumeroData(const QString& coppia) {
    int valore = 0;
    qsizetype i = 0;
    while (i < coppia.size() && coppia.at(i) == u' ')
        ++i;
    for (; i < coppia.size() && coppia.at(i).isDigit(); ++i)
        valore = valore * 10 + coppia.at(i).digitValue();
    return valore;
}

DatiGeneraliV3 LeggiRelazione(const QStringList& righe, const QString& file) {
    auto riga = [&righe](int n) { return n <= righe.size() ? righe.at(n - 1) : QString(); };
    auto pos = [](int n) { return QStringLiteral("riga %1").arg(n); };
    DatiGeneraliV3 dati;
    dati.Descrizione = Adatta(Trim(riga(1)), 30, file, pos(1));
    dati.Descrizionee = Adatta(Trim(riga(2)), 30, file, pos(2));
    for (int n = 3; n <= 9; ++n)
        if (!riga(n).trimmed().isEmpty())
            dati.Note += riga(n) + QStringLiteral("\r\n");
    const QString data = riga(10) + QString(6, u' ');
    dati.Data =
        DataV3(NumeroData(data.mid(0, 2)), NumeroData(data.mid(2, 2)), NumeroData(data.mid(4, 2)));
    dati.Relazione = TestoRelazioneV3(righe.mid(10), file, 11);
    return dati;
}

// The scale: the first item of the first line, a whole number.
long LeggiScala(const QString& riga, const QString& file) {
    QString voce = riga.trimmed();
    if (voce.startsWith(u'"'))
        voce = voce.mid(1).section(u'"', 0, 0);
    else
        voce = voce.section(u',', 0, 0).trimmed();
    bool ok = false;
    const long scala = voce.toLong(&ok);
    if (!ok)
        Fallisci(file, QStringLiteral("riga 1"),
                 QStringLiteral("la scala \"%1\" non \xE8 un numero intero").arg(voce));
    return scala;
}

// Every line after the scale is a row of parcels: three characters dropped, then the
// characters at the ten fixed positions are the column separators.
VerificaSuperficiV3 LeggiVerifica(const QStringList& righe, const QString& file) {
    VerificaSuperficiV3 verifica;
    if (righe.isEmpty())
        return verifica;
    verifica.Scala = LeggiScala(righe.first(), file);
    const QString posizioni = QStringLiteral("10122026344042505866");
    for (int n = 2; n <= righe.size(); ++n) {
        QString resto = righe.at(n - 1).mid(3);
        for (int k = 0; k < posizioni.size(); k += 2) {
            const int p = posizioni.mid(k, 2).toInt();
            if (resto.size() < p)
                Fallisci(file, QStringLiteral("riga %1").arg(n),
                         QStringLiteral("riga di particelle troppo corta"));
            resto[p - 1] = u'\t';
        }
        verifica.Particelle += resto + QStringLiteral("\r\n");
    }
    return verifica;
}

} // namespace

QString TestoRelazioneV3(const QStringList& righe, const QString& nomeFile, int primaRiga) {
    if (righe.size() > MassimoRigheRelazione)
        Fallisci(nomeFile, QStringLiteral("riga %1").arg(primaRiga + MassimoRigheRelazione),
                 QStringLiteral("la relazione supera le %1 righe").arg(MassimoRigheRelazione));
    QString testo = righe.join(QString());
    while (testo.endsWith(u' '))
        testo.chop(1);
    QString risultato;
    for (QChar c : testo) {
        if (c != FineRigaRelazione) {
            risultato += c;
            continue;
        }
        while (risultato.endsWith(u' '))
            risultato.chop(1);
        risultato += QStringLiteral("\r\n");
    }
    return risultato;
}

QDate DataV3(int giorno, int mese, int anno) {
    const int secolo = anno < 30 ? 2000 : 1900;
    return QDate(secolo + anno, 1, 1).addMonths(mese - 1).addDays(giorno - 1);
}

DatiVersione3 LeggiDatiVersione3(const QString& percorsoBase) {
    DatiVersione3 dati;
    const CartellaSet set(percorsoBase);
    auto trova = [&set](const char* estensione) {
        return set.Trova(QString::fromLatin1(estensione));
    };
    auto nome = [](const std::optional<QString>& percorso) {
        return QFileInfo(*percorso).fileName();
    };
    auto righe = [](const QByteArray& byte) { return DividiRighe(Da1252(byte)); };
    if (auto f = trova(".grv"))
        dati.lavoro = LeggiFileLavoroV3(*f);
    if (auto f = trova(".dat"); auto b = LeggiByte(f))
        dati.letture = LeggiLetture(*b, nome(f));
    if (auto f = trova(".rel"); auto b = LeggiByte(f))
        dati.datiGenerali = LeggiRelazione(righe(*b), nome(f));
    if (auto f = trova(".lib"); auto b = LeggiByte(f))
        dati.relazionePregeo = TestoRelazioneV3(righe(*b), nome(f), 1);
    if (auto f = trova(".rtd"); auto b = LeggiByte(f))
        dati.coordinate = LeggiCoordinate(*b, nome(f));
    if (auto f = trova(".rtf"); auto b = LeggiByte(f))
        dati.verifica = LeggiVerifica(righe(*b), nome(f));
    return dati;
}

} // namespace gravo
