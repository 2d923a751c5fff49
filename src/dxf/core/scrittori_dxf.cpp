/*
 * Turns coordinates, names and fixed table contents into the paired code and value lines of a DXF
 * drawing. A writer builds a local Righe on the caller's channel, adds its pairs through the small
 * helpers (ScriviCoppie, ScriviCoppia, ScriviNumero) and ends with Righe::Scrivi, which hands the
 * gathered bytes to the file. The pairs go out in the order of the calls, so that order is the
 * layout of the drawing. Between one writer and the next nothing is kept but the last height text
 * of TestoAltezza, held per thread.
 */
#include "dxf/core/scrittori_dxf.h"

#include "dxf/core/globali_dxf.h"
#include "dxf/core/numeri_dxf.h"
#include "platform/file/scrittura_file.h"
#include "platform/testo/file_testo.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string_view>

namespace gravo {
namespace {

// One group whose two lines are fixed ASCII texts. The blanks in `codice` are part of the output,
// and the line ends are added by Righe::Ascii, so neither text may contain one.
struct Coppia {
    const char* codice;
    const char* valore;
};

// The lines of one writer gathered in a buffer of its own and handed to the file in a few
// writes: a drawing is mostly small entities, whose lines would otherwise go one or two at a
// time. Codes, numbers and the writers' own values are ASCII and go as they are; a value of the
// caller's does too when it is ASCII, else it goes through the code page.
class Righe {
public:
    // Holds only a reference: the channel must outlive this object, and nothing else should write
    // to it while lines are still gathered here, or they would land after that text.
    explicit Righe(ScritturaTesto& canale) : canale_(canale) {}
    // Lines still gathered here are dropped only by an error, which leaves the drawing unwritten.
    ~Righe() { Q_ASSERT(usati_ == 0 || std::uncaught_exceptions() > 0); }
    // A copy would carry the same gathered lines and write them a second time.
    Righe(const Righe&) = delete;
    Righe& operator=(const Righe&) = delete;

    // Adds one line and its CR LF. When the 512 bytes cannot take it, the gathered lines go out
    // first and the buffer starts again from 0: with 500 bytes in use, a line of 10 characters
    // still fits exactly (500 + 10 + 2), one of 11 does not.
    void Ascii(std::string_view riga) {
        if (usati_ + riga.size() + 2 > sizeof byte_) {
            Scrivi();
            // Tested after Scrivi has emptied the buffer, so it is true only for a line of more
            // than 510 characters. That line goes straight to the file, and keeps its place
            // because everything before it has already been written.
            if (riga.size() + 2 > sizeof byte_) {
                canale_.file().scrivi(QByteArrayView(riga.data(), Lunghezza(riga.size())));
                canale_.file().scrivi("\r\n");
                return;
            }
        }
        // An empty line copies nothing and still gets its CR LF: an empty value must keep its
        // line, or the next code would be read as the value.
        std::memcpy(byte_ + usati_, riga.data(), riga.size());
        usati_ += riga.size();
        byte_[usati_++] = '\r';
        byte_[usati_++] = '\n';
    }

    // A value of the caller's on one line: a line break inside it would shift every following
    // group by a line.
    void Valore(const QString& valore) {
        // Counts UTF-16 units, which equal the bytes needed only when the value is ASCII;
        // CopiaAscii settles that below.
        const auto caratteri = static_cast<std::size_t>(valore.size());
        if (usati_ + caratteri + 2 > sizeof byte_)
            Scrivi();
        // The size test comes first because CopiaAscii does not check the bounds of the buffer
        // itself.
        if (caratteri + 2 <= sizeof byte_ && CopiaAscii(valore))
            return;
        // The channel writes its line past this buffer, so the code line and whatever else is
        // gathered must go out before it.
        Scrivi();
        if (!valore.contains(u'\r') && !valore.contains(u'\n'))
            return canale_.scriviRiga(valore);
        QString riga = valore;
        // The CR LF pair is replaced before the single characters, so that it leaves one blank and
        // not two: "a\r\nb" becomes "a b".
        riga.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        riga.replace(u'\r', u' ').replace(u'\n', u' ');
        canale_.scriviRiga(riga);
    }

    // Hands the lines gathered so far to the file; every writer calls it last.
    void Scrivi() {
        if (usati_ > 0)
            canale_.file().scrivi(QByteArrayView(byte_, Lunghezza(usati_)));
        // Reset only after the write: if that throws, the count stays above 0 and the destructor
        // accepts it because an exception is under way. Calling this on an empty buffer does
        // nothing.
        usati_ = 0;
    }

private:
    static qsizetype Lunghezza(std::size_t n) { return static_cast<qsizetype>(n); }

    // The value and its line end copied when every character is ASCII and none a line break;
    // false, with nothing added, otherwise.
    bool CopiaAscii(const QString& valore) {
        // Works on a copy of the count. When a character is refused halfway, the bytes already
        // copied lie beyond `usati_` and the next line overwrites them.
        std::size_t n = usati_;
        for (const QChar c : valore) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || u == u'\r' || u == u'\n')
                return false;
            byte_[n++] = static_cast<char>(u);
        }
        byte_[n++] = '\r';
        byte_[n++] = '\n';
        usati_ = n;
        return true;
    }

    ScritturaTesto& canale_;
    // Left uninitialised; only the first `usati_` bytes mean anything. The size includes the two
    // bytes of each line end.
    char byte_[512];
    std::size_t usati_ = 0;
};

// Both lines of a pair go through Ascii, with no check of the characters: use it for texts fixed
// in this code, and ScriviCoppia for a value that comes from the caller.
void ScriviCoppie(std::initializer_list<Coppia> coppie, Righe& righe) {
    for (const Coppia& c : coppie) {
        righe.Ascii(c.codice);
        righe.Ascii(c.valore);
    }
}

// The code is trusted to be ASCII, the value is not: Valore replaces its line breaks and sends
// other characters through the code page. An empty value still writes its pair, with an empty
// second line.
void ScriviCoppia(const char* codice, const QString& valore, Righe& righe) {
    righe.Ascii(codice);
    righe.Valore(valore);
}

// A pair that the writer leaves out when its value is empty.
void ScriviSeNonVuoto(const char* codice, const QString& valore, Righe& righe) {
    // In an entity, a reader takes a missing colour or linetype as that of the layer, a missing
    // width factor as 1 and a missing rotation as 0; an empty line in their place would not be a
    // number or a name.
    if (!valore.isEmpty())
        ScriviCoppia(codice, valore, righe);
}

void ScriviNumero(const char* codice, double valore, Righe& righe) {
    righe.Ascii(codice);
    righe.Ascii(FormaFissaAscii(valore));
}

// Keeps a float as it is up to the call of FormaFissaAscii; through the overload above it would be
// widened to double first.
void ScriviNumero(const char* codice, float valore, Righe& righe) {
    righe.Ascii(codice);
    righe.Ascii(FormaFissaAscii(valore));
}

void ScriviInizioEntita(const char* tipo, const QString& layer, Righe& righe) {
    ScriviCoppie({{"  0", tipo}}, righe);
    ScriviCoppia("  8", layer, righe);
}

// The text of a TEXT's height. The labels of a drawing share a few heights, mostly one: its
// text is made again only when the height changes, compared bit for bit so that -0 and 0 keep
// texts of their own.
const QString& TestoAltezza(float altezza) {
    // One cache per thread, so two drawings written on different threads do not disturb each
    // other's text.
    thread_local std::uint32_t ultima = 0;
    thread_local QString testo;
    const auto bit = std::bit_cast<std::uint32_t>(altezza);
    // The empty text marks the first call. Without that test a first height of 0, whose bits equal
    // the initial `ultima`, would be written as an empty value.
    if (testo.isEmpty() || bit != ultima) {
        testo = FormaBreve(altezza);
        ultima = bit;
    }
    // The reference stays good until the next call on this thread with another height, which
    // replaces the text: use it at once, as ScriviTestoDXF does.
    return testo;
}

// The style's font as the table writes it: what lies before the first NUL, in upper case.
QString FontStile(const QString& nomeFontDxf) {
    const qsizetype nul = nomeFontDxf.indexOf(QChar(u'\0'));
    // A NUL in first place gives an empty name; ScriviTabellaStili then writes group 3 with an
    // empty line.
    return (nul < 0 ? nomeFontDxf : nomeFontDxf.left(nul)).toUpper();
}

// One vertex of the dot drawn by ScriviPallinoDXF. Group 42 is the bulge, the tangent of a quarter
// of the arc's angle: 1.0 stands for 180 degrees, a half circle to the next vertex. Its code is a
// parameter because the two vertices write it with different leading blanks.
void ScriviVertice(const QString& layer, const QString& colore, double x, double y,
                   const char* codiceCurvatura, Righe& righe) {
    ScriviInizioEntita("VERTEX", layer, righe);
    ScriviCoppia(" 62", colore, righe);
    ScriviNumero(" 10", x, righe);
    ScriviNumero(" 20", y, righe);
    ScriviCoppie({{" 30", "0.0"}, {codiceCurvatura, "1.0"}}, righe);
}

struct Layer {
    const char* nome;
    const char* attributi;
    const char* colore;
};

// A LAYER table whose layers all draw CONTINUOUS; `conteggio` as the table's header gives it.
void ScriviLayer(const char* conteggio, std::initializer_list<Layer> layer, Righe& righe) {
    ScriviCoppie({{"  0", "TABLE"}, {"  2", "LAYER"}, {" 70", conteggio}}, righe);
    for (const Layer& l : layer)
        ScriviCoppie({{"  0", "LAYER"},
                      {"  2", l.nome},
                      {" 70", l.attributi},
                      {" 62", l.colore},
                      {"  6", "CONTINUOUS"}},
                     righe);
    ScriviCoppie({{"  0", "ENDTAB"}}, righe);
}

} // namespace

// The code is a caller's QString and may not be ASCII, so it goes through the channel and not
// through Ascii. It is written before anything is gathered, which keeps it ahead of its value; its
// line breaks, unlike the value's, are not replaced.
void ScriviCoppiaDXF(const QString& codice, const QString& valore, ScritturaTesto& canale) {
    canale.scriviRiga(codice);
    Righe righe(canale);
    righe.Valore(valore);
    righe.Scrivi();
}

void ScriviIntestazioneDXF(const GlobaliDxf& g, ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviCoppie({{"  0", "SECTION"}, {"  2", "HEADER"}}, righe);
    // The limits repeat the extents, so the four variables come from two corners. The values are
    // copied from `g` here: the extents must be final before the header is written.
    const struct {
        const char* nome;
        double x;
        double y;
    } variabili[] = {
        {"$EXTMIN", g.DxfXMin, g.DxfYMin},
        {"$EXTMAX", g.DxfXMax, g.DxfYMax},
        {"$LIMMIN", g.DxfXMin, g.DxfYMin},
        {"$LIMMAX", g.DxfXMax, g.DxfYMax},
    };
    for (const auto& v : variabili) {
        ScriviCoppie({{"  9", v.nome}}, righe);
        ScriviNumero(" 10", v.x, righe);
        ScriviNumero(" 20", v.y, righe);
    }
    ScriviCoppie({{"  9", "$LTSCALE"}}, righe);
    ScriviCoppia(" 40", FormaBreve(g.DxfScalaTipiLinea), righe);
    ScriviCoppie({{"  0", "ENDSEC"}}, righe);
    righe.Scrivi();
}

void ScriviTabellaTipiLinea(ScritturaTesto& canale) {
    Righe righe(canale);
    // In each line type group 73 counts the elements, 49 gives them (positive a dash, negative a
    // gap, 0 a dot) and 40 is their total length without sign: DASHED has 0.5 + 0.25 = 0.75, DOT
    // 0.0 + 0.25 = 0.25. Changing an element means changing the other two groups as well.
    ScriviCoppie({{"  0", "SECTION"},
                  {"  2", "TABLES"},
                  {"  0", "TABLE"},
                  {"  2", "LTYPE"},
                  {" 70", "     3"},
                  {"  0", "LTYPE"},
                  {"  2", "CONTINUOUS"},
                  {" 70", "    64"},
                  {"  3", "Solid line"},
                  {" 72", "    65"},
                  {" 73", "     0"},
                  {" 40", "0.0"},
                  {"  0", "LTYPE"},
                  {"  2", "DASHED"},
                  {" 70", "    64"},
                  {"  3", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __"},
                  {" 72", "    65"},
                  {" 73", "     2"},
                  {" 40", "0.75"},
                  {" 49", "0.5"},
                  {" 49", "-0.25"},
                  {"0", "LTYPE"},
                  {"2", "DOT"},
                  {"70", "64"},
                  {"3", "..............................................."},
                  {"72", "65"},
                  {"73", "     2"},
                  {"40", "0.25"},
                  {"49", "0.0"},
                  {" 49", "-0.25"},
                  {"  0", "ENDTAB"}},
                 righe);
    righe.Scrivi();
}

void ScriviTabellaLayer(ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviLayer("     6",
                {{"0", "     0", "     1"},
                 {"PT", "    64", "     2"},
                 {"DS", "    64", "     3"},
                 {"QT", "    64", "     4"},
                 {"TESTO", "    64", "     5"},
                 {"PARAM", "    64", "     6"}},
                righe);
    righe.Scrivi();
}

void ScriviTabellaLayerSchema(ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviLayer("     8",
                {{"0", "     0", "     7"},
                 {"PT", "    64", "     1"},
                 {"DSPT", "    64", "     1"},
                 {"DSST", "    64", "     1"},
                 {"DSQT", "    64", "     1"},
                 {"LINEE", "    64", "     1"},
                 {"TESTO", "    64", "     5"},
                 {"PARAM", "    64", "     6"}},
                righe);
    righe.Scrivi();
}

void ScriviTabellaLayerSemplice(const QStringList& nomi, ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviCoppie({{"  0", "TABLE"}, {"  2", "LAYER"}}, righe);
    // Padded on the left to six characters like the fixed counts: three names give "     3". With
    // no names the table is still opened and closed, with a count of 0.
    ScriviCoppia(" 70", QString::number(nomi.size()).rightJustified(6), righe);
    for (const QString& nome : nomi) {
        ScriviCoppie({{"  0", "LAYER"}}, righe);
        ScriviCoppia("  2", nome, righe);
        ScriviCoppie({{" 70", "     0"}, {" 62", "     7"}, {"  6", "CONTINUOUS"}}, righe);
    }
    ScriviCoppie({{"  0", "ENDTAB"}}, righe);
    righe.Scrivi();
}

void ScriviTabellaStili(const QString& nomeFontDxf, ScritturaTesto& canale) {
    Righe righe(canale);
    // The list stops just before the font of the second style, the one value that is not fixed;
    // the groups after it follow in a call of their own, so group 3 stays inside the style TESTO.
    ScriviCoppie({{"  0", "TABLE"},    {"  2", "STYLE"},  {" 70", "     2"}, {"  0", "STYLE"},
                  {"  2", "STANDARD"}, {" 70", "     0"}, {" 40", "0.0"},    {" 41", "1.0"},
                  {" 50", "0.0"},      {" 71", "     0"}, {" 42", "0.2"},    {"  3", "txt"},
                  {"  4", ""},         {"  0", "STYLE"},  {"  2", "TESTO"},  {" 70", "    64"},
                  {" 40", "0.0"},      {" 41", "0.8"},    {" 50", "0.0"},    {" 71", "     0"},
                  {" 42", "0.2"}},
                 righe);
    ScriviCoppia("  3", FontStile(nomeFontDxf), righe);
    ScriviCoppie({{"  4", ""}, {"  0", "ENDTAB"}, {"  0", "ENDSEC"}}, righe);
    righe.Scrivi();
}

void ScriviPuntoDXF(const QString& layer, double x, double y, const QString& colore,
                    ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviInizioEntita("POINT", layer, righe);
    ScriviNumero(" 10", x, righe);
    ScriviNumero(" 20", y, righe);
    ScriviSeNonVuoto(" 62", colore, righe);
    righe.Scrivi();
}

// Differs from ScriviPuntoDXF only in group 30, the height, which the flat writer leaves out
// altogether.
void ScriviPunto3DDXF(const QString& layer, double x, double y, double z, const QString& colore,
                      ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviInizioEntita("POINT", layer, righe);
    ScriviNumero(" 10", x, righe);
    ScriviNumero(" 20", y, righe);
    ScriviNumero(" 30", z, righe);
    ScriviSeNonVuoto(" 62", colore, righe);
    righe.Scrivi();
}

void ScriviLineaDXF(const QString& layer, double x1, double y1, double x2, double y2,
                    const QString& colore, const QString& tipoLinea, ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviInizioEntita("LINE", layer, righe);
    ScriviNumero(" 10", x1, righe);
    ScriviNumero(" 20", y1, righe);
    ScriviNumero(" 11", x2, righe);
    ScriviNumero(" 21", y2, righe);
    ScriviSeNonVuoto(" 62", colore, righe);
    ScriviSeNonVuoto(" 6", tipoLinea, righe);
    righe.Scrivi();
}

// Groups 10, 20, 30 are the first end and 11, 21, 31 the second, each height next to its own x and
// y.
void ScriviLinea3DDXF(const QString& layer, double x1, double y1, double z1, double x2, double y2,
                      double z2, const QString& colore, const QString& tipoLinea,
                      ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviInizioEntita("LINE", layer, righe);
    ScriviNumero(" 10", x1, righe);
    ScriviNumero(" 20", y1, righe);
    ScriviNumero(" 30", z1, righe);
    ScriviNumero(" 11", x2, righe);
    ScriviNumero(" 21", y2, righe);
    ScriviNumero(" 31", z2, righe);
    ScriviSeNonVuoto(" 62", colore, righe);
    ScriviSeNonVuoto(" 6", tipoLinea, righe);
    righe.Scrivi();
}

void ScriviCerchioDXF(const QString& layer, double x, double y, float raggio, const QString& colore,
                      ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviInizioEntita("CIRCLE", layer, righe);
    ScriviNumero(" 10", x, righe);
    ScriviNumero(" 20", y, righe);
    ScriviNumero(" 40", raggio, righe);
    ScriviSeNonVuoto(" 62", colore, righe);
    righe.Scrivi();
}

void ScriviPallinoDXF(const QString& layer, double x, double y, float larghezza,
                      const QString& colore, ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviCoppie({{"0", "POLYLINE"}}, righe);
    ScriviCoppia("8", layer, righe);
    ScriviCoppia(" 62", colore, righe);
    // Group 66 announces the vertices that follow, up to SEQEND, and 70 with value 1 closes the
    // polyline, so that the second vertex's arc returns to the first.
    ScriviCoppie({{"66", "1"}, {"10", "0.0"}, {"20", "0.0"}, {"30", "0.0"}, {"70", "     1"}},
                 righe);
    ScriviNumero("40", larghezza, righe);
    ScriviNumero("41", larghezza, righe);
    // With x = 10 and `larghezza` = 2 the vertices fall at 9 and 11. The arcs between them form a
    // circle of radius 1, and a band 2 wide along it covers everything from the centre out to
    // radius 2.
    const double meta = double(larghezza) / 2.0;
    ScriviVertice(layer, colore, x - meta, y, "42", righe);
    ScriviVertice(layer, colore, x + meta, y, " 42", righe);
    ScriviInizioEntita("SEQEND", layer, righe);
    ScriviCoppia(" 62", colore, righe);
    righe.Scrivi();
}

void ScriviTestoDXF(const QString& layer, double x, double y, float altezza, const QString& testo,
                    const QString& fattoreLarghezza, const QString& colore,
                    const QString& rotazione, ScritturaTesto& canale) {
    Righe righe(canale);
    ScriviCoppie({{"0", "TEXT"}}, righe);
    ScriviCoppia("8", layer, righe);
    ScriviNumero(" 10", x, righe);
    ScriviNumero(" 20", y, righe);
    ScriviCoppia(" 40", TestoAltezza(altezza), righe);
    // Written even when the text is empty, unlike the optional groups around it.
    ScriviCoppia("  1", testo, righe);
    ScriviSeNonVuoto(" 41", fattoreLarghezza, righe);
    ScriviCoppie({{"  7", "TESTO"}}, righe);
    ScriviSeNonVuoto(" 62", colore, righe);
    ScriviSeNonVuoto(" 50", rotazione, righe);
    righe.Scrivi();
}

} // namespace gravo
