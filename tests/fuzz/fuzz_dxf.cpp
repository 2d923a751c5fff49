// The DXF reader: the bytes as a drawing, turned into the entity list with no filter. A refused
// drawing leaves the old list; an accepted one gives lines of known kinds whose numbers are
// numbers, as the terrain model and the previews read them.
#include "bersaglio_fuzz.h"

#include "dxf/core/converti_dxf.h"
#include "map/core/lettore_disegni_dxf.h"
#include "platform/errore.h"

#include <QFile>
#include <QTemporaryDir>

namespace gravo::fuzz {

namespace {

// Put in the list file before each conversion, so that a refusal can be checked byte for byte
// against it.
const QByteArray ListaVecchia = "punto\tVECCHIO\t\t0,0,0\r\n";

// Comparing the written count with the size makes a short write fail like a failed open.
// Truncation matters because the same paths serve every input: a shorter drawing would otherwise
// keep the tail of the last one.
bool Scrivi(const QString& percorso, const QByteArray& contenuto) {
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contenuto) == contenuto.size();
}

// The placeholder differs from ListaVecchia and has no line end, so a list that cannot be opened
// fails either check in FuzzDxf instead of passing for an empty one.
QByteArray Leggi(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)");
}

// The split keeps empty parts, and NumeroValido accepts empty text: "1,,3" passes as three
// coordinates, "1,2" does not.
bool Punto(const QString& gruppo) {
    const QStringList coordinate = gruppo.split(u',');
    return coordinate.size() == 3 &&
           std::all_of(coordinate.begin(), coordinate.end(), NumeroValido);
}

// Kind, layer, colour, then the points and the kind's own values.
Violazione ControllaRiga(const QString& riga) {
    const QStringList campi = riga.split(u'\t');
    const QString& tipo = campi[0];
    const auto errore = [&riga](const char* cosa) {
        return Violazione(QString::fromLatin1(cosa) + QStringLiteral(": \"") + riga + u'"');
    };
    // This line has just two fields, so it must be handled before the check below, which wants at
    // least three.
    if (tipo == QLatin1String(TipoBlocchiNonEspansi))
        return campi.size() == 2 && NumeroValido(campi[1]) ? Violazione() : errore("conteggio");
    if (campi.size() < 3 || !NumeroValido(campi[2]))
        return errore("riga incompleta o colore non numerico");
    // Indexes the fields without a bounds check, so each caller first makes sure of the field
    // count; the && order matters.
    const auto punti = [&](qsizetype primo, qsizetype quanti) {
        for (qsizetype i = primo; i < primo + quanti; ++i) {
            if (!Punto(campi[i]))
                return false;
        }
        return true;
    };
    if (tipo == u"punto")
        return campi.size() == 4 && punti(3, 1) ? Violazione() : errore("punto");
    if (tipo == u"linea")
        return campi.size() == 5 && punti(3, 2) ? Violazione() : errore("linea");
    if (tipo == u"cerchio")
        return campi.size() == 5 && punti(3, 1) && NumeroValido(campi[4]) ? Violazione()
                                                                          : errore("cerchio");
    if (tipo == u"arco") // centre, radius, start and end angles
        return campi.size() == 7 && punti(3, 1) &&
                       std::all_of(campi.begin() + 4, campi.end(), NumeroValido)
                   ? Violazione()
                   : errore("arco");
    // The seventh field, campi[6], may hold any text, but a tab inside it would make eight fields
    // and fail the count.
    if (tipo == u"testo")
        return campi.size() == 7 && punti(3, 1) && NumeroValido(campi[4]) && NumeroValido(campi[5])
                   ? Violazione()
                   : errore("testo");
    // A polyline whose vertices carry no x is listed without points.
    if (tipo == u"polilinea")
        return punti(3, campi.size() - 3) ? Violazione() : errore("polilinea");
    return errore("tipo sconosciuto");
}

} // namespace

Violazione FuzzDxf(std::span<const std::uint8_t> dati) {
    static QTemporaryDir cartella;
    const QString disegno = cartella.filePath(QStringLiteral("DISEGNO.DXF"));
    const QString lista = cartella.filePath(QStringLiteral("ENTITA.TXT"));
    if (!Scrivi(disegno, QByteArray(reinterpret_cast<const char*>(dati.data()),
                                    static_cast<qsizetype>(dati.size()))) ||
        !Scrivi(lista, ListaVecchia))
        return QStringLiteral("file di prova non scritti");
    // The map's own reading of the drawing: read, or refused with a message.
    for (const auto leggi : {&LeggiLineeDisegno, &LeggiTestiDisegno}) {
        // Each reader has its own try, so a refusal by one still lets the other and the conversion
        // run. Anything thrown that is not an Errore leaves the target uncaught.
        try {
            leggi(disegno);
        } catch (const Errore& errore) {
            if (errore.descrizione().trimmed().isEmpty())
                return QStringLiteral("disegno della mappa rifiutato senza messaggio");
        }
    }
    std::int32_t contatore = 0;
    try {
        ConvertiDXF(disegno, lista, QString(), QString(), contatore);
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("disegno rifiutato senza messaggio");
        if (Leggi(lista) != ListaVecchia)
            return QStringLiteral("disegno rifiutato ma lista cambiata");
        return std::nullopt;
    }
    const QByteArray contenuto = Leggi(lista);
    // An empty list is accepted here, and then the counter must be 0.
    if (!contenuto.isEmpty() && !contenuto.endsWith("\r\n"))
        return QStringLiteral("lista senza fine riga");
    int righe = 0;
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty last piece, which is skipped; the CR left
    // on each line is checked, then cut off.
    for (const QByteArray& riga : contenuto.split('\n')) {
        if (riga.isEmpty())
            continue;
        if (!riga.endsWith('\r'))
            return QStringLiteral("riga senza CR LF");
        const QString testo = QString::fromLatin1(riga.chopped(1));
        // The line about unexpanded blocks is checked but not counted: two "punto" lines and one
        // of these must match a counter of 2.
        if (testo.startsWith(QLatin1String(TipoBlocchiNonEspansi)) == false)
            ++righe;
        if (Violazione v = ControllaRiga(testo))
            return v;
    }
    if (righe != contatore)
        return QStringLiteral("contatore %1, righe %2").arg(contatore).arg(righe);
    return std::nullopt;
}

} // namespace gravo::fuzz
