/*
 * Keeps a grid's texts, column formats, fixed counts and current cell, and serves them to Qt views
 * as a table model. Public setters check their arguments and raise Errore before changing
 * anything, so a refused call leaves the grid as it was. Changes of structure run between Qt's
 * begin and end calls with cambioStruttura_ true; rimettiCellaCorrente then brings the current
 * cell back into range and announces it. Each row of celle_ holds colonne_ texts and formati_ has
 * one entry per column: the unchecked indexing relies on both.
 */
#include "platform/modello_griglia/modello_griglia.h"

#include "platform/twips.h"

#include <QLocale>
#include <algorithm>
#include <optional>

namespace gravo {

namespace {

constexpr int LarghezzaPredefinitaPixel = 64;

[[noreturn]] void errore(long numero, const char* testo) {
    throw Errore(numero, QString::fromUtf8(testo));
}

// A text that the general alignment puts to the right: a number with "," or "." as decimal
// separator, blanks between its digits allowed, as the program shows numbers.
bool sembraNumero(const QString& testo) {
    // Only the first comma becomes a point: "1 234,5" is tried as "1234.5" and is a number, while
    // "1,234.5" turns into "1.234.5" and is not. An empty text is no number either, so it goes to
    // the left.
    QString t = testo;
    t.replace(QLatin1Char(' '), QString());
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    if (virgola >= 0)
        t[virgola] = QLatin1Char('.');
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    return ok;
}

Qt::Alignment allineamentoDi(Allineamento a, const QString& testo) {
    if (a == Allineamento::Generale)
        return (sembraNumero(testo) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // The number splits into horizontal times 3 plus vertical: 7 gives 7 / 3 = 2, right, and 7 % 3
    // = 1, centred. Generale, 9, would index past the tables, so it has to be handled before this.
    const int n = static_cast<int>(a);
    static const Qt::Alignment orizzontali[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment verticali[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return orizzontali[n / 3] | verticali[n % 3];
}

} // namespace

ModelloGriglia::ModelloGriglia(QObject* parent) : QAbstractTableModel(parent) {
    colonne_ = 2;
    celle_.assign(2, std::vector<QString>(2));
    formati_.assign(2, Colonna{LarghezzaPredefinitaPixel});
    // The members are set directly, without the checks or signals of the setters, since no view
    // can be attached yet.
    righeFisse_ = 1;
    colonneFisse_ = 1;
    riga_ = 1;
    colonna_ = 1;
}

void ModelloGriglia::controllaRiga(int riga) const {
    if (riga < 0 || riga >= Rows())
        errore(ErroreRigaGriglia, TestoErroreRiga);
}

void ModelloGriglia::controllaColonna(int colonna) const {
    if (colonna < 0 || colonna >= colonne_)
        errore(ErroreColonnaGriglia, TestoErroreColonna);
}

void ModelloGriglia::setRows(int righe) {
    // With one fixed row, 1 is refused and 2 is the least accepted; with no fixed rows even 0
    // passes. To shrink below the fixed rows, lower their number first.
    if (righe < 0 || (righeFisse_ > 0 && righe <= righeFisse_))
        errore(ErroreRigaGriglia, TestoErroreRiga);
    const int prima = Rows();
    if (righe == prima)
        return;
    cambioStruttura_ = true;
    if (righe > prima) {
        // Qt wants the first and last new positions, both included, before the data changes: from
        // 2 rows to 5 it is 2 to 4. Removal below names the rows that go in the same way, from 5
        // to 3 being rows 3 to 4.
        beginInsertRows(QModelIndex(), prima, righe - 1);
        celle_.resize(static_cast<size_t>(righe),
                      std::vector<QString>(static_cast<size_t>(colonne_)));
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), righe, prima - 1);
        celle_.resize(static_cast<size_t>(righe));
        endRemoveRows();
    }
    cambioStruttura_ = false;
    rimettiCellaCorrente();
}

void ModelloGriglia::setCols(int colonne) {
    if (colonne < 0 || (colonneFisse_ > 0 && colonne <= colonneFisse_))
        errore(ErroreColonnaGriglia, TestoErroreColonna);
    const int prima = colonne_;
    if (colonne == prima)
        return;
    cambioStruttura_ = true;
    if (colonne > prima)
        beginInsertColumns(QModelIndex(), prima, colonne - 1);
    else
        beginRemoveColumns(QModelIndex(), colonne, prima - 1);
    // The count, the cells and the formats change together between begin and end, because
    // columnCount answers from colonne_ and data from celle_. A dropped column loses its width and
    // alignments too; if added again it starts with the default width and Generale.
    colonne_ = colonne;
    for (auto& riga : celle_)
        riga.resize(static_cast<size_t>(colonne));
    formati_.resize(static_cast<size_t>(colonne), Colonna{LarghezzaPredefinitaPixel});
    if (colonne > prima)
        endInsertColumns();
    else
        endRemoveColumns();
    cambioStruttura_ = false;
    rimettiCellaCorrente();
}

void ModelloGriglia::setFixedRows(int righe) {
    if (righe < 0 || (righe > 0 && righe >= Rows()))
        errore(ErroreRigheFisse, TestoErroreRigheFisse);
    righeFisse_ = righe;
    // The fixed count decides both the flags and the alignment of cells, so the view is told that
    // all of them changed. The current cell does not move, even if it is now a fixed one.
    tuttoCambiato();
}

void ModelloGriglia::setFixedCols(int colonne) {
    if (colonne < 0 || (colonne > 0 && colonne >= colonne_))
        errore(ErroreColonneFisse, TestoErroreColonneFisse);
    colonneFisse_ = colonne;
    tuttoCambiato();
}

void ModelloGriglia::setRow(int riga) {
    controllaRiga(riga);
    setCellaCorrente(riga, colonna_);
}

void ModelloGriglia::setCol(int colonna) {
    controllaColonna(colonna);
    setCellaCorrente(riga_, colonna);
}

// Takes the cell without a range check; setRow and setCol check theirs before calling. An
// unchanged cell emits nothing, which also ends the round trip when a view answers the signal by
// setting the same cell again.
void ModelloGriglia::setCellaCorrente(int riga, int colonna) {
    if (riga == riga_ && colonna == colonna_)
        return;
    // Both halves are stored before the signal, so a listener reading Row and Col sees the new
    // pair.
    riga_ = riga;
    colonna_ = colonna;
    emit cellaCorrenteCambiata(riga_, colonna_);
}

// After rows or columns went, the current cell stays where it was when it still exists, else
// it moves to the last row or column; the view is told either way, since its own current cell
// may have moved while the rows went.
void ModelloGriglia::rimettiCellaCorrente() {
    // The inner max keeps the upper bound from falling to -1 on an empty grid, as std::clamp needs
    // bounds in order. The current row is then 0 though no such row exists, and Text() raises the
    // row error.
    riga_ = std::clamp(riga_, 0, std::max(Rows() - 1, 0));
    colonna_ = std::clamp(colonna_, 0, std::max(colonne_ - 1, 0));
    emit cellaCorrenteCambiata(riga_, colonna_);
}

QString ModelloGriglia::TextMatrix(int riga, int colonna) const {
    controllaRiga(riga);
    controllaColonna(colonna);
    return celle_[static_cast<size_t>(riga)][static_cast<size_t>(colonna)];
}

// Alignment is announced together with the text because under Generale it depends on it: replacing
// "abc" with "12" moves the cell's text from left to right.
void ModelloGriglia::setTextMatrix(int riga, int colonna, const QString& testo) {
    controllaRiga(riga);
    controllaColonna(colonna);
    celle_[static_cast<size_t>(riga)][static_cast<size_t>(colonna)] = testo;
    // One list for every change: grids of tens of thousands of cells are filled a cell at a time.
    static const QList<int> ruoli{Qt::DisplayRole, Qt::TextAlignmentRole};
    const QModelIndex i = index(riga, colonna);
    emit dataChanged(i, i, ruoli);
}

int ModelloGriglia::ColWidth(int colonna) const {
    return TwipsDaPixel(larghezzaPixel(colonna));
}

void ModelloGriglia::setColWidth(int colonna, int twips) {
    setLarghezzaPixel(colonna, twips < 0 ? LarghezzaPredefinitaPixel : PixelDaTwips(twips));
}

int ModelloGriglia::larghezzaPixel(int colonna) const {
    controllaColonna(colonna);
    return formati_[static_cast<size_t>(colonna)].pixel;
}

void ModelloGriglia::setLarghezzaPixel(int colonna, int pixel) {
    controllaColonna(colonna);
    Colonna& f = formati_[static_cast<size_t>(colonna)];
    // A negative width becomes 0 here, unlike in setColWidth, where it means the default. Limiting
    // it before the comparison means that -5 on a column already at 0 emits nothing.
    pixel = std::max(pixel, 0);
    if (f.pixel == pixel)
        return;
    f.pixel = pixel;
    emit larghezzaColonnaCambiata(colonna);
}

Allineamento ModelloGriglia::ColAlignment(int colonna) const {
    controllaColonna(colonna);
    return formati_[static_cast<size_t>(colonna)].allineamento;
}

void ModelloGriglia::setColAlignment(int colonna, Allineamento allineamento) {
    controllaColonna(colonna);
    formati_[static_cast<size_t>(colonna)].allineamento = allineamento;
    // The fixed rows are included, since they follow this alignment until they have their own. An
    // empty grid has no valid index to announce.
    if (Rows() > 0)
        emit dataChanged(index(0, colonna), index(Rows() - 1, colonna), {Qt::TextAlignmentRole});
}

Allineamento ModelloGriglia::FixedAlignment(int colonna) const {
    controllaColonna(colonna);
    const Colonna& f = formati_[static_cast<size_t>(colonna)];
    return f.fissoProprio ? f.allineamentoFisso : f.allineamento;
}

void ModelloGriglia::setFixedAlignment(int colonna, Allineamento allineamento) {
    controllaColonna(colonna);
    Colonna& f = formati_[static_cast<size_t>(colonna)];
    // From here on setColAlignment no longer reaches this column's fixed cells, even if the value
    // set is Generale. The flag lasts as long as the column does.
    f.fissoProprio = true;
    f.allineamentoFisso = allineamento;
    if (righeFisse_ > 0)
        emit dataChanged(index(0, colonna), index(righeFisse_ - 1, colonna),
                         {Qt::TextAlignmentRole});
}

void ModelloGriglia::AddItem(const QString& voce, int indice) {
    if (indice == -1)
        indice = Rows();
    // An index equal to Rows() is valid and appends. Fixed rows are only a count from the top, so
    // inserting at 0 with one fixed row makes the new row the fixed one and the old header an
    // ordinary row.
    if (indice < 0 || indice > Rows())
        errore(ErroreRigaGriglia, TestoErroreRiga);
    // The row is made at full width first, so cells without a piece stay empty: "a", TAB, "b" on
    // four columns leaves the last two blank.
    std::vector<QString> riga(static_cast<size_t>(colonne_));
    const QStringList pezzi = voce.split(QLatin1Char('\t'));
    for (qsizetype c = 0; c < pezzi.size() && c < colonne_; ++c)
        riga[static_cast<size_t>(c)] = pezzi[c];
    cambioStruttura_ = true;
    beginInsertRows(QModelIndex(), indice, indice);
    celle_.insert(celle_.begin() + indice, std::move(riga));
    endInsertRows();
    cambioStruttura_ = false;
    // The current cell keeps its row number, not its text: after an insertion above it, it stands
    // on the row that was before it.
    rimettiCellaCorrente();
}

void ModelloGriglia::RemoveItem(int indice) {
    controllaRiga(indice);
    // One non-fixed row must remain: with one fixed row, 3 rows can lose one and 2 cannot. The
    // count applies even when the row to remove is itself fixed, in which case the next row takes
    // its place among the fixed ones.
    if (Rows() - righeFisse_ < 2)
        errore(ErroreUltimaRigaGriglia, TestoErroreUltimaRiga);
    cambioStruttura_ = true;
    beginRemoveRows(QModelIndex(), indice, indice);
    celle_.erase(celle_.begin() + indice);
    endRemoveRows();
    cambioStruttura_ = false;
    rimettiCellaCorrente();
}

void ModelloGriglia::Clear() {
    for (auto& riga : celle_)
        std::fill(riga.begin(), riga.end(), QString());
    tuttoCambiato();
}

namespace {

// A cell read as a number: in the locale's form (grouping allowed) or with "." as decimal
// point; blanks around are ignored.
std::optional<double> NumeroCella(const QString& testo, const QLocale& locale) {
    const QString pulito = testo.trimmed();
    bool ok = false;
    // The locale's reading comes first: where "." groups thousands, "1.234" is 1234, while "1.5"
    // is no valid grouping and falls through to the second reading as 1.5.
    double valore = locale.toDouble(pulito, &ok);
    if (!ok)
        valore = QLocale::c().toDouble(pulito, &ok);
    return ok ? std::optional<double>(valore) : std::nullopt;
}

int ConfrontaNumeri(double a, double b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// -1, 0 or 1 as the first cell sorts before, with or after the second, ascending.
int ConfrontaCelle(int tipo, const QString& a, const QString& b, const QLocale& locale) {
    switch (tipo) {
    case 0: { // generic
        const auto na = NumeroCella(a, locale);
        const auto nb = NumeroCella(b, locale);
        if (na && nb)
            return ConfrontaNumeri(*na, *nb);
        return a.compare(b, Qt::CaseInsensitive);
    }
    case 1: // numeric: a text that is no number counts 0
        return ConfrontaNumeri(NumeroCella(a, locale).value_or(0.0),
                               NumeroCella(b, locale).value_or(0.0));
    case 2:
        return a.compare(b, Qt::CaseInsensitive);
    default:
        return a.compare(b, Qt::CaseSensitive);
    }
}

} // namespace

void ModelloGriglia::Sort(int codice, int primaRiga, int ultimaRiga, int primaColonna,
                          int ultimaColonna, const QLocale& locale) {
    // Tested before the ranges, so a code that sorts nothing never raises, whatever rows and
    // columns come with it.
    if (codice < 1 || codice > 8)
        return;
    controllaRiga(primaRiga);
    controllaRiga(ultimaRiga);
    controllaColonna(primaColonna);
    controllaColonna(ultimaColonna);
    if (primaRiga > ultimaRiga)
        std::swap(primaRiga, ultimaRiga);
    if (primaColonna > ultimaColonna)
        std::swap(primaColonna, ultimaColonna);
    // Codes go in pairs, odd ascending and even descending: 5 and 6 both give type 2, text without
    // case, and 6 is the descending one.
    const int tipo = (codice - 1) / 2;
    const bool decrescente = codice % 2 == 0;
    // Later key columns count only while the earlier ones are equal. Fully equal rows return false
    // in both directions, as std::stable_sort requires; descending flips the test rather than
    // reversing the result, so equal rows keep their order there too.
    const auto prima = [&](const std::vector<QString>& a, const std::vector<QString>& b) {
        for (int c = primaColonna; c <= ultimaColonna; ++c) {
            const auto i = static_cast<size_t>(c);
            const int esito = ConfrontaCelle(tipo, a[i], b[i], locale);
            if (esito != 0)
                return decrescente ? esito > 0 : esito < 0;
        }
        return false;
    };
    std::stable_sort(celle_.begin() + primaRiga, celle_.begin() + ultimaRiga + 1, prima);
    // All columns are announced, not just the key ones, because whole rows moved. The current cell
    // stays at its position and may now show another row's text.
    emit dataChanged(index(primaRiga, 0), index(ultimaRiga, colonne_ - 1));
}

void ModelloGriglia::tuttoCambiato() {
    if (Rows() > 0 && colonne_ > 0)
        emit dataChanged(index(0, 0), index(Rows() - 1, colonne_ - 1));
}

int ModelloGriglia::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows();
}

int ModelloGriglia::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colonne_;
}

Qt::Alignment ModelloGriglia::allineamentoQt(int riga, int colonna) const {
    // Only the row decides: a cell in a fixed column below the fixed rows follows the column's
    // ordinary alignment.
    const Allineamento a = riga < righeFisse_ ? FixedAlignment(colonna) : ColAlignment(colonna);
    return allineamentoDi(a, celle_[static_cast<size_t>(riga)][static_cast<size_t>(colonna)]);
}

QVariant ModelloGriglia::data(const QModelIndex& indice, int ruolo) const {
    // Turns away invalid, foreign or out-of-range indexes before celle_ is read without bounds
    // checks.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid))
        return {};
    if (ruolo == Qt::DisplayRole)
        return celle_[static_cast<size_t>(indice.row())][static_cast<size_t>(indice.column())];
    if (ruolo == Qt::TextAlignmentRole)
        return static_cast<int>(allineamentoQt(indice.row(), indice.column()));
    return {};
}

// Fixed cells cannot be selected nor reached with the arrows or a click, as on the control.
Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& indice) const {
    if (!indice.isValid() || fissa(indice.row(), indice.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace gravo
