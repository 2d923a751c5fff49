// Only src/platform/file (and src/platform/db, for the job's own files and journals) opens a
// name, copies, renames, links, removes, truncates or changes the rights of a file: what is
// checked there (a regular file, no link of another account's, never waited on, read with a
// bound, a copy never given set-user bits) holds only when no other place does its own call.
// This test reads every file of src/ with its comments and literals blanked out and reports, by
// file and line, each such call of the system, of Qt or of the standard library made elsewhere.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString Sorgenti = QStringLiteral(GRAVO_SORGENTI);

// The text with comments, string and character literals and preprocessor lines replaced by
// spaces, line ends kept, so that a match still has its line and prose never matches.
QString SoloCodice(const QString& testo) {
    QString codice = testo;
    const qsizetype n = codice.size();
    auto cancella = [&](qsizetype da, qsizetype a) {
        for (qsizetype i = da; i < a && i < n; ++i)
            if (codice[i] != u'\n')
                codice[i] = u' ';
    };
    bool inizioRiga = true;
    for (qsizetype i = 0; i < n;) {
        const QChar c = testo[i];
        const QChar dopo = i + 1 < n ? testo[i + 1] : QChar();
        if (inizioRiga && c == u'#') {
            qsizetype fine = i;
            while (fine < n && (testo[fine] != u'\n' || testo[fine - 1] == u'\\'))
                ++fine;
            cancella(i, fine);
            i = fine;
            continue;
        }
        if (c == u'\n')
            inizioRiga = true;
        else if (!c.isSpace())
            inizioRiga = false;
        if (c == u'/' && dopo == u'/') {
            const qsizetype fine = testo.indexOf(u'\n', i);
            cancella(i, fine < 0 ? n : fine);
            i = fine < 0 ? n : fine;
        } else if (c == u'/' && dopo == u'*') {
            const qsizetype fine = testo.indexOf(QStringLiteral("*/"), i + 2);
            cancella(i, fine < 0 ? n : fine + 2);
            i = fine < 0 ? n : fine + 2;
        } else if (c == u'"' && i > 0 && testo[i - 1] == u'R') {
            // A raw literal R"delimiter( ... )delimiter".
            const qsizetype aperta = testo.indexOf(u'(', i);
            const QString chiusura =
                u')' + testo.mid(i + 1, aperta < 0 ? 0 : aperta - i - 1) + u'"';
            const qsizetype fine = aperta < 0 ? -1 : testo.indexOf(chiusura, aperta);
            const qsizetype oltre = fine < 0 ? n : fine + chiusura.size();
            cancella(i, oltre);
            i = oltre;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && testo[i - 1].isDigit()))) {
            // A string or a character; a quote after a digit separates the digits of a number.
            qsizetype fine = i + 1;
            while (fine < n && testo[fine] != c && testo[fine] != u'\n')
                fine += testo[fine] == u'\\' ? 2 : 1;
            cancella(i, fine + 1);
            i = fine + 1;
        } else {
            ++i;
        }
    }
    return codice;
}

// The argument list that opens at `aperta` (a "("), without its brackets.
QString Argomenti(const QString& codice, qsizetype aperta) {
    int livello = 0;
    for (qsizetype i = aperta; i < codice.size(); ++i) {
        if (codice[i] == u'(')
            ++livello;
        else if (codice[i] == u')' && --livello == 0)
            return codice.mid(aperta + 1, i - aperta - 1);
    }
    return codice.mid(aperta + 1);
}

bool SenzaVirgole(const QString& argomenti) {
    int livello = 0;
    for (const QChar c : argomenti) {
        if (c == u'(' || c == u'<' || c == u'{')
            ++livello;
        else if (c == u')' || c == u'>' || c == u'}')
            --livello;
        else if (c == u',' && livello == 0)
            return false;
    }
    return true;
}

// A free call: the system's or the C library's, plain or qualified by "::" or "std::", never a
// member (after "." or "->") or another scope's function.
QString ChiamataLibera(const char* nomi) {
    return QStringLiteral(R"((?:(?<![\w.>:])|(?<![\w:])::|\bstd::)(%1)\s*\()")
        .arg(QLatin1String(nomi));
}

struct Regola {
    QRegularExpression modello;
    // When set, the call counts only with one argument: the C library's remove(name), not the
    // standard algorithm remove(first, last, value).
    bool unArgomento = false;
};

const std::vector<Regola>& Regole() {
    static const std::vector<Regola> regole = [] {
        std::vector<Regola> r;
        auto aggiungi = [&r](const QString& modello, bool unArgomento = false) {
            r.push_back({QRegularExpression(modello), unArgomento});
        };
        // The system's and the C library's calls by name, and those that change a file
        // through its descriptor (its size, its rights, its owner) or copy between two.
        aggiungi(ChiamataLibera(
            "open|open64|openat|openat2|creat|creat64|rename|renameat|renameat2|unlink|"
            "unlinkat|link|linkat|symlink|symlinkat|chmod|fchmod|fchmodat|lchmod|chown|fchown|"
            "fchownat|lchown|truncate|truncate64|ftruncate|ftruncate64|fallocate|"
            "posix_fallocate|mkdir|mkdirat|rmdir|mknod|mknodat|mkfifo|mkfifoat|fopen|fopen64|"
            "freopen|opendir|tmpfile|tmpnam|tempnam|mkstemp|mkostemp|mkstemps|mkdtemp|"
            "copy_file_range|sendfile|name_to_handle_at|open_by_handle_at|sqlite3_open|"
            "sqlite3_open_v2|sqlite3_open16"));
        aggiungi(ChiamataLibera("remove"), true);
        // The standard library's files and file system.
        aggiungi(QStringLiteral(R"(\b(?:basic_)?[io]?fstream\b|\b(?:basic_)?filebuf\b)"));
        aggiungi(QStringLiteral(
            R"(\b(?:filesystem|fs)\s*::\s*(?:rename|remove|remove_all|copy|copy_file|)"
            R"(copy_symlink|create_directory|create_directories|create_hard_link|)"
            R"(create_symlink|create_directory_symlink|resize_file|permissions)\s*\()"));
        // Qt's: the static calls of QFile, the classes that make or open files by name, a
        // QFile constructed with a name or given one, a folder made or removed.
        aggiungi(QStringLiteral(
            R"(\bQFile(?:Device)?\s*::\s*(?:remove|rename|copy|link|resize|setPermissions|)"
            R"(moveToTrash)\s*\()"));
        aggiungi(QStringLiteral(
            R"(\b(?:QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QSettings)\b)"));
        aggiungi(QStringLiteral(R"(\bQFile\b\s*(?:\w+\s*)?[({]\s*[^\s)}])"));
        aggiungi(QStringLiteral(R"(\bmake_(?:unique|shared)\s*<\s*QFile\s*>\s*\(\s*[^\s)])"));
        aggiungi(QStringLiteral(R"((?:\.|->)\s*setFileName\s*\()"));
        aggiungi(QStringLiteral(R"((?:\.|->)\s*(?:mkdir|mkpath|rmdir|rmpath|removeRecursively|)"
                                R"(setPermissions|moveToTrash)\s*\()"));
        aggiungi(QStringLiteral(R"((?:\.|->)\s*remove\s*\(\s*\))"));
        aggiungi(QStringLiteral(R"(\bQDir\s*\(\s*\)\s*\.\s*(?:remove|rename)\s*\()"));
        aggiungi(QStringLiteral(R"(\bQImage(?:Reader|Writer)\s*(?:\w+\s*)?[({]\s*[^\s)}&])"));
        return r;
    }();
    return regole;
}

// The variables and members declared as a QDir or a QFile, in a file or in the header it
// implements (`dichiarazioni`): their remove, rename, copy, link and resize are calls on a name
// too, where a QString's remove is not, and so is a member given a name where it is
// initialised.
QStringList ChiamateSuVariabili(const QString& dichiarazioni) {
    static const QRegularExpression dichiarazione(
        QStringLiteral(R"(\b(QDir|QFile)\b\s*&?\s+(\w+)\b)"));
    QSet<QString> nomi;
    QSet<QString> file;
    for (auto giro = dichiarazione.globalMatch(dichiarazioni); giro.hasNext();) {
        const auto m = giro.next();
        (m.captured(1) == QLatin1String("QFile") ? file : nomi).insert(m.captured(2));
    }
    QStringList modelli;
    for (const QString& nome : nomi + file)
        modelli << QStringLiteral(R"(\b%1\s*(?:\.|->)\s*(?:remove|rename|copy|link|resize)\s*\()")
                       .arg(QRegularExpression::escape(nome));
    for (const QString& nome : file)
        modelli << QStringLiteral(R"([:,]\s*%1\s*[({]\s*[^\s)}])")
                       .arg(QRegularExpression::escape(nome));
    return modelli;
}

// Each file call of one file's text, as "line: the line's code", a line once; `intestazione`
// is the header the file implements, whose members it may use.
QStringList ChiamateDiFile(const QString& testo, const QString& intestazione = {}) {
    const QString codice = SoloCodice(testo);
    const QStringList righe = testo.split(u'\n');
    QMap<qsizetype, QString> perRiga;
    auto registra = [&](const QRegularExpressionMatch& m) {
        const qsizetype riga = codice.left(m.capturedStart()).count(u'\n') + 1;
        perRiga.insert(riga, righe.value(riga - 1).trimmed());
    };
    for (const Regola& regola : Regole())
        for (auto giro = regola.modello.globalMatch(codice); giro.hasNext();) {
            const auto m = giro.next();
            if (!regola.unArgomento || SenzaVirgole(Argomenti(codice, m.capturedEnd() - 1)))
                registra(m);
        }
    for (const QString& modello : ChiamateSuVariabili(codice + SoloCodice(intestazione)))
        for (auto giro = QRegularExpression(modello).globalMatch(codice); giro.hasNext();)
            registra(giro.next());
    QStringList trovate;
    for (auto r = perRiga.cbegin(); r != perRiga.cend(); ++r)
        trovate << QStringLiteral("%1: %2").arg(r.key()).arg(r.value());
    return trovate;
}

bool CartellaDeiFile(const QString& relativo) {
    return relativo.startsWith(QStringLiteral("platform/file/")) ||
           relativo.startsWith(QStringLiteral("platform/db/"));
}

TEST(ChiamateFile, SoloNellaCartellaDeiFile) {
    const QDir src(QDir(Sorgenti).filePath(QStringLiteral("src")));
    ASSERT_TRUE(src.exists()) << src.path().toStdString();
    QStringList sorgenti;
    QDirIterator giro(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (giro.hasNext())
        sorgenti << giro.next();
    sorgenti.sort();
    QStringList trovate;
    int letti = 0;
    for (const QString& percorso : sorgenti) {
        const QString relativo = src.relativeFilePath(percorso);
        if (CartellaDeiFile(relativo))
            continue;
        QFile file(percorso);
        if (!file.open(QIODevice::ReadOnly)) {
            trovate << QStringLiteral("src/%1: non si può leggere").arg(relativo);
            continue;
        }
        ++letti;
        QString intestazione;
        if (QFile h(percorso.chopped(4) + QStringLiteral(".h"));
            percorso.endsWith(QStringLiteral(".cpp")) && h.open(QIODevice::ReadOnly))
            intestazione = QString::fromUtf8(h.readAll());
        for (const QString& chiamata :
             ChiamateDiFile(QString::fromUtf8(file.readAll()), intestazione))
            trovate << QStringLiteral("src/%1:%2").arg(relativo, chiamata);
    }
    ASSERT_GT(letti, 100) << "src/ holds too few files: wrong GRAVO_SORGENTI?";
    EXPECT_TRUE(trovate.isEmpty()) << trovate.join(u'\n').toStdString();
}

// The rule on lines made up for it: each call of the list counts wherever it is code, and
// nothing counts in a comment, a literal or a call of the same name that touches no file.
TEST(ChiamateFile, RegolaDelleChiamate) {
    struct Caso {
        const char* testo;
        bool chiamata;
    };
    const Caso casi[] = {
        {"QFile::remove(x);", true},
        {"if (!QFile :: rename(a, b))", true},
        {"QFile file(percorso);", true},
        {"QFile file{percorso};", true},
        {"auto f = std::make_unique<QFile>(nome);", true},
        {"QFile file;\nfile.setFileName(nome);", true},
        {"QFile file;", false},
        {"QFile& file = altro;", false},
        {"QSaveFile s(nome);", true},
        {"const QTemporaryDir cartella;", true},
        {"QDir().mkpath(cartella);", true},
        {"QDir d(c);\nd.remove(nome);", true},
        {"const QDir d(c);\nreturn d.filePath(nome);", false},
        {"struct S { QDir c; S(const QString& p) : c(QFileInfo(p).dir()) {} };", false},
        {"QString s;\ns.remove(u'x');", false},
        {"s.remove(0, 1);", false},
        {"voce.remove();", true},
        {"std::filesystem::rename(a, b, e);", true},
        {"namespace fs = std::filesystem;\nfs::remove_all(p);", true},
        {"std::ifstream in(p);", true},
        {"std::FILE* f = std::fopen(p, \"r\");", true},
        {"int fd = ::open(p, O_RDONLY);", true},
        {"::openat(c, n, O_RDONLY);", true},
        {"if (unlinkat(c, n, 0) != 0)", true},
        {"(void)::fchmod(fd, 0644);", true},
        {"ftruncate(fd, 0);", true},
        {"std::remove(nome);", true},
        {"v.erase(std::remove(v.begin(), v.end(), 0), v.end());", false},
        {"file.open(QIODevice::ReadOnly);", false},
        {"ApriFileNormale(file, modo, Collegamento::Segui);", false},
        {"Elenco::remove(x);", false},
        {"RinominaSenzaSostituire(a, b);", false},
        {"// QFile::remove(x);", false},
        {"/* ::unlink(p);\n ::rename(a, b); */", false},
        {"const auto t = \"QFile::remove(x); ::unlink(p)\";", false},
        {"const auto t = R\"(QFile::remove(\"x\"); ::unlink(p))\";", false},
        {"const auto t = R\"x(a)\" QFile::remove(b) )x\";", false},
        {"const char c = '\"'; QFile::remove(x);", true},
        {"constexpr int n = 5'000'000; QFile::remove(x);", true},
        {"#include <fstream>", false},
        {"QImageReader lettore(file);", true},
        {"QImageWriter scrittore(&buffer, \"bmp\");", false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(!ChiamateDiFile(QString::fromUtf8(c.testo)).isEmpty(), c.chiamata) << c.testo;
    // A member declared in the header and given its name where the constructor initialises it.
    EXPECT_FALSE(ChiamateDiFile(QStringLiteral("L::L(const QString& p) : p_(p), file_(p) {}"),
                                QStringLiteral("class L { QString p_; QFile file_; };"))
                     .isEmpty());
    EXPECT_TRUE(ChiamateDiFile(QStringLiteral("L::L(const QString& p) : p_(p) {}"),
                               QStringLiteral("class L { QString p_; QFile file_; };"))
                    .isEmpty());
    // The line is the line of the call, not of the literal or comment before it.
    EXPECT_EQ(ChiamateDiFile(QStringLiteral("/* a\n b */ x = \"c\";\n\nQFile::remove(x);")),
              QStringList{QStringLiteral("4: QFile::remove(x);")});
}

} // namespace
