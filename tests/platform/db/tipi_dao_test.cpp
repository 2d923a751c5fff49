/*
 * Checks how ConvertiValore turns a given value into the type a field stores, and how a field's
 * type survives being written as a declaration and read back. Two tables drive the conversion
 * through a field built by Campo: one pairs inputs with the expected value and variant type, the
 * other pairs them with the error number to be thrown. Null has a test of its own, since it must
 * not merge with the empty text. The tests share no state.
 */
#include "platform/db/errore_db.h"
#include "platform/db/tipi_dao.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace gravo::db {
namespace {

// The fixed name is what the refusal test looks for in the error text.
DefinizioneCampo Campo(TipoCampo tipo, int dimensione = 0) {
    return {QStringLiteral("Campo"), tipo, DimensioneTipo(tipo, dimensione), 0, true};
}

struct CasoAccettato {
    TipoCampo tipo;
    int dimensione;
    QVariant dato;
    QVariant atteso;
};

TEST(ConvertiValore, ConverteAlTipoDelCampo) {
    // A half goes to the even neighbour: 12.5 gives 12 while 13.5 gives 14. Currency keeps four
    // decimals, so 1.234567 becomes 1.2346, and true in a dbLong is -1. A single takes a decimal
    // point or a comma.
    const CasoAccettato casi[] = {
        {dbText, 14, QStringLiteral("12345678901234"), QStringLiteral("12345678901234")},
        {dbText, 14, 12, QStringLiteral("12")},
        {dbText, 14, QString(""), QString("")},
        {dbMemo, 0, QString(70000, QLatin1Char('x')), QString(70000, QLatin1Char('x'))},
        {dbSingle, 0, 0.1, QVariant(0.1f)},
        {dbSingle, 0, QStringLiteral("12.5"), QVariant(12.5f)},
        {dbSingle, 0, QStringLiteral(" 12,5 "), QVariant(12.5f)},
        {dbDouble, 0, QStringLiteral("-1.5e3"), QVariant(-1500.0)},
        {dbInteger, 0, -32768, QVariant(-32768)},
        {dbInteger, 0, QStringLiteral("12.5"), QVariant(12)}, // half to even
        {dbInteger, 0, 13.5, QVariant(14)},
        {dbByte, 0, 255, QVariant(255)},
        {dbLong, 0, QStringLiteral("2147483647"), QVariant(2147483647)},
        {dbLong, 0, true, QVariant(-1)},
        {dbCurrency, 0, 1.234567, QVariant(1.2346)},
        {dbBoolean, 0, QStringLiteral("Vero"), QVariant(true)},
        {dbBoolean, 0, 0, QVariant(false)},
        {dbDate, 0, QStringLiteral("05/03/2024"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {dbDate, 0, QStringLiteral("2024-03-05 14:30:15"),
         QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {dbDate, 0, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {dbLongBinary, 0, QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
        {dbText, 14, QVariant(), QVariant()},
    };
    for (const CasoAccettato& caso : casi) {
        // Cut to 20 characters, or the memo case would put 70000 in the label.
        SCOPED_TRACE(caso.dato.toString().left(20).toStdString() + " -> tipo " +
                     std::to_string(caso.tipo));
        const QVariant valore = ConvertiValore(Campo(caso.tipo, caso.dimensione), caso.dato);
        // Needed beside the value check, because QVariant equality converts between numeric types:
        // an int 12 equals a double 12.0.
        EXPECT_EQ(valore.typeId(), caso.atteso.typeId());
        EXPECT_EQ(valore, caso.atteso);
    }
}

TEST(ConvertiValore, NullRestaDistintoDalTestoVuoto) {
    EXPECT_TRUE(ConvertiValore(Campo(dbText, 10), QVariant()).isNull());
    const QVariant vuoto = ConvertiValore(Campo(dbText, 10), QString(""));
    EXPECT_FALSE(vuoto.isNull());
    EXPECT_EQ(vuoto.toString(), QString(""));
}

struct CasoRifiutato {
    TipoCampo tipo;
    int dimensione;
    QVariant dato;
    ErroreDb::Numero errore;
};

TEST(ConvertiValore, RifiutaValoriCheIlCampoNonTiene) {
    // Several inputs sit one step past a limit: 15 characters for 14, 256 and -1 for a byte,
    // -32769 for an integer. 2147483648.0 is a double because it does not fit an int.
    const CasoRifiutato casi[] = {
        {dbText, 14, QStringLiteral("123456789012345"), ErroreDb::CampoTroppoPiccolo},
        {dbSingle, 0, QStringLiteral("abc"), ErroreDb::ConversioneTipo},
        {dbSingle, 0, QString(""), ErroreDb::ConversioneTipo},
        {dbDouble, 0, QStringLiteral("1.234,5"), ErroreDb::ConversioneTipo},
        {dbLong, 0, QStringLiteral("12abc"), ErroreDb::ConversioneTipo},
        {dbInteger, 0, 40000, ErroreDb::OverflowNumerico},
        {dbInteger, 0, QStringLiteral("-32769"), ErroreDb::OverflowNumerico},
        {dbByte, 0, 256, ErroreDb::OverflowNumerico},
        {dbByte, 0, -1, ErroreDb::OverflowNumerico},
        {dbLong, 0, 2147483648.0, ErroreDb::OverflowNumerico},
        {dbSingle, 0, 1e39, ErroreDb::OverflowNumerico},
        {dbBoolean, 0, QStringLiteral("forse"), ErroreDb::ConversioneTipo},
        {dbDate, 0, QStringLiteral("31/02/2024"), ErroreDb::ConversioneTipo},
        {dbDate, 0, 12, ErroreDb::ConversioneTipo},
    };
    for (const CasoRifiutato& caso : casi) {
        SCOPED_TRACE(caso.dato.toString().toStdString() + " -> tipo " + std::to_string(caso.tipo));
        try {
            ConvertiValore(Campo(caso.tipo, caso.dimensione), caso.dato);
            // Not fatal, so the remaining cases still run after one is wrongly accepted.
            ADD_FAILURE() << "accettato";
        } catch (const ErroreDb& e) {
            EXPECT_EQ(e.numero(), caso.errore);
            EXPECT_TRUE(e.descrizione().contains(QLatin1String("'Campo'")));
        }
    }
}

TEST(TipoDichiarato, RitornaAlTipoEAllaDimensione) {
    for (int tipo : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) {
        // The size compared below is the one DimensioneTipo returned for 14, not necessarily 14
        // itself.
        const DefinizioneCampo campo = Campo(static_cast<TipoCampo>(tipo), 14);
        const DefinizioneCampo letto = DaTipoDichiarato(campo.nome, TipoDichiarato(campo));
        EXPECT_EQ(letto.tipo, campo.tipo) << tipo;
        EXPECT_EQ(letto.dimensione, campo.dimensione) << tipo;
    }
}

} // namespace
} // namespace gravo::db
