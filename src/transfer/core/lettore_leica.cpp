#include "transfer/core/lettore_leica.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringView>
#include <algorithm>
#include <vector>

namespace gravo {

namespace {

constexpr int LunghezzaParola = 16;
const RegoleLettore RegoleLeica{Ripetizioni::Sostituite, true, LunghezzaNome, 24,
                                Riduzione::DaFile};

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// One word of a line, seen in place: the line outlives the work on its words.
struct Parola {
    QStringView testo;

    QStringView codice() const { return testo.left(2); }
    // The code as a number, -1 when its two characters are not both digits.
    int numeroCodice() const {
        if (testo.size() < 2 || !Cifra(testo[0]) || !Cifra(testo[1]))
            return -1;
        return (testo[0].unicode() - u'0') * 10 + (testo[1].unicode() - u'0');
    }
    QChar unita() const { return testo.size() > 5 ? testo[5] : QChar(); }
    bool negativa() const { return testo.size() > 6 && testo[6] == u'-'; }
    QStringView dati() const { return testo.mid(7, 8); }
};

// Angle units the word may state in its sixth column; gon (2) and no unit at all are read.
QString UnitaAngolareRifiutata(QChar unita) {
    switch (unita.unicode()) {
    case u'3':
        return QStringLiteral("gradi sessadecimali");
    case u'4':
        return QStringLiteral("gradi sessagesimali");
    case u'5':
        return QStringLiteral("mil");
    default:
        return {};
    }
}

bool HaCifraSignificativa(QStringView valore) {
    return std::any_of(valore.begin(), valore.end(),
                       [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QStringView SenzaZeri(QStringView testo) {
    qsizetype inizio = 0;
    while (inizio < testo.size() && testo[inizio] == u'0')
        ++inizio;
    return testo.mid(inizio);
}

// A number with its point placed after `intere` data characters, its leading zeros removed
// and the word's sign kept (a height difference can be negative). The zeros to remove are
// those of the integer part: the point stops them.
QString Numero(const Parola& parola, int intere) {
    const QStringView dati = parola.dati();
    const QStringView interi = SenzaZeri(dati.left(intere));
    const QStringView decimali = dati.mid(intere);
    const bool meno =
        parola.negativa() && (HaCifraSignificativa(interi) || HaCifraSignificativa(decimali));
    QString valore((meno ? 1 : 0) + interi.size() + 1 + decimali.size(), Qt::Uninitialized);
    QChar* scrivi = valore.data();
    if (meno)
        *scrivi++ = u'-';
    scrivi = std::copy(interi.begin(), interi.end(), scrivi);
    *scrivi++ = u'.';
    std::copy(decimali.begin(), decimali.end(), scrivi);
    return valore;
}

QString Angolo(const Parola& parola) {
    const QString rifiutata = UnitaAngolareRifiutata(parola.unita());
    if (!rifiutata.isEmpty())
        throw Errore(ErroreFormatoRifiutato,
                     QStringLiteral("la parola ") + parola.codice().toString() +
                         QStringLiteral(" ha gli angoli in ") + rifiutata +
                         QStringLiteral(" (unità ") + parola.unita() +
                         QStringLiteral("); il programma legge solo angoli in gon"));
    return Numero(parola, 3);
}

// The values of a line's words that make a row; a word given twice counts the last time.
struct ValoriRiga {
    QString angoloOrizzontale;   // 21
    QString zenit;               // 22
    QString distanza;            // 31
    QString distanzaOrizzontale; // 32
    QString dislivello;          // 33
    QString altezzaPrisma;       // 87
    QString altezzaStrumento;    // 88
    QString descrizione;         // 71
};

class LettoreLeica {
public:
    explicit LettoreLeica(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    void Riga(const QString& riga);

private:
    void Parole(const QString& riga);
    // The values of the line's words; the names go to the reader's state.
    ValoriRiga Valori();
    void ScriviLettura(ValoriRiga& valori);

    DestinazioneLetture& destinazione_;
    std::vector<Parola> parole_; // the words of the line at hand
    QString stazione_;
    QString punto_;
    bool conPunto_ = false;
    bool rigaStazione_ = false;
};

void LettoreLeica::Riga(const QString& riga) {
    if (riga.startsWith(u'*'))
        throw Errore(ErroreFormatoRifiutato,
                     QStringLiteral("il file è in formato GSI-16 (parole di 24 caratteri), "
                                    "che il programma non legge; scaricare i dati in GSI-8"));
    if (riga.size() <= LunghezzaParola)
        return;
    Parole(riga);
    ValoriRiga valori = Valori();
    if (!conPunto_)
        return;
    if (rigaStazione_)
        destinazione_.ScriviRigaStazione(stazione_, valori.altezzaStrumento);
    else
        ScriviLettura(valori);
}

void LettoreLeica::Parole(const QString& riga) {
    parole_.clear();
    const QStringView testo(riga);
    for (qsizetype inizio = 0; inizio < testo.size(); inizio += LunghezzaParola)
        parole_.push_back({testo.mid(inizio, LunghezzaParola)});
}

ValoriRiga LettoreLeica::Valori() {
    ValoriRiga valori;
    conPunto_ = false;
    for (auto parola = parole_.cbegin(); parola != parole_.cend(); ++parola) {
        switch (parola->numeroCodice()) {
        case 11:
            // Instruments put other words (the orientation, 25) between the station's
            // number and its coordinates: a later word 84 anywhere makes a station line.
            conPunto_ = true;
            rigaStazione_ = std::any_of(parola + 1, parole_.cend(),
                                        [](const Parola& p) { return p.numeroCodice() == 84; });
            if (rigaStazione_)
                stazione_ = SenzaZeri(parola->dati().trimmed()).toString();
            else
                punto_ = SenzaZeri(parola->dati()).toString();
            break;
        case 21:
            valori.angoloOrizzontale = Angolo(*parola);
            break;
        case 22:
            valori.zenit = Angolo(*parola);
            break;
        case 31:
            valori.distanza = Numero(*parola, 5);
            break;
        case 32:
            valori.distanzaOrizzontale = Numero(*parola, 5);
            break;
        case 33:
            valori.dislivello = Numero(*parola, 5);
            break;
        case 87:
            valori.altezzaPrisma = Numero(*parola, 5);
            break;
        case 88:
            valori.altezzaStrumento = Numero(*parola, 5);
            break;
        case 71:
            valori.descrizione = SenzaZeri(parola->dati()).toString();
            break;
        default:
            break;
        }
    }
    return valori;
}

void LettoreLeica::ScriviLettura(ValoriRiga& valori) {
    LetturaStrumento lettura;
    lettura.stazione = stazione_;
    lettura.punto = punto_;
    lettura.descrizione = std::move(valori.descrizione);
    lettura.altezzaPrisma = std::move(valori.altezzaPrisma);
    lettura.distanza = std::move(valori.distanza);
    lettura.zenit = std::move(valori.zenit);
    lettura.azimut = std::move(valori.angoloOrizzontale);
    lettura.distanzaOrizzontale = std::move(valori.distanzaOrizzontale);
    lettura.dislivello = std::move(valori.dislivello);
    destinazione_.ScriviRigaLettura(lettura, RegoleLeica);
}

} // namespace

void LeggiLeica(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LettoreLeica lettore(destinazione);
    PerOgniRigaTesto(percorso, [&lettore](const RigaTesto& riga) {
        AllaRiga(riga.numero, [&] { lettore.Riga(riga.testo); });
    });
}

} // namespace gravo
