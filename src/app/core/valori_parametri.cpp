/*
 * Moves the default parameters between the settings file, a ValoriParametri and the running
 * program's state. Loading replaces a refused mode or tolerance by its default before either
 * reaches the state; saving updates state and file key by key. Whether a job is open decides if
 * mode and tolerance reach the state: loading hands them over only without a job, saving only with
 * one.
 */
#include "app/core/valori_parametri.h"

#include "app/core/comando_esterno.h"
#include "app/core/controllo_campo.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "platform/ini/file_ini.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

// `difetto` applies only when LeggiIni returns no value; a text that is present but unusable is
// left for the caller to judge.
QString Leggi(const StatoProgramma& stato, const char* chiave, const QString& difetto) {
    return LeggiIni(QString::fromLatin1(SezioneParametri), QString::fromLatin1(chiave),
                    stato.FileIni())
        .value_or(difetto);
}

void Scrivi(const StatoProgramma& stato, const char* chiave, const QString& valore) {
    ScriviIni(QString::fromLatin1(SezioneParametri), QString::fromLatin1(chiave), stato.FileIni(),
              valore);
}

// A tolerance as the settings file or the box holds it: "," or "." as decimal point, blanks
// ignored, read from its start.
float LeggiTolleranza(const QString& testo) {
    // "0,03" has to become "0.03" first, since Val takes only "." as decimal point.
    return static_cast<float>(Val(NormalizzaNumero(testo)));
}

bool LavoroAperto(const StatoProgramma& stato) {
    return !stato.PercorsoLavoro.isEmpty();
}

} // namespace

ValoriParametri CaricaParametri(StatoProgramma& stato) {
    ValoriParametri valori;
    // Stored values the dialog would refuse are ignored: the defaults stand in for them.
    valori.modo = Leggi(stato, "TipoGRAVO", QString::fromLatin1(ModoInclinata));
    if (!ModoCalcoloValido(valori.modo))
        valori.modo = QString::fromLatin1(ModoInclinata);
    valori.tolleranza = Leggi(stato, "Tolleranza", QStringLiteral("0.03"));
    if (!TolleranzaValida(valori.tolleranza))
        valori.tolleranza = QStringLiteral("0.03");
    valori.attivaPregeo =
        Leggi(stato, "AttivaPREGEO", QString::fromUtf8(ComandoPregeoPredefinito));
    valori.attivaCad = Leggi(stato, "AttivaCAD", QString::fromUtf8(ComandoCadPredefinito));
    valori.tipoCad = Leggi(stato, "TipoCAD", QStringLiteral("I"));
    stato.AttivaPREGEO = valori.attivaPregeo;
    stato.AttivaCAD = valori.attivaCad;
    stato.TipoCAD = valori.tipoCad;
    // An open job has its own mode and tolerance in the state, which reading the defaults must not
    // overwrite.
    if (!LavoroAperto(stato)) {
        stato.ModoCalcolo = valori.modo;
        stato.Tolleranza = LeggiTolleranza(valori.tolleranza);
    }
    return valori;
}

void SalvaParametri(StatoProgramma& stato, const ValoriParametri& valori) {
    const QString modo = QString::fromLatin1(
        valori.modo == QLatin1String(ModoRidotta) ? ModoRidotta : ModoInclinata);
    if (LavoroAperto(stato))
        stato.ModoCalcolo = modo;
    Scrivi(stato, "TipoGRAVO", modo);
    // A refused text leaves the state alone but is still written below; the next CaricaParametri
    // then returns 0.03 in its place.
    if (LavoroAperto(stato) && TolleranzaValida(valori.tolleranza))
        stato.Tolleranza = LeggiTolleranza(valori.tolleranza);
    Scrivi(stato, "Tolleranza", valori.tolleranza);
    stato.AttivaPREGEO = valori.attivaPregeo;
    Scrivi(stato, "AttivaPREGEO", valori.attivaPregeo);
    stato.AttivaCAD = valori.attivaCad;
    Scrivi(stato, "AttivaCAD", valori.attivaCad);
    // Folded to one of two letters before it is written, so state and file hold the same one.
    stato.TipoCAD =
        valori.tipoCad == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("E");
    Scrivi(stato, "TipoCAD", stato.TipoCAD);
}

} // namespace gravo
