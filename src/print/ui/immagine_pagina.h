// The page picture of the preview: shows the page as drawn and reports where a mouse button
// was released over it (the point that zoom centres on) and each click.
#pragma once

#include <QImage>
#include <QWidget>

namespace gravo {

class ImmaginePagina : public QWidget {
    Q_OBJECT
public:
    explicit ImmaginePagina(QWidget* parent = nullptr);

    // Shows the picture, the widget taking its size.
    void impostaImmagine(const QImage& immagine);
    const QImage& immagine() const { return immagine_; }

signals:
    // In pixels of the picture; comes before the click it ends.
    void rilasciato(QPointF punto);
    void cliccato();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QImage immagine_;
    bool premuto_ = false;
};

} // namespace gravo
