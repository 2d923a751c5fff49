#include "dxf/core/punti_listato.h"

#include "compute/core/esporta_listato.h"
#include "compute/core/righe_listato.h"
#include "compute/core/testi_non_orientata.h"
#include "platform/errore.h"

namespace gravo {

namespace {

constexpr long ErroreFineFile = 62;

// Columns `da` to `a` of a line, counted from 1, trimmed; empty past the line's end.
QString Colonne(const QString& riga, int da, int a) {
    return riga.mid(da - 1, a - da + 1).trimmed();
}

class LetturaListato {
public:
    LetturaListato(const QStringList& righe, EtichettaPunto scelta, const QString& nome)
        : righe_(righe), scelta_(scelta), nome_(nome) {}

    std::vector<PuntoListato> Esegui() {
        const bool nonOrientata =
            Richiedi(0) == QString::fromUtf8(testi_non_orientata::MarcaListato);
        const int inizio = nonOrientata ? 1 : StazioniOrientata();
        for (int i = inizio; i < Numero(); ++i) {
            const QString& riga = righe_[i];
            if (nonOrientata && riga.startsWith(QStringLiteral("VERTICE"))) {
                BloccoStazione(i);
                i += 3; // the fourth line after the heading is examined like any other
            } else if (riga.startsWith(QStringLiteral("--"))) {
                // The line that ends the run is not examined further.
                for (++i; i < Numero() && RigaPunto(righe_[i]); ++i)
                    PuntoBattuto(righe_[i]);
            }
        }
        return punti_;
    }

private:
    int Numero() const { return static_cast<int>(righe_.size()); }

    // Line i of a block that must hold it.
    const QString& Richiedi(int i) const {
        if (i >= Numero())
            throw Errore(ErroreFineFile,
                         QString::fromUtf8("Listato %1 incompleto: finisce alla riga %2 prima "
                                           "della fine del suo blocco")
                             .arg(nome_)
                             .arg(Numero()));
        return righe_[i];
    }

    void Aggiungi(const QString& etichetta, const QString& nord, const QString& est,
                  const QString& quota) {
        punti_.push_back({etichetta, nord, est, quota});
    }

    // The tie-in points, the stations and the isolated vertices; where the main scan starts.
    int StazioniOrientata() {
        Richiedi(1);
        for (const int i : {2, 3}) {
            const QString& r = Richiedi(i);
            Aggiungi(Colonne(r, 14, 31), Colonne(r, 35, 45), Colonne(r, 50, 60),
                     QStringLiteral("0.00"));
        }
        int i = 4;
        while (i < Numero() && righe_[i].mid(1, 11) != QLatin1String(" COORDINATE"))
            ++i;
        for (++i; i < Numero() && righe_[i].mid(1, 11) != QLatin1String(" P.F. chius"); ++i) {
            const QString& r = righe_[i];
            Aggiungi(Colonne(r, 1, 18), Colonne(r, 21, 31), Colonne(r, 33, 43), Colonne(r, 45, 55));
        }
        if (i >= Numero())
            return i;
        Richiedi(i + 1); // the line after the closing tie-in
        for (i += 2; i < Numero() && righe_[i].startsWith(QStringLiteral("Da")); ++i) {
            const QString& r = righe_[i];
            Aggiungi(Colonne(r, 23, 40), Colonne(r, 41, 52), Colonne(r, 53, 63),
                     Colonne(r, 65, 75));
        }
        return i + 1; // the line that ended the vertices is skipped
    }

    // "VERTICE - S1 -   PUNTI BATTUTI", its coordinates two lines below, its height four.
    void BloccoStazione(int i) {
        const QString& coordinate = Richiedi(i + 2);
        const QString& quota = Richiedi(i + 4);
        Aggiungi(NomeStazioneIntestazione(righe_[i]), Colonne(coordinate, 15, 26),
                 Colonne(coordinate, 40, 51), Colonne(quota, 12, 21));
    }

    static bool RigaPunto(const QString& riga) {
        return riga.mid(17, 1) == QLatin1String("-") && !riga.startsWith(u'V');
    }

    void PuntoBattuto(const QString& riga) {
        if (riga.mid(18, 1) == QLatin1String("*"))
            return; // a remark, not a point
        const righe_listato::ColonneBattuto c = righe_listato::ColonneDelBattuto(riga);
        Aggiungi(Etichetta(Colonne(riga, 2, 17), Colonne(riga, 19, 31)), Colonne(riga, c.xDa, c.xA),
                 Colonne(riga, c.yDa, c.yA), Colonne(riga, c.quotaDa, c.quotaA));
    }

    QString Etichetta(const QString& nome, const QString& descrizione) const {
        switch (scelta_) {
        case EtichettaPunto::Codice:
            return nome;
        case EtichettaPunto::Descrizione:
            return descrizione.isEmpty() ? nome : descrizione;
        case EtichettaPunto::CodiceEDescrizione:
            return descrizione.isEmpty() ? nome : nome + u'-' + descrizione;
        }
        return nome;
    }

    const QStringList& righe_;
    EtichettaPunto scelta_;
    QString nome_;
    std::vector<PuntoListato> punti_;
};

} // namespace

bool ListatoNonOrientato(const QStringList& righe) {
    return !righe.isEmpty() &&
           righe.first() == QString::fromUtf8(testi_non_orientata::MarcaListato);
}

std::vector<PuntoListato> LeggiPuntiListato(const QStringList& righe, EtichettaPunto scelta,
                                            const QString& nomeListato) {
    return LetturaListato(righe, scelta, nomeListato).Esegui();
}

} // namespace gravo
