// gravo-bench: the program's workloads without a window, one sub-command each, for timing.
#include "comandi_bench.h"
#include "curve_bench.h"
#include "letture_bench.h"
#include "libretto_bench.h"
#include "maglia_bench.h"
#include "manutenzione_bench.h"
#include "ricerche_pf_bench.h"
#include "schema_dxf_bench.h"
#include "schizzo_bench.h"

#include "platform/memoria/memoria_processo.h"

#include <QCoreApplication>
#include <QTextStream>
#include <map>

namespace {

using Comando = int (*)(const QStringList&);

// The map is a static local, built on the first call and shared by the look-up in main and by the
// list in Uso. Its keys are the words typed after the program name; each function gets the
// arguments that follow its name and returns the process's exit code.
const std::map<QString, Comando>& Comandi() {
    static const std::map<QString, Comando> comandi{
        {QStringLiteral("import-gsi"), gravo::bench::ImportaGsi},
        {QStringLiteral("dxf-list"), gravo::bench::ElencoDxf},
        {QStringLiteral("dxf-scan"), gravo::bench::ScansioneDxf},
        {QStringLiteral("map-drawing"), gravo::bench::MappaDxf},
        {QStringLiteral("import-taf"), gravo::bench::ImportaCatalogoTaf},
        {QStringLiteral("import-dis"), gravo::bench::ImportaMisurateDis},
        {QStringLiteral("cerca-pf"), gravo::bench::CercaPFBench},
        {QStringLiteral("coppie-pf"), gravo::bench::CoppiePFBench},
        {QStringLiteral("workspace"), gravo::bench::AreaLavoroBench},
        {QStringLiteral("libretto"), gravo::bench::LibrettoBench},
        {QStringLiteral("schema-dxf"), gravo::bench::SchemaDxfBench},
        {QStringLiteral("elenco-libretti"), gravo::bench::ElencoLibrettiBench},
        {QStringLiteral("letture-coordinate"), gravo::bench::LettureCoordinateBench},
        {QStringLiteral("schizzo"), gravo::bench::SchizzoBench},
        {QStringLiteral("mesh"), gravo::bench::MagliaTerreno},
        {QStringLiteral("contour-model"), gravo::bench::ModelloCurve},
        {QStringLiteral("contour"), gravo::bench::CurveLivelloBench},
        {QStringLiteral("overlap"), gravo::bench::SovrapposizioniBench},
        {QStringLiteral("compatta"), gravo::bench::CompattaBench},
        {QStringLiteral("ripara"), gravo::bench::RiparaBench},
        {QStringLiteral("ricostruisci"), gravo::bench::RicostruisciBench},
        {QStringLiteral("converti"), gravo::bench::ConvertiBench},
        {QStringLiteral("duplica"), gravo::bench::DuplicaBench},
    };
    return comandi;
}

int Uso() {
    QTextStream errori(stderr);
    errori << "uso: gravo-bench COMANDO ARGOMENTI...\ncomandi:";
    // The map iterates in key order, so the names are listed sorted and not as written above:
    // "contour" comes before "contour-model", and "cerca-pf" opens the list.
    for (const auto& [nome, comando] : Comandi())
        errori << ' ' << nome;
    errori << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // As the program itself starts.
    gravo::PreparaMemoriaProcesso();
    // Must exist before QCoreApplication::arguments() is called, and stays alive until the
    // workload has returned.
    QCoreApplication applicazione(argc, argv);
    // mid(1) drops the program name. The emptiness test that follows guards takeFirst, which needs
    // at least one element.
    QStringList argomenti = QCoreApplication::arguments().mid(1);
    if (argomenti.isEmpty())
        return Uso();
    // takeFirst also removes the name from the list, so a workload counts its own arguments alone:
    // "duplica A B" reaches DuplicaBench as {A, B}, the two it requires.
    const auto comando = Comandi().find(argomenti.takeFirst());
    if (comando == Comandi().end())
        return Uso();
    return comando->second(argomenti);
}
