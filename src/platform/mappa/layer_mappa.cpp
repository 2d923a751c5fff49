/*
 * Loads a layer's data once, when ImpostaFile is called, and answers later queries from memory. A
 * vector layer keeps the parsed features, an image layer the decoded picture and the transform
 * that places it on the map. Failures end in the valid flag and an error text for the user, so
 * callers test the result rather than catch Errore.
 */
#include "platform/mappa/layer_mappa.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/modello_mappa/file_mondo.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>

namespace gravo {

namespace {

Simbolo SimboloPredefinito(TipoForma tipo) {
    Simbolo s;
    s.Color = 8421504;
    switch (tipo) {
    case TipoForma::Punto:
        s.Tipo = GenereSimbolo::Marcatore;
        s.Size = 5;
        break;
    case TipoForma::Linea:
        s.Tipo = GenereSimbolo::Linea;
        s.Size = 1;
        break;
    case TipoForma::Poligono:
        s.Tipo = GenereSimbolo::Riempimento;
        s.Style = 1;
        break;
    }
    return s;
}

} // namespace

bool LayerVettoriale::ImpostaFile(const QString& file, const LettoreDisegni* disegni) {
    file_ = file;
    const SorgenteLayer sorgente = InterpretaSorgente(file);
    Name = sorgente.nome;
    try {
        dati_.emplace(LeggiSorgente(sorgente, disegni));
        // Each successful load replaces Symbol with the default for its kind of shape, so a caller
        // sets its own symbol after ImpostaFile, not before.
        Symbol = SimboloPredefinito(dati_->Tipo());
        valido_ = true;
        errore_.clear();
    } catch (const Errore& errore) {
        dati_.reset();
        valido_ = false;
        errore_ = errore.descrizione();
    }
    return valido_;
}

int LayerVettoriale::ShapeType() const {
    return dati_ ? static_cast<int>(dati_->Tipo()) : 0;
}

Rettangolo LayerVettoriale::Extent() const {
    return dati_ ? dati_->Estensione() : Rettangolo();
}

std::vector<RecordMappa> LayerVettoriale::Identify(QPointF punto, double distanza) const {
    std::vector<RecordMappa> record;
    if (!dati_)
        return record;
    // Identifica returns positions in Elementi(), and its order is kept in the result.
    for (int i : dati_->Identifica(punto, distanza))
        record.push_back({i, dati_->Elementi()[static_cast<size_t>(i)].attributi});
    return record;
}

bool LayerImmagine::ImpostaFile(const QString& file) {
    file_ = file;
    Name = QFileInfo(file).completeBaseName();
    valido_ = false;
    const QString nonLeggibile = QStringLiteral("Il file %1 non si può leggere come immagine: %2");
    // The picture the user chose: a link of theirs is followed, nothing but a file is read.
    QFile immagine;
    if (!ApriFileNormale(immagine, file, QIODevice::ReadOnly, Collegamento::Segui)) {
        // errno is copied at once, because the calls made by VoceNonApribile may overwrite it.
        const int numero = errno;
        const QString voce = VoceNonApribile(file, Collegamento::Segui);
        errore_ = !voce.isEmpty()
                      ? voce
                      : nonLeggibile.arg(QDir::toNativeSeparators(file), MotivoSistema(numero));
        return false;
    }
    QImageReader lettore(&immagine);
    immagine_ = lettore.read();
    if (immagine_.isNull()) {
        errore_ = nonLeggibile.arg(QDir::toNativeSeparators(file), lettore.errorString());
        return false;
    }
    try {
        if (const auto mondo = LeggiFileMondo(file)) {
            // With terms 0.5, 0, 0, -0.5, 1000, 2000 the corner falls at 999.75, 2000.25, and
            // pixel point 0.5, 0.5 maps back to 1000, 2000.
            const auto& t = mondo->termini;
            // The world file places the centre of the upper-left pixel; the picture's pixel
            // corners are half a pixel away.
            pixelAMappa_ = QTransform(t[0], t[1], t[2], t[3], t[4] - (t[0] + t[2]) / 2,
                                      t[5] - (t[1] + t[3]) / 2);
        } else {
            // Rows count downwards and map metres upwards, hence the -1: in a picture 200 pixels
            // high, row 0 lies at y 200 and the lower edge at y 0.
            pixelAMappa_ = QTransform(1, 0, 0, -1, 0, immagine_.height());
        }
    } catch (const Errore& errore) {
        errore_ = errore.descrizione();
        // The picture was already decoded; dropping it makes Extent empty for a layer that could
        // not be placed.
        immagine_ = QImage();
        return false;
    }
    errore_.clear();
    valido_ = true;
    return true;
}

Rettangolo LayerImmagine::Extent() const {
    Rettangolo r;
    if (immagine_.isNull())
        return r;
    // mapRect gives the upright box around the transformed picture, so two opposite corners are
    // enough even when the world file turns it.
    const QRectF mappa = pixelAMappa_.mapRect(QRectF(0, 0, immagine_.width(), immagine_.height()));
    r.Allarga(mappa.topLeft());
    r.Allarga(mappa.bottomRight());
    return r;
}

} // namespace gravo
