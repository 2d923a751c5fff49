// The record editors as the book grid's double click opens them: the editor of the row's type,
// modal over the workspace, on the row's fields text.
#pragma once

#include "pregeo/core/comandi_libretto.h"

#include <QString>
#include <optional>

class QWidget;

namespace gravo {

class Interazione;
struct StatoProgramma;

// The row's new fields text; nothing when the row keeps its text: the editor closed by its
// close box, a row without an editor, a reading of neither 4, 5 nor 6 fields (which is said).
std::optional<QString> ModificaRecord(StatoProgramma& stato, Interazione& interazione,
                                      QWidget* parent, EditorRecord editor, const QString& campi);

} // namespace gravo
