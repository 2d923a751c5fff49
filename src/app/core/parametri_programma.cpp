/*
 * Fills StatoProgramma at start-up in three separate steps: fixed constants and table names, the
 * settings stored in the settings file, and the separators of the locale. A setting that cannot be
 * read takes its default, and the mode and the tolerance take theirs also when the stored text
 * fails its check. The settings come from the path that stato.FileIni() gives, so that path must
 * be right before LeggiParametri runs.
 */
#include "app/core/parametri_programma.h"

#include "app/core/comando_esterno.h"
#include "app/core/controllo_campo.h"
#include "app/core/testi_numerici.h"
#include "app/core/stato_programma.h"
#include "platform/ini/file_ini.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFileInfo>

namespace gravo {

namespace {

const QString SezioneParametri = QStringLiteral("Parametri");

QString LeggiOppure(const StatoProgramma& stato, const QString& chiave, const QString& difetto) {
    return LeggiIni(SezioneParametri, chiave, stato.FileIni()).value_or(difetto);
}

// A stored tolerance that the settings dialog would refuse keeps the default.
float LeggiTolleranza(const StatoProgramma& stato) {
    const auto testo = LeggiIni(SezioneParametri, QStringLiteral("Tolleranza"), stato.FileIni());
    // A missing key and a refused text end alike, so Val below only sees a text that passed the
    // check.
    if (!testo || !TolleranzaValida(*testo))
        return 0.03f;
    return static_cast<float>(Val(NormalizzaNumero(*testo)));
}

QString LeggiModo(const StatoProgramma& stato) {
    const QString modo =
        LeggiOppure(stato, QStringLiteral("TipoGRAVO"), QString::fromLatin1(ModoInclinata));
    // The check covers a value edited by hand in the settings file: an unknown mode ends as the
    // same default that a missing key gives.
    return ModoCalcoloValido(modo) ? modo : QString::fromLatin1(ModoInclinata);
}

bool EsisteArchivioPregeo(const QString& cartella) {
    return QFileInfo::exists(QDir(cartella).filePath(QStringLiteral("arch/arch2.db")));
}

} // namespace

void InizializzaStato(StatoProgramma& stato) {
    stato.PiGreco = PiGrecoProgramma;
    stato.UltimaTabella = 9;
    // Emptied first, because the names below fill only slots 0 to 7 and 26 to 30; slots 8 to 25
    // stay without a name.
    stato.NomiTabelle = {};
    const char* const lavoro[] = {"Dati_generali",    "Fuori_centro",    "Poligonale",
                                  "Vertici_isolati",  "Punti_battuti",   "Coordinate_punti",
                                  "Relazione_PREGEO", "Verifica_superfici"};
    for (int i = 0; i < 8; ++i)
        stato.NomiTabelle[static_cast<size_t>(i)] = QString::fromLatin1(lavoro[i]);
    stato.NomiTabelle[26] = QStringLiteral("Misurate");
    stato.NomiTabelle[27] = QStringLiteral("Relazioni");
    stato.NomiTabelle[28] = QStringLiteral("Codici Comuni");
    stato.NomiTabelle[29] = QStringLiteral("PF_Catasto");
    stato.NomiTabelle[30] = QStringLiteral("PuntiFiduciali");
    stato.FileGuida = QStringLiteral("gravo.hlp");
    stato.ModoGrafica = -1;
}

void LeggiParametri(StatoProgramma& stato) {
    stato.ModoCalcolo = LeggiModo(stato);
    stato.Tolleranza = LeggiTolleranza(stato);
    stato.AttivaPREGEO = LeggiOppure(stato, QStringLiteral("AttivaPREGEO"),
                                     QString::fromUtf8(ComandoPregeoPredefinito));
    stato.AttivaCAD =
        LeggiOppure(stato, QStringLiteral("AttivaCAD"), QString::fromUtf8(ComandoCadPredefinito));
    stato.TipoCAD = LeggiOppure(stato, QStringLiteral("TipoCAD"), QStringLiteral("I"));
    // The keys are numbered from 0 like the array: PREGEO0, PREGEO1 and so on.
    for (size_t i = 0; i < stato.PercorsiPregeo.size(); ++i)
        stato.PercorsiPregeo[i] = LeggiOppure(stato, QStringLiteral("PREGEO%1").arg(i),
                                              QStringLiteral("C:\\PREGEO"));
    // The archive is looked for under folder 1, but folder 0 is the one emptied, so this test must
    // come after the loop that fills both.
    if (!EsisteArchivioPregeo(stato.PercorsiPregeo[1]))
        stato.PercorsiPregeo[0].clear();
    stato.NomeUtente[0] = LeggiOppure(stato, QStringLiteral("Utente"), QString());
}

void LeggiSeparatori(StatoProgramma& stato, const QLocale& locale) {
    stato.Separatori = SeparatoriDaLocale(locale);
}

} // namespace gravo
