/*
 * Lays out a grid as a paged report on a print job. Two fixed tables, Catalogo and Misurate, say
 * where each column goes and how its cells are written. Stampa opens the job, measures the
 * character cell and feeds the grid's rows to Impaginazione, which starts a page when the last one
 * is full and sends each cell through TestoCella and Testo. Positions are report rows and columns
 * in units of that cell, so the body font must be set before measuring, and the cell before
 * anything is placed.
 */
#include "fiducial/core/stampa_catalogo_pf.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

#include <QDate>
#include <vector>

namespace gravo {

namespace {

constexpr float PrimaRigaDati = 11;
constexpr float UltimaRigaDati = 81;
constexpr float InizioLinee = 4.5f;
constexpr float SpessoreLinea = 4;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

enum class Posto { Sinistra, Centro, Destra };

// How a cell is printed. A coordinate is a number, but a point without it prints it blank (as
// the user's catalogue does), never as 0.000.
enum class Forma { Come, Numero, Coordinata, Minuscolo, Pulito };

// Heading and cell have their own alignment and position: in Misurate the heading "Fg" is centred
// on 13 while its numbers end at 14.
struct ColonnaStampa {
    int colonna; // of the grid
    const char* intestazione;
    Posto postoIntestazione;
    float colonnaIntestazione;
    Forma forma;
    Posto postoCella;
    float colonnaCella;
    float larghezzaMassima; // report columns; 0 = no cut
};

// Impaginazione keeps a reference to the report, so it must outlive the printing; the two below
// are function statics and do.
struct Rapporto {
    const char* titolo;
    float dimensione; // body font size
    float destra;     // right end of the lines
    Posto postoDataPagina;
    float colonnaDataPagina;
    std::vector<ColonnaStampa> colonne;
};

// The cuts keep the free texts off their neighbours. The description starts at 21 and may take 15
// columns, so it ends by 36, ahead of the X coordinate that ends at 43; the notes run from 65 to
// 74 at most, and the next column starts at 76.
const Rapporto& Catalogo() {
    static const Rapporto r{
        TitoloCatalogoPF,
        7,
        90.5f,
        Posto::Destra,
        90,
        {
            {0, "Com.", Posto::Sinistra, 5, Forma::Come, Posto::Sinistra, 5, 0},
            {1, "Fg.", Posto::Sinistra, 9, Forma::Come, Posto::Sinistra, 9, 0},
            {2, "N.", Posto::Sinistra, 12, Forma::Come, Posto::Sinistra, 12, 0},
            {3, "Sigla", Posto::Sinistra, 15, Forma::Come, Posto::Sinistra, 15, 0},
            {4, "Descrizione", Posto::Sinistra, 21, Forma::Minuscolo, Posto::Sinistra, 21, 15},
            {5, "COORD. X", Posto::Destra, 43, Forma::Coordinata, Posto::Destra, 43, 0},
            {6, "COORD. Y", Posto::Destra, 50, Forma::Coordinata, Posto::Destra, 50, 0},
            {7, "Att.", Posto::Sinistra, 51, Forma::Come, Posto::Sinistra, 51, 0},
            {8, "n.1", Posto::Destra, 55, Forma::Pulito, Posto::Destra, 55, 0},
            {9, "n.2", Posto::Destra, 57, Forma::Pulito, Posto::Destra, 57, 0},
            {10, "Data", Posto::Centro, 61, Forma::Come, Posto::Centro, 61, 0},
            {11, "NOTE", Posto::Sinistra, 65, Forma::Minuscolo, Posto::Sinistra, 65, 9},
            {12, "Desc. Quota", Posto::Sinistra, 76, Forma::Minuscolo, Posto::Sinistra, 76, 9},
            {13, "Att.", Posto::Centro, 85, Forma::Come, Posto::Centro, 85, 0},
            {14, "Quota", Posto::Destra, 90, Forma::Come, Posto::Destra, 90, 0},
        }};
    return r;
}

// Starts from grid column 1, so column 0 of this grid is not printed. No column here is cut.
const Rapporto& Misurate() {
    static const Rapporto r{
        TitoloMisurate,
        8,
        76.5f,
        Posto::Sinistra,
        67,
        {
            {1, "Com.", Posto::Centro, 7, Forma::Come, Posto::Sinistra, 6, 0},
            {2, "Sez.", Posto::Centro, 10, Forma::Come, Posto::Centro, 10, 0},
            {3, "Fg", Posto::Centro, 13, Forma::Come, Posto::Destra, 14, 0},
            {4, "All.", Posto::Centro, 16, Forma::Come, Posto::Centro, 16, 0},
            {5, "PF", Posto::Centro, 19, Forma::Come, Posto::Destra, 20, 0},
            {6, "Com.", Posto::Centro, 24, Forma::Come, Posto::Sinistra, 23, 0},
            {7, "Sez.", Posto::Centro, 27, Forma::Come, Posto::Centro, 27, 0},
            {8, "Fg", Posto::Centro, 30, Forma::Come, Posto::Destra, 31, 0},
            {9, "All.", Posto::Centro, 33, Forma::Come, Posto::Centro, 33, 0},
            {10, "PF", Posto::Centro, 36, Forma::Come, Posto::Destra, 37, 0},
            {11, "Prot./Uff.", Posto::Centro, 45, Forma::Come, Posto::Sinistra, 40, 0},
            {12, "Misurata", Posto::Centro, 57, Forma::Numero, Posto::Destra, 59, 0},
            {13, "Scarto", Posto::Centro, 65, Forma::Numero, Posto::Destra, 67, 0},
        }};
    return r;
}

void Testo(LavoroStampa& lavoro, Posto posto, float riga, float colonna, float massima,
           const QString& testo) {
    switch (posto) {
    case Posto::Sinistra:
        StampaTestoSinistra(lavoro, riga, colonna, massima, testo);
        break;
    case Posto::Centro:
        StampaTestoCentro(lavoro, riga, colonna, massima, testo);
        break;
    case Posto::Destra:
        // `massima` is not passed on, so right-aligned text is not cut. The right-aligned columns
        // of both tables have 0 there; a width given to one would have no effect.
        StampaTestoDestra(lavoro, riga, colonna, 0, testo);
        break;
    }
}

QString TestoCella(Forma forma, const QString& cella) {
    switch (forma) {
    case Forma::Coordinata:
        // A blank coordinate leaves here with no text; one with a value falls through to the
        // picture shared with Numero.
        if (cella.trimmed().isEmpty())
            return {};
        [[fallthrough]];
    case Forma::Numero:
        return FormattaRiga(U("######0.000"), NormalizzaNumero(cella), NumeroLargo::Intero).riga;
    case Forma::Minuscolo:
        return cella.toLower();
    case Forma::Pulito:
        return cella.trimmed();
    case Forma::Come:
        break;
    }
    // Come gives the cell just as the grid holds it, outer blanks included, whereas Pulito trims
    // them.
    return cella;
}

class Impaginazione {
public:
    // The date text is built once, so all the pages of a job carry the same day.
    Impaginazione(const Rapporto& rapporto, LavoroStampa& lavoro, const QDate& oggi)
        : r_(rapporto), lavoro_(lavoro), data_(U("DATA ") + oggi.toString(U("d/M/yyyy"))) {}

    void riga(const ModelloGriglia& griglia, int i) {
        // The test comes before the step. With riga_ at 80 the row still goes to 81, the last of
        // the page; the next one finds 81 and starts a new page.
        if (riga_ > UltimaRigaDati - 1)
            intestazione();
        ++riga_;
        for (const ColonnaStampa& c : r_.colonne)
            Testo(lavoro_, c.postoCella, riga_, c.colonnaCella, c.larghezzaMassima,
                  TestoCella(c.forma, griglia.TextMatrix(i, c.colonna)));
    }

    void fine() {
        // With no page started riga_ is still 1000, and the closing line would be drawn at row
        // 1001.5.
        if (pagine_ > 0)
            linea(riga_ + 1.5f);
    }

private:
    void linea(float riga) {
        StampaLineaOrizzontale(lavoro_, riga, InizioLinee, r_.destra, SpessoreLinea);
    }

    // Closes the page before, if there is one, then draws the heading and leaves the body font,
    // normal weight and riga_ as the data rows need them. The rows set no font themselves, so a
    // change made here must be undone before the end.
    void intestazione() {
        if (pagine_ > 0) {
            linea(riga_ + 1.5f);
            NuovaPagina(lavoro_);
        }
        ++pagine_;
        linea(4.5f);
        // Printed in the body font, which Stampa has set for the first page and the previous
        // heading has left for the later ones.
        Testo(lavoro_, r_.postoDataPagina, 5, r_.colonnaDataPagina, 0, data_);
        ImpostaCarattere(lavoro_, U("Arial"));
        ImpostaGrassetto(lavoro_, -1);
        ImpostaDimensione(lavoro_, 10);
        StampaTestoSinistra(lavoro_, 6, 6, 0, U(r_.titolo));
        ImpostaCarattere(lavoro_, U("Times New Roman"));
        ImpostaGrassetto(lavoro_, 0);
        // The title alone uses Arial at size 10; from here on the heading is in the body size that
        // the cell was measured with.
        ImpostaDimensione(lavoro_, r_.dimensione);
        Testo(lavoro_, r_.postoDataPagina, 7, r_.colonnaDataPagina, 0,
              U("Pagina n. ") + QString::number(pagine_));
        linea(8.5f);
        ImpostaGrassetto(lavoro_, -1);
        for (const ColonnaStampa& c : r_.colonne)
            Testo(lavoro_, c.postoIntestazione, 9, c.colonnaIntestazione, 0, U(c.intestazione));
        ImpostaGrassetto(lavoro_, 0);
        linea(10.5f);
        // One above the first data row, because riga() steps forward before it prints: 10 becomes
        // 11.
        riga_ = PrimaRigaDati - 1;
    }

    const Rapporto& r_;
    LavoroStampa& lavoro_;
    QString data_;
    int pagine_ = 0;
    float riga_ = 1000; // above the last data row: the first row starts a page
};

void Stampa(const Rapporto& rapporto, const ModelloGriglia& griglia, LavoroStampa& lavoro,
            const QDate& oggi) {
    // Stays 1 while the job is recorded and goes back to 0 both on success and on failure.
    lavoro.FileSpool = 1;
    IniziaStampa(lavoro);
    ImpostaCarattere(lavoro, U("Times New Roman"));
    LeggiDimensioniStampante(lavoro);
    ImpostaDimensione(lavoro, rapporto.dimensione);
    // Height and width are taken with the body font and size current. They stay fixed for the
    // whole job, so the larger title does not shift the rows or columns.
    lavoro.AltezzaRiga = static_cast<float>(AltezzaTesto(lavoro));
    lavoro.LarghezzaColonna = static_cast<float>(LarghezzaTesto(lavoro, U("M")));
    // Every page carries the cell it was laid out with, the first one too.
    IntestazionePagina(lavoro);
    Impaginazione pagine(rapporto, lavoro, oggi);
    try {
        // Row 0 of the grid is left out; the printed headings come from the report's table. A grid
        // with row 0 alone never enters the loop, and no heading is drawn.
        for (int i = 1; i < griglia.Rows(); ++i)
            pagine.riga(griglia, i);
        pagine.fine();
        FineStampa(lavoro);
    } catch (...) {
        // Only the flag is put back here; the failure itself goes on to the caller.
        lavoro.FileSpool = 0;
        throw;
    }
    lavoro.FileSpool = 0;
}

} // namespace

void StampaCatalogoPF(const ModelloGriglia& lavori, LavoroStampa& lavoro, const QDate& oggi) {
    Stampa(Catalogo(), lavori, lavoro, oggi);
}

void StampaMisurate(const ModelloGriglia& flex1, LavoroStampa& lavoro, const QDate& oggi) {
    Stampa(Misurate(), flex1, lavoro, oggi);
}

} // namespace gravo
