// One qualified name, one type. Two classes (or structs, unions, enums) of the same qualified
// name defined in two files are two different types to the compiler, yet the linker keeps one
// copy of their inline members, a destructor say, for both: the program then destroys one
// type's object with the other's code and dies far from the cause. This test reads every file
// of src/, tests/ and bench/ and names each qualified type defined in more than one file.
// Forward declarations are no definitions; a type inside an anonymous namespace or a function
// body belongs to its file and may share its name with any other.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString Sorgenti = QStringLiteral(GRAVO_SORGENTI);

bool CarattereNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The start of the literal or number that ends just before `i`.
qsizetype InizioParola(const QString& t, qsizetype i) {
    while (i > 0 && (CarattereNome(t[i - 1]) || t[i - 1] == u'.'))
        --i;
    return i;
}

// A raw string's opening quote: R, u8R, uR, UR or LR just before it.
bool PrefissoGrezzo(const QString& t, qsizetype i) {
    const qsizetype inizio = InizioParola(t, i);
    const QString prefisso = t.mid(inizio, i - inizio);
    return prefisso == u"R" || prefisso == u"u8R" || prefisso == u"uR" || prefisso == u"UR" ||
           prefisso == u"LR";
}

// The text with comments, string and character literals and preprocessor lines blanked out,
// every line end kept, so that only the code's own braces and words remain at their lines.
QString SoloCodice(const QString& t) {
    QString r = t;
    const qsizetype n = t.size();
    const auto vuota = [&r](qsizetype da, qsizetype a) {
        for (qsizetype k = da; k < a; ++k)
            if (r[k] != u'\n')
                r[k] = u' ';
    };
    bool inizioRiga = true;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        if (c == u'\n') {
            inizioRiga = true;
            ++i;
            continue;
        }
        if (inizioRiga && c == u'#') { // a directive, with its continuation lines
            qsizetype j = i;
            while (j < n && !(t[j] == u'\n' && (j == 0 || t[j - 1] != u'\\')))
                ++j;
            vuota(i, j);
            i = j;
            continue;
        }
        if (!c.isSpace())
            inizioRiga = false;
        if (c == u'/' && i + 1 < n && t[i + 1] == u'/') {
            qsizetype j = t.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            vuota(i, j);
            i = j;
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
            qsizetype j = t.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            vuota(i, j);
            i = j;
        } else if (c == u'"' && PrefissoGrezzo(t, i)) {
            // A raw string: R"delimiter( ... )delimiter".
            const qsizetype aperta = t.indexOf(u'(', i);
            const QString fine = QLatin1Char(')') + t.mid(i + 1, aperta - i - 1) + QLatin1Char('"');
            qsizetype j = aperta < 0 ? -1 : t.indexOf(fine, aperta);
            j = j < 0 ? n : j + fine.size();
            vuota(i, j);
            i = j;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && t[InizioParola(t, i)].isDigit() &&
                                                 InizioParola(t, i) < i))) {
            // A literal; a quote inside a number (1'000) is a digit separator.
            qsizetype j = i + 1;
            while (j < n && t[j] != c && t[j] != u'\n')
                j += t[j] == u'\\' ? 2 : 1;
            j = std::min(j + 1, n);
            vuota(i, j);
            i = j;
        } else {
            ++i;
        }
    }
    return r;
}

struct Definizione {
    QString nome; // qualified, template arguments of a specialisation included
    int riga = 0;
};

QString Compatto(QString testo) {
    static const QRegularExpression spazi(QStringLiteral(R"(\s+)"));
    testo.replace(spazi, QString());
    return testo;
}

// The definitions of types with linkage in one file's text.
std::vector<Definizione> DefinizioniTipi(const QString& testo) {
    static const QRegularExpression spazioNomi(
        QStringLiteral(R"(^\s*(?:inline\s+)?namespace\s*([A-Za-z_][\w:\s]*)?$)"));
    static const QRegularExpression esterno(QStringLiteral(R"(^\s*extern\s*$)"));
    static const QRegularExpression classe(QStringLiteral(
        R"((?:^|[\s;:}{])(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?)"
        R"(([A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*)\s*(<[^{;]*>)?\s*(?:final\s*)?(?::[^:][^{;]*)?$)"));
    static const QRegularExpression enumerazione(
        QStringLiteral(R"((?:^|[\s;:}{])enum\s+(?:class\s+|struct\s+)?)"
                       R"(([A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*)\s*(?::[^:][^{;]*)?$)"));

    enum class Tipo { SpazioNomi, Trasparente, Classe, Locale };
    struct Ambito {
        Tipo tipo;
        QStringList nomi; // the name parts it adds
    };
    std::vector<Ambito> ambiti;
    std::vector<Definizione> trovate;
    const QString codice = SoloCodice(testo);
    qsizetype inizioTesta = 0;
    int riga = 1;
    int rigaTesta = 1;
    // At namespace and class level, where a definition names a type with linkage.
    const auto aperto = [&ambiti] {
        for (const Ambito& a : ambiti)
            if (a.tipo == Tipo::Locale)
                return false;
        return true;
    };
    const auto qualificato = [&ambiti](const QString& nome) {
        QStringList parti;
        for (const Ambito& a : ambiti)
            parti += a.nomi;
        parti.append(nome);
        return parti.join(QStringLiteral("::"));
    };
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar c = codice[i];
        if (c == u'\n')
            ++riga;
        if (c != u'{' && c != u'}' && c != u';')
            continue;
        const QString testa = codice.mid(inizioTesta, i - inizioTesta);
        if (c == u'{') {
            Ambito ambito{Tipo::Locale, {}};
            if (aperto()) {
                const auto ns = spazioNomi.match(testa);
                const auto cl = classe.match(testa);
                const auto en = enumerazione.match(testa);
                if (ns.hasMatch()) {
                    const QString nome = Compatto(ns.captured(1));
                    // An anonymous namespace is the file's own.
                    ambito = nome.isEmpty()
                                 ? Ambito{Tipo::Locale, {}}
                                 : Ambito{Tipo::SpazioNomi, nome.split(QStringLiteral("::"))};
                } else if (esterno.match(testa).hasMatch()) {
                    ambito = {Tipo::Trasparente, {}};
                } else if (cl.hasMatch()) {
                    const QString nome = Compatto(cl.captured(2)) + Compatto(cl.captured(3));
                    trovate.push_back(
                        {qualificato(nome),
                         rigaTesta +
                             static_cast<int>(testa.left(cl.capturedStart(2)).count(u'\n'))});
                    ambito = {Tipo::Classe, nome.split(QStringLiteral("::"))};
                } else if (en.hasMatch()) {
                    trovate.push_back(
                        {qualificato(Compatto(en.captured(1))),
                         rigaTesta +
                             static_cast<int>(testa.left(en.capturedStart(1)).count(u'\n'))});
                }
            }
            ambiti.push_back(ambito);
        } else if (c == u'}' && !ambiti.empty()) {
            ambiti.pop_back();
        }
        inizioTesta = i + 1;
        rigaTesta = riga;
    }
    return trovate;
}

// Every qualified type defined in more than one file of the tree, with the places.
QStringList TipiDefinitiPiuVolte(const QStringList& cartelle) {
    QMap<QString, QMap<QString, int>> luoghi; // name -> file -> line
    const QDir radice(Sorgenti);
    for (const QString& cartella : cartelle) {
        QDirIterator giro(radice.filePath(cartella),
                          {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (giro.hasNext()) {
            const QString percorso = giro.next();
            QFile file(percorso);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString relativo = radice.relativeFilePath(percorso);
            for (const Definizione& d : DefinizioniTipi(QString::fromUtf8(file.readAll())))
                if (!luoghi[d.nome].contains(relativo))
                    luoghi[d.nome].insert(relativo, d.riga);
        }
    }
    QStringList doppi;
    for (auto tipo = luoghi.cbegin(); tipo != luoghi.cend(); ++tipo) {
        if (tipo->size() < 2)
            continue;
        QStringList dove;
        for (auto f = tipo->cbegin(); f != tipo->cend(); ++f)
            dove << QStringLiteral("%1:%2").arg(f.key()).arg(f.value());
        doppi << tipo.key() + QStringLiteral(": ") + dove.join(QStringLiteral(", "));
    }
    return doppi;
}

TEST(TipiUnici, NessunNomeQualificatoPerDueTipi) {
    const QStringList doppi = TipiDefinitiPiuVolte(
        {QStringLiteral("src"), QStringLiteral("tests"), QStringLiteral("bench")});
    EXPECT_TRUE(doppi.isEmpty()) << "tipi diversi con lo stesso nome qualificato:\n"
                                 << doppi.join(u'\n').toStdString();
}

// What counts as a definition, and under which name, on texts made up for it.
TEST(TipiUnici, DefinizioniENomi) {
    const struct {
        const char* testo;
        QStringList nomi;
    } casi[] = {
        {"namespace a { struct S { int x; }; class C; }", {"a::S"}},
        {"namespace a::b { namespace c { class C final : public ::q::B<int> {}; } }",
         {"a::b::c::C"}},
        {"namespace a { namespace { struct Locale {}; } struct Dopo {}; }", {"a::Dopo"}},
        {"namespace a { class Esterna { public:\n struct Interna { int v{0}; }; }; }",
         {"a::Esterna", "a::Esterna::Interna"}},
        {"namespace a { void f() { struct Locale {}; } struct S *g(struct T t) { return {}; } }",
         {}},
        {"namespace a { template <class T, typename U = std::vector<int>> struct M : B<T> {}; "
         "template <> struct M<int> {}; }",
         {"a::M", "a::M<int>"}},
        {"namespace a { enum class Colore : int { Rosso }; enum { Anonimo }; }", {"a::Colore"}},
        {"struct a::Fuori {};\nextern \"C\" { struct Ce {}; }", {"a::Fuori", "Ce"}},
        // Comments, texts and directives are no code; a digit separator is no quote.
        {"// struct Commento {};\n/* class Blocco {}; */ const char* t = \"struct Testo {\";\n"
         "#define M struct Macro {\nint n = 1'000; char q = '{'; auto r = R\"x(struct R {)x\";",
         {}},
    };
    for (const auto& caso : casi) {
        QStringList nomi;
        for (const Definizione& d : DefinizioniTipi(QString::fromUtf8(caso.testo)))
            nomi << d.nome;
        EXPECT_EQ(nomi, caso.nomi) << caso.testo;
    }
    const std::vector<Definizione> righe =
        DefinizioniTipi(QStringLiteral("namespace a {\n\nstruct S\n{\n};\n}\n"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].riga, 3);
}

} // namespace
