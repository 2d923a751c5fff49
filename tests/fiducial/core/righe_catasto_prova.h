// Tests: lines of the cadastral office's files built from their column tables.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace gravo::prova {

// A line holding each text from its column (1 = the first character), blanks between.
inline QString Colloca(const std::vector<std::pair<int, QString>>& campi) {
    QString riga;
    for (const auto& [colonna, testo] : campi) {
        if (riga.size() < colonna - 1)
            riga += QString(colonna - 1 - riga.size(), u' ');
        riga = riga.left(colonna - 1) + testo + riga.mid(colonna - 1 + testo.size());
    }
    return riga;
}

// A whole catalogue line (251 columns) of the point `punto` (columns 13-17) of the sheet
// `foglio` (columns 6-12) of the municipality `comune` (columns 1-4).
inline QString RigaTaf(const QString& comune, const QString& foglio, const QString& punto,
                       const QString& descrizione = QStringLiteral("Spigolo fabbricato"),
                       const QString& x = QStringLiteral("  5012345.67"),
                       const QString& y = QStringLiteral("  1523456.78")) {
    return Colloca({{1, comune},
                    {6, foglio},
                    {13, punto},
                    {19, QStringLiteral("PF01/0012")},
                    {31, descrizione},
                    {102, x},
                    {115, y},
                    {128, QStringLiteral(" 1")},
                    {131, QStringLiteral("   12")},
                    {136, QStringLiteral("123456")},
                    {143, QStringLiteral("240305")},
                    {150, QStringLiteral("nota")},
                    {166, QStringLiteral("Quota su marciapiede")},
                    {237, QStringLiteral("2 ")},
                    {240, QStringLiteral("     123.450")}});
}

// A measured-distance line (75 columns).
inline QString RigaDis(const QString& comune1, const QString& pf1, const QString& comune2,
                       const QString& pf2, const QString& distanza) {
    return Colloca({{1, comune1},
                    {6, QStringLiteral("A")},
                    {8, QStringLiteral(" 12")},
                    {12, QStringLiteral("  ")},
                    {15, pf1},
                    {19, comune2},
                    {24, QStringLiteral(" ")},
                    {26, QStringLiteral(" 13")},
                    {30, QStringLiteral("B ")},
                    {33, pf2},
                    {37, QStringLiteral("2005/123456    ")},
                    {53, distanza},
                    {64, QStringLiteral("       0.012")}});
}

} // namespace gravo::prova
