#include "dxf/core/scrittori_dxf.h"

#include "dxf/core/globali_dxf.h"
#include "dxf/core/numeri_dxf.h"
#include "platform/file/scrittura_file.h"
#include "platform/testo/file_testo.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace gravo {
namespace {

struct Coppia {
    const char* codice;
    const char* valore;
};

// Lines of ASCII characters, which the code page writes as they are: a pair's two lines go to
// the file in one write, with no text made for them.
void RigheAscii(ScritturaTesto& canale, std::initializer_list<std::string_view> righe) {
    char byte[256];
    std::size_t usati = 0;
    for (const std::string_view riga : righe) {
        if (usati + riga.size() + 2 > sizeof byte) {
            canale.file().scrivi(QByteArrayView(byte, static_cast<qsizetype>(usati)));
            usati = 0;
        }
        if (riga.size() + 2 > sizeof byte) {
            canale.file().scrivi(QByteArrayView(riga.data(), static_cast<qsizetype>(riga.size())));
            canale.file().scrivi("\r\n");
            continue;
        }
        std::memcpy(byte + usati, riga.data(), riga.size());
        usati += riga.size();
        byte[usati++] = '\r';
        byte[usati++] = '\n';
    }
    canale.file().scrivi(QByteArrayView(byte, static_cast<qsizetype>(usati)));
}

void RigaAscii(ScritturaTesto& canale, std::string_view riga) {
    RigheAscii(canale, {riga});
}

// Codes, numbers and the writers' own values are ASCII: they go to the file as they are.
void ScriviCoppie(std::initializer_list<Coppia> coppie, ScritturaTesto& canale) {
    for (const Coppia& c : coppie)
        RigheAscii(canale, {c.codice, c.valore});
}

// A value of the caller's on one line: a line break inside it would shift every following group
// by a line.
void ScriviValore(const QString& valore, ScritturaTesto& canale) {
    if (!valore.contains(u'\r') && !valore.contains(u'\n'))
        return canale.scriviRiga(valore);
    QString riga = valore;
    riga.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    riga.replace(u'\r', u' ').replace(u'\n', u' ');
    canale.scriviRiga(riga);
}

void ScriviCoppia(const char* codice, const QString& valore, ScritturaTesto& canale) {
    RigaAscii(canale, codice);
    ScriviValore(valore, canale);
}

// A pair that the writer leaves out when its value is empty.
void ScriviSeNonVuoto(const char* codice, const QString& valore, ScritturaTesto& canale) {
    if (!valore.isEmpty())
        ScriviCoppia(codice, valore, canale);
}

void ScriviNumero(const char* codice, double valore, ScritturaTesto& canale) {
    RigheAscii(canale, {codice, FormaFissaAscii(valore)});
}

void ScriviNumero(const char* codice, float valore, ScritturaTesto& canale) {
    RigheAscii(canale, {codice, FormaFissaAscii(valore)});
}

void ScriviInizioEntita(const char* tipo, const QString& layer, ScritturaTesto& canale) {
    ScriviCoppie({{"  0", tipo}}, canale);
    ScriviCoppia("  8", layer, canale);
}

// The text of a TEXT's height. The labels of a drawing share a few heights, mostly one: its
// text is made again only when the height changes, compared bit for bit so that -0 and 0 keep
// texts of their own.
const QString& TestoAltezza(float altezza) {
    thread_local std::uint32_t ultima = 0;
    thread_local QString testo;
    const auto bit = std::bit_cast<std::uint32_t>(altezza);
    if (testo.isEmpty() || bit != ultima) {
        testo = FormaBreve(altezza);
        ultima = bit;
    }
    return testo;
}

// The style's font as the table writes it: what lies before the first NUL, in upper case.
QString FontStile(const QString& nomeFontDxf) {
    const qsizetype nul = nomeFontDxf.indexOf(QChar(u'\0'));
    return (nul < 0 ? nomeFontDxf : nomeFontDxf.left(nul)).toUpper();
}

void ScriviVertice(const QString& layer, const QString& colore, double x, double y,
                   const char* codiceCurvatura, ScritturaTesto& canale) {
    ScriviInizioEntita("VERTEX", layer, canale);
    ScriviCoppia(" 62", colore, canale);
    ScriviNumero(" 10", x, canale);
    ScriviNumero(" 20", y, canale);
    ScriviCoppie({{" 30", "0.0"}, {codiceCurvatura, "1.0"}}, canale);
}

struct Layer {
    const char* nome;
    const char* attributi;
    const char* colore;
};

// A LAYER table whose layers all draw CONTINUOUS; `conteggio` as the table's header gives it.
void ScriviLayer(const char* conteggio, std::initializer_list<Layer> layer,
                 ScritturaTesto& canale) {
    ScriviCoppie({{"  0", "TABLE"}, {"  2", "LAYER"}, {" 70", conteggio}}, canale);
    for (const Layer& l : layer)
        ScriviCoppie({{"  0", "LAYER"},
                      {"  2", l.nome},
                      {" 70", l.attributi},
                      {" 62", l.colore},
                      {"  6", "CONTINUOUS"}},
                     canale);
    ScriviCoppie({{"  0", "ENDTAB"}}, canale);
}

} // namespace

void ScriviCoppiaDXF(const QString& codice, const QString& valore, ScritturaTesto& canale) {
    canale.scriviRiga(codice);
    ScriviValore(valore, canale);
}

void ScriviIntestazioneDXF(const GlobaliDxf& g, ScritturaTesto& canale) {
    ScriviCoppie({{"  0", "SECTION"}, {"  2", "HEADER"}}, canale);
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
        ScriviCoppie({{"  9", v.nome}}, canale);
        ScriviNumero(" 10", v.x, canale);
        ScriviNumero(" 20", v.y, canale);
    }
    ScriviCoppie({{"  9", "$LTSCALE"}}, canale);
    ScriviCoppia(" 40", FormaBreve(g.DxfScalaTipiLinea), canale);
    ScriviCoppie({{"  0", "ENDSEC"}}, canale);
}

void ScriviTabellaTipiLinea(ScritturaTesto& canale) {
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
                 canale);
}

void ScriviTabellaLayer(ScritturaTesto& canale) {
    ScriviLayer("     6",
                {{"0", "     0", "     1"},
                 {"PT", "    64", "     2"},
                 {"DS", "    64", "     3"},
                 {"QT", "    64", "     4"},
                 {"TESTO", "    64", "     5"},
                 {"PARAM", "    64", "     6"}},
                canale);
}

void ScriviTabellaLayerSchema(ScritturaTesto& canale) {
    ScriviLayer("     8",
                {{"0", "     0", "     7"},
                 {"PT", "    64", "     1"},
                 {"DSPT", "    64", "     1"},
                 {"DSST", "    64", "     1"},
                 {"DSQT", "    64", "     1"},
                 {"LINEE", "    64", "     1"},
                 {"TESTO", "    64", "     5"},
                 {"PARAM", "    64", "     6"}},
                canale);
}

void ScriviTabellaLayerSemplice(const QStringList& nomi, ScritturaTesto& canale) {
    ScriviCoppie({{"  0", "TABLE"}, {"  2", "LAYER"}}, canale);
    ScriviCoppia(" 70", QString::number(nomi.size()).rightJustified(6), canale);
    for (const QString& nome : nomi) {
        ScriviCoppie({{"  0", "LAYER"}}, canale);
        ScriviCoppia("  2", nome, canale);
        ScriviCoppie({{" 70", "     0"}, {" 62", "     7"}, {"  6", "CONTINUOUS"}}, canale);
    }
    ScriviCoppie({{"  0", "ENDTAB"}}, canale);
}

void ScriviTabellaStili(const QString& nomeFontDxf, ScritturaTesto& canale) {
    ScriviCoppie({{"  0", "TABLE"},    {"  2", "STYLE"},  {" 70", "     2"}, {"  0", "STYLE"},
                  {"  2", "STANDARD"}, {" 70", "     0"}, {" 40", "0.0"},    {" 41", "1.0"},
                  {" 50", "0.0"},      {" 71", "     0"}, {" 42", "0.2"},    {"  3", "txt"},
                  {"  4", ""},         {"  0", "STYLE"},  {"  2", "TESTO"},  {" 70", "    64"},
                  {" 40", "0.0"},      {" 41", "0.8"},    {" 50", "0.0"},    {" 71", "     0"},
                  {" 42", "0.2"}},
                 canale);
    ScriviCoppia("  3", FontStile(nomeFontDxf), canale);
    ScriviCoppie({{"  4", ""}, {"  0", "ENDTAB"}, {"  0", "ENDSEC"}}, canale);
}

void ScriviPuntoDXF(const QString& layer, double x, double y, const QString& colore,
                    ScritturaTesto& canale) {
    ScriviInizioEntita("POINT", layer, canale);
    ScriviNumero(" 10", x, canale);
    ScriviNumero(" 20", y, canale);
    ScriviSeNonVuoto(" 62", colore, canale);
}

void ScriviPunto3DDXF(const QString& layer, double x, double y, double z, const QString& colore,
                      ScritturaTesto& canale) {
    ScriviInizioEntita("POINT", layer, canale);
    ScriviNumero(" 10", x, canale);
    ScriviNumero(" 20", y, canale);
    ScriviNumero(" 30", z, canale);
    ScriviSeNonVuoto(" 62", colore, canale);
}

void ScriviLineaDXF(const QString& layer, double x1, double y1, double x2, double y2,
                    const QString& colore, const QString& tipoLinea, ScritturaTesto& canale) {
    ScriviInizioEntita("LINE", layer, canale);
    ScriviNumero(" 10", x1, canale);
    ScriviNumero(" 20", y1, canale);
    ScriviNumero(" 11", x2, canale);
    ScriviNumero(" 21", y2, canale);
    ScriviSeNonVuoto(" 62", colore, canale);
    ScriviSeNonVuoto(" 6", tipoLinea, canale);
}

void ScriviLinea3DDXF(const QString& layer, double x1, double y1, double z1, double x2, double y2,
                      double z2, const QString& colore, const QString& tipoLinea,
                      ScritturaTesto& canale) {
    ScriviInizioEntita("LINE", layer, canale);
    ScriviNumero(" 10", x1, canale);
    ScriviNumero(" 20", y1, canale);
    ScriviNumero(" 30", z1, canale);
    ScriviNumero(" 11", x2, canale);
    ScriviNumero(" 21", y2, canale);
    ScriviNumero(" 31", z2, canale);
    ScriviSeNonVuoto(" 62", colore, canale);
    ScriviSeNonVuoto(" 6", tipoLinea, canale);
}

void ScriviCerchioDXF(const QString& layer, double x, double y, float raggio, const QString& colore,
                      ScritturaTesto& canale) {
    ScriviInizioEntita("CIRCLE", layer, canale);
    ScriviNumero(" 10", x, canale);
    ScriviNumero(" 20", y, canale);
    ScriviNumero(" 40", raggio, canale);
    ScriviSeNonVuoto(" 62", colore, canale);
}

void ScriviPallinoDXF(const QString& layer, double x, double y, float larghezza,
                      const QString& colore, ScritturaTesto& canale) {
    ScriviCoppie({{"0", "POLYLINE"}}, canale);
    ScriviCoppia("8", layer, canale);
    ScriviCoppia(" 62", colore, canale);
    ScriviCoppie({{"66", "1"}, {"10", "0.0"}, {"20", "0.0"}, {"30", "0.0"}, {"70", "     1"}},
                 canale);
    ScriviNumero("40", larghezza, canale);
    ScriviNumero("41", larghezza, canale);
    const double meta = double(larghezza) / 2.0;
    ScriviVertice(layer, colore, x - meta, y, "42", canale);
    ScriviVertice(layer, colore, x + meta, y, " 42", canale);
    ScriviInizioEntita("SEQEND", layer, canale);
    ScriviCoppia(" 62", colore, canale);
}

void ScriviTestoDXF(const QString& layer, double x, double y, float altezza, const QString& testo,
                    const QString& fattoreLarghezza, const QString& colore,
                    const QString& rotazione, ScritturaTesto& canale) {
    ScriviCoppie({{"0", "TEXT"}}, canale);
    ScriviCoppia("8", layer, canale);
    ScriviNumero(" 10", x, canale);
    ScriviNumero(" 20", y, canale);
    ScriviCoppia(" 40", TestoAltezza(altezza), canale);
    ScriviCoppia("  1", testo, canale);
    ScriviSeNonVuoto(" 41", fattoreLarghezza, canale);
    ScriviCoppie({{"  7", "TESTO"}}, canale);
    ScriviSeNonVuoto(" 62", colore, canale);
    ScriviSeNonVuoto(" 50", rotazione, canale);
}

} // namespace gravo
