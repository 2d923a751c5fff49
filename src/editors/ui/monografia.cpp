#include "editors/ui/monografia.h"

#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "editors/core/monografia.h"
#include "map/core/lettore_disegni_dxf.h"
#include "platform/errore.h"
#include "platform/file/eliminazione_file.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/disegno_layer.h"
#include "platform/mappa/mappa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace gravo {

namespace {

constexpr double MargineSchizzo = 1.05;
constexpr auto NienteDaMostrare =
    "Il file %1 non contiene nulla che la mappa sappia mostrare (linee, polilinee, testi, "
    "forme).";

// No feature with a shape (a shapefile may hold records of null shapes only).
bool Vuoto(const LayerVettoriale& layer) {
    if (!layer.Dati())
        return true;
    const auto& elementi = layer.Dati()->Elementi();
    return std::none_of(elementi.begin(), elementi.end(), [](const ElementoMappa& e) {
        return !e.parti.empty() && !e.parti.front().empty();
    });
}

QString TestoNienteDaMostrare(const QString& scelto) {
    return QString::fromUtf8(NienteDaMostrare).arg(QDir::toNativeSeparators(scelto));
}

std::unique_ptr<LayerVettoriale> LayerNero(const QString& file, const LettoreDisegni& disegni) {
    auto layer = std::make_unique<LayerVettoriale>();
    if (layer->ImpostaFile(file, &disegni))
        layer->Symbol.Color = 0;
    return layer;
}

// The layers of the chosen file, in the order they are added; none, with the reason, when the
// file cannot be shown.
std::vector<std::unique_ptr<LayerMappa>> LayerSchizzo(const QString& scelto, QString& errore) {
    std::vector<std::unique_ptr<LayerMappa>> layer;
    const LettoreDisegniDxf disegni; // one reading for the lines and the texts
    switch (GenereSchizzoFile(scelto)) {
    case GenereSchizzo::Disegno: {
        auto linee = LayerNero(scelto + QString::fromLatin1(SuffissoLineeDisegno), disegni);
        auto testi = LayerNero(scelto + QString::fromLatin1(SuffissoTestiDisegno), disegni);
        if (!linee->Valido() || !testi->Valido()) {
            errore = !linee->Valido() ? linee->ErroreApertura() : testi->ErroreApertura();
            return {};
        }
        // A drawing of entities the map does not draw would store a white picture.
        if (Vuoto(*linee) && Vuoto(*testi)) {
            errore = TestoNienteDaMostrare(scelto);
            if (!linee->Nota().isEmpty())
                errore += u'\n' + linee->Nota();
            return {};
        }
        RenditoreTestiDisegno renditore;
        renditore.Attivo = true;
        renditore.TestoAttivo = true;
        testi->Renderer = renditore;
        layer.push_back(std::move(linee));
        layer.push_back(std::move(testi));
        break;
    }
    case GenereSchizzo::Immagine: {
        auto immagine = std::make_unique<LayerImmagine>();
        if (!immagine->ImpostaFile(scelto)) {
            errore = immagine->ErroreApertura();
            return {};
        }
        layer.push_back(std::move(immagine));
        break;
    }
    case GenereSchizzo::Shapefile: {
        auto forme = LayerNero(scelto, disegni);
        if (!forme->Valido()) {
            errore = forme->ErroreApertura();
            return {};
        }
        if (Vuoto(*forme)) {
            errore = TestoNienteDaMostrare(scelto);
            return {};
        }
        layer.push_back(std::move(forme));
        break;
    }
    }
    return layer;
}

} // namespace

void CaricaMonografia(Mappa& mappa, const QString& fileMonografia) {
    if (!QFileInfo::exists(fileMonografia))
        return;
    auto immagine = std::make_unique<LayerImmagine>();
    if (!immagine->ImpostaFile(fileMonografia))
        return;
    mappa.AggiungiLayer(std::move(immagine));
    mappa.ImpostaEstensione(mappa.Layer(0)->Extent());
}

bool ImportaMonografia(Mappa& mappa, const QString& scelto, const QString& fileMonografia,
                       Interazione& interazione) {
    QString errore;
    auto layer = LayerSchizzo(scelto, errore);
    if (layer.empty()) {
        interazione.messaggio(errore + QStringLiteral("\nLa monografia non è stata cambiata."));
        return false;
    }
    mappa.RimuoviTutti();
    QString nota;
    Rettangolo testi;
    for (auto& l : layer) {
        if (const auto* vettoriale = dynamic_cast<const LayerVettoriale*>(l.get()))
            nota += vettoriale->Nota();
        testi.Allarga(EstensioneTestiDisegno(*l));
        mappa.AggiungiLayer(std::move(l));
    }
    // A drawing is framed on its lines and texts together (the texts' insertion points alone
    // would cut its lines off), the texts as they are drawn (a turned label at the drawing's
    // edge runs out of its lines), with a margin so that the lines on its edge show whole.
    Rettangolo estensione = mappa.EstensioneCompleta();
    estensione.Allarga(testi);
    if (GenereSchizzoFile(scelto) != GenereSchizzo::Immagine)
        estensione.ScalaRettangolo(MargineSchizzo);
    mappa.ImpostaEstensione(estensione);
    try {
        mappa.Esporta(EsportaBitmap, fileMonografia, FattoreMonografia);
    } catch (const std::exception& eccezione) {
        interazione.messaggio(ErroreDaEccezione(eccezione).descrizione() +
                              QStringLiteral("\nLa monografia è mostrata ma non è stata salvata."));
        return false;
    }
    if (!nota.isEmpty())
        MessaggioStato(interazione, nota, false);
    return true;
}

void EliminaMonografia(Mappa& mappa, const QString& fileMonografia, Interazione& interazione) {
    mappa.RimuoviTutti();
    if (QFileInfo::exists(fileMonografia) && !EliminaFileNormale(fileMonografia))
        interazione.messaggio(QStringLiteral("Il file %1 non si può eliminare.")
                                  .arg(QDir::toNativeSeparators(fileMonografia)));
}

} // namespace gravo
