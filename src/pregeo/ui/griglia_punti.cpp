/*
 * Runs the commands of the points grid. A right press reaches FiltroNavig, which shows the popup
 * through VoceScelta and passes the chosen item to EseguiVoceNavig; that checks the item again,
 * runs it through EseguiComando and turns exceptions into an error box. Pasted points and
 * coordinate files meet in AggiungiLetti, while a drawing is first converted to a text list. Two
 * values in the run's state are shared: ValoreScambio brings back the menu's choice, and
 * RigheCopiate holds the copied rows, on which the items offered also depend.
 */
#include "pregeo/ui/griglia_punti.h"

#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "app/ui/menu_popup.h"
#include "compute/core/coppie_dxf.h"
#include "dxf/core/converti_dxf.h"
#include "map/core/scrittore_shp.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/punti_navig.h"
#include "pregeo/core/stato_pregeo.h"
#include "pregeo/ui/frm_punti.h"
#include "pregeo/ui/letture_coordinate.h"
#include "pregeo/ui/pregeo8.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <vector>

namespace gravo {

namespace {

constexpr auto TestoLettureNavig = "letture.txt";
constexpr auto TemaLetture = "letture";
constexpr auto ElencoLN = "ln.txt";

ModelloGriglia& Navig(Pregeo8& finestra) {
    return finestra.Navig()->modello();
}

void AggiungiLetti(Pregeo8& finestra, Interazione& interazione, const PuntiLetti& letti,
                   const QString& origine) {
    // The points go in before the message, so the lines that could be read are already in the grid
    // while the user reads about the others.
    AggiungiPuntiNavig(Navig(finestra), letti.punti);
    const QString scartate = MessaggioRigheScartate(letti, origine);
    if (!scartate.isEmpty())
        interazione.messaggio(scartate);
}

void IncollaPunti(Pregeo8& finestra, Interazione& interazione, FormaCoordinate forma) {
    AggiungiLetti(finestra, interazione,
                  PuntiIncollati(QGuiApplication::clipboard()->text(), forma),
                  QStringLiteral("dagli appunti"));
}

void ImportaPunti(Pregeo8& finestra, const StatoProgramma& stato, Interazione& interazione,
                  FormaCoordinate forma) {
    const QString percorso = interazione.scegliFile({QString::fromUtf8(TitoloFileCoordinate),
                                                     QString::fromUtf8(FiltroFileCoordinate),
                                                     stato.CartellaLavoro, false});
    if (percorso.isEmpty())
        return;
    // The file is read before AggiungiLetti starts, so an exception from the reading leaves the
    // grid as it was.
    AggiungiLetti(finestra, interazione, PuntiDaFileCoordinate(percorso, forma),
                  QStringLiteral("dal file %1").arg(QDir::toNativeSeparators(percorso)));
}

// The texts of layer "LN" through the run's own scratch folder: the list is the drawing's
// alone and no other command or program reads it.
void ImportaDaDxf(Pregeo8& finestra, const StatoProgramma& stato, Interazione& interazione) {
    const QString percorso = interazione.scegliFile({QString::fromUtf8(TitoloDxfCoordinate),
                                                     QString::fromUtf8(FiltroDxfCoordinate),
                                                     stato.CartellaLavoro, false});
    if (percorso.isEmpty())
        return;
    const QString elenco = QDir(CartellaTemporanea()).filePath(QString::fromLatin1(ElencoLN));
    std::int32_t entita = 0;
    const EsitoConversione esito =
        ConvertiDXF(percorso, elenco, QStringLiteral(";TEXT;"), QStringLiteral(";LN;"), entita,
                    Collegamento::Segui); // the drawing the user chose, wherever it leads
    // Reached only when the conversion has not thrown, so a failed drawing adds no points. Blocks
    // left unexpanded do not stop the import: they are reported once the points are in.
    AggiungiPuntiNavig(Navig(finestra), PuntiDaElencoDxf(elenco));
    if (esito.insertNonEspansi > 0)
        interazione.messaggio(TestoBlocchiNonLetti(esito.insertNonEspansi, percorso));
}

// The grid's points as the theme `letture`, labelled as large as the sketch's own points (the
// drawing's text size of tab "DXF"), then the sketch's themes again. The map lets go of its
// layers first; the text and its shapefile go in place together, and a failure still loads
// the themes, the old `letture` left whole.
void GraficizzaPunti(Pregeo8& finestra, const StatoProgramma& stato) {
    const QString cartella = CartellaShape(stato.CartellaProgramma);
    // Read before the map is emptied, so that an exception here leaves the layers on show.
    const float altezzaTesto =
        static_cast<float>(Val(NormalizzaNumero(finestra.Testo(Pregeo8::DimensioneTesto))));
    finestra.Map1()->RimuoviTutti();
    try {
        // Declared first, so it is destroyed last and outlives the text and shapefile objects,
        // whose files are put in place through it.
        const ScritturaTemi scrittura(cartella);
        ScritturaTesto testo(QDir(cartella).filePath(QString::fromLatin1(TestoLettureNavig)));
        for (const QString& riga : TestoLetture(Navig(finestra), altezzaTesto))
            testo.scriviRiga(riga);
        const ShapefileTema shapefile =
            PreparaShpPunti(cartella, testo, QString::fromLatin1(TemaLetture));
        // The pointers do not own the files: `testo` and `shapefile` do, and both must stay alive
        // until ConfermaTemi has returned.
        std::vector<ScritturaFile*> insieme{&testo.file()};
        for (const auto& file : shapefile.file)
            insieme.push_back(file.get());
        ConfermaTemi(scrittura, insieme);
    } catch (const std::exception&) {
        // By now leaving the try block has destroyed the writers, so the themes are loaded with
        // none of them still alive. The exception goes on to EseguiVoceNavig, which shows it.
        finestra.CaricaTemi();
        throw;
    }
    finestra.CaricaTemi();
}

void EseguiComando(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione, int voce) {
    // The row commands are tried first; true means the item was one of them and is done, so the
    // switch needs only the remaining items.
    if (EseguiVoceRigheNavig(voce, Navig(finestra), PregeoDi(stato).RigheCopiate))
        return;
    switch (voce) {
    case VoceIncollaIdXYZ:
        return IncollaPunti(finestra, interazione, FormaCoordinate::IdXYZ);
    case VoceIncollaXYZ:
        return IncollaPunti(finestra, interazione, FormaCoordinate::XYZ);
    case VoceImportaIdXYZ:
        return ImportaPunti(finestra, stato, interazione, FormaCoordinate::IdXYZ);
    case VoceImportaXYZ:
        return ImportaPunti(finestra, stato, interazione, FormaCoordinate::XYZ);
    case VoceImportaDxf:
        return ImportaDaDxf(finestra, stato, interazione);
    case VoceGraficizza:
        return GraficizzaPunti(finestra, stato);
    case VoceCalcolaLetture:
        return ElaboraLetture(finestra, interazione);
    default:
        return;
    }
}

// The popup at the pointer; the chosen item's index, or -1.
int VoceScelta(Pregeo8& finestra, StatoProgramma& stato, MenuPopup& popup, const QPoint& schermo) {
    const ModelloGriglia& navig = Navig(finestra);
    AzzeraMenuPopup(popup);
    for (int i = 0; i < VociPopupNavig; ++i) {
        const VocePopup voce = VocePopupNavigDi(i, navig, PregeoDi(stato).RigheCopiate);
        popup.Zzpregeo(i)->setText(voce.didascalia);
        popup.Zzpregeo(i)->setEnabled(voce.abilitata);
        popup.Zzpregeo(i)->setVisible(true);
    }
    // Cleared so that a popup closed without a choice cannot return the value left by an earlier
    // use.
    stato.ValoreScambio.clear();
    popup.Mostra(schermo);
    bool numero = false;
    // toInt gives 0 for a text that is no number, and 0 is also the first item's index, so the
    // flag must decide: "3" returns 3, an empty text returns -1.
    const int scelta = stato.ValoreScambio.toInt(&numero);
    AzzeraMenuPopup(popup);
    return numero ? scelta : -1;
}

// Every press on the grid numbers its rows, after the right button's popup has run.
class FiltroNavig : public QObject {
public:
    // The grid is the parent and deletes the filter. The window, state and interaction are held by
    // reference and must outlive it; the popup may be null, and a right press is then treated like
    // any other.
    FiltroNavig(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                MenuPopup* popup)
        : QObject(finestra.Navig()), finestra_(finestra), stato_(stato), interazione_(interazione),
          popup_(popup) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(oggetto, evento);
        auto* mouse = static_cast<QMouseEvent*>(evento);
        const bool destro = mouse->button() == Qt::RightButton && popup_;
        if (destro) {
            const int voce =
                VoceScelta(finestra_, stato_, *popup_, mouse->globalPosition().toPoint());
            if (voce >= 0)
                EseguiVoceNavig(finestra_, stato_, interazione_, voce);
        }
        // Comes after the command so that rows it added or removed are numbered at once. A right
        // press that opened the popup is consumed and does not reach the grid; other presses go on
        // to it.
        NumeraRigheNavig(Navig(finestra_));
        return destro;
    }

private:
    Pregeo8& finestra_;
    StatoProgramma& stato_;
    Interazione& interazione_;
    MenuPopup* popup_;
};

} // namespace

void AttivaGrigliaPunti(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                        MenuPopup* popup) {
    Griglia* navig = finestra.Navig();
    // Mouse presses in a scroll area arrive at its viewport, so a filter on the grid itself would
    // miss them. Call this once for each window: a second call would add another filter, and
    // another connection that opens the editor twice on a double click.
    navig->viewport()->installEventFilter(new FiltroNavig(finestra, stato, interazione, popup));
    QObject::connect(navig, &Griglia::doppioClic, &finestra,
                     [&] { ModificaPunto(finestra, stato, interazione); });
}

void EseguiVoceNavig(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione, int voce) {
    // The item is evaluated again on the grid's present state, so a caller that bypasses the popup
    // is held to the same enabling rules.
    const VocePopup scelta = VocePopupNavigDi(voce, Navig(finestra), PregeoDi(stato).RigheCopiate);
    if (!scelta.abilitata)
        return;
    try {
        EseguiComando(finestra, stato, interazione, voce);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
    }
}

void ModificaPunto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    ModelloGriglia& navig = Navig(finestra);
    const int riga = navig.Row();
    // Fixed rows are headings and hold no point: with one fixed row, a current row of 0 opens
    // nothing.
    if (riga < navig.FixedRows())
        return;
    FrmPunti editor(stato, interazione, &finestra, RigaPerEditor(navig, riga),
                    StazioniDelLibretto(finestra.Lavori()->modello()));
    editor.exec();
    // Without a result the row stays as it was; otherwise the answer goes into the row read before
    // the dialog opened, whatever row is current by then.
    if (editor.Risultato())
        RigaDaEditor(navig, riga, *editor.Risultato());
}

} // namespace gravo
