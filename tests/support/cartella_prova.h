// Each test works in a folder of its own: a fresh program folder (GRAVO_HOME) inside a
// temporary folder that disappears with the test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace gravo::prova {

class CartellaProva {
public:
    CartellaProva();
    ~CartellaProva();
    CartellaProva(const CartellaProva&) = delete;
    CartellaProva& operator=(const CartellaProva&) = delete;

    // The temporary folder itself.
    QString percorso() const { return dir_.path(); }
    // A path inside it.
    QString file(const QString& nome) const { return dir_.filePath(nome); }
    // The program folder GRAVO_HOME points at; not created, as on a first start.
    QString cartellaProgramma() const { return file(QStringLiteral("programma")); }

    QByteArray leggi(const QString& nome) const;
    void scrivi(const QString& nome, const QByteArray& contenuto) const;

private:
    QTemporaryDir dir_;
    QByteArray gravoHomePrecedente_;
    bool avevaGravoHome_ = false;
};

// A file of tests/fixtures.
QString fixture(const QString& nome);

} // namespace gravo::prova
