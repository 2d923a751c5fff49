// A colour box of the layer dialogs: a small sunken panel whose background is the colour it
// holds (a Windows RGB value, as the map's symbols store colours); a click asks for another.
#pragma once

#include <QFrame>
#include <cstdint>

namespace gravo {

class CasellaColore : public QFrame {
    Q_OBJECT
public:
    explicit CasellaColore(QWidget* parent = nullptr);

    std::int32_t Colore() const { return colore_; }
    void ImpostaColore(std::int32_t colore);

signals:
    void clic();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    std::int32_t colore_ = 0;
};

} // namespace gravo
