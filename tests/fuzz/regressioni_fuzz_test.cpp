// Every input that once broke a parser, kept under fuzz/regressioni/<target>/, and every seed of
// bersagli.txt, replayed through its fuzz target: each must be refused with a message or read
// into numbers, and the job left as the target's rule says. The fuzzing itself runs only under
// `make fuzz`.
#include "bersaglio_fuzz.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gravo::fuzz {
namespace {

// The folder of the fuzz targets, above their stored inputs.
const QString CartellaFuzz = QStringLiteral(GRAVO_REGRESSIONI_FUZZ "/..");

// The targets of bersagli.txt with the paths of their seeds.
std::map<std::string, QStringList> SemiDeiBersagli() {
    std::map<std::string, QStringList> semi;
    QFile elenco(CartellaFuzz + QStringLiteral("/bersagli.txt"));
    // An unreadable list gives an empty map, which the comparison with the target table reports
    // unless that table is empty too.
    if (!elenco.open(QIODevice::ReadOnly))
        return semi;
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    for (const QByteArray& riga : elenco.readAll().split('\n')) {
        // Skipping empty parts also drops a trailing carriage return, and leaves a blank line with
        // no words, so emptiness is tested before the first word is read.
        const QStringList parole = QString::fromUtf8(riga).split(spazi, Qt::SkipEmptyParts);
        if (parole.isEmpty() || parole[0].startsWith(u'#'))
            continue;
        // Indexing creates the entry even when no seed follows the name, so a target without seeds
        // still reaches the check below; a name on two lines gathers the seeds of both.
        QStringList& percorsi = semi[parole[0].toStdString()];
        // Seed paths are relative to the folder above the fuzz folder.
        for (const QString& seme : parole.mid(1))
            percorsi.append(CartellaFuzz + QStringLiteral("/../") + seme);
    }
    return semi;
}

TEST(BersagliFuzz, TheListAndTheTableNameTheSameTargets) {
    std::set<std::string> elenco;
    for (const auto& [nome, semi] : SemiDeiBersagli()) {
        elenco.insert(nome);
        EXPECT_FALSE(semi.isEmpty()) << nome;
    }
    std::set<std::string> tabella;
    for (const BersaglioFuzz& bersaglio : BersagliFuzz())
        tabella.insert(bersaglio.nome);
    EXPECT_EQ(elenco, tabella);
}

class RegressioniFuzz : public ::testing::TestWithParam<std::string> {};

TEST_P(RegressioniFuzz, SeedsAndStoredInputsKeepTheTargetsRule) {
    const BersaglioFuzz* bersaglio = TrovaBersaglio(GetParam());
    ASSERT_NE(bersaglio, nullptr);
    // A target missing from the list gets an empty entry here and replays its stored inputs alone;
    // the test above reports the mismatch.
    QStringList percorsi = SemiDeiBersagli()[GetParam()];
    const QDir regressioni(CartellaFuzz + QStringLiteral("/regressioni/") +
                           QString::fromStdString(GetParam()));
    // A target without a folder of stored inputs adds nothing; sorting by name keeps the replay
    // order stable.
    for (const QString& nome : regressioni.entryList(QDir::Files, QDir::Name))
        percorsi.append(regressioni.filePath(nome));
    for (const QString& percorso : percorsi) {
        QFile file(percorso);
        // An unreadable file ends this target's replay, whereas a violation lets the remaining
        // files run.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << percorso.toStdString();
        const QByteArray dati = file.readAll();
        // The target receives a pointer and a length into dati, which must stay alive and
        // unchanged during the call.
        const Violazione violazione =
            bersaglio->esegui({reinterpret_cast<const std::uint8_t*>(dati.constData()),
                               static_cast<std::size_t>(dati.size())});
        EXPECT_FALSE(violazione.has_value())
            << percorso.toStdString() << ": " << violazione.value_or(QString()).toStdString();
    }
}

std::vector<std::string> NomiBersagli() {
    std::vector<std::string> nomi;
    for (const BersaglioFuzz& bersaglio : BersagliFuzz())
        nomi.emplace_back(bersaglio.nome);
    return nomi;
}

// The target's name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Bersagli, RegressioniFuzz, ::testing::ValuesIn(NomiBersagli()),
                         [](const auto& voce) { return voce.param; });

TEST(NumeroValido, ReadsSurveyNumbersAsTheProgramDoes) {
    // Blank text counts as a number, and so do inner spaces, a decimal comma and a "d" exponent; a
    // lone sign or point, a second separator or an exponent without digits does not.
    const struct {
        const char* testo;
        bool numero;
    } casi[] = {
        {"", true},          {"  ", true},     {"12", true},     {"-1.5", true},   {"1,5", true},
        {" 1 234.5 ", true}, {".5", true},     {"3.", true},     {"1.5E+3", true}, {"2d-4", true},
        {"ab.345", false},   {"1.2.3", false}, {"1,2,3", false}, {"1.5E", false},  {"+", false},
        {"1e5x", false},     {".", false},     {"-.5e-2", true}, {"1.5e+", false}, {"1e2.5", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NumeroValido(QString::fromLatin1(c.testo)), c.numero) << c.testo;
}

} // namespace
} // namespace gravo::fuzz
