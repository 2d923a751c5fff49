#include "transfer/core/lettore_hp1000.h"

#include "app/core/strumenti_testo.h"
#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"
#include "transfer/core/file_byte.h"

#include <QStringList>

namespace gravo {

namespace {

constexpr qsizetype LunghezzaRecord = 149;
constexpr int CampiMassimi = 12;

const RegoleLettore RegoleHP1000{};
const RegoleLettore RegoleHP1000Orizzontali{Ripetizioni::Conservate, true, LunghezzaNome,
                                            LunghezzaDescrizione, Riduzione::Fornita};
// A .PCP file gives the horizontal distance alone. In mode "I" it goes in as a level sight
// (zenith angle 100 gon), so that the computations find the same horizontal distance; in mode
// "R" the height difference stays empty, as the file does not have it.
const auto ZenitOrizzontale = "100.0000";

// The fields of a record (its first byte is not part of them): every field before a "|"
// without its blanks, the last one as it stands.
QStringList CampiRecord(const QByteArray& record) {
    QString testo = Da1252(record.mid(1));
    QStringList campi;
    const int ultimo = DividiStringa(testo, QStringLiteral("|"), campi);
    if (ultimo >= CampiMassimi)
        throw Errore(ErroreTroppiCampi, QStringLiteral("il record ha più di 12 campi"));
    for (int i = 0; i < ultimo; ++i)
        campi[i] = campi[i].trimmed();
    while (campi.size() < CampiMassimi)
        campi.append(QString());
    return campi;
}

class LettoreHP1000 {
public:
    LettoreHP1000(bool completo, DestinazioneLetture& destinazione)
        : completo_(completo), destinazione_(destinazione) {}

    void Record(const QByteArray& record);

private:
    bool completo_;
    DestinazioneLetture& destinazione_;
    QString stazione_ = QStringLiteral("100");
};

void LettoreHP1000::Record(const QByteArray& record) {
    const QStringList campi = CampiRecord(record);
    if (campi[0] == QStringLiteral("1")) {
        stazione_ = campi[1];
        destinazione_.ScriviRigaStazione(stazione_, completo_ ? campi[3] : QString());
        return;
    }
    if (campi[0] != QStringLiteral("2"))
        return;
    LetturaStrumento lettura;
    lettura.stazione = stazione_;
    lettura.punto = campi[1];
    if (completo_) {
        lettura.altezzaPrisma = campi[2];
        lettura.descrizione = campi[3];
        lettura.azimut = campi[4];
        lettura.zenit = campi[5];
        lettura.distanza = campi[6];
        destinazione_.ScriviRigaLettura(lettura, RegoleHP1000);
    } else {
        lettura.descrizione = campi[2];
        lettura.azimut = campi[3];
        lettura.distanza = campi[4];
        lettura.zenit = QString::fromLatin1(ZenitOrizzontale);
        lettura.distanzaOrizzontale = campi[4];
        destinazione_.ScriviRigaLettura(lettura, RegoleHP1000Orizzontali);
    }
}

} // namespace

void LeggiHP1000(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    // Only the kind of file is judged on the name in upper case; the file is opened by its
    // own path.
    const bool completo = percorso.toUpper().endsWith(QStringLiteral(".PRE"));
    const QByteArray contenuto = LeggiFileByte(percorso);
    LettoreHP1000 lettore(completo, destinazione);
    const qsizetype numeroRecord = contenuto.size() / LunghezzaRecord;
    for (qsizetype n = 0; n < numeroRecord; ++n) {
        const qsizetype inizio = n * LunghezzaRecord;
        const QString posizione = QStringLiteral("Record ") + QString::number(n + 1) +
                                  QStringLiteral(" (") + PosizioneByte(inizio + 1).toLower() +
                                  QStringLiteral(")");
        AllaPosizione(posizione, [&] { lettore.Record(contenuto.mid(inizio, LunghezzaRecord)); });
    }
}

} // namespace gravo
