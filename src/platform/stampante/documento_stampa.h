// The device one document of a printer is painted on. A printer set to print into a PDF file
// does not write that file itself: Qt's PDF engine ignores a failed write, so on a full disk it
// would leave a cut document in place of the earlier one. The document is made in memory
// instead, with the printer's page, resolution and title, and reaches its file whole through
// ScritturaFile once the painting has ended. On paper the printer is the device.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <memory>

class QPrinter;

namespace gravo {

class DocumentoStampa {
public:
    // Takes the printer's settings as they are now: page, margins, full-page mode, resolution,
    // document name. The printer outlives the document.
    explicit DocumentoStampa(QPrinter& stampante);
    ~DocumentoStampa();
    DocumentoStampa(const DocumentoStampa&) = delete;
    DocumentoStampa& operator=(const DocumentoStampa&) = delete;

    QPagedPaintDevice& dispositivo();
    // Dots per inch of the device.
    int risoluzione() const;
    bool suFile() const { return pdf_ != nullptr; }

    // Once the painter has ended: the PDF put in place of its file, whole, or an Errore of
    // ScritturaFile naming the file (61 when the disk is full) and the earlier file as it was.
    // Nothing to do on paper.
    void conferma();

private:
    QPrinter& stampante_;
    QByteArray dati_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> pdf_;
};

} // namespace gravo
