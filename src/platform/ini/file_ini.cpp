// The settings file read and written as the Windows profile functions do: blanks around names
// and values do not count, ";" starts a comment, the first of two equal keys or sections is the
// one that counts, and a write rewrites only the line of its key.
#include "platform/ini/file_ini.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace gravo {
namespace {

// One line of the file as the profile functions see it; comments, blank lines and lines
// without "=" are kept but mean nothing. Its names are views into the line: a look-up
// analyses every line up to its key, and copies none of them.
struct RigaIni {
    enum class Tipo { Altro, Sezione, Chiave };
    Tipo tipo = Tipo::Altro;
    QStringView nome;
    QStringView valore;
};

RigaIni AnalizzaRiga(QStringView riga) {
    const QStringView testo = riga.trimmed();
    if (testo.startsWith(u'[')) {
        const qsizetype chiusa = testo.lastIndexOf(u']');
        if (chiusa < 0)
            return {};
        return {RigaIni::Tipo::Sezione, testo.sliced(1, chiusa - 1).trimmed(), {}};
    }
    const qsizetype uguale = testo.indexOf(u'=');
    if (testo.startsWith(u';') || uguale < 0)
        return {};
    return {RigaIni::Tipo::Chiave, testo.first(uguale).trimmed(),
            testo.sliced(uguale + 1).trimmed()};
}

bool StessoNome(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key is, or would go, among the lines of the file (indices, -1 for none).
struct Posizione {
    qsizetype sezione = -1;      // header of the first section of that name
    qsizetype chiave = -1;       // first line of the key in it
    qsizetype ultimaChiave = -1; // last key line of the section, after which a new key goes
};

// `Righe`: the file's lines as texts (to be changed) or as views (to be read).
template <class Righe>
Posizione Cerca(const Righe& righe, const QString& sezione, const QString& chiave) {
    Posizione pos;
    qsizetype i = -1;
    for (const auto& testo : righe) {
        ++i;
        const RigaIni riga = AnalizzaRiga(testo);
        if (riga.tipo == RigaIni::Tipo::Sezione) {
            if (pos.sezione >= 0)
                break;
            if (StessoNome(riga.nome, sezione))
                pos.sezione = i;
        } else if (riga.tipo == RigaIni::Tipo::Chiave && pos.sezione >= 0) {
            pos.ultimaChiave = i;
            if (pos.chiave < 0 && StessoNome(riga.nome, chiave))
                pos.chiave = i;
        }
    }
    return pos;
}

// The largest settings file read: the program's own settings take a few kilobytes.
constexpr qint64 IniMassimo = qint64{4} << 20;

// The text of the file; absent when it cannot be opened or read. The file lies in the program
// folder, which other accounts may write where the office shares it: it is opened without
// waiting, as a regular file only, through a link only of this account's own, and read up to
// a bound.
std::optional<QString> TestoFile(const QString& file) {
    QFile f;
    if (!ApriFileNormale(f, file, QIODevice::ReadOnly, Collegamento::SoloProprio))
        return std::nullopt;
    const std::optional<QByteArray> contenuto = LeggiTuttoEntro(f, IniMassimo);
    if (!contenuto)
        return std::nullopt;
    return Da1252(*contenuto);
}

// A value in quotes, single or double, is given without them, as the profile functions do.
QStringView SenzaVirgolette(QStringView valore) {
    if (valore.size() >= 2 && (valore.front() == u'"' || valore.front() == u'\'') &&
        valore.back() == valore.front())
        return valore.sliced(1, valore.size() - 2);
    return valore;
}

// A section or key name that the file's lines can hold; the program's names are constants.
bool NomeValido(const QString& nome) {
    return !nome.isEmpty() && !nome.contains(u'\r') && !nome.contains(u'\n') &&
           !nome.startsWith(u'[') && !nome.startsWith(u';');
}

} // namespace

LetturaIni::LetturaIni(const QString& file) : testo_(TestoFile(file)) {
    if (testo_)
        righe_ = VisteRighe(*testo_);
}

std::optional<QString> LetturaIni::Valore(const QString& sezione, const QString& chiave) const {
    Q_ASSERT(NomeValido(sezione.trimmed()) && NomeValido(chiave.trimmed()));
    if (!testo_)
        return std::nullopt;
    const Posizione pos = Cerca(righe_, sezione.trimmed(), chiave.trimmed());
    if (pos.chiave < 0)
        return std::nullopt;
    const QString valore =
        SenzaVirgolette(AnalizzaRiga(righe_.at(static_cast<std::size_t>(pos.chiave))).valore)
            .left(LunghezzaMassimaIni)
            .toString();
    if (valore.isEmpty())
        return std::nullopt;
    return valore;
}

std::optional<QString> LeggiIni(const QString& sezione, const QString& chiave,
                                const QString& file) {
    return LetturaIni(file).Valore(sezione, chiave);
}

void ScriviIni(const QString& sezione, const QString& chiave, const QString& file,
               const QString& valore) {
    const QString nomeSezione = sezione.trimmed();
    const QString nomeChiave = chiave.trimmed();
    Q_ASSERT(NomeValido(nomeSezione) && NomeValido(nomeChiave) && !nomeChiave.contains(u'='));
    // A line end inside the value would cut it and turn its rest into lines of their own.
    if (valore.contains(u'\r') || valore.contains(u'\n'))
        return;

    QStringList righe;
    if (QFileInfo::exists(file)) {
        // A file that is there but cannot be read is left alone: rewriting it from nothing
        // would lose every other setting.
        const std::optional<QString> letto = TestoFile(file);
        if (!letto)
            return;
        righe = DividiRighe(*letto);
    }

    const Posizione pos = Cerca(righe, nomeSezione, nomeChiave);
    if (pos.sezione < 0) {
        righe << u'[' + nomeSezione + u']' << nomeChiave + u'=' + valore;
    } else if (pos.chiave >= 0) {
        righe[pos.chiave] = AnalizzaRiga(righe[pos.chiave]).nome.toString() + u'=' + valore;
    } else {
        const qsizetype dopo = pos.ultimaChiave >= 0 ? pos.ultimaChiave : pos.sezione;
        righe.insert(dopo + 1, nomeChiave + u'=' + valore);
    }

    try {
        ScriviFileTesto(file, righe);
    } catch (const Errore&) {
        // Not reported, as the settings file has always been: the temporary file is dropped
        // and the old file stays as it was.
    }
}

} // namespace gravo
