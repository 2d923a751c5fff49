/*
 * Keeps the window geometry and the grids' column widths in an INI file, lays out the book,
 * coordinate and navigation grids, and empties the folder of shape files. Reading and writing use
 * the same sections and key prefixes, so what ScriviImpostazioniPregeo8 stores is what
 * LeggiImpostazioniPregeo8 looks up. The grid functions take the widths in the types read here and
 * share ImpostaGriglia for the common layout. SvuotaCartellaShape is independent of the settings
 * and works on files alone.
 */
#include "pregeo/core/impostazioni_pregeo8.h"

#include "app/core/geometria_finestra.h"
#include "map/core/scrittore_shp.h"
#include "platform/file/eliminazione_file.h"
#include "platform/ini/file_ini.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/griglia_libretto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <span>

namespace gravo {

namespace {

using A = Allineamento;

// Each key is the prefix followed by the column index from 0: three columns under "Colonna" are
// read from Colonna0, Colonna1 and Colonna2.
template <std::size_t N>
LarghezzeColonne<N> LeggiLarghezze(const QString& fileIni, const char* sezione,
                                   const char* prefisso) {
    LarghezzeColonne<N> larghezze;
    for (std::size_t c = 0; c < N; ++c)
        larghezze[c] = LeggiLarghezzaColonna(fileIni, QString::fromLatin1(sezione),
                                             QString::fromLatin1(prefisso) + QString::number(c));
    return larghezze;
}

template <std::size_t N>
void ScriviLarghezze(const QString& fileIni, const char* sezione, const char* prefisso,
                     const LarghezzeColonne<N>& larghezze) {
    // A column without a width is skipped rather than written as empty, so an entry the file
    // already has for it is not touched.
    for (std::size_t c = 0; c < N; ++c)
        if (larghezze[c])
            ScriviIni(QString::fromLatin1(sezione),
                      QString::fromLatin1(prefisso) + QString::number(c), fileIni,
                      QString::number(*larghezze[c]));
}

// Header row and one empty row; the header's first column left, the others centred.
void ImpostaGriglia(ModelloGriglia& g, const QStringList& intestazioni,
                    std::initializer_list<A> allineamenti, int larghezzaPrima,
                    std::span<const std::optional<int>> larghezze) {
    // `larghezze` must have an entry for each title, since the last loop indexes it by column
    // without a check, and there may be no more alignments than titles.
    g.setCols(static_cast<int>(intestazioni.size()));
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.Clear();
    // A starting width only: one given for column 0 in `larghezze` replaces it in the loop below.
    g.setColWidth(0, larghezzaPrima);
    int c = 0;
    for (const A allineamento : allineamenti)
        g.setColAlignment(c++, allineamento);
    for (c = 0; c < g.Cols(); ++c) {
        g.setTextMatrix(0, c, intestazioni.at(c));
        g.setFixedAlignment(c, c == 0 ? A::SinistraCentro : A::CentroCentro);
        if (larghezze[static_cast<std::size_t>(c)])
            g.setColWidth(c, *larghezze[static_cast<std::size_t>(c)]);
    }
    g.setRow(1);
    g.setCol(1);
}

const QStringList NomiFileShape = {QStringLiteral("punti"), QStringLiteral("quote"),
                                   QStringLiteral("linee"), QStringLiteral("testi"),
                                   QStringLiteral("letture")};
const QStringList EstensioniShape = {QStringLiteral(".txt"), QStringLiteral(".shp"),
                                     QStringLiteral(".shx"), QStringLiteral(".dbf"),
                                     QStringLiteral(".cpg")};

} // namespace

ImpostazioniPregeo8 LeggiImpostazioniPregeo8(const QString& fileIni) {
    ImpostazioniPregeo8 i;
    // Each pair of section and prefix must match the one in ScriviImpostazioniPregeo8, or the
    // saved widths would not be found at the next reading.
    i.geometria = LeggiGeometria(fileIni, QString::fromLatin1(SezionePregeo8));
    i.libretto = LeggiLarghezze<ColonneLibretto>(fileIni, SezionePregeo8, "Colonna");
    i.coordPreg = LeggiLarghezze<ColonneCoordPreg>(fileIni, SezioneCoordPreg, "Colonna");
    i.navig = LeggiLarghezze<ColonneNavig>(fileIni, SezioneNavig, "Colonna");
    i.misurate = LeggiLarghezze<ColonneMisuratePregeo>(fileIni, SezionePregeoMisurate, "Col_mis");
    return i;
}

void ScriviImpostazioniPregeo8(const QString& fileIni, const ImpostazioniPregeo8& i) {
    ScriviGeometria(fileIni, QString::fromLatin1(SezionePregeo8), i.geometria);
    ScriviLarghezze(fileIni, SezioneCoordPreg, "Colonna", i.coordPreg);
    ScriviLarghezze(fileIni, SezionePregeo8, "Colonna", i.libretto);
    ScriviLarghezze(fileIni, SezioneNavig, "Colonna", i.navig);
    ScriviLarghezze(fileIni, SezionePregeoMisurate, "Col_mis", i.misurate);
}

void ImpostaGrigliaLibretto(ModelloGriglia& griglia, int larghezzaPrima,
                            const LarghezzeColonne<ColonneLibretto>& larghezze) {
    // The fields text takes the grid's width: a record line reaches eighty characters and more.
    LarghezzeColonne<ColonneLibretto> conDettaglio = larghezze;
    // Only a missing width is filled in, so one read from the settings wins over the default.
    if (!conDettaglio[1])
        conDettaglio[1] = LarghezzaDettaglio;
    // ImpostaGriglia sizes the grid to its two titles, so the third column can only be added after
    // it. Without that column RigaAggiunta answers false for every row, and the records from `agg`
    // would pass for the book's own.
    ImpostaGriglia(griglia, {QString(), QStringLiteral("Dettaglio")},
                   {A::DestraCentro, A::SinistraAlto}, larghezzaPrima, conDettaglio);
    // The mark of the records PREGEO keeps in the archive's `agg` column, after the fields.
    griglia.setCols(ColonnaOrigine + 1);
    griglia.setTextMatrix(0, ColonnaOrigine, QStringLiteral("Origine"));
    griglia.setFixedAlignment(ColonnaOrigine, A::CentroCentro);
    griglia.setColAlignment(ColonnaOrigine, A::CentroCentro);
    griglia.setColWidth(ColonnaOrigine, LarghezzaOrigine);
}

void ImpostaGrigliaCoordPreg(ModelloGriglia& griglia, int larghezzaPrima,
                             const LarghezzeColonne<ColonneCoordPreg>& larghezze) {
    ImpostaGriglia(
        griglia,
        {QStringLiteral("ID"), QStringLiteral("Punto"), QStringLiteral("Est"),
         QStringLiteral("Nord"), QStringLiteral("Quota")},
        {A::DestraCentro, A::SinistraAlto, A::DestraCentro, A::DestraCentro, A::DestraCentro},
        larghezzaPrima, larghezze);
}

void ImpostaGrigliaNavig(ModelloGriglia& griglia, int larghezzaPrima,
                         const LarghezzeColonne<ColonneNavig>& larghezze) {
    // Titles, alignments and widths pair up by position: a column added or moved here must change
    // in both lists, and ColonneNavig must cover all ten.
    ImpostaGriglia(griglia,
                   {QStringLiteral("ID"), QStringLiteral("Staz."), QStringLiteral("Punto"),
                    QStringLiteral("Est"), QStringLiteral("Nord"), QStringLiteral("Quota"),
                    QStringLiteral("Azimut"), QStringLiteral("Zenith"), QStringLiteral("Dist."),
                    QStringLiteral("H pr.")},
                   {A::DestraCentro, A::SinistraAlto, A::SinistraAlto, A::DestraCentro,
                    A::DestraCentro, A::DestraCentro, A::DestraCentro, A::DestraCentro,
                    A::DestraCentro, A::DestraCentro},
                   larghezzaPrima, larghezze);
}

// Returns the paths of the files that are still in place, or an empty list when none remain to
// report. `turno` lives until the return, so the look into the folder and the deletions fall in
// one turn.
QStringList SvuotaCartellaShape(const QString& cartellaShape) {
    // A write that a kill interrupted is finished first, so that none of its files comes back
    // into the emptied folder when the themes are next read. One that only its owner may put
    // in order keeps its themes' files for that owner: they stay, said as not deleted.
    const QStringList sospesi = RiordinaTemi(cartellaShape).sospesi;
    // In turn with the writes of the themes, those of other copies included: none is ever
    // left half removed, nor a theme just put in place taken away midway.
    const TurnoTemi turno(cartellaShape);
    const QDir cartella(cartellaShape);
    // A folder that holds no .shp file, or does not exist, is left as it is and nothing is
    // reported.
    if (cartella.entryList({QStringLiteral("*.shp")}, QDir::Files).isEmpty())
        return {};
    // Only these names are deleted, ln.txt and five themes times five extensions, 26 in all; other
    // files in the folder stay.
    QStringList nomi{QStringLiteral("ln.txt")};
    for (const QString& nome : NomiFileShape)
        for (const QString& estensione : EstensioniShape)
            nomi.append(nome + estensione);
    QStringList rimasti;
    for (const QString& nome : nomi) {
        const QString file = cartella.filePath(nome);
        // The order of the tests matters: a missing file is not reported, and a suspended theme is
        // caught before EliminaFileNormale is tried. completeBaseName turns "punti.shp" into
        // "punti", the name looked up in `sospesi`.
        if (QFile::exists(file) &&
            (sospesi.contains(QFileInfo(nome).completeBaseName()) || !EliminaFileNormale(file)))
            rimasti.append(file);
    }
    return rimasti;
}

} // namespace gravo
