/*
 * Holds the shared state of a job and picks the target of each primitive from FileSpool and
 * FattoreZoom. It also owns the scratch folder, from which the page file names are built.
 */
#include "print/core/lavoro_stampa.h"

#include "platform/errore.h"
#include "platform/file/cartella_provvisoria.h"
#include "platform/testo/file_testo.h"

#include <QDir>

namespace gravo {

namespace {
constexpr long ErrorePercorsoNonTrovato = 76;
} // namespace

LavoroStampa::LavoroStampa(SuperficieStampa& stampante, const SeparatoriDecimali& separatori)
    : stampante_(stampante), separatori_(separatori),
      disegnoStampante_(*this, DisegnoStampa::Modo::Stampante, &stampante),
      disegnoAnteprima_(*this, DisegnoStampa::Modo::Anteprima, nullptr), registratore_(separatori) {
}

// Defined here because the header only declares CartellaProvvisoria, and unique_ptr needs the
// complete type to delete it.
LavoroStampa::~LavoroStampa() = default;

BersaglioStampa& LavoroStampa::bersaglio() {
    if (FileSpool != 0)
        return registratore_;
    // The second test keeps primitives away from a preview target that has no surface.
    if (FattoreZoom != 0.0 && anteprimaRegistrata())
        return disegnoAnteprima_;
    return disegnoStampante_;
}

void LavoroStampa::impostaAnteprima(SuperficieStampa* anteprima) {
    disegnoAnteprima_.impostaSuperficie(anteprima);
}

QString LavoroStampa::CartellaTemp() {
    if (!cartella_) {
        // Held locally until it proves valid, so after a failure cartella_ is still null and the
        // next call tries again.
        auto cartella = std::make_unique<CartellaProvvisoria>();
        if (!cartella->valida())
            throw Errore(ErrorePercorsoNonTrovato, QString::fromUtf8(TestoPercorsoNonTrovato) +
                                                       QDir::toNativeSeparators(QDir::tempPath()));
        cartella_ = std::move(cartella);
    }
    return cartella_->percorso();
}

QString LavoroStampa::FilePagina(int indice) {
    Q_ASSERT(indice >= 0);
    // Index 12 gives "~GRV00012.Tmp"; EliminaPagine finds the files by this prefix and extension,
    // so the two must change together.
    const QString nome = QStringLiteral("~GRV%1.Tmp").arg(indice, 5, 10, QLatin1Char('0'));
    return QDir(CartellaTemp()).filePath(nome);
}

} // namespace gravo
