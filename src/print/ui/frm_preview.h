// The preview window "Anteprima di Stampa": a recorded print job shown one page at a time as it
// will look on paper. The page scroller, PageUp and PageDown move between pages; a click on the
// page doubles it around the clicked point and the next click shows it whole again; the scroll
// bars move it. "Stampa ..." prints all pages or a range through the print dialog (which also
// prints to PDF, asking before it replaces a file; the printer goes back to its own output
// afterwards) and closes the window. Closing deletes the job's page files. The pages are kept
// by the job's page files alone.
#pragma once

#include "platform/stampante/anteprima_qt.h"
#include "print/core/scorrimento_pagine.h"

#include <QDialog>
#include <QPointF>

class QPushButton;
class QScrollBar;

namespace gravo {

class ImmaginePagina;
class Interazione;
class LavoroStampa;
class ScorriPagine;
class StampanteQt;

inline constexpr auto TitoloAnteprima = "Anteprima di Stampa";
inline constexpr auto TitoloOpzioniStampa = "Opzioni di stampa";
inline constexpr auto TestoNessunaPagina = "Nessuna pagina da stampare.";

// The question before a print replaces an existing PDF.
QString TestoSostituirePdf(const QString& file);

// Whether a print may replace the existing PDF `file`: the user's answer to TestoSostituirePdf,
// or false, with no question, when the file is another account's that this one may not replace
// (told with TestoFileDiAltroUtente).
bool SostituzionePdfConfermata(Interazione& interazione, const QString& file);

class frmPreview : public QDialog {
    Q_OBJECT
public:
    // The job has been ended (FineStampa, FileSpool back at 0) and holds at least one page;
    // stampante is the job's printer. Opens maximised on page 1.
    frmPreview(LavoroStampa& lavoro, StampanteQt& stampante, Interazione& interazione,
               QWidget* parent = nullptr);
    ~frmPreview() override;

    int contaPagine() const { return conteggio_; }
    int paginaMostrata() const { return corrente_; }
    int livelloZoom() const { return zoom_; }

    // The print command once its dialog has been accepted: the printer's page range (all
    // pages unless it holds a page range) is printed and the window closes. A failure shows
    // the error box and leaves the window open on its page.
    void StampaPagineScelte();

    // Where the print dialog proposes to print into a PDF, at every print: the job's folder and
    // base name. Empty (no job open) leaves the dialog's own proposal.
    void ProponiFile(const QString& percorso) { fileProposto_ = percorso; }
    // The PDF proposed at the job's name (FilePdfLavoro) of the job at `percorsoLavoro`. Where
    // this account may not make the job's files (ProprietarioFileDelLavoro), a PDF chosen under
    // the job's name is refused as the dialog is accepted, saying so, and the dialog stays open
    // for another name.
    void ProponiFileDelLavoro(const QString& percorsoLavoro);

    void done(int esito) override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    void CambiaPagina(AzioneScorrimento azione);
    void PreparaAnteprima();
    void MostraPagina();
    void Disponi();
    void Scorri();
    void Rilasciato(QPointF punto);
    void Zoom();
    void ComandoStampa();
    bool PdfDelLavoroConsentito(const QString& file);
    void Chiudi();
    template <class Azione> void Esegui(Azione azione);

    LavoroStampa& lavoro_;
    StampanteQt& stampante_;
    Interazione& interazione_;
    AnteprimaQt anteprima_;

    QWidget* barra_;
    ScorriPagine* scorri_;
    QPushButton* stampa_;
    ImmaginePagina* pic_;
    QScrollBar* orizzontale_;
    QScrollBar* verticale_;
    QWidget* tappo_;

    int conteggio_;
    int corrente_ = 0; // page shown from 1; 0 before the first page change
    int zoom_ = 1;
    QPointF casa_;     // picture's place with both scroll bars at 500, pixels
    QPointF rilascio_; // last release over the page, page twips
    bool chiuso_ = false;
    QString fileProposto_;
    QString percorsoLavoro_;
};

// The producer's way to the preview: a job without pages shows a message and no window.
// `percorsoLavoro`: the open job, see frmPreview::ProponiFileDelLavoro.
void MostraAnteprima(LavoroStampa& lavoro, StampanteQt& stampante, Interazione& interazione,
                     QWidget* parent = nullptr, const QString& percorsoLavoro = {});

} // namespace gravo
