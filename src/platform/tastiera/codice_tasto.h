// Key codes as the program's windows test them: Enter 13, Esc 27, the arrows 37 to 40, F1 to
// F12 112 to 123, letters and digits their upper-case character code.
#pragma once

namespace gravo {

inline constexpr int TastoInvio = 13;
inline constexpr int TastoEsc = 27;
inline constexpr int TastoSu = 38;
inline constexpr int TastoGiu = 40;
inline constexpr int TastoF2 = 113;
inline constexpr int TastoF3 = 114;

// The code of a Qt key (Qt::Key); 0 for a key the program never tests.
int CodiceTasto(int tastoQt);

} // namespace gravo
