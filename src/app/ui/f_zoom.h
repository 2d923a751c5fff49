// The cell zoom fZoom: the whole text of one cell of a list, in a box with a scroll bar, with
// the column's header as its caption. "&Chiudi" or Esc closes it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace gravo {

class fZoom : public QDialog {
    Q_OBJECT
public:
    // testoZoom: the text shown (TestoZoom).
    fZoom(const QString& testoZoom, QWidget* parent);

    QPlainTextEdit* cData() const { return cData_; }
    // Hidden until the opener shows it.
    QPushButton* CloseZoomButton() const { return chiudi_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QPlainTextEdit* cData_;
    QPushButton* chiudi_;
};

// Shows the zoom modal with that caption and text, its corner at `angolo` (twips).
void MostraZoom(const QString& titolo, const QString& testoZoom, QPoint angolo, QWidget* parent);

} // namespace gravo
