/*
 * Joins the lines of a listing into one string per page.
 */
#include "print/core/pagine_testo.h"

namespace gravo {

QStringList DividiInPagine(const std::vector<RigaTesto>& righe, int righePerPagina) {
    Q_ASSERT(righePerPagina > 0);
    QStringList pagine;
    QString pagina;
    int contate = 0;
    for (const RigaTesto& riga : righe) {
        // Cuts only when a further line arrives, so 800 lines at 400 a page make two pages without
        // an empty third.
        if (contate == righePerPagina) {
            pagine.append(pagina);
            pagina.clear();
            contate = 0;
        }
        pagina += riga.testo + QStringLiteral("\r\n");
        ++contate;
    }
    pagine.append(pagina);
    return pagine;
}

} // namespace gravo
