// The main window Main: a multiple-document frame with the menus and toolbar of the command
// table, a status bar of three panels (panel 1 the status text, panel 3 the open job) and the
// shared popup menu. Closing it is the program's end: the job windows close first, then its
// state, geometry and the recent jobs go back to the settings file.
#pragma once

#include "app/core/finestra_lavoro.h"
#include "app/core/geometria_finestra.h"
#include "app/core/id_voce.h"

#include <QMainWindow>
#include <functional>
#include <vector>

class QLabel;
class QMdiArea;

namespace gravo {

class ElencoRecenti;
class MenuFinestra;
class MenuPopup;
class TabellaComandi;
struct StatoProgramma;

class FinestraPrincipale : public QMainWindow, public FinestraLavoro {
    Q_OBJECT
public:
    FinestraPrincipale(StatoProgramma& stato, ElencoRecenti& recenti, const TabellaComandi& comandi,
                       QWidget* parent = nullptr);

    QMdiArea* areaFigli() const { return area_; }
    // Panels 1 to 3 of the status bar.
    QLabel* pannello(int numero) const;
    MenuFinestra& menu() const { return *menu_; }
    MenuPopup& Zpregeo() const { return *popup_; }

    // Applies the geometry read from the settings file; absent values keep the design ones.
    void RipristinaGeometria(const GeometriaFinestra& geometria);
    // Shows the window in the restored state (maximised by design).
    void Mostra();
    GeometriaFinestra GeometriaAttuale() const;

    // A job window that is not a child of the frame (the general-data form) adds its closing
    // step here; it runs whenever the job closes and at the program's end.
    void AggiungiChiusuraLavoro(std::function<void()> chiusura);
    // What the program's end does once the job windows have closed: the job itself closes.
    void ImpostaFineLavoro(std::function<void()> fine) { fineLavoro_ = std::move(fine); }

    void MostraLavoro(const QString& percorsoLavoro) override;
    bool ChiudiFinestreLavoro() override;
    void MostraRecenti() override;
    void EseguiEventi() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AggiornaLimiti();
    QSize DimensioneIniziale() const;

    StatoProgramma& stato_;
    ElencoRecenti& recenti_;
    StatoFinestra statoIniziale_ = StatoFinestra::Massimizzata;
    QMdiArea* area_;
    QLabel* pannelli_[3];
    MenuFinestra* menu_;
    MenuPopup* popup_;
    std::vector<std::function<void()>> chiusureLavoro_;
    std::function<void()> fineLavoro_;
};

} // namespace gravo
