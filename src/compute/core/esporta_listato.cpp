/*
 * Turns the computed traverse listing into a GSI or GEOSOFT point file by reading it back from its
 * printed columns. The listing is loaded as lines, refused if it was interrupted, and scanned once
 * by the exporter of the chosen format, which recognises headings, rules and point rows by their
 * text. All output lines are built in memory before the file is written, so a damaged listing or a
 * value that does not fit stops the export before any output. The scans depend on the listing's
 * exact layout: a column moved there must be moved here as well.
 */
#include "compute/core/esporta_listato.h"

#include "app/core/file_lavoro_altrui.h"
#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "compute/core/listato_poligonale.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/righe_listato.h"
#include "compute/core/testi_non_orientata.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace gravo {

namespace {

namespace T = testi_esportazione;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// Columns `da` to `a` of a line, counted from 1; shorter or empty past the line's end.
QString Colonne(const QString& riga, int da, int a) {
    // Both ends are included: columns 33 to 37 become mid(32, 5).
    return riga.mid(da - 1, a - da + 1);
}

// The listing being read: its lines and the rules that refuse a damaged one by its line.
class Listato {
public:
    // The lines are held by reference and must outlive this object; the name serves only the
    // messages.
    Listato(const QStringList& righe, const QString& nome) : righe_(righe), nome_(nome) {}

    int numero() const { return static_cast<int>(righe_.size()); }
    const QString& riga(int i) const { return righe_[i]; }

    // Line i of a block that began before it.
    const QString& richiedi(int i) const {
        // Line indexes count from 0, so an index equal to the number of lines is already past the
        // end; the message gives how many lines there are.
        if (i >= numero()) {
            throw Errore(62, U(T::ListatoIncompleto).arg(nome_).arg(numero()));
        }
        return righe_[i];
    }

    // The trimmed text of columns da..a of line i, which must be a number.
    QString numeroIn(int i, int da, int a) const {
        const QString testo = Colonne(richiedi(i), da, a).trimmed();
        bool ok = false;
        testo.toDouble(&ok);
        if (!ok) {
            NonNumero(i, testo);
        }
        // The text is returned rather than the number, so the digits reach the output formatter as
        // they were printed.
        return testo;
    }

    [[noreturn]] void NonNumero(int i, const QString& testo) const {
        // Indexes from 0 become line numbers from 1 for the user.
        throw Errore(13, U(T::NonNumero).arg(nome_).arg(i + 1).arg(testo));
    }

private:
    const QStringList& righe_;
    QString nome_;
};

// A radiated-points heading gives its station between "VERTICE - " and the marker that follows
// the name, so that a name with a blank ("S 1") stays whole.
bool IntestazioneStazione(const QString& riga) {
    return riga.startsWith(QStringLiteral("VERTICE"));
}

QString NomeIntestazione(const QString& riga) {
    // "VERTICE - " is 10 characters long. The marker is searched from the right, so a dash inside
    // the name does not cut it.
    const QString resto = riga.mid(10);
    const qsizetype marca = resto.lastIndexOf(QStringLiteral(" -   PUNTI BATTUTI"));
    if (marca >= 0)
        return resto.left(marca);
    // A heading without its marker: the first word.
    const qsizetype spazio = resto.indexOf(u' ');
    return spazio < 0 ? resto : resto.left(spazio);
}

bool InizioPunti(const QString& riga) {
    // A rule of dashes opens each run of radiated points.
    return riga.startsWith(QStringLiteral("--"));
}

bool RigaPunto(const QString& riga) {
    // The test on V is needed because a heading can also have a dash in column 18: after the 10
    // characters of "VERTICE - ", a six-character name fills columns 11 to 16 and its marker puts
    // the dash in 18.
    return Colonne(riga, 18, 18) == QStringLiteral("-") && !riga.startsWith(u'V');
}

// ---- GSI-8 ----

constexpr auto ModelloStazione = "110001+00000000 84..10+00000000 85..10+00000000 86..10+00000000 "
                                 "88..10+00000000 71....+stazione ";
// Every word takes 16 columns: six of code, a sign, eight of data and a blank. Counting words from
// 0, word n has its sign in column 16n + 7 and its data from 16n + 8, so word 1 uses 23 and 24 and
// word 6 uses 103 and 104. The column numbers passed to the record follow from this.
constexpr auto ModelloBattuto = "110002+00000000 21.322+00000000 22.322+00000000 31..00+00000000 "
                                "51..1.+0000+000 87..10+00000000 81..00+00000000 82..00+00000000 "
                                "83..00+00000000 71....+00000000 ";

// A value of the listing as a GSI word holds it: its sign and its digits in the word's unit.
struct ValoreGSI {
    bool negativo = false;
    QString cifre; // eight characters, leading zeros
};

// One record: the template with the block number in columns 3-6.
class RecordGSI {
public:
    RecordGSI(const char* modello, int blocco) : testo_(U(modello)) {
        // The number wraps to stay within four digits: block 10000 is written as 0000.
        testo_.replace(2, 4, QString::number(blocco % 10000).rightJustified(4, u'0'));
    }

    // The text must be exactly eight characters long; any other length would shift all the words
    // after it.
    void dati(int colonna, const QString& otto) { testo_.replace(colonna - 1, 8, otto); }
    void segno(int colonna, bool negativo) {
        testo_[colonna - 1] = negativo ? QChar(u'-') : QChar(u'+');
    }
    const QString& testo() const { return testo_; }

private:
    QString testo_;
};

class EsportazioneGSI {
public:
    explicit EsportazioneGSI(const Listato& listato) : l_(listato) {}

    // A station must be met before its points, since it leaves behind the instrument height they
    // repeat. Blocks are numbered in one sequence over stations and points.
    QStringList esegui() {
        for (int i = 0; i < l_.numero(); ++i) {
            const QString& riga = l_.riga(i);
            if (IntestazioneStazione(riga)) {
                stazione(i);
                // The station's data reach four lines below its heading; they are already read,
                // and the loop's own step moves past the last.
                i += 4;
            } else if (InizioPunti(riga)) {
                // The line that ends the run is not examined further.
                for (++i; i < l_.numero() && RigaPunto(l_.riga(i)); ++i) {
                    battuto(i);
                }
            }
        }
        return righe_;
    }

private:
    // Integer digits and decimals (with `coda` after them) of columns of line i.
    ValoreGSI valore(int i, int interoDa, int interoA, int decimaliDa, int decimaliA,
                     const QString& coda, const QString& cosa, const QString& punto,
                     bool conSegno) const {
        // The column between the integer part and the decimals is skipped, not checked.
        const QString intero = Colonne(l_.richiedi(i), interoDa, interoA).trimmed();
        const QString decimali = Colonne(l_.riga(i), decimaliDa, decimaliA);
        static const QRegularExpression formaIntero(QStringLiteral("^-?[0-9]+$"));
        static const QRegularExpression formaDecimali(QStringLiteral("^[0-9]+$"));
        // All the decimals must be there: a blank among them would drop a digit and change the
        // value by a power of ten.
        if (!formaIntero.match(intero).hasMatch() || !formaDecimali.match(decimali).hasMatch() ||
            decimali.size() != decimaliA - decimaliDa + 1) {
            l_.NonNumero(i, Colonne(l_.riga(i), interoDa, decimaliA).trimmed());
        }
        ValoreGSI v;
        v.negativo = intero.startsWith(u'-');
        // The appended zero brings a value to the unit of its word: a distance of 123.45 becomes
        // 123450 and then 00123450, in millimetres; an azimuth of 398.1234 becomes 39812340, in
        // hundred-thousandths.
        QString cifre = (v.negativo ? intero.mid(1) : intero) + decimali + coda;
        // Leading zeros go only while there are more than eight digits, so a padded number is not
        // taken for one too large.
        while (cifre.size() > 8 && cifre.startsWith(u'0')) {
            cifre.remove(0, 1);
        }
        // With three decimals, five integer digits are left: 99999.999 fits, 100000.000 makes nine
        // digits and is refused. A minus is refused for values whose sign column is not written,
        // as it would be lost.
        if (cifre.size() > 8 || (v.negativo && !conSegno)) {
            throw RifiutoEsportazione(
                U(T::FuoriCampo).arg(cosa, punto, intero + u'.' + decimali, QStringLiteral("GSI")));
        }
        v.cifre = cifre.rightJustified(8, u'0');
        return v;
    }

    static QString Nome(const QString& nome) {
        // A long name is refused, not cut, since cutting could make two points share one name.
        // Short ones are filled with zeros: S1 becomes 000000S1.
        if (nome.size() > 8) {
            throw RifiutoEsportazione(U(T::NomeLungo).arg(nome));
        }
        return nome.rightJustified(8, u'0');
    }

    void stazione(int i) {
        const QString nome = NomeIntestazione(l_.riga(i));
        const auto v = [&](int riga, int a, int b, int c, int d, const char* cosa, bool segno) {
            return valore(riga, a, b, c, d, QString(), U(cosa), nome, segno);
        };
        // X and Y stand two lines below the heading, the elevation and the instrument height four
        // lines below.
        const ValoreGSI x = v(i + 2, 15, 21, 23, 25, "la coordinata X", true);
        const ValoreGSI y = v(i + 2, 40, 46, 48, 50, "la coordinata Y", true);
        const ValoreGSI quota = v(i + 4, 12, 16, 18, 20, "la quota", true);
        const ValoreGSI altezza = v(i + 4, 36, 37, 39, 41, "l'altezza strumentale", false);
        RecordGSI r(ModelloStazione, ++blocco_);
        r.dati(8, Nome(nome));
        // Y goes before X: the record's first coordinate word takes the listing's Y and the second
        // its X.
        r.segno(23, y.negativo);
        r.dati(24, y.cifre);
        r.segno(39, x.negativo);
        r.dati(40, x.cifre);
        r.segno(55, quota.negativo);
        r.dati(56, quota.cifre);
        r.dati(72, altezza.cifre);
        // Kept for the points that follow, up to the next station.
        altezzaStrumento_ = altezza.cifre;
        righe_.append(r.testo());
    }

    void battuto(int i) {
        const QString& riga = l_.riga(i);
        const QString punto = Colonne(riga, 2, 17).trimmed();
        const auto v = [&](int a, int b, int c, int d, const char* coda, const char* cosa,
                           bool segno) {
            return valore(i, a, b, c, d, U(coda), U(cosa), punto, segno);
        };
        // Four decimals are printed for the azimuth and two for the distance; one zero added to
        // each gives the five and three that the words hold.
        const ValoreGSI azimut = v(43, 46, 48, 51, "0", "l'azimut", false);
        const ValoreGSI distanza = v(33, 37, 39, 40, "0", "la distanza", false);
        // Each value from its first column to its three decimals.
        const righe_listato::ColonneBattuto c = righe_listato::ColonneDelBattuto(riga);
        const auto campo = [&](int da, int a, const char* cosa) {
            // Counted back from the last column: for a field ending in 70, the decimals are 68 to
            // 70, the separator 67 and the integer part ends in 66.
            return v(da, a - 4, a - 2, a, "", cosa, true);
        };
        const ValoreGSI x = campo(c.xDa, c.xA, "la coordinata X");
        const ValoreGSI y = campo(c.yDa, c.yA, "la coordinata Y");
        const ValoreGSI quota = campo(c.quotaDa, c.quotaA, "la quota");
        RecordGSI r(ModelloBattuto, ++blocco_);
        // Blanks are removed before the length is checked, so "P 12" becomes 00000P12.
        r.dati(8, Nome(QString(punto).remove(u' ')));
        r.dati(24, azimut.cifre);
        r.dati(40, QStringLiteral("10000000")); // 100 gon: the shot is horizontal
        r.dati(56, distanza.cifre);
        r.dati(88, altezzaStrumento_);
        r.segno(103, y.negativo);
        r.dati(104, y.cifre);
        r.segno(119, x.negativo);
        r.dati(120, x.cifre);
        r.segno(135, quota.negativo);
        r.dati(136, quota.cifre);
        // The description is a remark: its first eight characters are all the word holds.
        r.dati(152, Colonne(riga, 19, 30).remove(u' ').left(8).rightJustified(8, u'0'));
        righe_.append(r.testo());
    }

    const Listato& l_;
    QStringList righe_;
    int blocco_ = 0;
    // Points met before any station get a zero height.
    QString altezzaStrumento_ = QStringLiteral("00000000");
};

// ---- GEOSOFT ----

class EsportazioneGeosoft {
public:
    explicit EsportazioneGeosoft(const Listato& listato) : l_(listato) {}

    // The first line decides the layout. Without the unoriented mark, stations and vertices are
    // taken from their lists at the top; with it, from the heading of each group. Radiated points
    // are read alike in both.
    QStringList esegui() {
        int i = 0;
        const bool nonOrientata = l_.richiedi(0) == U(testi_non_orientata::MarcaListato);
        if (nonOrientata) {
            i = 1;
        } else {
            i = stazioniOrientata();
        }
        for (; i < l_.numero(); ++i) {
            const QString& riga = l_.riga(i);
            // In the oriented layout the headings are passed over, because their stations have
            // already come from the lists.
            if (nonOrientata && IntestazioneStazione(riga)) {
                punto(u'P', NomeIntestazione(riga), {i + 2, 15, 26}, {i + 2, 40, 51},
                      {i + 4, 12, 21});
                i += 4;
            } else if (InizioPunti(riga)) {
                for (++i; i < l_.numero() && RigaPunto(l_.riga(i)); ++i) {
                    const righe_listato::ColonneBattuto c =
                        righe_listato::ColonneDelBattuto(l_.riga(i));
                    punto(u'D', Colonne(l_.riga(i), 2, 17).trimmed(), {i, c.xDa, c.xA},
                          {i, c.yDa, c.yA}, {i, c.quotaDa, c.quotaA});
                }
            }
        }
        return righe_;
    }

private:
    // The line counts from 0, the columns from 1 with both ends included.
    struct Campo {
        int riga, da, a;
    };

    // The station and vertex lists of the oriented layout; where the rest of the scan starts.
    int stazioniOrientata() {
        l_.richiedi(3); // the empty line and the two support points
        int i = 4;
        // The lines before the title are skipped whatever they hold; if the title never comes,
        // reading past the end reports an incomplete listing.
        while (Colonne(l_.richiedi(i), 2, 12) != QStringLiteral(" COORDINATE")) {
            ++i;
        }
        for (++i; Colonne(l_.richiedi(i), 2, 12) != QStringLiteral(" P.F. chius"); ++i) {
            punto(u'P', Colonne(l_.riga(i), 1, 18).trimmed(), {i, 21, 31}, {i, 33, 43},
                  {i, 45, 55});
        }
        l_.richiedi(i + 1); // the empty line after the closing support point
        // Vertices are optional: the first line not starting with "Da" ends them, and so does the
        // end of the listing.
        for (i += 2; i < l_.numero() && l_.riga(i).startsWith(QStringLiteral("Da")); ++i) {
            punto(u'P', Colonne(l_.riga(i), 23, 40).trimmed(), {i, 41, 51}, {i, 53, 63},
                  {i, 65, 75});
        }
        return i + 1; // the line that ended the vertices is not examined further
    }

    void punto(QChar tipo, const QString& nome, Campo x, Campo y, Campo quota) {
        // The braces evaluate from left to right, so when several values are bad the message names
        // the first, in the order X, Y, elevation.
        const QStringList valori{l_.numeroIn(x.riga, x.da, x.a), l_.numeroIn(y.riga, y.da, y.a),
                                 l_.numeroIn(quota.riga, quota.da, quota.a)};
        const EsitoRiga esito =
            FormattaRiga(QStringLiteral(" #########0.00000 #########0.00000 #########0.00000"),
                         valori.join(u'\t'));
        if (esito.errore) {
            throw *esito.errore;
        }
        // A number too wide for its field is refused instead of being written cut. Its index
        // selects both the label and the text, so the two lists must keep the order of the fields
        // in the template.
        if (!esito.numeriTagliati.isEmpty()) {
            static const char* const cosa[] = {"la coordinata X", "la coordinata Y", "la quota"};
            const int k = esito.numeriTagliati.first();
            throw RifiutoEsportazione(
                U(T::FuoriCampo).arg(U(cosa[k]), nome, valori[k], QStringLiteral("GEOSOFT")));
        }
        // Each point takes two lines, the type letter with the name and then the three values; the
        // caller's count relies on this.
        righe_.append(tipo + nome);
        righe_.append(esito.riga);
    }

    const Listato& l_;
    QStringList righe_;
};

QStringList RigheFile(const QString& percorso) {
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(percorso, Collegamento::SoloProprio)) {
        righe.append(r.testo);
    }
    return righe;
}

void ControllaListato(const QStringList& listato, const QString& nomeListato) {
    // Checked before the scan, so that an interrupted computation is reported as such and not as a
    // bad line or a short listing.
    if (ListatoInterrotto(listato)) {
        throw RifiutoEsportazione(U(T::ListatoInterrotto).arg(nomeListato));
    }
}

// An export of nothing is no export: it is said, and no file is written.
QStringList ConRecord(QStringList righe, const QString& nomeListato) {
    if (righe.isEmpty()) {
        throw RifiutoEsportazione(U(T::NessunRecord).arg(nomeListato));
    }
    return righe;
}

} // namespace

QString NomeStazioneIntestazione(const QString& riga) {
    return NomeIntestazione(riga);
}

QStringList RigheGSI(const QStringList& listato, const QString& nomeListato) {
    ControllaListato(listato, nomeListato);
    const Listato l(listato, nomeListato);
    return ConRecord(EsportazioneGSI(l).esegui(), nomeListato);
}

QStringList RigheGeosoft(const QStringList& listato, const QString& nomeListato) {
    ControllaListato(listato, nomeListato);
    const Listato l(listato, nomeListato);
    return ConRecord(EsportazioneGeosoft(l).esegui(), nomeListato);
}

int EsportaGSI(const QString& listato, const QString& uscita) {
    // The lines are complete before the output is opened for writing, so a refusal leaves a file
    // already there as it was.
    const QStringList righe = RigheGSI(RigheFile(listato), listato);
    ScriviFileTesto(uscita, righe);
    return static_cast<int>(righe.size());
}

int EsportaGeosoft(const QString& listato, const QString& uscita) {
    const QStringList righe = RigheGeosoft(RigheFile(listato), listato);
    ScriviFileTesto(uscita, righe);
    // Two lines were written for each point.
    return static_cast<int>(righe.size() / 2);
}

QString ConEstensioneFormato(const QString& percorso, const QString& estensione) {
    if (!QFileInfo(percorso).suffix().isEmpty())
        return percorso;
    QString base = percorso;
    // Trailing dots count as no extension and are removed first: "rilievo." gets one dot before
    // its extension, not two.
    while (base.endsWith(u'.'))
        base.chop(1);
    return base + u'.' + estensione;
}

void EsportaListato(const StatoProgramma& stato, Interazione& interazione, int voce) {
    // Item 1 is GSI; any other value gives GEOSOFT.
    const bool gsi = voce == 1;
    const QString scelto =
        ScegliFile(interazione, U(T::TitoloScelta), U(gsi ? T::FiltroGSI : T::FiltroGeosoft),
                   stato.CartellaLavoro, true);
    // No file chosen: the command ends without a message.
    if (scelto.isEmpty()) {
        return;
    }
    // The extension is added before the ownership check, so the name checked is the one that will
    // be written.
    const QString uscita = ConEstensioneFormato(
        scelto, QString::fromLatin1(gsi ? T::EstensioneGSI : T::EstensioneGeosoft));
    // A name of the job's is the job's owner's alone here: another name may be chosen.
    if (NomeDelLavoro(uscita, stato.PercorsoLavoro)) {
        if (const std::optional<QString> proprietario =
                ProprietarioFileDelLavoro(stato.PercorsoLavoro)) {
            interazione.messaggio(
                TestoFileDelLavoroAltrui(stato.PercorsoLavoro, *proprietario, true));
            return;
        }
    }
    const QString listato = PercorsoListato(stato);
    if (!QFileInfo::exists(listato)) {
        interazione.messaggio(U(T::ListatoMancante));
        return;
    }
    try {
        // The count includes stations and vertices as well as radiated points. Only a refused
        // export is handled below; an Errore, such as that of an incomplete listing, goes on to
        // the caller.
        const int punti = gsi ? EsportaGSI(listato, uscita) : EsportaGeosoft(listato, uscita);
        MessaggioStato(interazione, U(T::PuntiEsportati).arg(punti).arg(uscita), false);
    } catch (const RifiutoEsportazione& rifiuto) {
        // The status bar must not go on naming an earlier export as if this one had run.
        MessaggioStato(interazione, QString(), false);
        interazione.beep();
        interazione.messaggio(rifiuto.descrizione());
    }
}

} // namespace gravo
