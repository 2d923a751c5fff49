// The text viewer: a text file, as a rule a result listing in fixed columns just written by a
// computation, shown read-only in a fixed-pitch font 400 lines a page, with a page scroller.
// The whole file is read when the viewer is made; it is not read again. The viewer touches no
// print job and needs no open survey job.
#pragma once

#include "print/core/scorrimento_pagine.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

namespace gravo {

class ScorriPagine;

inline constexpr auto TitoloMostra = "MOSTRA";

class Mostra : public QDialog {
    Q_OBJECT
public:
    // FileDaMostrare: the file, written and closed by the caller; titolo: the listing's title.
    // apriTabelle, when given, opens the table browser on F3 over the viewer it is given.
    // Throws Errore 53 or 75 when the file cannot be read, for the caller's command to report.
    Mostra(const QString& FileDaMostrare, const QString& titolo, QWidget* parent = nullptr,
           std::function<void(QWidget*)> apriTabelle = {});

    int contaPagine() const { return static_cast<int>(pagine_.size()); }
    int paginaMostrata() const { return corrente_; }

protected:
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    void CambiaPagina(AzioneScorrimento azione);
    void MostraPagina();
    QSize DimensioneIniziale() const;

    QStringList pagine_;
    int corrente_ = 1;
    QPlainTextEdit* dati_;
    ScorriPagine* scorri_;
    std::function<void(QWidget*)> apriTabelle_;
};

} // namespace gravo
