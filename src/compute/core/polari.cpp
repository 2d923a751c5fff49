/*
 * Turns a job's table of point coordinates into polar readings, the distance and azimuth of a
 * point from its station, and delivers them as a text listing or as recorded print pages.
 * RaccogliPolari reads the table into a LetturePolari, which both outputs then only read, so they
 * show the same stations, points and left-out rows. PerBlocchi drives both layouts, with one
 * function for a block's heading and another for its points. The two entry points,
 * ScriviListatoPolari and RegistraPolari, turn an Errore into a message and an empty or false
 * result.
 */
#include "compute/core/polari.h"

#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace gravo {

namespace {

// 200 / pi written out, as the polar readings have always been computed.
constexpr double GonPerRadiante = 63.66197724;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A null field reads as empty text, so callers treat it like a field left blank.
QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// A coordinate must be there and be a number: a missing one read as 0 would put the point at
// the origin and give a reading that looks right.
std::optional<double> Coordinata(const db::Recordset& rs, int posizione) {
    const QString testo = NormalizzaNumero(Testo(rs, posizione));
    bool numero = false;
    const double valore = testo.toDouble(&numero);
    if (!numero || !std::isfinite(valore)) {
        return std::nullopt;
    }
    return valore;
}

// These listings are read by people only: a number wider than its column is written whole.
QString Riga(const char* figura, const QStringList& valori) {
    return FormattaRiga(U(figura), valori.join(u'\t'), NumeroLargo::Intero).riga;
}

QString N(double valore) {
    return TestoNumero(valore);
}

QString Titolo(const QString& stazione) {
    return U(" VERTICE - ") + stazione + U(" -   PUNTI BATTUTI");
}

// Calls `intestazione` before the first point of every block of a station, `punto` for each.
template <typename Intestazione, typename Punto>
void PerBlocchi(const LetturePolari& letture, Intestazione intestazione, Punto punto) {
    for (const StazionePolare& s : letture.stazioni) {
        for (size_t i = 0; i < s.punti.size(); ++i) {
            // True at the first point and again after every PuntiPerBlocco points, so a long
            // station repeats its heading. A station without points never gets here and leaves no
            // heading at all.
            if (i % PuntiPerBlocco == 0) {
                intestazione(s);
            }
            punto(s.punti[i]);
        }
    }
}

// The rows left out, under their heading; nothing when none was.
QStringList RigheScartate(const LetturePolari& letture) {
    QStringList righe;
    // The empty list matters to the print: StampaRigheScartate then runs no loop and adds no page.
    if (letture.scartate.empty()) {
        return righe;
    }
    righe << U(" RIGHE NON CALCOLATE (coordinata X o Y mancante o non numerica):");
    for (const RigaScartata& r : letture.scartate) {
        righe << (r.punto.isEmpty() ? U("   vertice ") + r.stazione + U(" (con tutti i suoi punti)")
                                    : U("   vertice ") + r.stazione + U(", punto ") + r.punto);
    }
    return righe;
}

// A new page of the report: its number and the practice number at the right.
void NuovaPaginaPolari(LavoroStampa& lavoro, PagineRapporto& pagine, int& pagineStampate) {
    ImpostaCarattere(lavoro, U("Times New Roman"));
    ImpostaDimensione(lavoro, 9);
    lavoro.AltezzaRiga = 200 * 0.9f;
    lavoro.LarghezzaColonna = 84;
    IntestazionePagina(lavoro);
    // NumPagina is the number printed on the page and belongs to the caller's PagineRapporto,
    // while pagineStampate counts the pages of this run alone. The latter decides on NuovaPagina,
    // which is skipped for the first page whatever number that page bears.
    ++pagine.NumPagina;
    if (++pagineStampate > 1) {
        NuovaPagina(lavoro);
    }
}

// The rows left out, on pages of their own after the stations' pages, so that a print never
// drops a point without saying so.
void StampaRigheScartate(const LetturePolari& letture, LavoroStampa& lavoro, PagineRapporto& pagine,
                         int& pagineStampate) {
    const QStringList righe = RigheScartate(letture);
    constexpr int RigheAPagina = 60;
    // The heading is row 0 of the list and takes one of the 60 places, so the first page holds it
    // and up to 59 left-out rows.
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (i % RigheAPagina == 0) {
            NuovaPaginaPolari(lavoro, pagine, pagineStampate);
            StampaTestoSinistra(lavoro, 4, 113, 0,
                                U("Pag. n. ") + QString::number(pagine.NumPagina));
            StampaTestoSinistra(lavoro, 6, 110, 0, U("pr. n. ") + NumeroPratica(pagine.NomeLavoro));
        }
        StampaTestoSinistra(lavoro, 8 + static_cast<float>(i % RigheAPagina), 2, 0, righe[i]);
    }
}

// Opens a page for one block and draws all that stands above its points. The frame ends at 12.5,
// and StampaPaginePolari relies on this: it starts its row counter at 12, so the first point falls
// on 13, just below.
void IntestazioneBlocco(LavoroStampa& lavoro, const StazionePolare& s, PagineRapporto& pagine,
                        int& pagineStampate) {
    NuovaPaginaPolari(lavoro, pagine, pagineStampate);
    ImpostaCarattere(lavoro, U("Arial"));
    ImpostaDimensione(lavoro, 16);
    ImpostaGrassetto(lavoro, -1);
    StampaTestoSinistra(lavoro, 2, 2, 0, Titolo(s.nome));
    ImpostaGrassetto(lavoro, 0);
    // NuovaPaginaPolari had already set this font and size, but the large title changed them; they
    // must be put back before the small text and the point rows that follow.
    ImpostaCarattere(lavoro, U("Times New Roman"));
    ImpostaDimensione(lavoro, 9);
    StampaTestoSinistra(lavoro, 4, 113, 0, U("Pag. n. ") + QString::number(pagine.NumPagina));
    StampaTestoSinistra(
        lavoro, 5, 2, 0,
        Riga("    Coord. X =######0.000 -  Coord. Y =######0.000 -  Corr.camp. =###0.0000 ",
             {N(s.x), N(s.y), N(s.correzione)}));
    StampaTestoSinistra(lavoro, 6, 110, 0, U("pr. n. ") + NumeroPratica(pagine.NomeLavoro));
    StampaTestoSinistra(lavoro, 8, 3, 0, pagine.NomeUtente);
    StampaRiquadro(lavoro, 9.5f, 2, 12.5f, 92, 3, 0);
    // These lines bound the columns. The titles below are centred between them, and the numbers in
    // StampaPaginePolari end two or three units left of the next line, so a moved line means
    // moving both.
    for (const float colonna : {2, 26, 39, 52, 65, 78, 92}) {
        StampaLineaVerticale(lavoro, colonna, 9.5f, 12.5f, 3);
    }
    StampaTestoSinistra(lavoro, 10, 4, 0, U("NOME"));
    StampaTestoSinistra(lavoro, 11, 4, 0, U("PUNTO"));
    const std::tuple<float, const char*, const char*> titoli[] = {{33, "COORD.", "X"},
                                                                  {46, "COORD", "Y."},
                                                                  {59, "DISTANZA", "RIDOTTA"},
                                                                  {72, "AZIMUT", ""},
                                                                  {85, "AZIMUT DI", "CAMPAGNA"}};
    for (const auto& [colonna, prima, seconda] : titoli) {
        StampaTestoCentro(lavoro, 10, colonna, 0, U(prima));
        if (*seconda != '\0') {
            StampaTestoCentro(lavoro, 11, colonna, 0, U(seconda));
        }
    }
}

} // namespace

// The azimuth is in gon, measured from the X axis towards Y. For dX = -3 and dY = 4 the arctangent
// gives about -59.03, adding 200 makes 140.97, and 4 divided by the sine of that angle gives the
// distance 5.
Polari CalcolaPolari(double dX, double dY) {
    // Handled apart because the quotient below would divide by zero. Two coincident points also
    // end here, with distance 0 and azimuth 300.
    if (dX == 0) {
        return {std::abs(dY), dY > 0 ? 100.0 : 300.0};
    }
    double azimut = std::atan(dY / dX) * GonPerRadiante;
    // The arctangent covers only half a turn: a negative result with dX > 0 is brought up to
    // between 300 and 400, and points with dX < 0 are turned by 200. With dX > 0 and dY >= 0 it
    // already stands as it is.
    if (dX > 0 && dY < 0) {
        azimut += 400;
    } else if (dX < 0) {
        azimut += 200;
    }
    // Divide by the larger of the two components, where the angle is well conditioned.
    const double distanza = std::abs(dY) >= std::abs(dX) ? dY / std::sin(azimut / GonPerRadiante)
                                                         : dX / std::cos(azimut / GonPerRadiante);
    return {distanza, azimut};
}

double AzimutDiCampagna(double correzione, double azimut) {
    // One turn at most is added or taken away, so the result lies in 0 to 400 only for sums from
    // -400 to 800. For example, 350 + 120 = 470 gives 70 and -30 + 10 = -20 gives 380; 0 and 400
    // themselves stay as they are.
    const double campagna = correzione + azimut;
    if (campagna < 0) {
        return campagna + 400;
    }
    if (campagna > 400) {
        return campagna - 400;
    }
    return campagna;
}

// Makes one pass over the table in primary index order and depends on that order: a station's row
// must come before the rows of its points, which are attached to the station last met.
LetturePolari RaccogliPolari(const db::Database& lavoro) {
    LetturePolari letture;
    db::Lettura lettura(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::CoordinatePunti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    StazionePolare* corrente = nullptr;
    bool stazioneValida = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString chiave = Testo(rs, 0);
        const QString stazione = StazioneDellaChiave(chiave);
        const std::optional<double> x = Coordinata(rs, 3);
        const std::optional<double> y = Coordinata(rs, 4);
        if (ChiaveDiStazione(chiave)) {
            // A station with a bad coordinate is entered too, with 0 in its place, so that the
            // points after it still find their station and are reported as left out. An empty
            // correction simply counts as 0.
            letture.stazioni.push_back(StazionePolare{
                stazione, x.value_or(0), y.value_or(0), LeggiMisura(Testo(rs, 5)), {}});
            // The pointer is taken anew after each push_back, because growing the vector may move
            // the stations already in it.
            corrente = &letture.stazioni.back();
            stazioneValida = x && y;
            if (!stazioneValida) {
                letture.scartate.push_back({stazione, QString()});
            }
            continue;
        }
        // The comparison is exact, letter case and blanks included, unlike StessoNome.
        if (!corrente || stazione != corrente->nome) {
            continue; // a point without its station's row
        }
        const QString nome = Testo(rs, 2);
        if (!stazioneValida || !x || !y) {
            letture.scartate.push_back({stazione, nome.trimmed()});
            continue;
        }
        PuntoPolare punto{nome, *x, *y, CalcolaPolari(*x - corrente->x, *y - corrente->y), 0};
        // The correction is the station's own, so the field azimuth can be worked out only once
        // the computed azimuth of this point is known.
        punto.azimutCampagna = AzimutDiCampagna(corrente->correzione, punto.polari.azimut);
        corrente->punti.push_back(punto);
    }
    rs.Close();
    // Only the stations that could be placed give blocks.
    std::erase_if(letture.stazioni, [&letture](const StazionePolare& s) {
        return std::any_of(
            letture.scartate.begin(), letture.scartate.end(),
            [&s](const RigaScartata& r) { return r.punto.isEmpty() && r.stazione == s.nome; });
    });
    return letture;
}

// Lays the readings out as text lines, with the full heading repeated for every block. The column
// titles, the ruler of 80 dashes and the picture of the point line are aligned by hand, so a
// change of width in one has to be carried into the others.
QStringList RighePolari(const LetturePolari& letture) {
    const QString regola(80, u'-');
    QStringList righe;
    PerBlocchi(
        letture,
        [&](const StazionePolare& s) {
            righe << QString() << QString() << Titolo(s.nome) << QString()
                  << Riga(" Coord. X = ######0.000 - Coord. Y = ######0.000 - Corr.camp. = "
                          "###0.0000",
                          {N(s.x), N(s.y), N(s.correzione)})
                  << QString() << regola
                  << U("    NOME               COORD.      COORD.      DIST.       AZIMUT    "
                       "AZIMUT DI  ")
                  << U("    PUNTO                X           Y         RIDOT.                "
                       "CAMPAGNA   ")
                  << regola;
        },
        [&](const PuntoPolare& p) {
            righe << Riga(" \\              \\ ######0.000 ######0.000  #####0.000  ###0.0000   "
                          "###0.0000",
                          {p.nome, N(p.x), N(p.y), N(p.polari.distanza), N(p.polari.azimut),
                           N(p.azimutCampagna)});
        });
    // The two empty lines are added in any case; the left-out rows follow them only if there are
    // some.
    righe << QString() << QString() << RigheScartate(letture);
    return righe;
}

void StampaPaginePolari(const LetturePolari& letture, LavoroStampa& lavoro,
                        PagineRapporto& pagine) {
    int pagineStampate = 0;
    // Shared by both functions below: the heading resets it and each point advances it before
    // printing.
    float riga = 0;
    PerBlocchi(
        letture,
        [&](const StazionePolare& s) {
            IntestazioneBlocco(lavoro, s, pagine, pagineStampate);
            riga = 12;
        },
        [&](const PuntoPolare& p) {
            Incrementa(riga, 1);
            StampaTestoSinistra(lavoro, riga, 4, 0, p.nome);
            const std::tuple<float, const char*, double> valori[] = {
                {37, "####0.000", p.x},
                {50, "#####0.000", p.y},
                {63, "####0.0000", p.polari.distanza},
                {76, "####0.0000", p.polari.azimut},
                {89, "####0.0000", p.azimutCampagna}};
            for (const auto& [colonna, figura, valore] : valori) {
                StampaTestoDestra(lavoro, riga, colonna, 0, Riga(figura, {N(valore)}));
            }
        });
    StampaRigheScartate(letture, lavoro, pagine, pagineStampate);
}

std::optional<QString> ScriviListatoPolari(const StatoProgramma& stato, Interazione& interazione,
                                           const QString& cartella) {
    MessaggioStato(interazione, U("Calcolo punti battuti"), false);
    try {
        Q_ASSERT(stato.DbLavoro.has_value());
        const QString percorso = QDir(cartella).filePath(QStringLiteral("stampa"));
        // The readings are collected and laid out before ScriviFileTesto is entered, so a failure
        // while reading the job leaves an earlier "stampa" as it was.
        ScriviFileTesto(percorso, RighePolari(RaccogliPolari(*stato.DbLavoro)));
        MessaggioStato(interazione, QString(), false);
        return percorso;
    } catch (const Errore& errore) {
        ConcludiConErrore(interazione, errore);
        return std::nullopt;
    }
}

bool RegistraPolari(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro) {
    MessaggioStato(interazione, U("Calcolo punti battuti"), false);
    try {
        Q_ASSERT(stato.DbLavoro.has_value());
        // Read before FileSpool is set: if this throws, the handler finds 0 and leaves the pages
        // already in the print job alone.
        const LetturePolari letture = RaccogliPolari(*stato.DbLavoro);
        lavoro.FileSpool = 1;
        IniziaStampa(lavoro);
        PagineRapporto pagine{stato.NomeLavoro, stato.NomeUtente[0], 0};
        StampaPaginePolari(letture, lavoro, pagine);
        FineStampa(lavoro);
        lavoro.FileSpool = 0;
        // Reached only after FineStampa has succeeded, so a failed recording does not change the
        // page number in stato.
        stato.NumPagina = pagine.NumPagina;
        MessaggioStato(interazione, QString(), false);
        // No page was made, because no station had points to show and no row was left out. The
        // empty recording is dropped and the result is false.
        if (pagine.NumPagina == 0) {
            EliminaPagine(lavoro);
        }
        return pagine.NumPagina > 0;
    } catch (const Errore& errore) {
        // A value other than 0 means that the recording had been started and not finished, so it
        // is abandoned and its pages are removed before the error is shown.
        if (lavoro.FileSpool != 0) {
            lavoro.registratore().abbandona();
            lavoro.FileSpool = 0;
            EliminaPagine(lavoro);
        }
        ConcludiConErrore(interazione, errore);
        return false;
    }
}

} // namespace gravo
