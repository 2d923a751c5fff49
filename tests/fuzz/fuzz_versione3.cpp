// The conversion of a version-3 job set. One input holds the whole set: each file of it starts
// at a line "%%% EXT" (grv, dat, rel, lib, rtd, rtf), so the fuzzer changes files and their
// mix together. The set is converted into a new job as the utilities command does.
#include "bersaglio_fuzz.h"

#include "compute/core/conversione_versione3.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/istruzione.h"
#include "platform/errore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace gravo::fuzz {

namespace {

const QByteArray Separatore = "%%% ";

// The numbers-as-text fields of the tables a set fills.
struct CampiNumerici {
    const char* tabella;
    QStringList campi;
};

const std::vector<CampiNumerici>& TabelleNumeriche() {
    static const std::vector<CampiNumerici> tabelle = {
        {"Fuori_centro",
         {"X Trig", "X PF", "Y Trig", "Y PF", "Hz PF", "Hz Trig", "Distanza dal PF"}},
        {"Poligonale",
         {"H_Strum", "I_H_Prisma", "I_Distanza", "I_Zh/Disl", "I_Azimut", "A_H_Prisma",
          "A_Distanza", "A_Zh/Disl", "A_Azimut"}},
        {"Vertici_isolati",
         {"H_Strum", "I_H_Prisma", "I_Distanza", "I_Zh/Disl", "I_Azimut", "A_H_Prisma",
          "A_Distanza", "A_Zh/Disl", "A_Azimut"}},
        {"Punti_battuti", {"H_Prisma", "Distanza", "Zh/Disl", "Azimut"}},
        {"Coordinate_punti", {"Coordinata_X", "Coordinata_Y", "Correzione"}},
    };
    return tabelle;
}

// Writes the files of the set that the input holds, as SET.<ext>, into `scritti` (sorted, each
// name once); false when one could not be written.
bool ScriviSet(const QDir& cartella, const QByteArray& testo, QStringList& scritti) {
    qsizetype inizio = testo.startsWith(Separatore) ? 0 : testo.indexOf("\n" + Separatore);
    while (inizio >= 0) {
        if (testo[inizio] == '\n')
            ++inizio;
        const qsizetype fineRiga = testo.indexOf('\n', inizio);
        if (fineRiga < 0)
            break;
        const QByteArray estensione =
            testo.mid(inizio + Separatore.size(), fineRiga - inizio - Separatore.size()).trimmed();
        qsizetype prossimo = testo.indexOf("\n" + Separatore, fineRiga);
        const QByteArray contenuto =
            testo.mid(fineRiga + 1, prossimo < 0 ? -1 : prossimo + 1 - (fineRiga + 1));
        inizio = prossimo;
        if (estensione.isEmpty() || estensione.size() > 3 ||
            !QByteArray("grvdatrellibrtdrtf").contains(estensione.toLower()))
            continue;
        const QString nome = QStringLiteral("SET.") + QString::fromLatin1(estensione);
        QFile file(cartella.filePath(nome));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(contenuto) != contenuto.size())
            return false;
        scritti.append(nome);
    }
    scritti.sort();
    scritti.removeDuplicates();
    return true;
}

// The fields of each table read by one query (every one of them is text, Null reads as the
// empty text): a table recordset would ask again for every row it moves to.
Violazione NumeriLeggibili(const QString& percorso) {
    const db::Database lavoro = db::OpenDatabase(percorso);
    Violazione violazione;
    for (const CampiNumerici& tabella : TabelleNumeriche()) {
        QStringList colonne;
        for (const QString& campo : tabella.campi)
            colonne.append(u'"' + campo + u'"');
        lavoro.ScorriRighe(QStringLiteral("SELECT ") + colonne.join(u',') +
                               QStringLiteral(" FROM ") + QString::fromLatin1(tabella.tabella),
                           {}, [&](const db::Istruzione& riga) {
                               for (int i = 0; i < tabella.campi.size(); ++i) {
                                   const QString valore = riga.Testo(i);
                                   if (!NumeroValido(valore)) {
                                       violazione = QString::fromLatin1(tabella.tabella) + u'.' +
                                                    tabella.campi[i] +
                                                    QStringLiteral(" non numerico: \"") + valore +
                                                    u'"';
                                       return false;
                                   }
                               }
                               return true;
                           });
        if (violazione)
            return violazione;
    }
    return std::nullopt;
}

} // namespace

Violazione FuzzVersione3(std::span<const std::uint8_t> dati) {
    QTemporaryDir temporanea;
    const QDir cartella(temporanea.path());
    QStringList set;
    if (!ScriviSet(cartella,
                   QByteArray(reinterpret_cast<const char*>(dati.data()),
                              static_cast<qsizetype>(dati.size())),
                   set))
        return QStringLiteral("set di prova non scritto");
    const QString lavoro = cartella.filePath(QStringLiteral("LAVORO.mdb"));
    try {
        ConvertiVersione3(cartella.filePath(QStringLiteral("SET")), lavoro, 0.03f,
                          QStringLiteral("I"));
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("conversione rifiutata senza messaggio");
        QStringList lasciati = cartella.entryList(QDir::Files | QDir::Hidden);
        lasciati.sort();
        if (lasciati != set)
            return QStringLiteral("conversione rifiutata ma file lasciati: ") + lasciati.join(u' ');
        return std::nullopt;
    }
    return NumeriLeggibili(lavoro);
}

} // namespace gravo::fuzz
