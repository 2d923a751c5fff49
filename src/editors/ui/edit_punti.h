// The points editor EditPunti, "Immissione Punti Battuti": the points measured from one
// station at a time, chosen in the station list beside the row buttons. One window edits the
// readings (`Punti_battuti`), another the rectangular coordinates (`Coordinate_punti`); each
// takes its table from TabellaSorgente when it opens and keeps it, so both may be open
// together. Repeated names are marked with "*" when saved, "&Rinumera punti" renumbers the
// numeric names after the station's number, and the right mouse button pastes rows copied
// from a spreadsheet.
#pragma once

#include "editors/ui/editor_cella_finestra.h"

class QComboBox;

namespace gravo {

class MenuPopup;

class EditPunti : public EditorCellaFinestra {
    Q_OBJECT
public:
    // `popup`: the main window's shared popup menu; without one the paste is offered by no
    // menu.
    EditPunti(StatoProgramma& stato, Interazione& interazione, MenuPopup* popup, QWidget* parent);

    // Builds the station list and loads its first station; a failure shows the error box and
    // gives false.
    bool Apri();

    int Tabella() const { return tabella_; }
    QComboBox* Stazione() const { return stazione_; }
    const QString& StazioneCorrente() const { return corrente_; }

    // The clipboard's rows appended to the grid.
    void IncollaAppunti();
    // A pick in the station list: saves a changed grid (with its question), then loads `nome`.
    void CambiaStazione(const QString& nome);

protected:
    QString Sezione() const override;
    QString TitoloScheda() const override { return QStringLiteral("Punti da Stazione"); }
    QString Intestazioni() const override;
    int ColonneDati() const override;
    TipoColonna Tipo(int colonna) const override;
    TagEditor TagCella(int colonna) const override;
    RigheCaricate LeggiRighe() override;
    QString MessaggioCaricamento(int) const override { return {}; }
    void Consulta(std::vector<QStringList>& righe) override;
    QString DomandaConsultazione() const override;
    QString DomandaMemorizza() const override;
    bool Accettabile(const std::vector<QStringList>& righe) override;
    void Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) override;
    QString OggettoRighe() const override;
    void Verifica(int) override {}
    void Allinea(int colonna) override;
    void Invio() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void MenuIncolla(const QPoint& puntoSchermo);

    int tabella_;
    QString modo_; // the job's calculation mode when the window opened
    MenuPopup* popup_;
    QComboBox* stazione_;
    QStringList stazioni_;
    QString corrente_;
};

// The menu commands: the window of the table in TabellaSorgente as a child of the area, or the
// open one brought to the front.
void ApriEditPunti(StatoProgramma& stato, Interazione& interazione, MenuPopup* popup,
                   QMdiArea* area);

} // namespace gravo
