// Every input that once broke a parser, kept under fuzz/regressioni/<target>/, replayed through
// its fuzz target: each must now be refused with a message or read into numbers, and the job
// left as the target's rule says. The fuzzing itself runs only under `make fuzz`.
#include "bersaglio_fuzz.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gravo::fuzz {
namespace {

class RegressioniFuzz : public ::testing::TestWithParam<std::string> {};

TEST_P(RegressioniFuzz, StoredInputsKeepTheTargetsRule) {
    const BersaglioFuzz* bersaglio = TrovaBersaglio(GetParam());
    ASSERT_NE(bersaglio, nullptr);
    const QDir cartella(QStringLiteral(GRAVO_REGRESSIONI_FUZZ "/") +
                        QString::fromStdString(GetParam()));
    for (const QString& nome : cartella.entryList(QDir::Files, QDir::Name)) {
        QFile file(cartella.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << nome.toStdString();
        const QByteArray dati = file.readAll();
        const Violazione violazione =
            bersaglio->esegui({reinterpret_cast<const std::uint8_t*>(dati.constData()),
                               static_cast<std::size_t>(dati.size())});
        EXPECT_FALSE(violazione.has_value())
            << nome.toStdString() << ": " << violazione.value_or(QString()).toStdString();
    }
}

std::vector<std::string> NomiBersagli() {
    std::vector<std::string> nomi;
    for (const BersaglioFuzz& bersaglio : BersagliFuzz())
        nomi.emplace_back(bersaglio.nome);
    return nomi;
}

INSTANTIATE_TEST_SUITE_P(Bersagli, RegressioniFuzz, ::testing::ValuesIn(NomiBersagli()),
                         [](const auto& voce) { return voce.param; });

TEST(NumeroValido, ReadsSurveyNumbersAsTheProgramDoes) {
    const struct {
        const char* testo;
        bool numero;
    } casi[] = {
        {"", true},       {"  ", true},        {"12", true},      {"-1.5", true},
        {"1,5", true},    {" 1 234.5 ", true}, {".5", true},      {"3.", true},
        {"1.5E+3", true}, {"2d-4", true},      {"ab.345", false}, {"1.2.3", false},
        {"1,2,3", false}, {"1.5E", false},     {"+", false},      {"1e5x", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NumeroValido(QString::fromLatin1(c.testo)), c.numero) << c.testo;
}

} // namespace
} // namespace gravo::fuzz
