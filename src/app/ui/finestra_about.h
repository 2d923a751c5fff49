// The About box frmAbout: the program's title and version and, when a job is open, the job's
// path and the format version stored in it. OK (Enter or Esc) closes it.
#pragma once

#include <QDialog>

class QLabel;

namespace gravo {

struct StatoProgramma;

class FinestraAbout : public QDialog {
    Q_OBJECT
public:
    // versioneFormato: the text of the job's format version, empty when it holds none.
    FinestraAbout(const StatoProgramma& stato, const QString& versioneFormato,
                  QWidget* parent = nullptr);

    QLabel* lblTitle() const { return titolo_; }
    QLabel* lblVersion() const { return versione_; }
    QLabel* lblDescription() const { return descrizione_; }

private:
    QLabel* titolo_;
    QLabel* versione_;
    QLabel* descrizione_;
};

} // namespace gravo
