#include "fiducial/core/coppie_misurate.h"

#include "app/core/archivio.h"
#include "fiducial/core/cerca_pf.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "platform/db/database.h"
#include "platform/db/istruzione.h"
#include "platform/db/lettura.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/numeri_runtime.h"

#include <QHash>
#include <QSet>

namespace gravo {

namespace {

// Municipality, sheet and PF number: what both sides of a row are looked up by.
QString Chiave(const QString& comune, double foglio, double numero) {
    return comune.toUpper() + u'\x1f' + QString::number(foglio, 'g', 17) + u'\x1f' +
           QString::number(numero, 'g', 17);
}

std::optional<PuntoFiduciale> LeggiPunto(const QString& identificativo) {
    const QStringList parti = identificativo.split(u'/');
    if (parti.size() < 3)
        return std::nullopt;
    const QString& foglio = parti[1];
    return PuntoFiduciale{identificativo, parti[2].toUpper(), Val(foglio.left(3)), foglio.right(1),
                          Val(parti[0].mid(2))};
}

// The book's points by their key, with their annex when it must also agree.
class IndicePunti {
public:
    explicit IndicePunti(const std::vector<PuntoFiduciale>& punti) {
        for (size_t i = 0; i < punti.size(); ++i) {
            const PuntoFiduciale& p = punti[i];
            // An annex "0", blank or missing is not compared.
            const QString allegato = p.allegato > QLatin1String("0") ? p.allegato : QString();
            indice_[Chiave(p.comune, p.foglio, p.numero)].push_back(
                {static_cast<int>(i), allegato});
        }
    }

    // The points a side of the row names.
    std::vector<int> Punti(const QVariant& comune, const QVariant& foglio, const QVariant& allegato,
                           const QVariant& numero) const {
        std::vector<int> trovati;
        if (comune.isNull() || foglio.isNull() || numero.isNull())
            return trovati;
        const auto voce =
            indice_.constFind(Chiave(comune.toString(), foglio.toDouble(), numero.toDouble()));
        if (voce == indice_.constEnd())
            return trovati;
        // The import keeps the annex's two columns as they stand ("B "): compared without its
        // blanks, as the book's one letter.
        for (const auto& [punto, atteso] : *voce)
            if (atteso.isEmpty() || (!allegato.isNull() && allegato.toString().trimmed().compare(
                                                               atteso, Qt::CaseInsensitive) == 0))
                trovati.push_back(punto);
        return trovati;
    }

private:
    QHash<QString, std::vector<std::pair<int, QString>>> indice_;
};

// Two different points of the book, one on each side.
bool Coppia(const std::vector<int>& lato1, const std::vector<int>& lato2) {
    for (const int a : lato1)
        for (const int b : lato2)
            if (a != b)
                return true;
    return false;
}

} // namespace

PuntiLibretto PuntiFiducialiLibretto(const ModelloGriglia& lavori) {
    PuntiLibretto libretto;
    QSet<QString> visti;
    for (int r = 2; r < lavori.Rows(); ++r) {
        if (lavori.TextMatrix(r, 0) != QLatin1String("8"))
            continue;
        const QString identificativo = lavori.TextMatrix(r, 1).section(u'|', 0, 0);
        if (!identificativo.startsWith(QLatin1String("PF")) || visti.contains(identificativo))
            continue;
        visti.insert(identificativo);
        if (const std::optional<PuntoFiduciale> punto = LeggiPunto(identificativo))
            libretto.punti.push_back(*punto);
        else
            libretto.scartati.append(identificativo);
    }
    return libretto;
}

int CercaMisurate(ModelloGriglia& flex1, db::Database& archivio,
                  const std::vector<PuntoFiduciale>& punti, const QLocale& locale) {
    if (punti.size() < 2) {
        SvuotaGriglia(flex1);
        return 0;
    }
    const IndicePunti indice(punti);
    // The search asks nothing and lets no event through: the catalogue is read at one moment.
    db::Lettura lettura(archivio);
    const QString colonne =
        QStringLiteral("Comune1, Foglio1, allegato1, PF1, Comune2, Foglio2, allegato2, PF2");
    const auto campo = [](const db::Istruzione& riga, int i) { return riga.Colonna(i); };
    return ScorriRisultati(
               flex1, archivio, TabellaMisurate, colonne, {}, 1, 0, locale, [] { return true; },
               [&](const db::Istruzione& rs, EsitoRicerca&) {
                   return Coppia(
                       indice.Punti(campo(rs, 1), campo(rs, 2), campo(rs, 3), campo(rs, 4)),
                       indice.Punti(campo(rs, 5), campo(rs, 6), campo(rs, 7), campo(rs, 8)));
               })
        .righe;
}

} // namespace gravo
