#include "pregeo/core/punti_schizzo.h"

#include "app/core/testi_numerici.h"
#include "platform/db/database.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/area_lavoro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

namespace gravo {

namespace {

// The grid value of a point that is to be stored in millimetres: a text beyond the doubles
// or a millimetre count beyond what the table holds exactly is refused with the point's name.
[[noreturn]] void ValoreFuoriLimiti(const RigaPuntoSchizzo& punto, const char* asse,
                                    const QString& testo) {
    throw Errore(6, QStringLiteral("Il punto \"%1\" (riga %2) ha %3 %4, fuori dall'intervallo "
                                   "che lo schizzo registra in millimetri (da -9007199254740,992 "
                                   "a 9007199254740,992 m): nulla è stato scritto.")
                        .arg(punto.id.trimmed())
                        .arg(punto.riga)
                        .arg(QString::fromUtf8(asse), testo.trimmed()));
}

double ValoreCella(const QString& testo, const RigaPuntoSchizzo& punto, int colonna,
                   const char* asse) {
    try {
        // A height typed with a decimal comma means the same everywhere the sketch uses it.
        // Val skips blanks itself: a text without a comma is read as it stands.
        const bool virgola = colonna == ColonnaQuotaSchizzo && testo.contains(u',');
        return Val(virgola ? NormalizzaNumero(testo) : testo);
    } catch (const Errore&) {
        ValoreFuoriLimiti(punto, asse, testo);
    }
}

std::int64_t Millimetri(double metri, const RigaPuntoSchizzo& punto, const char* asse,
                        const QString& testo) {
    const double mm = std::nearbyint(metri * 1000);
    constexpr auto massimo = static_cast<double>(MillimetriMassimiSchizzo);
    if (!(mm >= -massimo && mm <= massimo))
        ValoreFuoriLimiti(punto, asse, testo);
    return static_cast<std::int64_t>(mm);
}

RigaPuntoSchizzo LeggiRiga(const ModelloGriglia& griglia, int riga) {
    RigaPuntoSchizzo punto;
    punto.riga = riga;
    punto.id = griglia.TextMatrix(riga, ColonnaIdSchizzo);
    const struct {
        int colonna;
        const char* asse;
        double* metri;
        std::int64_t* mm;
    } valori[] = {{ColonnaEstSchizzo, "Est", &punto.est, &punto.estMm},
                  {ColonnaNordSchizzo, "Nord", &punto.nord, &punto.nordMm},
                  {ColonnaQuotaSchizzo, "quota", &punto.quota, &punto.quotaMm}};
    for (const auto& v : valori) {
        const QString testo = griglia.TextMatrix(riga, v.colonna);
        *v.metri = ValoreCella(testo, punto, v.colonna, v.asse);
        *v.mm = Millimetri(*v.metri, punto, v.asse, testo);
    }
    return punto;
}

bool RigaSenzaPunto(const ModelloGriglia& griglia, int riga) {
    for (const int colonna :
         {ColonnaIdSchizzo, ColonnaEstSchizzo, ColonnaNordSchizzo, ColonnaQuotaSchizzo})
        if (!QStringView(griglia.TextMatrix(riga, colonna)).trimmed().isEmpty())
            return false;
    return true;
}

// The points of the rows from `prima` to before `dopo`.
std::vector<RigaPuntoSchizzo> LeggiParte(const ModelloGriglia& griglia, int prima, int dopo) {
    std::vector<RigaPuntoSchizzo> punti;
    punti.reserve(static_cast<std::size_t>(dopo - prima));
    for (int riga = prima; riga < dopo; ++riga)
        if (!RigaSenzaPunto(griglia, riga))
            punti.push_back(LeggiRiga(griglia, riga));
    return punti;
}

} // namespace

std::size_t PartiSchizzo(std::size_t punti) {
    constexpr std::size_t PuntiPerParte = 10000;
    const std::size_t processori = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(punti / PuntiPerParte, 1, processori);
}

std::vector<RigaPuntoSchizzo> LeggiPuntiSchizzo(const ModelloGriglia& coordPreg) {
    // The rows are read in slices on threads; the slices are taken in grid order, so that the
    // error thrown is the one of the first row in error.
    constexpr std::size_t RighePerFetta = 1000;
    const auto righe = static_cast<std::size_t>(coordPreg.Rows() - 1);
    const std::size_t fette = std::max<std::size_t>(1, (righe + RighePerFetta - 1) / RighePerFetta);
    std::vector<RigaPuntoSchizzo> punti;
    punti.reserve(righe);
    FetteInOrdine(
        fette, PartiSchizzo(righe),
        [&coordPreg, righe](std::size_t k) {
            return LeggiParte(coordPreg, 1 + static_cast<int>(std::min(righe, k * RighePerFetta)),
                              1 + static_cast<int>(std::min(righe, (k + 1) * RighePerFetta)));
        },
        [&punti](std::vector<RigaPuntoSchizzo>&& fetta) {
            std::move(fetta.begin(), fetta.end(), std::back_inserter(punti));
        });
    return punti;
}

namespace {

using IdFisso = std::array<QChar, LunghezzaIdSchizzo>;

// The stored id laid into `fisso`, and a text that reads it there: the grid's id is only read,
// never shared, as other threads may be reading it meanwhile.
QString IdNelBuffer(const QString& id, IdFisso& fisso) {
    const qsizetype caratteri = std::min<qsizetype>(id.size(), LunghezzaIdSchizzo);
    std::copy_n(id.constData(), caratteri, fisso.begin());
    std::fill(fisso.begin() + caratteri, fisso.end(), QChar(u' '));
    return QString::fromRawData(fisso.data(), LunghezzaIdSchizzo);
}

} // namespace

QString IdPuntoSchizzo(const QString& id) {
    IdFisso fisso;
    return QString(IdNelBuffer(id, fisso).constData(), LunghezzaIdSchizzo);
}

void RiempiPuntiSchizzo(db::Database& lavoro, const std::vector<RigaPuntoSchizzo>& punti) {
    RiempiPuntiSchizzo(lavoro, [&punti] { return &punti; });
}

void RiempiPuntiSchizzo(db::Database& lavoro,
                        const std::function<const std::vector<RigaPuntoSchizzo>*()>& dammi) {
    db::Transazione transazione(lavoro);
    const QString tabella = QString::fromLatin1(TabellaPuntiSchema);
    lavoro.Execute(QStringLiteral("DELETE FROM ") + tabella);
    const std::vector<RigaPuntoSchizzo>* const punti = dammi();
    if (punti == nullptr)
        return;
    {
        InserimentoArea inserimento(lavoro, TabellaPuntiSchema);
        // Each id is lent to its insert from a buffer of the loop's own: no text is made for it.
        IdFisso fisso;
        for (const RigaPuntoSchizzo& punto : *punti)
            inserimento.AggiungiInBlocco(
                {IdNelBuffer(punto.id, fisso), punto.estMm, punto.nordMm, punto.quotaMm});
        inserimento.Completa();
    }
    transazione.Commit();
}

std::vector<PuntoSchizzo> ListaPuntiSchizzo(const std::vector<RigaPuntoSchizzo>& punti) {
    std::vector<PuntoSchizzo> lista;
    lista.reserve(punti.size());
    // The stored id without its blanks is the id cut to 20 characters and trimmed (the padding
    // is blanks). An id neither cut nor trimmed is shared, as the grid's text already is:
    // sharing only reads it, and the table of sketch points may be filled from the same ids on
    // another thread meanwhile. Any other is a text of its own.
    for (const RigaPuntoSchizzo& punto : punti) {
        const QStringView tenuto =
            QStringView(punto.id)
                .left(std::min<qsizetype>(punto.id.size(), LunghezzaIdSchizzo))
                .trimmed();
        QString id = tenuto.size() == punto.id.size() ? punto.id : tenuto.toString();
        lista.push_back({std::move(id), punto.estMm / 1000.0, punto.nordMm / 1000.0});
    }
    return lista;
}

QString TestoQuotaSchizzo(double quota, QChar separatore) {
    const double mm = std::nearbyint(quota * 1000.0);
    if (!(std::fabs(mm) < 1e12) || mm / 1000.0 != quota)
        return Format(quota, QStringLiteral("#####.#0"), separatore);
    auto cm = static_cast<long long>((std::fabs(mm) + 5.0) / 10.0);
    char16_t testo[24];
    char16_t* fine = testo + std::size(testo);
    char16_t* p = fine;
    for (int i = 0; i < 2; ++i) {
        *--p = static_cast<char16_t>(u'0' + cm % 10);
        cm /= 10;
    }
    *--p = separatore.unicode();
    // No "0" before the point: a height below a metre has no integer digits.
    for (; cm > 0; cm /= 10)
        *--p = static_cast<char16_t>(u'0' + cm % 10);
    if (quota < 0 && std::fabs(mm) >= 5.0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fine - p);
}

EstremiPunti EstremiPuntiSchizzo(const std::vector<RigaPuntoSchizzo>& punti) {
    EstremiPunti estremi;
    for (const RigaPuntoSchizzo& punto : punti)
        estremi.Aggiungi(punto.est, punto.nord);
    return estremi;
}

} // namespace gravo
