/*
 * Splits a recorder file into tokens and rewrites the numbers they carry.
 */
#include "transfer/core/flusso_gettoni.h"

#include "platform/testo/codifica_1252.h"
#include "platform/testo/numeri_runtime.h"
#include "transfer/core/file_byte.h"
#include "transfer/core/regole_letture.h"

namespace gravo {

namespace {

constexpr qsizetype ByteIntestazione = 128;

} // namespace

std::vector<Gettone> LeggiGettoni(const QString& percorso) {
    const QString testo = Da1252(LeggiFileByte(percorso));
    std::vector<Gettone> gettoni;
    qsizetype inizio = ByteIntestazione;
    for (qsizetype i = ByteIntestazione; i < testo.size(); ++i) {
        if (testo[i] != u'_')
            continue;
        // The position counts from 1, so the first token, right after the header, is at byte 129.
        // Index and byte agree because code page 1252 uses one byte per character.
        gettoni.push_back({inizio + 1, testo.mid(inizio, i - inizio)});
        inizio = i + 1;
    }
    return gettoni;
}

QString NumeroGettone(const QString& intera, const QString& decimali) {
    if (!CifreLeggibili(intera))
        return intera.trimmed() + QStringLiteral(".") + decimali;
    // Going through a number drops the leading zeros: "007" and "125" give "7.125".
    const double valore = Val(intera);
    const QString parteIntera = valore == 0.0 ? QStringLiteral("0") : Str(valore).trimmed();
    return parteIntera + QStringLiteral(".") + decimali;
}

} // namespace gravo
