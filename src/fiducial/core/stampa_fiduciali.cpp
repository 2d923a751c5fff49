/*
 * Prints the fiducial points whose codes lie between two bounds as a paged catalogue.
 * StampaCatalogoFiduciali sets up the job and its character cell, seeks the first key of the range
 * and walks the table in key order, handing each record to PagineFiduciali, which places the
 * fields and starts pages as they fill. An empty bound leaves its side of the range open.
 * FileSpool is 1 during the job and must be back at 0 on every way out.
 */
#include "fiducial/core/stampa_fiduciali.h"

#include "app/core/formatta_riga.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/testi_numerici.h"
#include "platform/db/lettura.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

#include <QDate>
#include <cmath>

namespace gravo {

namespace {

constexpr int LunghezzaCodice = 10;
constexpr float UltimaRiga = 80; // a row past it starts a page: rows 11 to 81
constexpr float Sinistra = 4.5f;
constexpr float Destra = 76.5f;
constexpr float Spessore = 4;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Testo(const QVariant& valore) {
    return valore.isNull() ? QString() : valore.toString();
}

// A Null or blank coordinate prints as nothing; the picture is applied only to a text that holds
// something.
QString Coordinata(const QVariant& valore) {
    const QString testo = Testo(valore);
    if (testo.trimmed().isEmpty())
        return {};
    return FormattaRiga(U("######0.000"), NormalizzaNumero(testo), NumeroLargo::Intero).riga;
}

class PagineFiduciali {
public:
    // The heading shows the bounds as the caller gave them, neither upper-cased nor padded, so an
    // empty bound leaves its place empty.
    PagineFiduciali(LavoroStampa& lavoro, const QDate& oggi, const QString& dal, const QString& al)
        : lavoro_(lavoro), data_(U("DATA ") + oggi.toString(U("d/M/yyyy"))),
          intervallo_(U(" - Codice dal ") + dal + U("  al ") + al) {}

    // The step follows the test: from 80 a row still goes to 81, and the next one starts a page.
    // Field 0, the key, is used for the range and not printed.
    void riga(const db::Recordset& rs) {
        if (riga_ > UltimaRiga)
            intestazione();
        ++riga_;
        StampaTestoSinistra(lavoro_, riga_, 5, 0, Testo(rs.Fields(1).Value()));
        StampaTestoSinistra(lavoro_, riga_, 13, 0, Testo(rs.Fields(2).Value()));
        StampaTestoDestra(lavoro_, riga_, 35, 0, Coordinata(rs.Fields(3).Value()));
        StampaTestoDestra(lavoro_, riga_, 42, 0, Coordinata(rs.Fields(4).Value()));
        StampaTestoSinistra(lavoro_, riga_, 44, 0, Testo(rs.Fields(5).Value()));
    }

    void fine() {
        // Without a page riga_ is still 1000 and there is nothing to close.
        if (pagine_ > 0)
            linea(riga_ + 1.5f);
    }

private:
    void linea(float riga) { StampaLineaOrizzontale(lavoro_, riga, Sinistra, Destra, Spessore); }

    void intestazione() {
        if (pagine_ > 0) {
            linea(riga_ + 1.5f);
            NuovaPagina(lavoro_);
        }
        ++pagine_;
        linea(4.5f);
        StampaTestoSinistra(lavoro_, 5, 67, 0, data_);
        ImpostaCarattere(lavoro_, U("Arial"));
        ImpostaGrassetto(lavoro_, -1);
        ImpostaDimensione(lavoro_, 10);
        const QString titolo = U(TitoloCatalogoFiduciali);
        StampaTestoSinistra(lavoro_, 6, 6, 0, titolo);
        // The range goes right after the title, measured in the title's font.
        const long larghezzaTitolo = std::lround(LarghezzaTesto(lavoro_, titolo));
        // The title starts at column 6, so 7 leaves one column between it and the range. A title
        // 900 units wide with columns of 30 takes 30 columns and ends at 36; the range starts at
        // 37. The width must be read before the font changes below.
        const long colonna = std::lround(larghezzaTitolo / lavoro_.LarghezzaColonna) + 7;
        ImpostaCarattere(lavoro_, U("Times New Roman"));
        ImpostaGrassetto(lavoro_, 0);
        ImpostaDimensione(lavoro_, 8);
        StampaTestoSinistra(lavoro_, 6.15f, static_cast<float>(colonna), 0, intervallo_);
        StampaTestoSinistra(lavoro_, 7, 67, 0, U("Pagina n. ") + QString::number(pagine_));
        linea(8.5f);
        ImpostaGrassetto(lavoro_, -1);
        StampaTestoSinistra(lavoro_, 9, 5, 0, U("CODICE"));
        StampaTestoSinistra(lavoro_, 9, 13, 0, U("DESCRIZIONE FIDUCIALE"));
        StampaTestoDestra(lavoro_, 9, 35, 0, U("COORD. X"));
        StampaTestoDestra(lavoro_, 9, 42, 0, U("COORD. Y"));
        StampaTestoSinistra(lavoro_, 9, 44, 0, U("NOTE"));
        // The weight goes back to normal here because the data rows print with whatever font the
        // heading leaves.
        ImpostaGrassetto(lavoro_, 0);
        linea(10.5f);
        riga_ = 10;
    }

    LavoroStampa& lavoro_;
    QString data_;
    QString intervallo_;
    int pagine_ = 0;
    // Beyond UltimaRiga, so that the first record draws a heading before it is printed.
    float riga_ = 1000;
};

} // namespace

// An empty bound is always valid, and equal bounds are too. Case is ignored, but codes compare
// character by character, not as numbers: from "PF2" to "PF10" is refused, since "2" comes after
// "1".
bool IntervalloCodiciValido(const QString& dal, const QString& al) {
    return dal.isEmpty() || al.isEmpty() ||
           dal.toUpper().compare(al.toUpper(), Qt::CaseSensitive) <= 0;
}

bool StampaCatalogoFiduciali(const StatoProgramma& stato, const QString& dal, const QString& al,
                             LavoroStampa& lavoro, const QDate& oggi) {
    // Ten blanks stand for an open start, as a blank sorts before letters and digits.
    const QString inizio = dal.isEmpty() ? QString(LunghezzaCodice, u' ') : dal.toUpper();
    // Keys are codes padded with blanks: AL padded alike takes in the code AL itself.
    const QString fine = al.toUpper().leftJustified(LunghezzaCodice);
    lavoro.FileSpool = 1;
    // Both normal exits end the job through this. Should FineStampa throw, the handler below still
    // puts FileSpool back.
    const auto chiudi = [&lavoro] {
        FineStampa(lavoro);
        lavoro.FileSpool = 0;
    };
    try {
        IniziaStampa(lavoro);
        ImpostaCarattere(lavoro, U("Times New Roman"));
        LeggiDimensioniStampante(lavoro);
        ImpostaDimensione(lavoro, 8);
        // The cell is measured with Times New Roman at size 8 current, the font the rows are
        // printed in.
        lavoro.AltezzaRiga = static_cast<float>(AltezzaTesto(lavoro));
        lavoro.LarghezzaColonna = static_cast<float>(LarghezzaTesto(lavoro, U("M")));
        IntestazionePagina(lavoro);
        // The pages are recorded to a file, nothing is asked: the range comes from one read.
        db::Lettura lettura(DatabaseAperto(stato, NumeroPuntiFiduciali));
        db::Recordset rs = ApriTabella(stato, NumeroPuntiFiduciali);
        // The job has already been started, so it is ended before leaving. False means an empty
        // table; a range that matches no record still returns true, with no heading drawn.
        if (rs.RecordCount() == 0) {
            chiudi();
            return false;
        }
        PagineFiduciali pagine(lavoro, oggi, dal, al);
        // The range is read in key order from the first key not below DAL; AL, when given,
        // compares with the key's first 10 characters, so that the code AL itself is printed.
        for (rs.Seek(QStringLiteral(">="), inizio); !rs.NoMatch() && !rs.Eof(); rs.MoveNext()) {
            // With AL "AB12" the limit is "AB12" and six blanks. A key that starts with those ten
            // characters is equal and gets printed; "AB12A" sorts above it and ends the loop,
            // which may stop there because the keys come in order.
            const QString chiave = Testo(rs.Fields(0).Value()).left(LunghezzaCodice).toUpper();
            if (!al.isEmpty() && chiave.compare(fine, Qt::CaseSensitive) > 0)
                break;
            pagine.riga(rs);
        }
        pagine.fine();
        chiudi();
    } catch (...) {
        lavoro.FileSpool = 0;
        throw;
    }
    return true;
}

} // namespace gravo
