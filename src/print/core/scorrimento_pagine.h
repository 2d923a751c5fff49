// The page scroller of the preview and of the text viewer: four buttons (first, previous, next,
// last) around the caption "Pagina k/n".
#pragma once

#include <QString>
#include <optional>

namespace gravo {

enum class AzioneScorrimento { Prima = 1, Precedente = 2, Successiva = 3, Ultima = 4 };

// The page an action leads to from the current one (pages 1 to conteggio), or nothing when it
// changes nothing: a single page, the first page asked to go back, the last one forward.
std::optional<int> PaginaDopoAzione(AzioneScorrimento azione, int corrente, int conteggio);

// "Pagina 3/12".
QString DidascaliaPagina(int corrente, int conteggio);

// Before the first page change.
inline constexpr auto DidascaliaIniziale = "Pagina 1";

} // namespace gravo
