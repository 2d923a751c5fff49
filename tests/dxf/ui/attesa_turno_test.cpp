// The program's own view of an export that waits for another writer's turn on its drawing: the
// real window, as the start-up installs it, names the drawing over the export's dialog; its
// button gives the export up and leaves the drawing as it was, and a turn let go meanwhile ends
// the wait, and the window with it.
#include "app/core/mostra_errore.h"
#include "app/ui/programma_prova.h"
#include "dxf/core/esporta_rilievo.h"
#include "dxf/core/riserva_disegno.h"
#include "dxf/ui/expo_pt.h"
#include "platform/file/turno_file.h"
#include "support/finestra_modale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

// The turn of a drawing held as another copy holds it, until let go.
class TurnoTenuto {
public:
    explicit TurnoTenuto(const QString& disegno)
        : nome_(QFile::encodeName(TurnoFile::PercorsoTurno(disegno))) {
        fd_ = ::open(nome_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~TurnoTenuto() { Rilascia(); }
    void Rilascia() {
        if (fd_ < 0)
            return;
        ::unlink(nome_.constData());
        ::close(std::exchange(fd_, -1));
    }

private:
    QByteArray nome_;
    int fd_ = -1;
};

// The listing of the non-oriented traverse: one radiated point at its fixed columns.
QByteArray Listato(const QByteArray& punto) {
    return "POLIGONALE NON ORIENTATA\r\n---\r\n " + punto.leftJustified(16, ' ') + "-" +
           QByteArray("SPIGOLO").leftJustified(13, ' ') + QByteArray(20, ' ') +
           QByteArray("1000.000").rightJustified(11, ' ') +
           QByteArray("2000.000").rightJustified(11, ' ') +
           QByteArray("100.000").rightJustified(9, ' ') + "\r\n";
}

QProgressDialog* AttesaMostrata() {
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (auto* attesa = qobject_cast<QProgressDialog*>(finestra); attesa && attesa->isVisible())
            return attesa;
    return nullptr;
}

class AttesaTurnoFinestra : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        apri(lavoro(QStringLiteral("LAVORO.mdb")));
        cartella.scrivi(cartella.file("LAVORO.out"), Listato("PRIMO"));
        Esporta(Creato());
        prima = cartella.leggi(disegno);
        cartella.scrivi(cartella.file("LAVORO.out"), Listato("SECONDO"));
    }

    QString Creato() const {
        return QString::fromUtf8(T::Creato) + QDir::toNativeSeparators(disegno) + u'\n' +
               QString::fromUtf8(T::DaNonOrientata);
    }

    // Grafica > "&Esporta Rilievo in DXF", "&Elabora", expecting `messaggio`; `inAttesa` acts
    // on the wait's window once it shows.
    void Esporta(const QString& messaggio,
                 const std::function<void(QProgressDialog*)>& inAttesa = {}) {
        QTimer guarda;
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            if (QProgressDialog* attesa = AttesaMostrata()) {
                guarda.stop();
                inAttesa(attesa);
            }
        });
        if (inAttesa)
            guarda.start(20);
        auto elabora = prova::QuandoModale<ExpoPT>([&](ExpoPT* dialogo) {
            ui->attendiMessaggio(messaggio);
            dialogo->Stampa()->click();
        });
        scegli(Menu::Grafica, 0);
        EXPECT_EQ(AttesaMostrata(), nullptr) << "the window goes with the wait";
    }

    const QString disegno = cartella.file("LAVORO.dxf");
    QByteArray prima;
};

TEST_F(AttesaTurnoFinestra, MostraLAttesaNominandoIlDisegnoERinunciaLasciandoloComEra) {
    TurnoTenuto altro(disegno);
    QString testo;
    bool modale = false;
    Esporta(TestoErrore(75, QString::fromUtf8(testi_riserva::DisegnoOccupato)
                                .arg(QDir::toNativeSeparators(disegno))),
            [&](QProgressDialog* attesa) {
                testo = attesa->labelText();
                modale = attesa->windowModality() == Qt::ApplicationModal;
                QPushButton* rinuncia = attesa->findChild<QPushButton*>();
                ASSERT_NE(rinuncia, nullptr);
                EXPECT_EQ(rinuncia->text(), QStringLiteral("&Rinuncia all'esportazione"));
                rinuncia->click();
            });
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Il disegno '%1' è in corso di sostituzione")
                                     .arg(QDir::toNativeSeparators(disegno))))
        << testo.toStdString();
    EXPECT_TRUE(modale);
    EXPECT_EQ(cartella.leggi(disegno), prima);
    EXPECT_FALSE(QFile::exists(disegno + QStringLiteral(".bak")));
}

TEST_F(AttesaTurnoFinestra, UnTurnoLasciatoDuranteLAttesaLaConclude) {
    TurnoTenuto altro(disegno);
    Esporta(Creato(), [&](QProgressDialog*) { altro.Rilascia(); });
    EXPECT_TRUE(cartella.leggi(disegno).contains("SECONDO"));
    EXPECT_EQ(cartella.leggi(disegno + QStringLiteral(".bak")), prima);
}

} // namespace
} // namespace gravo
