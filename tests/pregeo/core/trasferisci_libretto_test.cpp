// The transfer to PREGEO's older archive: the 39-byte record byte by byte against its layout,
// the data file against lines worked by hand and read back by the PREGEO 7 import, and the
// refusals that write nothing.
#include "pregeo/core/trasferisci_libretto.h"

#include "platform/interazione/interazione_scritta.h"
#include "pregeo/core/archivio_pregeo.h"
#include "support/intralci_altrui.h"
#include "support/lavoro_prova.h"
#include "transfer/core/importa_letture_pregeo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

IntestazioneTrasferimento Intestazione(const char* foglio = "12") {
    return {U("15/03/2007"), U("1234"),        U("a1"),       U(foglio),
            U("12, 13"),     U("Rossi Mario"), U("geometra"), U(" pd ")};
}

// Bytes the transfer does not write are "#" in the starting text, so they show where they are.
const QString Inizio(39, u'#');

TEST(TrasferisciLibretto, RecordPutsEachValueAtItsBytes) {
    struct Caso {
        IntestazioneTrasferimento intestazione;
        const char* atteso;
    };
    IntestazioneTrasferimento lungo = Intestazione("1000");
    lungo.protocollo = U("1234567");
    lungo.comune = U("abcdef");
    lungo.tecnico = U("Bianchi Giovanni Battista");
    const Caso casi[] = {
        // 1-6 protocol (a shorter one leaves the rest), 7-10 code, 11 kept, 12-13 year,
        // 14-17 sheet x 10, 18 kept, 19-37 surveyor, 38 kept, 39 "I".
        {Intestazione(), "1234##A1  #070120#ROSSI MARIO        #I"},
        {Intestazione("12.5"), "1234##A1  #070125#ROSSI MARIO        #I"},
        // Cut to their bytes: a sheet of five digits gives its first four.
        {lungo, "123456ABCD#071000#BIANCHI GIOVANNI BA#I"},
    };
    for (const Caso& caso : casi)
        EXPECT_EQ(RecordArchivio7(caso.intestazione, Inizio), U(caso.atteso));
    // A short starting text is padded with blanks.
    EXPECT_EQ(RecordArchivio7(Intestazione(), U("")), U("1234  A1   070120 ROSSI MARIO         I"));
}

// The scripted interaction that also keeps each message it is shown.
struct InterazioneRegistrata : InterazioneScritta {
    void messaggio(const QString& testo) override {
        messaggi.append(testo);
        InterazioneScritta::messaggio(testo);
    }
    QStringList messaggi;
};

struct TrasferimentoProva {
    TrasferimentoProva() : lavoro(U("I")) {
        percorsi = {U("x"), lavoro.cartella.file(U("P1")), lavoro.cartella.file(U("P2")), {}, {}};
        QDir().mkpath(percorsi[1] + U("/arch"));
        QDir().mkpath(percorsi[2] + U("/dati"));
        db::Database& db = *lavoro.stato.DbLavoro;
        prova::AggiungiLettura(db, U("S1"), {}, {}, {U("1.550")});
        prova::AggiungiLettura(db, U("S1"), U("1"), U(" muro "),
                               {U("1.500"), U("100"), U("50"), U("123.45678")});
        prova::AggiungiLettura(db, U("S1"), U("2"), {}, {U("1.500"), U("20"), U("100"), U("7")});
        prova::AggiungiLettura(db, U("S2"), {}, {}, {U("1.400")});
    }
    EsitoTrasferimento Trasferisci(const IntestazioneTrasferimento& intestazione) {
        return TrasferisciLibretto(intestazione, posto, *lavoro.stato.DbLavoro, U("I"),
                                   lavoro.stato.PiGreco, percorsi, ui);
    }
    QString archivio() const { return percorsi[1] + U("/arch/arch2"); }
    QString dati() const { return percorsi[2] + U("/dati/071234.dat"); }

    prova::LavoroProva lavoro;
    std::array<QString, 5> percorsi;
    PostoArchivio7 posto{0, 2, Inizio};
    InterazioneRegistrata ui;
};

QByteArray Contenuto(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<assente>");
}

TEST(TrasferisciLibretto, RecordAppendedAndDataFileReadBackByThePregeo7Import) {
    TrasferimentoProva p;
    QFile archivio(p.archivio());
    ASSERT_TRUE(archivio.open(QIODevice::WriteOnly));
    archivio.write(QByteArray(78, 'a')); // two books already there
    archivio.close();
    ASSERT_EQ(p.Trasferisci(Intestazione()), EsitoTrasferimento::Trasferito);
    EXPECT_EQ(p.posto.numero, 3);
    EXPECT_EQ(Contenuto(p.archivio()),
              QByteArray(78, 'a') + QByteArray("1234##A1  #070120#ROSSI MARIO        #I"));
    // 100 x sin(50 gon) = 70.7107 (mode "I"); azimuth 123.45678 to 123.4568; no note, no "|"
    // after the distance's; S2 has no reading.
    EXPECT_EQ(Contenuto(p.dati()),
              QByteArray("0|150307|1234|A1|0120|12, 13|ROSSI MARIO|GEOMETRA|PD|\r\n"
                         "1|S1|\r\n2|1|123.4568|70.711|muro|\r\n2|2|7.0000|20.000|\r\n"));
    EXPECT_EQ(p.ui.stati().last(), U("Pronto"));
    EXPECT_EQ(p.ui.attesePendenti(), 0);

    // The file read by the PREGEO 7 import into a new job: level sights in mode "I".
    prova::LavoroProva nuovo(U("I"));
    InterazioneScritta ui;
    ui.attendiDomanda(DomandaPregeo(nuovo.stato.PercorsoLavoro), true);
    ImportaLetturePregeo7(nuovo.stato, ui, p.dati());
    EXPECT_EQ(ui.errori(), QStringList());
    const auto righe = nuovo.Righe();
    const RigaPuntiBattuti& prima = righe.at(ChiavePunto(U("S1"), U("1")));
    EXPECT_EQ(
        (QStringList{prima.Punto, prima.Descrizione, prima.Distanza, prima.Zh_Disl, prima.Azimut}),
        (QStringList{U("1"), U("muro"), U("70.711"), U("100.0000"), U("123.4568")}));
    EXPECT_EQ(righe.at(ChiavePunto(U("S1"), U("2"))).Distanza, U("20.000"));
}

TEST(TrasferisciLibretto, RefusalsAndGivingUpWriteNothing) {
    TrasferimentoProva p;
    IntestazioneTrasferimento senzaData = Intestazione();
    senzaData.data = U("  ");
    EXPECT_EQ(p.Trasferisci(senzaData), EsitoTrasferimento::MancaData);
    EXPECT_EQ(p.ui.contaBeep(), 1);

    // A protocol that would name a file elsewhere is refused.
    IntestazioneTrasferimento fuori = Intestazione();
    fuori.protocollo = U("../x");
    p.ui.attendiMessaggio(U("Il protocollo \"../x\" può contenere solo cifre e \"-\", al più 6: "
                            "il libretto non è trasferito."));
    EXPECT_EQ(p.Trasferisci(fuori), EsitoTrasferimento::MancaProtocollo);

    // A book already in the archive asks first.
    p.posto.numero = 1;
    p.ui.attendiDomanda(U(DomandaRiscritturaLibretto), false);
    EXPECT_EQ(p.Trasferisci(Intestazione()), EsitoTrasferimento::Rinunciato);

    // The archive cannot be written (its folder is gone): asked, tried again, then given up.
    p.posto.numero = 0;
    QDir(p.percorsi[1] + U("/arch")).removeRecursively();
    p.ui.attendiDomanda(U(DomandaChiudiPregeo), true);
    p.ui.attendiDomanda(U(DomandaChiudiPregeo), false);
    EXPECT_EQ(p.Trasferisci(Intestazione()), EsitoTrasferimento::Rinunciato);
    EXPECT_FALSE(QFile::exists(p.dati()));
    EXPECT_EQ(p.posto.numero, 0);
    EXPECT_EQ(p.ui.attesePendenti(), 0);

    p.percorsi[0].clear();
    p.ui.attendiMessaggio(U(FunzioniPregeoNonDisponibili));
    EXPECT_EQ(p.Trasferisci(Intestazione()), EsitoTrasferimento::NonDisponibile);
    EXPECT_EQ(p.ui.errori(), QStringList());
}

// PREGEO's folder shared with another account (the office's group, set-group-ID): what that
// account leaves at the archive's name is never written through nor waited on. Its link to a
// file of this user's in a folder nobody else may enter, or its FIFO, is refused at once in
// words that say what stands there, with no question of closing PREGEO, since no retry would
// help; a missing archive is not made, as the format has no empty one.
TEST(TrasferisciLibretto, ArchivioAltruiNonScrittoNeAtteso) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "another account's entries need the administrator to make them";
    const struct {
        const char* caso;
        std::function<void(const QString& archivio, const QString& privato)> metti;
        const char* parole; // what the refusal says stands there; empty: no refusal but a retry
    } casi[] = {
        {"collegamento altrui a un file privato",
         [](const QString& archivio, const QString& privato) {
             prova::CreaCollegamento(privato, archivio);
             prova::Cedi(archivio, prova::UtenteNobody, 0);
         },
         "collegamento simbolico dell'utente \"nobody\""},
        {"FIFO altrui",
         [](const QString& archivio, const QString&) {
             prova::CreaFifo(archivio);
             prova::Cedi(archivio, prova::UtenteNobody, 0666);
         },
         "una FIFO (pipe con nome) dell'utente \"nobody\""},
        {"archivio mancante", [](const QString&, const QString&) {}, ""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        TrasferimentoProva p;
        for (const QString& cartella : {p.percorsi[1], p.percorsi[1] + U("/arch")})
            ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), 02775), 0);
        const QString privata = p.lavoro.cartella.file(U("privata"));
        ASSERT_TRUE(QDir().mkdir(privata));
        ASSERT_EQ(::chmod(QFile::encodeName(privata).constData(), 0700), 0);
        const QString privato = privata + U("/note.txt");
        const QByteArray contenuto(80, 'n');
        p.lavoro.cartella.scrivi(U("privata/note.txt"), contenuto);
        caso.metti(p.archivio(), privato);
        const bool rifiuto = *caso.parole != '\0';
        if (!rifiuto)
            p.ui.attendiDomanda(U(DomandaChiudiPregeo), false);
        EsitoTrasferimento esito = EsitoTrasferimento::Trasferito;
        const double secondi = prova::SecondiCon({p.archivio()}, std::chrono::seconds(10),
                                                 [&] { esito = p.Trasferisci(Intestazione()); });
        EXPECT_LT(secondi, 5.0);
        EXPECT_EQ(esito, EsitoTrasferimento::Rinunciato);
        EXPECT_EQ(p.posto.numero, 0);
        EXPECT_EQ(p.lavoro.cartella.leggi(U("privata/note.txt")), contenuto);
        EXPECT_FALSE(QFile::exists(p.dati()));
        EXPECT_EQ(p.ui.attesePendenti(), 0);
        if (rifiuto) {
            ASSERT_EQ(p.ui.messaggi.size(), 1);
            EXPECT_TRUE(p.ui.messaggi[0].startsWith(U("Il libretto non \u00E8 stato trasferito")))
                << p.ui.messaggi[0].toStdString();
            EXPECT_TRUE(p.ui.messaggi[0].contains(U(caso.parole)))
                << p.ui.messaggi[0].toStdString();
        } else {
            EXPECT_FALSE(QFileInfo(p.archivio()).exists() || QFileInfo(p.archivio()).isSymLink());
            EXPECT_EQ(p.ui.errori(), QStringList());
        }
    }
}

} // namespace
} // namespace gravo
