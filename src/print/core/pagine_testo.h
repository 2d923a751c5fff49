// The pages of the text viewer: a listing cut into pages of 400 lines.
#pragma once

#include "platform/testo/file_testo.h"

#include <QStringList>
#include <vector>

namespace gravo {

inline constexpr int RighePerPagina = 400;

// Every page but the last holds exactly righePerPagina lines, each followed by CR LF; the
// last page may be empty only when there are no lines at all.
QStringList DividiInPagine(const std::vector<RigaTesto>& righe,
                           int righePerPagina = RighePerPagina);

} // namespace gravo
