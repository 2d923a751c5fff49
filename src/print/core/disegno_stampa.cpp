/*
 * Turns primitives given in rows and columns into drawing calls in twips on one surface. Positions
 * go through punto, which reads the job's cell at each call, and line widths through punti. Texts
 * are measured in the current font, shortened where a limit is given, then shifted left by all or
 * half of their width to align them. Font and colour stay from call to call, so the header and the
 * setters must come before the drawing they are meant for.
 */
#include "print/core/disegno_stampa.h"

#include "platform/superficie/superficie_stampa.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/lavoro_stampa.h"

#include <QRectF>
#include <algorithm>
#include <cmath>

namespace gravo {
namespace {

// Shadow of a box: offsets in rows and columns from its corners.
constexpr float OmbraSinistra = 0.35f;
constexpr float OmbraAlto = 0.25f;
constexpr float OmbraScostamento = 0.1f;

// A width in dots, rounded halves to even as the printer takes it; at least one dot, and no
// more than a sheet could hold.
int Punti(double valore) {
    // Clamping first keeps the cast within the range of int. A width of 0.3 gives 1 dot, 2.5 gives
    // 2 and 3.5 gives 4.
    const double arrotondato = std::nearbyint(std::clamp(valore, 1.0, 100000.0));
    return static_cast<int>(arrotondato);
}

// Walks the integer part from its right end and puts a blank after every third character; the
// decimals are set aside first and stay ungrouped. "1234567.5" becomes "1 234 567.5". "123456"
// becomes " 123 456": the leading blank does no harm, because stampaNumero aligns the right end.
QString GruppiDiTre(const QString& numero) {
    const qsizetype punto = numero.indexOf(QLatin1Char('.'));
    const QString intera = punto < 0 ? numero : numero.left(punto);
    QString risultato = punto < 0 ? QString() : numero.mid(punto);
    int presi = 0;
    for (qsizetype i = intera.size() - 1; i >= 0; --i) {
        risultato.prepend(intera[i]);
        if (++presi % 3 == 0)
            risultato.prepend(QLatin1Char(' '));
    }
    return risultato;
}

} // namespace

// Only stores what it is given: LavoroStampa builds its targets from its own initializer list,
// when its later members do not exist yet, so nothing may be read from lavoro here. The surface
// may be null until impostaSuperficie, but measuring and drawing need one.
DisegnoStampa::DisegnoStampa(LavoroStampa& lavoro, Modo modo, SuperficieStampa* superficie)
    : lavoro_(lavoro), modo_(modo), superficie_(superficie) {}

SuperficieStampa& DisegnoStampa::destinazione() {
    Q_ASSERT(superficie_);
    return *superficie_;
}

double DisegnoStampa::larghezzaTesto(const QString& testo) const {
    Q_ASSERT(superficie_);
    return superficie_->larghezzaTesto(carattere_, testo);
}

double DisegnoStampa::altezzaTesto() const {
    Q_ASSERT(superficie_);
    return superficie_->altezzaTesto(carattere_);
}

// With a cell 240 high and 120 wide, row 3 and column 10 give x 1200 and y 720.
QPointF DisegnoStampa::punto(float riga, float colonna) const {
    return {static_cast<double>(colonna * lavoro_.LarghezzaColonna),
            static_cast<double>(riga * lavoro_.AltezzaRiga)};
}

int DisegnoStampa::punti(float spessore) const {
    // At a zoom of 0.4 a width of 5 becomes 2 dots, while a width of 1 would be 0.4 and is raised
    // to 1.
    if (modo_ == Modo::Anteprima)
        return Punti(lavoro_.FattoreZoom * spessore);
    return Punti(spessore);
}

QString DisegnoStampa::accorcia(QString testo, float larghezzaMassima) const {
    if (larghezzaMassima == 0.0f)
        return testo;
    const double limite = static_cast<double>(larghezzaMassima * lavoro_.LarghezzaColonna);
    // Measures again after each character removed, since widths depend on the font. A text exactly
    // as wide as the limit is kept, and one whose first character is already too wide ends up
    // empty.
    while (!testo.isEmpty() && larghezzaTesto(testo) > limite)
        testo.chop(1);
    return testo;
}

void DisegnoStampa::intestazionePagina(const DatiIntestazione& dati) {
    lavoro_.AltezzaRiga = dati.altezzaRiga;
    lavoro_.LarghezzaColonna = dati.larghezzaColonna;
    // A blank name or a size of 0 leaves the font as it was, while the three styles below are
    // overwritten by every header.
    if (!dati.carattere.trimmed().isEmpty())
        impostaCarattere(dati.carattere);
    if (dati.dimensione != 0.0f)
        impostaDimensione(dati.dimensione);
    impostaGrassetto(dati.grassetto);
    impostaSottolineato(dati.sottolineato);
    impostaCorsivo(dati.corsivo);
}

void DisegnoStampa::impostaCarattere(const QString& nome) {
    carattere_.nome = nome;
}

void DisegnoStampa::impostaDimensione(float punti) {
    carattere_.dimensione = punti;
}

void DisegnoStampa::impostaGrassetto(std::int16_t attivo) {
    carattere_.grassetto = attivo != 0;
}

void DisegnoStampa::impostaSottolineato(std::int16_t attivo) {
    carattere_.sottolineato = attivo != 0;
}

void DisegnoStampa::impostaCorsivo(std::int16_t attivo) {
    carattere_.corsivo = attivo != 0;
}

// The fill colour is dropped; only the foreground is kept for the texts and lines that follow.
void DisegnoStampa::impostaColori(std::int32_t, std::int32_t primoPiano) {
    colore_ = static_cast<std::uint32_t>(primoPiano);
}

void DisegnoStampa::stampaTestoStile(float riga, float colonna, float larghezzaMassima,
                                     float dimensione, std::int16_t allineamento,
                                     const QString& stile, const QString& testo) {
    // The style holds for this text only, so the current font is put back at the end. It has to be
    // in place before accorcia and larghezzaTesto, which measure with carattere_.
    const Carattere prima = carattere_;
    // One character per style, in the order bold, italic, underlined: "101" is bold and
    // underlined. A string that is too short leaves the missing styles off.
    carattere_.grassetto = stile.mid(0, 1) == QLatin1String("1");
    carattere_.corsivo = stile.mid(1, 1) == QLatin1String("1");
    carattere_.sottolineato = stile.mid(2, 1) == QLatin1String("1");
    carattere_.dimensione = dimensione;
    const QString t = accorcia(testo, larghezzaMassima);
    QPointF p = punto(riga, colonna);
    // 1 ends the text at the column, 0 starts it there and any other value centres it on the
    // column.
    if (allineamento == 1)
        p.rx() -= larghezzaTesto(t);
    else if (allineamento != 0)
        p.rx() -= larghezzaTesto(t) / 2;
    destinazione().disegnaTesto(carattere_, colore_, p, t);
    carattere_ = prima;
}

void DisegnoStampa::stampaTestoSinistra(float riga, float colonna, float larghezzaMassima,
                                        const QString& testo) {
    destinazione().disegnaTesto(carattere_, colore_, punto(riga, colonna),
                                accorcia(testo, larghezzaMassima));
}

void DisegnoStampa::stampaTestoDestra(float riga, float colonna, float percentuale,
                                      const QString& testo) {
    // The percentage pulls the right edge back towards the page's left side: column 50 with a cell
    // 120 wide ends at 6000 for 0 and at 5400 for 10. The text is not shortened.
    const double x = (1.0 - percentuale / 100.0) * colonna * lavoro_.LarghezzaColonna;
    destinazione().disegnaTesto(carattere_, colore_,
                                {x - larghezzaTesto(testo), punto(riga, colonna).y()}, testo);
}

void DisegnoStampa::stampaTestoCentro(float riga, float colonna, float larghezzaMassima,
                                      const QString& testo) {
    const QString t = accorcia(testo, larghezzaMassima);
    QPointF p = punto(riga, colonna);
    p.rx() -= larghezzaTesto(t) / 2;
    destinazione().disegnaTesto(carattere_, colore_, p, t);
}

void DisegnoStampa::stampaNumero(float riga, float colonna, const QString& numero) {
    if (numero.trimmed().isEmpty())
        return;
    QString t = numero;
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    // Val and GruppiDiTre both look for ".", so the comma is replaced before either of them runs.
    // "12345,5" prints as "12 345.5", and "0,00" reads as 0 and prints nothing.
    if (virgola >= 0)
        t[virgola] = QLatin1Char('.');
    if (Val(t) == 0.0)
        return;
    const QString testo = GruppiDiTre(t);
    QPointF p = punto(riga, colonna);
    p.rx() -= larghezzaTesto(testo);
    destinazione().disegnaTesto(carattere_, colore_, p, testo);
}

void DisegnoStampa::linea(QPointF da, QPointF a, float spessore) {
    destinazione().disegnaLinea(da, a, punti(spessore), colore_);
}

void DisegnoStampa::stampaRiquadro(float riga1, float colonna1, float riga2, float colonna2,
                                   float spessore, std::int16_t ombra) {
    destinazione().disegnaRiquadro(QRectF(punto(riga1, colonna1), punto(riga2, colonna2)),
                                   punti(spessore), colore_);
    if (ombra != 1)
        return;
    // The shadow is two lines of double width, just outside the bottom and right sides. For rows 2
    // to 5 and columns 1 to 10 the lower one runs at row 5.1 from column 1.35 to 10.1, the right
    // one at column 10.1 from row 2.25 to 5.1, so they meet at the corner.
    const float basso = riga2 + OmbraScostamento;
    const float destra = colonna2 + OmbraScostamento;
    linea(punto(basso, colonna1 + OmbraSinistra), punto(basso, destra), 2 * spessore);
    linea(punto(riga1 + OmbraAlto, destra), punto(basso, destra), 2 * spessore);
}

void DisegnoStampa::stampaLineaOrizzontale(float riga, float colonna1, float colonna2,
                                           float spessore) {
    linea(punto(riga, colonna1), punto(riga, colonna2), spessore);
}

void DisegnoStampa::stampaLineaVerticale(float colonna, float riga1, float riga2, float spessore) {
    linea(punto(riga1, colonna), punto(riga2, colonna), spessore);
}

void DisegnoStampa::stampaImmagine(float riga, float colonna, float larghezza, float altezza,
                                   const QString& percorso) {
    // Width counts columns and height counts rows: 3 by 2 on a cell 120 wide and 240 high gives a
    // picture of 360 by 480 twips.
    const QPointF angolo = punto(riga, colonna);
    destinazione().disegnaImmagine(
        QRectF(angolo, QSizeF(larghezza * lavoro_.LarghezzaColonna, altezza * lavoro_.AltezzaRiga)),
        percorso);
}

} // namespace gravo
