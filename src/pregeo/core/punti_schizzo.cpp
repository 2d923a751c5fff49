#include "pregeo/core/punti_schizzo.h"

#include "app/core/testi_numerici.h"
#include "platform/db/database.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/area_lavoro.h"

#include <cmath>
#include <limits>

namespace gravo {

namespace {

// The grid value of a point that is to be stored in millimetres: a text beyond the doubles
// or a millimetre count beyond 32 bits is refused with the point's name.
[[noreturn]] void ValoreFuoriLimiti(const RigaPuntoSchizzo& punto, const char* asse,
                                    const QString& testo) {
    throw Errore(6, QStringLiteral("Il punto \"%1\" (riga %2) ha %3 %4, fuori dall'intervallo "
                                   "che lo schizzo registra in millimetri (da -2147483,648 a "
                                   "2147483,647 m): nulla è stato scritto.")
                        .arg(punto.id.trimmed())
                        .arg(punto.riga)
                        .arg(QString::fromUtf8(asse), testo.trimmed()));
}

double ValoreCella(const ModelloGriglia& griglia, const RigaPuntoSchizzo& punto, int colonna,
                   const char* asse) {
    const QString testo = griglia.TextMatrix(punto.riga, colonna);
    try {
        // A height typed with a decimal comma means the same everywhere the sketch uses it.
        return Val(colonna == ColonnaQuotaSchizzo ? NormalizzaNumero(testo) : testo);
    } catch (const Errore&) {
        ValoreFuoriLimiti(punto, asse, testo);
    }
}

std::int32_t Millimetri(double metri, const RigaPuntoSchizzo& punto, const char* asse,
                        const QString& testo) {
    const double mm = std::nearbyint(metri * 1000);
    if (!(mm >= std::numeric_limits<std::int32_t>::min() &&
          mm <= std::numeric_limits<std::int32_t>::max()))
        ValoreFuoriLimiti(punto, asse, testo);
    return static_cast<std::int32_t>(mm);
}

RigaPuntoSchizzo LeggiRiga(const ModelloGriglia& griglia, int riga) {
    RigaPuntoSchizzo punto;
    punto.riga = riga;
    punto.id = griglia.TextMatrix(riga, ColonnaIdSchizzo);
    const struct {
        int colonna;
        const char* asse;
        double* metri;
        std::int32_t* mm;
    } valori[] = {{ColonnaEstSchizzo, "Est", &punto.est, &punto.estMm},
                  {ColonnaNordSchizzo, "Nord", &punto.nord, &punto.nordMm},
                  {ColonnaQuotaSchizzo, "quota", &punto.quota, &punto.quotaMm}};
    for (const auto& v : valori) {
        *v.metri = ValoreCella(griglia, punto, v.colonna, v.asse);
        *v.mm = Millimetri(*v.metri, punto, v.asse, griglia.TextMatrix(riga, v.colonna));
    }
    return punto;
}

bool RigaSenzaPunto(const ModelloGriglia& griglia, int riga) {
    for (const int colonna :
         {ColonnaIdSchizzo, ColonnaEstSchizzo, ColonnaNordSchizzo, ColonnaQuotaSchizzo})
        if (!griglia.TextMatrix(riga, colonna).trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

std::vector<RigaPuntoSchizzo> LeggiPuntiSchizzo(const ModelloGriglia& coordPreg) {
    std::vector<RigaPuntoSchizzo> punti;
    for (int riga = 1; riga < coordPreg.Rows(); ++riga)
        if (!RigaSenzaPunto(coordPreg, riga))
            punti.push_back(LeggiRiga(coordPreg, riga));
    return punti;
}

QString IdPuntoSchizzo(const QString& id) {
    return id.left(LunghezzaIdSchizzo).leftJustified(LunghezzaIdSchizzo, u' ');
}

void RiempiPuntiSchizzo(db::Database& lavoro, const std::vector<RigaPuntoSchizzo>& punti) {
    db::Transazione transazione(lavoro);
    const QString tabella = QString::fromLatin1(TabellaPuntiSchema);
    lavoro.Execute(QStringLiteral("DELETE FROM ") + tabella);
    {
        InserimentoArea inserimento(lavoro, TabellaPuntiSchema);
        for (const RigaPuntoSchizzo& punto : punti)
            inserimento.Aggiungi(
                {IdPuntoSchizzo(punto.id), punto.estMm, punto.nordMm, punto.quotaMm});
    }
    transazione.Commit();
}

std::vector<PuntoSchizzo> ListaPuntiSchizzo(const std::vector<RigaPuntoSchizzo>& punti) {
    std::vector<PuntoSchizzo> lista;
    lista.reserve(punti.size());
    for (const RigaPuntoSchizzo& punto : punti)
        lista.push_back(
            {IdPuntoSchizzo(punto.id).trimmed(), punto.estMm / 1000.0, punto.nordMm / 1000.0});
    return lista;
}

EstremiPunti EstremiPuntiSchizzo(const std::vector<RigaPuntoSchizzo>& punti) {
    EstremiPunti estremi;
    for (const RigaPuntoSchizzo& punto : punti)
        estremi.Aggiungi(punto.est, punto.nord);
    return estremi;
}

} // namespace gravo
