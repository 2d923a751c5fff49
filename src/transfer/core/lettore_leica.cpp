#include "transfer/core/lettore_leica.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace gravo {

namespace {

constexpr int LunghezzaParola = 16;
const RegoleLettore RegoleLeica{Ripetizioni::Sostituite, true, LunghezzaNome, 24,
                                Riduzione::DaFile};

struct Parola {
    QString testo;

    QString codice() const { return testo.left(2); }
    QChar unita() const { return testo.size() > 5 ? testo[5] : QChar(); }
    bool negativa() const { return testo.mid(6, 1) == QStringLiteral("-"); }
    QString dati() const { return testo.mid(7, 8); }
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

bool HaCifraSignificativa(const QString& valore) {
    return std::any_of(valore.begin(), valore.end(),
                       [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// A number with its point placed after `intere` data characters, its leading zeros removed
// and the word's sign kept (a height difference can be negative).
QString Numero(const Parola& parola, int intere) {
    const QString dati = parola.dati();
    const QString valore = TogliZeri(dati.left(intere) + QStringLiteral(".") + dati.mid(intere));
    return parola.negativa() && HaCifraSignificativa(valore) ? QStringLiteral("-") + valore
                                                             : valore;
}

QString Angolo(const Parola& parola) {
    const QString rifiutata = UnitaAngolareRifiutata(parola.unita());
    if (!rifiutata.isEmpty())
        throw Errore(ErroreFormatoRifiutato,
                     QStringLiteral("la parola ") + parola.codice() +
                         QStringLiteral(" ha gli angoli in ") + rifiutata +
                         QStringLiteral(" (unità ") + parola.unita() +
                         QStringLiteral("); il programma legge solo angoli in gon"));
    return Numero(parola, 3);
}

std::vector<Parola> Parole(const QString& riga) {
    std::vector<Parola> parole;
    for (qsizetype inizio = 0; inizio < riga.size(); inizio += LunghezzaParola)
        parole.push_back({riga.mid(inizio, LunghezzaParola)});
    return parole;
}

bool ParolaNumerica(const QString& codice) {
    static const QStringList codici{QStringLiteral("31"), QStringLiteral("32"),
                                    QStringLiteral("33"), QStringLiteral("87"),
                                    QStringLiteral("88")};
    return codici.contains(codice);
}

class LettoreLeica {
public:
    explicit LettoreLeica(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    void Riga(const QString& riga);

private:
    // The values of the line's words by code; the names go to the reader's state.
    std::map<QString, QString> Valori(const std::vector<Parola>& parole);
    void ScriviLettura(std::map<QString, QString>& valori);

    DestinazioneLetture& destinazione_;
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
    auto valori = Valori(Parole(riga));
    if (!conPunto_)
        return;
    if (rigaStazione_)
        destinazione_.ScriviRigaStazione(stazione_, valori[QStringLiteral("88")]);
    else
        ScriviLettura(valori);
}

std::map<QString, QString> LettoreLeica::Valori(const std::vector<Parola>& parole) {
    std::map<QString, QString> valori;
    conPunto_ = false;
    for (auto parola = parole.begin(); parola != parole.end(); ++parola) {
        const QString codice = parola->codice();
        if (codice == QStringLiteral("11")) {
            // Instruments put other words (the orientation, 25) between the station's
            // number and its coordinates: a later word 84 anywhere makes a station line.
            conPunto_ = true;
            rigaStazione_ = std::any_of(parola + 1, parole.end(), [](const Parola& p) {
                return p.codice() == QStringLiteral("84");
            });
            if (rigaStazione_)
                stazione_ = TogliZeri(parola->dati().trimmed());
            else
                punto_ = TogliZeri(parola->dati());
        } else if (codice == QStringLiteral("21") || codice == QStringLiteral("22")) {
            valori[codice] = Angolo(*parola);
        } else if (ParolaNumerica(codice)) {
            valori[codice] = Numero(*parola, 5);
        } else if (codice == QStringLiteral("71")) {
            valori[codice] = TogliZeri(parola->dati());
        }
    }
    return valori;
}

void LettoreLeica::ScriviLettura(std::map<QString, QString>& valori) {
    LetturaStrumento lettura;
    lettura.stazione = stazione_;
    lettura.punto = punto_;
    lettura.descrizione = valori[QStringLiteral("71")];
    lettura.altezzaPrisma = valori[QStringLiteral("87")];
    lettura.distanza = valori[QStringLiteral("31")];
    lettura.zenit = valori[QStringLiteral("22")];
    lettura.azimut = valori[QStringLiteral("21")];
    lettura.distanzaOrizzontale = valori[QStringLiteral("32")];
    lettura.dislivello = valori[QStringLiteral("33")];
    destinazione_.ScriviRigaLettura(lettura, RegoleLeica);
}

} // namespace

void LeggiLeica(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LettoreLeica lettore(destinazione);
    for (const RigaTesto& riga : LeggiFileTesto(percorso))
        AllaPosizione(PosizioneRiga(riga.numero), [&] { lettore.Riga(riga.testo); });
}

} // namespace gravo
