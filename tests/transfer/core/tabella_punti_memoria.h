// The readings table in memory, for the tests of the store and the readers: rows by key, keys
// compared without regard to case as the job's table compares them.
#pragma once

#include "transfer/core/archivio_letture.h"
#include "transfer/core/tabella_punti_battuti.h"

#include "support/stampa_qt.h"

#include <QString>
#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace gravo {

inline void PrintTo(const RigaPuntiBattuti& r, std::ostream* os) {
    *os << "[" << r.Chiave.toStdString() << "|" << r.Vertice.toStdString() << "|"
        << r.Punto.toStdString() << "|" << r.Descrizione.toStdString() << "|"
        << r.H_Prisma.toStdString() << "|" << r.Distanza.toStdString() << "|"
        << r.Zh_Disl.toStdString() << "|" << r.Azimut.toStdString() << "]";
}

} // namespace gravo

namespace gravo::prova {

class TabellaPuntiMemoria : public TabellaPuntiBattuti {
public:
    std::optional<RigaPuntiBattuti> Cerca(const QString& chiave) override {
        const auto riga = righe_.find(chiave.toUpper());
        if (riga == righe_.end())
            return std::nullopt;
        return riga->second;
    }
    bool Scrivi(const RigaPuntiBattuti& riga) override {
        righe_[riga.Chiave.toUpper()] = riga;
        ++scritture;
        return Tieni(riga.Chiave);
    }
    bool Tieni(const QString& chiave) override { return toccate_.insert(chiave.toUpper()).second; }

    // The row of station and point (point empty: the station's own row), or nothing.
    std::optional<RigaPuntiBattuti> Riga(const QString& stazione, const QString& punto) const {
        const auto riga = righe_.find(ChiavePunto(stazione, punto));
        if (riga == righe_.end())
            return std::nullopt;
        return riga->second;
    }
    std::size_t Conta() const { return righe_.size(); }
    const std::map<QString, RigaPuntiBattuti>& Righe() const { return righe_; }

    int scritture = 0; // the rows written, again or not

private:
    std::map<QString, RigaPuntiBattuti> righe_;
    std::set<QString> toccate_; // the keys written or kept
};

// A reading row as the tests write it: key from station and point, the rest as given.
inline RigaPuntiBattuti Lettura(const QString& stazione, const QString& punto,
                                const QString& descrizione, const QString& prisma,
                                const QString& distanza, const QString& zenit,
                                const QString& azimut) {
    return {ChiavePunto(stazione, punto),
            stazione,
            punto,
            descrizione,
            prisma,
            distanza,
            zenit,
            azimut};
}

inline RigaPuntiBattuti Stazione(const QString& stazione, const QString& altezza) {
    return {ChiavePunto(stazione, QString()), stazione, {}, {}, altezza, {}, {}, {}};
}

} // namespace gravo::prova
