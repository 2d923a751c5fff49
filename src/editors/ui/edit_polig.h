// The traverse editor EditPolig, "Immissione Poligonale": one grid row per station of
// `Poligonale`, in traverse order. The first station's back readings and the last one's fore
// readings take no typing (a double click still edits them). Every changed reading checks the
// leg arriving at its row against the job's tolerance and says the result under the buttons.
#pragma once

#include "editors/ui/editor_cella_finestra.h"

namespace gravo {

class EditPolig : public EditorCellaFinestra {
    Q_OBJECT
public:
    EditPolig(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

protected:
    QString Sezione() const override { return QStringLiteral("Poligonale"); }
    QString TitoloScheda() const override { return QStringLiteral("Vertici di Poligonale"); }
    QString Intestazioni() const override;
    int ColonneDati() const override;
    TipoColonna Tipo(int colonna) const override;
    QString MotivoCellaChiusa(int riga, int colonna) const override;
    RigheCaricate LeggiRighe() override;
    QString MessaggioCaricamento(int righe) const override;
    void Consulta(std::vector<QStringList>& righe) override;
    QString DomandaMemorizza() const override;
    void Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) override;
    QString OggettoRighe() const override;
    void Verifica(int riga) override;
    void Allinea(int colonna) override;

private:
    QString modo_; // the job's calculation mode when the window opened
};

// The menu command: the window as a child of the area, or the open one brought to the front.
void ApriEditPolig(StatoProgramma& stato, Interazione& interazione, QMdiArea* area);

} // namespace gravo
