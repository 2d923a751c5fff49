// A record form without a window for the data-entry procedures' tests: boxes with Tag and
// MaxLength, optional Ombra labels, the two buttons' state and the focus on box 0.
#pragma once

#include "app/core/modulo_dati.h"

#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace gravo::prova {

class ModuloMemoria : public ModuloDati {
public:
    // One box of the form, fixed by the test. Without an explicit ombra it has no label, so a
    // lookup has nowhere to show its description.
    struct Casella {
        Casella(const char* tag_, int maxLength_, const char* testo_ = "", bool ombra_ = false)
            : tag(QString::fromLatin1(tag_)), maxLength(maxLength_),
              testo(QString::fromLatin1(testo_)), ombra(ombra_) {}
        QString tag;
        int maxLength;
        QString testo;
        bool ombra;
    };

    // The position in the vector is the box index i. A wrong index, negative ones included, makes
    // at() throw instead of reading stray memory.
    explicit ModuloMemoria(std::vector<Casella> caselle) : caselle_(std::move(caselle)) {}

    QString Testo(int i) const override { return caselle_.at(static_cast<size_t>(i)).testo; }
    void ImpostaTesto(int i, const QString& testo) override {
        caselle_.at(static_cast<size_t>(i)).testo = testo;
    }
    QString Tag(int i) const override { return caselle_.at(static_cast<size_t>(i)).tag; }
    int MaxLength(int i) const override { return caselle_.at(static_cast<size_t>(i)).maxLength; }
    // Returns false and leaves ombre untouched for a box without a label. Otherwise it stores even
    // an empty description, which is how a test sees a label cleared.
    bool ImpostaOmbra(int i, const QString& descrizione) override {
        if (!caselle_.at(static_cast<size_t>(i)).ombra)
            return false;
        ombre[i] = descrizione;
        return true;
    }
    void AbilitaMemorizza(bool abilitato) override { memorizza = abilitato; }
    void AbilitaElimina(bool abilitato) override { elimina = abilitato; }
    void FuocoPrimaCasella() override { ++fuochiPrimaCasella; }
    QString PrefissoCodice() const override { return prefisso; }

    QStringList testi() const {
        QStringList t;
        for (const auto& c : caselle_)
            t.append(c.testo);
        return t;
    }

    std::map<int, QString> ombre;
    // Empty until the first call of AbilitaMemorizza, so a test can tell a button never touched
    // from one disabled.
    std::optional<bool> memorizza;
    std::optional<bool> elimina;
    int fuochiPrimaCasella = 0;
    QString prefisso;

private:
    std::vector<Casella> caselle_;
};

} // namespace gravo::prova
