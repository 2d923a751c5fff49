// The record list FconsCOD, "Elenco codici": the rows of one table, or of a query handed by the
// window that opens it, in a read-only grid of at most 2000 rows, numbered from 1, with the field
// names as headers and the key `Chiave` left out. In pick mode Enter or a double click hands back
// the current row's column 1 (the first field after the key) and closes the list. F2 shows the
// current cell whole in the cell zoom. Esc closes.
#pragma once

#include "app/core/consultazione.h"

#include <QDialog>
#include <optional>

namespace gravo {

class Griglia;
class Interazione;
struct StatoProgramma;

enum class ModoConsultazione { Consultazione, Scelta };

class FconsCOD : public QDialog {
    Q_OBJECT
public:
    FconsCOD(StatoProgramma& stato, Interazione& interazione, int tabellaConsultazione,
             SqlConsultazione sqlConsultazione, ModoConsultazione modo, QWidget* parent);

    // Reads the rows. A query that fails shows the error box and gives false: the list does not
    // open. A query without rows leaves the window empty (no grid).
    bool Carica();
    // The picked row's column 1; none when nothing was picked.
    const std::optional<QString>& CodiceScelto() const { return codiceScelto_; }

    Griglia* Gri() const { return gri_; }

private:
    void Scegli();
    void Zoom();

    StatoProgramma& stato_;
    Interazione& interazione_;
    int tabella_;
    SqlConsultazione query_;
    ModoConsultazione modo_;
    std::optional<QString> codiceScelto_;
    Griglia* gri_;
};

// Shows the record list modal on the table (its rows in key order, or those of the query) and
// gives the picked row's column 1 in pick mode; none when nothing was picked, in browse mode and
// when the list could not open.
std::optional<QString> ConsultaTabella(StatoProgramma& stato, Interazione& interazione,
                                       int tabellaConsultazione,
                                       const SqlConsultazione& sqlConsultazione,
                                       ModoConsultazione modo, QWidget* parent);

} // namespace gravo
