// The settings file: the bytes as GRAVO.INI, every key it seems to hold read, then one setting
// written. What was read before must read the same after, and the setting written must read back.
#include "bersaglio_fuzz.h"

#include "platform/ini/file_ini.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace gravo::fuzz {

namespace {

constexpr int ChiaviControllate = 40;

// The program asks only for names of its own (letters, digits, blanks), never for a name taken
// from a file.
bool NomeDelProgramma(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ ]*$"));
    return forma.match(nome.trimmed()).hasMatch();
}

// The section and key names the file seems to hold, found by a rough look at its lines: the
// reader decides what they mean, this only chooses what to ask it.
std::vector<std::pair<QString, QString>> ChiaviPresenti(const QByteArray& testo) {
    std::vector<std::pair<QString, QString>> chiavi = {
        {QStringLiteral("Gravo"), QStringLiteral("Stato")}};
    QString sezione;
    for (const QByteArray& grezza : testo.split('\n')) {
        const QString riga = QString::fromLatin1(grezza).trimmed();
        if (riga.startsWith(u'[') && riga.contains(u']')) {
            sezione = riga.mid(1, riga.indexOf(u']') - 1);
        } else if (riga.contains(u'=')) {
            const QString chiave = riga.left(riga.indexOf(u'=')).trimmed();
            if (NomeDelProgramma(sezione) && NomeDelProgramma(chiave))
                chiavi.emplace_back(sezione, chiave);
        }
        if (std::ssize(chiavi) >= ChiaviControllate)
            break;
    }
    return chiavi;
}

Violazione Controlla(const std::optional<QString>& valore, const QString& dove) {
    if (valore && valore->size() > LunghezzaMassimaIni)
        return dove + QStringLiteral(": valore più lungo del massimo");
    if (valore && valore->isEmpty())
        return dove + QStringLiteral(": valore vuoto dato come presente");
    return std::nullopt;
}

} // namespace

Violazione FuzzIni(std::span<const std::uint8_t> dati) {
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("GRAVO.INI"));
    const QByteArray testo(reinterpret_cast<const char*>(dati.data()),
                           static_cast<qsizetype>(dati.size()));
    {
        QFile file(percorso);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(testo) != testo.size())
            return QStringLiteral("file di prova non scritto");
    }

    const auto chiavi = ChiaviPresenti(testo);
    std::vector<std::optional<QString>> prima;
    const LetturaIni primaLettura(percorso);
    for (const auto& [sezione, chiave] : chiavi) {
        prima.push_back(primaLettura.Valore(sezione, chiave));
        if (Violazione v = Controlla(prima.back(), sezione + u'/' + chiave))
            return v;
    }

    const QString sezioneNuova = QStringLiteral("Prova fuzz");
    const QString valoreNuovo = QStringLiteral("C:\\Lavori\\Rilievo è 1.mdb");
    const bool giaPresente = LeggiIni(sezioneNuova, QStringLiteral("Ultimo"), percorso).has_value();
    ScriviIni(sezioneNuova, QStringLiteral("Ultimo"), percorso, valoreNuovo);
    if (LeggiIni(sezioneNuova, QStringLiteral("Ultimo"), percorso) != valoreNuovo)
        return QStringLiteral("il valore scritto non si rilegge");
    if (giaPresente)
        return std::nullopt;
    const LetturaIni dopo(percorso);
    for (std::size_t i = 0; i < chiavi.size(); ++i) {
        const auto& [sezione, chiave] = chiavi[i];
        if (sezione.compare(sezioneNuova, Qt::CaseInsensitive) == 0)
            continue;
        if (dopo.Valore(sezione, chiave) != prima[i])
            return QStringLiteral("la scrittura ha cambiato ") + sezione + u'/' + chiave;
    }
    return std::nullopt;
}

} // namespace gravo::fuzz
