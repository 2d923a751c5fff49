// The cells of a grid and the rules of the grid control the windows were written for: Rows and
// Cols, fixed rows and columns (headers and row numbers, kept as ordinary cells so that row 0 is
// read and written like any other), the current cell, column widths in twips and alignments.
// The Griglia widget shows it; record lists and block copies work on it without a window.
//
// Failures raise Errore as the control did: a row or column out of range, fixed rows or columns
// that would leave no other row or column, the removal of the last non-fixed row.
#pragma once

#include "platform/errore.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>
#include <vector>

namespace gravo {

inline constexpr long ErroreRigaGriglia = 30009;
inline constexpr long ErroreColonnaGriglia = 30010;
inline constexpr long ErroreRigheFisse = 30015;
inline constexpr long ErroreColonneFisse = 30016;
inline constexpr long ErroreUltimaRigaGriglia = 30017;

inline constexpr auto TestoErroreRiga = "Valore di riga non valido";
inline constexpr auto TestoErroreColonna = "Valore di colonna non valido";
inline constexpr auto TestoErroreRigheFisse = "Impossibile impostare le righe fisse";
inline constexpr auto TestoErroreColonneFisse = "Impossibile impostare le colonne fisse";
inline constexpr auto TestoErroreUltimaRiga = "Impossibile rimuovere l'ultima riga non fissa";

// Column alignments with the control's numbers, as the windows' alignment strings give them
// ("41141717"): horizontal position times 3 plus the vertical one.
enum class Allineamento {
    SinistraAlto = 0,
    SinistraCentro = 1,
    SinistraBasso = 2,
    CentroAlto = 3,
    CentroCentro = 4,
    CentroBasso = 5,
    DestraAlto = 6,
    DestraCentro = 7,
    DestraBasso = 8,
    Generale = 9, // text to the left, numbers to the right, both centred vertically
};

class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT
public:
    // The control's defaults: 2 × 2 cells, one fixed row and column, current cell (1, 1).
    explicit ModelloGriglia(QObject* parent = nullptr);

    int Rows() const { return static_cast<int>(celle_.size()); }
    // Fewer rows drop the last ones with their texts; new rows are empty. A count that leaves
    // no row below the fixed ones fails.
    void setRows(int righe);
    int Cols() const { return colonne_; }
    void setCols(int colonne);
    int FixedRows() const { return righeFisse_; }
    // At least one row must stay non-fixed: FixedRows = 1 on a grid of one row fails.
    void setFixedRows(int righe);
    int FixedCols() const { return colonneFisse_; }
    void setFixedCols(int colonne);

    // The current cell; any cell may be made current, fixed ones too.
    int Row() const { return riga_; }
    void setRow(int riga);
    int Col() const { return colonna_; }
    void setCol(int colonna);
    QString Text() const { return TextMatrix(riga_, colonna_); }
    void setText(const QString& testo) { setTextMatrix(riga_, colonna_, testo); }

    QString TextMatrix(int riga, int colonna) const;
    void setTextMatrix(int riga, int colonna, const QString& testo);

    // Width in twips, kept to whole pixels as on screen: 1000 reads back as 1005.
    int ColWidth(int colonna) const;
    // A negative width gives back the default width.
    void setColWidth(int colonna, int twips);
    Allineamento ColAlignment(int colonna) const;
    void setColAlignment(int colonna, Allineamento allineamento);
    // Alignment of the column's cells in the fixed rows; the column's own until set.
    Allineamento FixedAlignment(int colonna) const;
    void setFixedAlignment(int colonna, Allineamento allineamento);

    // A new row at indice (at the end when -1) whose cells are the TAB-separated pieces of the
    // text; pieces beyond the last column are dropped.
    void AddItem(const QString& voce, int indice = -1);
    void RemoveItem(int indice);
    // Empties every cell, fixed ones too; rows, columns and widths stay.
    void Clear();

    // The control's row sort, `codice` 1 to 8: generic, numeric, text without case, text with
    // case, each ascending then descending (0 or any other code leaves the grid as it is).
    // Whole rows from primaRiga to ultimaRiga move, fixed columns with them; the key is the
    // columns primaColonna to ultimaColonna from left to right. Numbers are read in the
    // locale's form or with "."; "generic" compares two cells as numbers when both read as
    // numbers, else as text without case. The sort is stable: rows that compare equal keep
    // their order.
    void Sort(int codice, int primaRiga, int ultimaRiga, int primaColonna, int ultimaColonna,
              const QLocale& locale);

    bool fissa(int riga, int colonna) const {
        return riga < righeFisse_ || colonna < colonneFisse_;
    }
    // Width in pixels, for the view.
    int larghezzaPixel(int colonna) const;
    void setLarghezzaPixel(int colonna, int pixel);
    // True while rows or columns are being added or removed: the view must not move the
    // current cell meanwhile, the model puts it back itself afterwards.
    bool inCambioStruttura() const { return cambioStruttura_; }
    // The current cell as the user moved it in the view.
    void setCellaCorrente(int riga, int colonna);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

signals:
    void cellaCorrenteCambiata(int riga, int colonna);
    void larghezzaColonnaCambiata(int colonna);

private:
    struct Colonna {
        int pixel;
        Allineamento allineamento = Allineamento::Generale;
        bool fissoProprio = false;
        Allineamento allineamentoFisso = Allineamento::Generale;
    };
    void controllaRiga(int riga) const;
    void controllaColonna(int colonna) const;
    void rimettiCellaCorrente();
    void tuttoCambiato();
    Qt::Alignment allineamentoQt(int riga, int colonna) const;

    std::vector<std::vector<QString>> celle_;
    std::vector<Colonna> formati_;
    int colonne_ = 0;
    int righeFisse_ = 0;
    int colonneFisse_ = 0;
    int riga_ = 0;
    int colonna_ = 0;
    bool cambioStruttura_ = false;
};

} // namespace gravo
