// The field-book workspace "Pregeo 10": the modal window in which the surveyor prepares the
// PREGEO field book of the open job. Five tabs:
// - "Libretto": the toolbar of the book's commands and the book grid `Lavori` (one row per
//   record: type code, fields text), with its click, double click and row popup;
// - "Elaborazione": the listing's points `CoordPreg` beside PREGEO's listing `DatiElab`;
// - "Grafica": the workspace's map with its tools, and the points grid `Navig` beside it
//   across the splitter `FR` (shown by the map's points button), with its popup and point
//   editor (griglia_punti.h);
// - "DXF": the six drawing parameters of the survey sketch, from their initial texts at every
//   opening, and "&Elabora" (`Stampa`), which draws the sketch into the job's drawing;
// - "Misurate": the measured distances' toolbar and grid `Flex1`.
// At opening the workspace tables are made sure of, the window takes its settings, the grids
// are set up and the job's workspace comes back; the map themes' folder is emptied of the
// workspace's files. At closing the settings are written and "Salvare files di lavoro?" asks
// whether to store the workspace; a store that fails says so and the window stays open.
// Buttons whose commands are not part of the program yet are shown disabled.
#pragma once

#include "app/ui/modulo_campi.h"
#include "pregeo/core/comandi_libretto.h"

#include <QString>
#include <optional>

class QAction;
class QActionGroup;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QSplitter;
class QToolBar;

namespace gravo {

class Griglia;
class Mappa;
class MenuPopup;
class StrumentiMappa;

inline constexpr auto DomandaSalvaAreaLavoro = "Salvare files di lavoro?";

class Pregeo8 : public ModuloCampi {
    Q_OBJECT
public:
    // The drawing parameters, by their numbers `Dati(0..5)`.
    enum Casella { Scala, Comune, RaggioStazione, RaggioPF, DimensioneTesto, DistanzaTesto };
    enum Scheda { Libretto, Elaborazione, Grafica, Dxf, Misurate };

    // `popup`: the main window's shared popup menu (no row popup without it); `stampante`: the
    // program's printer, as "Imposta stampante" set it (the system's default without it).
    Pregeo8(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
            MenuPopup* popup = nullptr, QPrinter* stampante = nullptr);

    QTabBar* TabStrip1() const { return tabStrip_; }
    QWidget* Frame1(int scheda) const { return frame_[scheda]; }
    Griglia* Lavori() const { return lavori_; }
    Griglia* CoordPreg() const { return coordPreg_; }
    Griglia* Navig() const { return navig_; }
    Griglia* Flex1() const { return flex1_; }
    QPlainTextEdit* DatiElab() const { return datiElab_; }
    QSplitter* FR() const { return fr_; }
    Mappa* Map1() const { return map1_; }
    StrumentiMappa* StrumentiGrafica() const { return strumentiMappa_; }
    QProgressBar* ProgrBar() const { return progrBar_; }
    QPushButton* BtUscita() const { return btUscita_; }
    QPrinter* Stampante() const { return stampante_; }
    QPushButton* Stampa() const { return stampa_; }
    // A toolbar button by its key ("Letture", "due", "Elab", "Comuni"...).
    QAction* Pulsante(const QString& chiave) const;
    // Whether the book changed since it was restored: the commands that replace it ask first.
    bool LibrettoModificato() const { return librettoModificato_; }
    // A command outside the window changed the book.
    void SegnaLibrettoModificato() { librettoModificato_ = true; }
    // The archived book (its `IDLibretto`) whose `agg` holds the rows marked "agg": set when a
    // book opens from PREGEO's archive, kept with the workspace; none for a book built here or
    // read from a file.
    std::optional<qint64> OrigineAggiunte() const { return origineAggiunte_; }
    void setOrigineAggiunte(std::optional<qint64> libretto) { origineAggiunte_ = libretto; }

    // The survey sketch's themes of the folder `shape` on the map, "Label" pressed.
    void CaricaTemi();
    // Shows or hides the points grid and the splitter beside the map.
    void MostraNavig(bool visibile);
    // The row popup's command on the current selection, as the popup runs it.
    void EseguiVoceLibretto(int voce);

protected:
    void reject() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    QWidget* CreaFrameLibretto();
    void CollegaComandiArchivio();
    QWidget* CreaFrameElaborazione();
    QWidget* CreaFrameGrafica();
    QWidget* CreaFrameDxf();
    QWidget* CreaFrameMisurate();
    QToolBar* CreaToolbar(const char* nome, QWidget* contenitore,
                          std::initializer_list<std::pair<const char*, const char*>> pulsanti);
    void Carica();
    void ApplicaScheda();
    void ClicLavori();
    void DoppioClicLavori();
    void MostraPopupLibretto(const QPoint& puntoSchermo);
    SelezioneRighe Selezione() const;
    void MostraSelezione(const SelezioneRighe& selezione);
    void ScriviImpostazioni();
    bool SalvaAreaLavoro();

    MenuPopup* popup_;
    QTabBar* tabStrip_ = nullptr;
    QWidget* frame_[5] = {};
    QList<QToolBar*> toolbar_;
    QActionGroup* formeLettura_ = nullptr;
    Griglia* lavori_ = nullptr;
    Griglia* coordPreg_ = nullptr;
    Griglia* navig_ = nullptr;
    Griglia* flex1_ = nullptr;
    QPlainTextEdit* datiElab_ = nullptr;
    QSplitter* fr_ = nullptr;
    Mappa* map1_ = nullptr;
    StrumentiMappa* strumentiMappa_ = nullptr;
    QPushButton* stampa_ = nullptr;
    QProgressBar* progrBar_ = nullptr;
    QPushButton* btUscita_ = nullptr;
    QPrinter* stampante_ = nullptr;
    QString disegnoSfondo_; // the map's background drawing, removed by the next one
    bool librettoModificato_ = false;
    std::optional<qint64> origineAggiunte_;
    bool chiusa_ = false; // the closing steps have run
};

// The menu's "Gestione libretti PREGEO" on the open job: the job's name by its base name,
// then the window, modally.
void ApriPregeo8(StatoProgramma& stato, Interazione& interazione, QWidget* parent, MenuPopup* popup,
                 QPrinter* stampante);

} // namespace gravo
