// The base of the field-book record editors: a small fixed window that takes one record's
// fields text, shows its fields in the boxes `Dati` and the lists of its frames, and gives back
// the rebuilt fields text. "&Chiudi" and Esc write the record with the edits made; the close
// box writes nothing (the row keeps its text).
//
// A box or a list the user did not change gives back its field exactly as it came, whatever
// the box shows of it: a note longer than the box, a list value that no entry matches, a
// record's fields beyond those the editor shows, the text after its last "|". An untouched
// record is written back unchanged.
//
// "|" separates the fields of the record: it can be neither typed nor pasted into a box (a
// beep and a note in the status bar). Decimal boxes take "," as ".". A key or a paste that the
// box cannot take whole is refused with the note of what the box takes, never cut down to the
// characters it can. F6 opens nothing: the picker opens on a double click only. The editor
// opens with the focus in its first box the user can type in, so that keys typed at once are
// not lost on the tab strip.
#pragma once

#include "app/ui/modulo_campi.h"
#include "pregeo/core/record_libretto.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QKeyEvent;

namespace gravo {

inline constexpr auto AvvisoSeparatore =
    "Il carattere \"|\" separa i campi del libretto: non può stare in una casella";

class ModuloRiga : public ModuloCampi {
    Q_OBJECT
public:
    // The record's new fields text after "&Chiudi" or Esc; nothing after the close box.
    const std::optional<QString>& Risultato() const { return risultato_; }

    QPushButton* BtUscita() const { return btUscita_; }
    QTabBar* TabStrip1() const { return schede_; }

protected:
    // `titolo` the window's caption; `schede` the tabs of the strip behind the boxes.
    ModuloRiga(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
               const QString& titolo, const QString& campi,
               const QStringList& schede = {QStringLiteral("Generale")});

    // The record as it came, split at "|".
    const PezziRecord& Record() const { return record_; }
    const QString& CampiIniziali() const { return campi_; }

    // A frame of the page, at (riga, colonna) of the page's grid; captionless for an empty title.
    QGroupBox* Cornice(const QString& titolo, int riga, int colonna, int righe = 1,
                       int colonne = 1);
    // The next box, at row `riga` of the frame: its caption, then the box.
    int CasellaInCornice(const DefinizioneCasella& definizione, QGroupBox* cornice, int riga);
    // A drop-down list with its caption at row `riga` of the frame; no entry selected.
    QComboBox* ElencoInCornice(const QString& nome, const QString& didascalia,
                               const QStringList& voci, QGroupBox* cornice, int riga);
    // The window's layout, once the frames are made: tab strip, page, "&Chiudi".
    void Impagina();

    // Box i takes field k of the record, shown as `mostrato` (the field itself when omitted).
    void RiempiCasella(int casella, int campo);
    void RiempiCasella(int casella, int campo, const QString& mostrato);
    // The list selects entry `indice` (none for -1) for field k of the record.
    void RiempiElenco(QComboBox* elenco, int campo, int indice);
    // Whether the box, or the list, still shows what the record filled it with.
    bool Intatta(int casella) const;
    bool ElencoIntatto(const QComboBox* elenco) const;
    // The list's entries were replaced: it no longer holds the record's field.
    void DimenticaElenco(const QComboBox* elenco);
    // Box i's field as written: the record's field while the box is untouched, else its text.
    QString CampoCasella(int casella) const;
    // The list's field as written: the record's field while the list is untouched, else
    // `scelto` (what the selected entry stands for).
    QString CampoElenco(const QComboBox* elenco, const QString& scelto) const;
    // Whether the record has field k.
    bool HaCampo(int campo) const { return campo >= 1 && campo <= record_.conteggio; }
    // The record's fields after the first n, each followed by "|", and the text after its
    // last "|": what the editor does not show, given back as it came.
    QString Coda(int campi) const;

    // The fields text the editor writes.
    virtual QString ComponiCampi() const = 0;

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    QString TestoIncollato(int casella, const QString& appunti) const override;
    bool F6Attivo(int) const override { return false; }
    bool SalvaInChiusura() const override { return chiudendo_; }
    void ScaricaModulo() override;

private:
    struct Originale {
        bool presente = false;
        QString campo;
        QString mostrato;
    };
    struct OriginaleElenco {
        const QComboBox* elenco;
        int indice;
        bool presente;
        QString campo;
    };
    int CasellaDi(const QObject* oggetto) const;
    void RifiutaSeparatore() const;
    // A beep and the note in the status bar, taken away when the editor closes.
    void RifiutaConAvviso(const QString& avviso) const;
    std::optional<std::pair<QString, int>> TestoEPosizione(int casella) const;
    bool TastoRifiutato(int casella, const QKeyEvent* tasto) const;

    QString campi_;
    PezziRecord record_;
    std::vector<Originale> originali_;
    std::vector<OriginaleElenco> elenchi_;
    QTabBar* schede_;
    QFrame* pagina_;
    QGridLayout* grigliaPagina_;
    QPushButton* btUscita_;
    std::optional<QString> risultato_;
    bool chiudendo_ = false;
    bool mostrato_ = false; // the editor has shown once: its first box has had the focus
    mutable bool avvisoMostrato_ = false; // the status bar says why a "|" was refused
};

} // namespace gravo
