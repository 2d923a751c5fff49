// The isolated-vertex editor EditIsolati, "Immissione vertici isolati": one grid row per
// vertex of `Vertici_isolati`, with the launching station and its readings towards the vertex,
// then the vertex, its instrument height and the readings back. Every changed reading or vertex
// name checks the row's leg; the launching station's instrument height comes from the traverse
// stations as stored when the window opened, or from a vertex of an earlier row.
#pragma once

#include "editors/core/edit_isolati_dati.h"
#include "editors/ui/editor_cella_finestra.h"

namespace gravo {

class EditIsolati : public EditorCellaFinestra {
    Q_OBJECT
public:
    EditIsolati(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

protected:
    QString Sezione() const override { return QStringLiteral("Isolati"); }
    QString TitoloScheda() const override { return QStringLiteral("Vertici Isolati"); }
    QString Intestazioni() const override;
    int ColonneDati() const override;
    TipoColonna Tipo(int colonna) const override;
    RigheCaricate LeggiRighe() override;
    QString MessaggioCaricamento(int righe) const override;
    void Consulta(std::vector<QStringList>& righe) override;
    QString DomandaMemorizza() const override;
    void Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) override;
    QString OggettoRighe() const override;
    void Verifica(int riga) override;
    void Allinea(int colonna) override;

private:
    QString modo_;
    std::vector<StazioneLancio> stazioni_;
};

void ApriEditIsolati(StatoProgramma& stato, Interazione& interazione, QMdiArea* area);

} // namespace gravo
