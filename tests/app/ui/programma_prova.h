// The whole program as the user meets it, for the tests of the main window's commands: a
// program folder of its own and the scripted interaction.
#pragma once

#include "app/core/menu_principale.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/menu_finestra.h"
#include "main/composizione.h"
#include "platform/db/errore_db.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>
#include <optional>

namespace gravo::prova {

inline QString TestoErroreAtteso(long numero, const QString& descrizione) {
    return QStringLiteral("The following Error occurred:\r\n\r\n") + descrizione +
           QStringLiteral("\r\nNumber: ") + QString::number(numero);
}

class ProgrammaProva : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed as the user has it: the shipped vector fonts beside the program.
        QDir(cartella.percorso()).mkdir(QStringLiteral("data"));
        for (const char* nome : {"fontdxf.def", "fontbit.def", "fontscr.def"})
            QFile::copy(QDir(QStringLiteral(GRAVO_DATA)).filePath(nome),
                        cartella.file(QStringLiteral("data/") + nome));
        auto scritta = std::make_unique<InterazioneScritta>();
        ui = scritta.get();
        app = std::make_unique<Applicazione>(cartella.percorso(), ComponiGravo, std::move(scritta));
        // The program's own schema, which a test may make fail half way.
        auto schema = app->agganciLavoro().CreaTabelleBase;
        app->agganciLavoro().CreaTabelleBase = [this, schema](db::Database& db) {
            schema(db);
            if (schemaRotto)
                throw db::ErroreDb(db::ErroreDb::TabellaEsistente, QStringLiteral("Gravo"));
        };
        PreparaAgganci(app->agganciLavoro());
        app->ImpostaFineProgramma([this](int codice) { codiceUscita = codice; });
        ASSERT_TRUE(app->Avvia());
    }
    void TearDown() override {
        EXPECT_TRUE(ui->errori().isEmpty()) << ui->errori().join('\n').toStdString();
        // The error convention restores the pointer also where no hourglass was shown.
        EXPECT_LE(ui->attesePendenti(), 0) << "the pointer is left as the hourglass";
    }
    // For a test that needs more of the job steps.
    virtual void PreparaAgganci(AgganciLavoro&) {}

    FinestraPrincipale& finestra() { return app->finestra(); }
    StatoProgramma& stato() { return app->stato(); }
    QAction* voce(Menu menu, int indice) { return finestra().menu().Azione({menu, indice}); }
    // Chooses a menu item as the user does.
    void scegli(Menu menu, int indice) {
        QAction* azione = voce(menu, indice);
        ASSERT_NE(azione, nullptr);
        ASSERT_TRUE(azione->isEnabled()) << azione->text().toStdString();
        azione->trigger();
    }
    QString pannello3() { return finestra().pannello(3)->text(); }
    // A job in the test folder, with readings.
    QString lavoro(const QString& nome, const QMap<QString, QString>& letture = {}) {
        const QString percorso = cartella.file(nome);
        CreaLavoroProva(percorso, letture);
        return percorso;
    }
    // Opens a job through File > "&Apri ...".
    void apri(const QString& percorso) {
        ui->attendiFile(percorso);
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
    }

    CartellaProva cartella;
    bool schemaRotto = false;        // the job tables fail half built
    std::optional<int> codiceUscita; // the exit code, once the program has ended
    InterazioneScritta* ui = nullptr;
    std::unique_ptr<Applicazione> app;
};

} // namespace gravo::prova
