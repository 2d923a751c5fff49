/*
 * Turns a Qt key into the code the windows test: ranges that convert by arithmetic come first,
 * then a switch for the single keys.
 */
#include "platform/tastiera/codice_tasto.h"

#include <Qt>

namespace gravo {

int CodiceTasto(int tastoQt) {
    if ((tastoQt >= Qt::Key_A && tastoQt <= Qt::Key_Z) ||
        (tastoQt >= Qt::Key_0 && tastoQt <= Qt::Key_9) || tastoQt == Qt::Key_Space)
        return tastoQt; // Qt's codes of these keys are already their character codes
    // Qt numbers these keys consecutively, so F3 gives 112 + 2 = 114, the value of TastoF3.
    if (tastoQt >= Qt::Key_F1 && tastoQt <= Qt::Key_F12)
        return 112 + (tastoQt - Qt::Key_F1);
    switch (tastoQt) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; the code alone does not tell the two apart.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TastoInvio;
    case Qt::Key_Escape:
        return TastoEsc;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return TastoSu;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return TastoGiu;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

} // namespace gravo
