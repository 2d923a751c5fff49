/*
 * Maps a row's type to its editor window and runs that window modally. The editors share one
 * constructor signature and a `Risultato()`, so a single template serves them all; only readings
 * are checked before their editor is built.
 */
#include "pregeo/ui/editori_record.h"

#include "platform/interazione/interazione.h"
#include "pregeo/ui/frm_riga0.h"
#include "pregeo/ui/frm_riga1.h"
#include "pregeo/ui/frm_riga2.h"
#include "pregeo/ui/frm_riga6.h"
#include "pregeo/ui/frm_riga8.h"
#include "pregeo/ui/frm_riga9.h"

namespace gravo {

namespace {

// The editor lives on the stack for one edit: its result is read after `exec()` returns and before
// the window is destroyed. A new editor needs the same four constructor arguments to fit here.
template <class Editor>
std::optional<QString> Esegui(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                              const QString& campi) {
    Editor editor(stato, interazione, parent, campi);
    editor.exec();
    return editor.Risultato();
}

} // namespace

std::optional<QString> ModificaRecord(StatoProgramma& stato, Interazione& interazione,
                                      QWidget* parent, EditorRecord editor, const QString& campi) {
    switch (editor) {
    case EditorRecord::Intestazione:
        return Esegui<FrmRiga0>(stato, interazione, parent, campi);
    case EditorRecord::Stazione:
        return Esegui<FrmRiga1>(stato, interazione, parent, campi);
    case EditorRecord::Lettura:
        // Must come before the editor is built: `FrmRiga2` derives its tab from the field count,
        // and a count outside 4 to 6 has no tab.
        if (!FrmRiga2::Apribile(campi)) {
            interazione.messaggio(MessaggioLetturaNonAperta(DividiCampi(campi).conteggio));
            return std::nullopt;
        }
        return Esegui<FrmRiga2>(stato, interazione, parent, campi);
    case EditorRecord::Nota:
        return Esegui<FrmRiga6>(stato, interazione, parent, campi);
    case EditorRecord::Punto:
        return Esegui<FrmRiga8>(stato, interazione, parent, campi);
    case EditorRecord::Parametri:
        return Esegui<FrmRiga9>(stato, interazione, parent, campi);
    case EditorRecord::Nessuno:
        break;
    }
    return std::nullopt;
}

} // namespace gravo
