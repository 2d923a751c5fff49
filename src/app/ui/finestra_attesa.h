// The waits for other copies of the program on screen: a progress window that names the file
// and the time waited, with a button that gives the wait up. It is application-modal, so that
// while it shows no menu, button or key reaches another window and no other command runs; only
// its own button is answered.
#pragma once

#include "platform/interazione/vista_attesa.h"

class QWidget;

namespace gravo {

// The view of a commit waiting for the copies that read its job (db::ImpostaAttesaSalvataggio),
// over the window active at the time, or else `finestra`, which must outlive the hook.
MostraVistaAttesa MostraAttesaSalvataggioQt(QWidget* finestra);

// The view of a connection's wait for a lock that another copy's save holds
// (db::ImpostaAttesaLettura), placed as the commit's.
MostraVistaAttesa MostraAttesaLetturaQt(QWidget* finestra);

// The view of a drawing's replacement waiting for another writer's turn
// (ImpostaAttesaTurnoVisibile), placed as the commit's.
MostraVistaAttesa MostraAttesaTurnoQt(QWidget* finestra);

} // namespace gravo
