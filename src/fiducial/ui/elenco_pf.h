// The fiducial-points window "Elenco Punti Fiduciali Catasto": the cadastral office's
// catalogue of fiducial points browsed by municipality and sheet, the measured distances, the
// imports of the office's files, the grids' copy to the clipboard and, on the tab "Grafica",
// the map of the points listed. It works on the archive only and needs no job.
//
// Five tabs: "Generale" (the municipality and sheet lists over the catalogue grid `Lavori`),
// "Grafica" (the map), "Ricerca PF" (the distance search's fields), "Misurate" (the measured
// distances' filter and their grid `Flex1`), "Impostazioni" (the height of the map's labels).
// The lists of municipalities are built once, at opening; a click of a municipality loads its
// sheets and the first sheet's points, a click of a sheet loads its points. The window keeps
// its size, the grids' column widths and the last municipality and sheet in section
// "PF Catasto" of GRAVO.INI; on closing it asks whether to store the map's layers, whose
// backgrounds then come back at the next opening.
//
// The map: each listing of points draws them with a coordinate frame (GraficizzaPF); the
// backgrounds the user adds (ImportaSfondo) lie under them.
#pragma once

#include "app/ui/modulo_campi.h"
#include "fiducial/core/cerca_pf.h"
#include "fiducial/core/importa_catasto.h"
#include "map/ui/temi_mappa.h"

#include <QStringList>
#include <map>

class QComboBox;
class QFrame;
class QProgressBar;
class QTabBar;
class QToolBar;
class QAction;
class QVBoxLayout;
class QPrinter;

namespace gravo {

class Griglia;
class Mappa;
class MenuPopup;
class StrumentiMappa;

class ElencoPF : public ModuloCampi, private AvanzamentoCatasto {
    Q_OBJECT
public:
    // The input boxes, by their numbers in the window (`Dati(20)` is the label height).
    enum Casella {
        CoordinataX,
        CoordinataY,
        Distanza,
        CodiceComune,
        Sezione1,
        Foglio1,
        Allegato1,
        PF1,
        Sezione2,
        Foglio2,
        Allegato2,
        PF2,
        AltezzaTesti,
    };
    enum Scheda { Generale, Grafica, RicercaPF, Misurate, Impostazioni };

    // `popup`: the main window's shared popup menu; `stampante`: the program's printer. The
    // map's scale popup, theme removal and print need them.
    ElencoPF(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             MenuPopup* popup = nullptr, QPrinter* stampante = nullptr);

    QTabBar* TabStrip() const { return tabStrip_; }
    QComboBox* Comune() const { return comune_; }
    QComboBox* Foglio() const { return foglio_; }
    QComboBox* Combo1() const { return combo1_; }
    QComboBox* Combo2() const { return combo2_; }
    Griglia* Lavori() const { return lavori_; }
    Griglia* Flex1() const { return flex1_; }
    QToolBar* Toolbar2() const { return toolbar2_; }
    QAction* Pulsante(const QString& chiave) const; // "Comuni", "Apri", "Copia", "Cerca", "Stampa"
    QProgressBar* ProgrBar() const { return progrBar_; }
    QPushButton* Chiudi() const { return chiudi_; }
    Mappa* AreaMappa() const { return areaMappa_; }
    // The map's toolbar, status bar and mouse handlers.
    StrumentiMappa* Strumenti() const { return strumentiMappa_; }
    // The municipality code of a list entry, by its item data.
    QString CodiceCatastale(int voce) const;

    // Draws the points of `Lavori` on the map: the base themes written from the grid and
    // loaded again (CaricaTemi). False, the map left as it was, when the grid lists no point;
    // a failure throws Errore, and then the map holds no base theme.
    bool GraficizzaPF();
    // Loads the base themes again from their shapefiles. A step that fails is said in a
    // message, the other steps run; false then.
    bool CaricaTemi();
    // The toolbar's "Aggiorna": the build, with a message when it draws nothing new.
    void AggiornaTemi();
    // Asks for a shapefile or a drawing and adds it as a background under everything.
    void ImportaSfondo();
    // True while a search goes through its rows.
    bool RicercaInCorso() const { return ricercaInCorso_; }

signals:
    // The base themes are on the map again, their labels switched on.
    void TemiCaricati();

protected:
    void TastoEsc() override;
    void reject() override;
    void ScaricaModulo() override;

private:
    void CreaControlli();
    QFrame* CreaFrameGenerale();
    QFrame* CreaFrameGrafica();
    QFrame* CreaFrameRicerca();
    QFrame* CreaFrameMisurate();
    QFrame* CreaFrameImpostazioni();
    void CreaToolbar();
    void Carica();
    void CaricaComuni();
    void RipristinaUltimi();
    void CaricaSfondo();
    void RicordaStiliMostrati();
    bool StiliToccati() const;
    void MemorizzaLayer();

    // The browse.
    void CaricaFogli();
    void CaricaPFFoglio();
    int VoceComune(const QString& ultimo) const;
    QString CodiceScelto() const;
    void ClicComune();
    void ClicFoglio();

    void ApplicaScheda();
    void ClicPulsante(const QString& chiave);
    void Importa();

    // The searches and the printouts (elenco_pf_ricerche.cpp). While a search runs the
    // toolbar, the tabs and "Chiudi" are off; Esc stops it, and a close request stops it and
    // closes the window once it has stopped.
    void Cerca();
    void CercaPFDistanza();
    void FiltraMisurate();
    EsitoRicerca EseguiRicerca(Griglia* risultato,
                               const std::function<EsitoRicerca(const ProseguiRicerca&)>& ricerca);
    bool Prosegui();
    void ImpostaRicercaInCorso(bool inCorso);
    void Stampa();

    // The progress of an import: the bar, the window's other controls off, Esc to stop.
    void Inizia() override;
    bool Segnala(int percento) override;
    void Termina() override;

    QTabBar* tabStrip_ = nullptr;
    QFrame* frame_[5] = {};
    QComboBox* comune_ = nullptr;
    QComboBox* foglio_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    Griglia* lavori_ = nullptr;
    Griglia* flex1_ = nullptr;
    QToolBar* toolbar2_ = nullptr;
    QVBoxLayout* colonna_ = nullptr;         // the window's layout
    QVBoxLayout* colonnaMisurate_ = nullptr; // the layout of the "Misurate" frame
    QProgressBar* progrBar_ = nullptr;
    QPushButton* chiudi_ = nullptr;
    // The map of the tab "Grafica".
    Mappa* areaMappa_ = nullptr;
    StrumentiMappa* strumentiMappa_ = nullptr;
    // What the user set on the base themes last taken off the map (a sheet without points
    // shows none), for the next build.
    ImpostazioniTemi temiTolti_;
    // Each layer's style as the map first showed it: the closing asks to store the layers only
    // when the user changed one of them, added one or took one away.
    std::map<QString, StileLayer> stiliMostrati_;
    MenuPopup* popup_;
    QPrinter* stampante_;

    QStringList codiciCatastali_; // CodiciCatastali: codes by the lists' item data
    bool inCaricamento_ = false;
    QString comuneCaricato_;
    QString foglioCaricato_;
    bool importazioneInCorso_ = false;
    bool annullaImportazione_ = false;
    qint64 ultimoAggiornamento_ = -1;
    bool ricercaInCorso_ = false;
    bool ricercaInterrotta_ = false;
    bool chiusuraChiesta_ = false;
};

// Opens the window modally over `parent`; needs the archive only.
void ApriElencoPF(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                  MenuPopup* popup = nullptr, QPrinter* stampante = nullptr);

} // namespace gravo
