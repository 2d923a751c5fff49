// The wait of a commit for the copies that read its job, on screen: a progress window that
// names the database and the time waited, with a button that gives the save up. It is
// application-modal, so that while it shows no menu, button or key reaches another window and
// no other command runs; only its own button is answered.
#pragma once

#include "platform/db/attesa_salvataggio.h"

class QWidget;

namespace gravo {

// The view that every commit of the process shows (db::ImpostaAttesaSalvataggio), over the
// window active at the time, or else `finestra`, which must outlive the hook.
db::MostraAttesaSalvataggio MostraAttesaSalvataggioQt(QWidget* finestra);

} // namespace gravo
