#include "compute/core/recupero_letture.h"

#include "app/core/file_lavoro.h"
#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/poligonale_silenziosa.h"
#include "compute/core/stelle_disegno.h"
#include "compute/core/tabelle_lavoro.h"
#include "compute/core/testi_recupero.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/file/cartella_comando.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace gravo {

namespace {

namespace T = testi_recupero;
namespace TL = tabelle_lavoro;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// Columns (from 0) and widths of a reading file's line: the point by its whole name, as wide
// as the point field.
constexpr int LunghezzaPunto = 16;
constexpr int ColonnaDistanza = 18;
constexpr int ColonnaZenitale = 32;
constexpr int ColonnaAngolo = 42;
constexpr int ColonnaFine = 52;

// A number of the report that the line formatter does not build: the runtime's plain form
// (a blank before it when not negative) at four decimals, the locale's separator, a blank
// after it.
QString NumeroRapporto(double valore, QChar separatore) {
    QString testo = Str(InMetri(InDecimillesimi(valore)));
    testo.replace(u'.', separatore);
    return testo + u' ';
}

db::Recordset ApriPuntiBattuti(const db::Database& lavoro) {
    db::Recordset rs = lavoro.OpenRecordset(U(TL::PuntiBattuti));
    rs.SetIndex(U(TL::IndicePrimario));
    return rs;
}

bool Trova(db::Recordset& rs, const QString& chiave) {
    rs.Seek(QStringLiteral("="), chiave);
    return !rs.NoMatch();
}

// The key of the reading of a labelled point from a station: the whole label.
QString ChiaveLettura(const QString& stazione, const QString& etichetta) {
    return ChiavePunto(stazione, etichetta);
}

// How a star is carried onto its computed station; inactive when it is used as drawn.
struct Riscalatura {
    bool attiva = false;
    ScalaStella scala;
    double x = 0.0; // the computed station, north
    double y = 0.0; // east
};

struct Posizione {
    double x = 0.0;
    double y = 0.0;
};

// A traverse station first, then an isolated vertex, by name.
std::optional<Posizione> PosizioneCalcolata(const PosizioniStazioni& c, const QString& nome) {
    const StatoPoligonale& p = c.poligonale;
    for (int i = 1; i <= p.NumStazioni(); ++i) {
        if (StessoNome(p.Stazioni[i].Vertice, nome)) {
            return Posizione{c.XStazione[i], c.YStazione[i]};
        }
    }
    for (int j = 0; j < p.NumIsolati(); ++j) {
        if (StessoNome(p.Isolati[j].Vertice, nome)) {
            return Posizione{c.XIsolato[j], c.YIsolato[j]};
        }
    }
    return std::nullopt;
}

// What one run shares while the report is written.
struct Lavorazione {
    const StatoProgramma& stato;
    db::Recordset& punti;
    const std::optional<PosizioniStazioni>& coordinate;
    const std::vector<Etichetta>& etichette;
    ScritturaTesto& rapporto;
    QSet<QString>& chiaviNuove; // the readings of this run, so that a name read twice shows

    QChar separatore() const { return stato.Separatori.decimale; }
};

Riscalatura RiscalaturaStella(const Lavorazione& l, const Stella& stella, const QString& nome) {
    if (!l.coordinate) {
        return {};
    }
    const auto posizione = PosizioneCalcolata(*l.coordinate, nome);
    if (!posizione) {
        return {};
    }
    const EstremoFuoriCentro& apertura = l.coordinate->poligonale.FuoriCentro[0];
    const auto scala =
        CalcolaScala(stella.centro(), posizione->x, posizione->y, apertura.XPF, apertura.YPF);
    if (!scala) {
        const PuntoDisegno centro = stella.centro();
        throw Errore(T::NumeroNonRiscalabile,
                     U(T::CentroNonRiscalabile)
                         .arg(nome, NumeroRapporto(InMetri(centro.x), l.separatore()).trimmed(),
                              NumeroRapporto(InMetri(centro.y), l.separatore()).trimmed()));
    }
    return {true, *scala, posizione->x, posizione->y};
}

QString RigaScala(const Riscalatura& r, QChar separatore) {
    const ScalaStella scala = r.attiva ? r.scala : ScalaStella{};
    QString riga = U(T::RigaScalaX) + NumeroRapporto(scala.x, separatore) + U(T::RigaScalaY) +
                   NumeroRapporto(scala.y, separatore);
    return r.attiva ? riga : riga + U(T::RigaComeDisegnata);
}

// Labels are matched against the ends as drawn; the reading comes from the line carried onto
// the station.
LetturaPolare Lettura(const Riscalatura& r, const LineaDisegno& linea) {
    return LetturaLinea(r.attiva ? Riscala(linea, r.scala, r.x, r.y) : linea);
}

// The circle correction of the star: fixed by its first labelled point that the station has
// read already; nullopt when there is none, and the report says so.
std::optional<std::int64_t> CorrezioneStella(const Lavorazione& l, const Stella& stella,
                                             const Riscalatura& r, const QString& nome) {
    for (const LineaDisegno& linea : stella.linee) {
        const Etichetta* punto = EtichettaIn(l.etichette, linea.fine);
        if (!punto || !Trova(l.punti, ChiaveLettura(nome, punto->testo))) {
            continue;
        }
        const QVariant azimut = l.punti.Fields(QStringLiteral("Azimut")).Value();
        const double letto = LeggiMisura(azimut.isNull() ? QString() : azimut.toString());
        const std::int64_t correzione = InDecimillesimi(letto - Lettura(r, linea).azimut);
        l.rapporto.scriviRiga(U(T::RigaOrientamento) + punto->testo + U(T::RigaCorrezione) +
                              NumeroRapporto(InMetri(correzione), l.separatore()));
        return correzione;
    }
    l.rapporto.scriviRiga(U(T::RigaSenzaOrientamento));
    return std::nullopt;
}

// A number through its picture, trimmed; refused when it does not fit.
QString Campo(const char* figura, double valore, const QString& punto, const QString& stazione) {
    const EsitoRiga esito = FormattaRiga(U(figura), TestoNumero(valore));
    if (!esito.riuscita()) {
        throw *esito.errore;
    }
    if (!esito.numeriTagliati.isEmpty()) {
        throw Errore(T::NumeroFuoriColonna,
                     U(T::LetturaFuoriColonna).arg(punto.trimmed(), stazione, TestoNumero(valore)));
    }
    return esito.riga.trimmed();
}

QString RigaFileLetture(const QString& punto, const QString& distanza, const QString& zenitale,
                        const QString& angolo) {
    QString riga = punto + QStringLiteral("  ") + distanza;
    riga = riga.leftJustified(ColonnaZenitale, u' ') + zenitale;
    riga = riga.leftJustified(ColonnaAngolo, u' ') + angolo;
    return riga.leftJustified(ColonnaFine, u' ') + u'-';
}

// The star's new readings into the report and its reading file; returns how many.
int ScriviLetture(const Lavorazione& l, const Stella& stella, const Riscalatura& r,
                  const QString& nome, std::int64_t correzione, ScritturaTesto& file) {
    const QString zenitale =
        U(l.stato.ModoCalcolo == QLatin1String("I") ? T::ZenitaleOrizzontale : T::DislivelloNullo);
    int letture = 0;
    for (const LineaDisegno& linea : stella.linee) {
        const Etichetta* punto = EtichettaIn(l.etichette, linea.fine);
        if (!punto) {
            continue;
        }
        const QString chiave = ChiaveLettura(nome, punto->testo);
        if (Trova(l.punti, chiave)) {
            l.rapporto.scriviRiga(U(T::RigaPunto) + punto->testo + U(T::RigaPresente));
            continue;
        }
        if (l.chiaviNuove.contains(chiave)) {
            l.rapporto.scriviRiga(U(T::RigaPunto) + punto->testo + U(T::RigaRipetuto));
            continue;
        }
        l.chiaviNuove.insert(chiave);
        ++letture;
        const LetturaPolare lettura = Lettura(r, linea);
        const QString etichetta = punto->testo.leftJustified(LunghezzaPunto, u' ', true);
        const QString angolo =
            Campo(T::FiguraAngolo, InMetri(LetturaCerchio(lettura.azimut, correzione)),
                  punto->testo, nome);
        const QString distanza = Campo(T::FiguraDistanza, lettura.distanza, punto->testo, nome);
        l.rapporto.scriviRiga(QStringLiteral("* ") + etichetta + QStringLiteral("  ") + angolo +
                              QStringLiteral("    ") + distanza);
        file.scriviRiga(RigaFileLetture(etichetta, distanza, zenitale, angolo));
    }
    return letture;
}

struct StellaRiportata {
    QString stazione;
    QString fileLetture;
    bool senzaOrientamento = false; // new readings on correction 0: added only when confirmed
};

// The star's lines of the report and its reading file in `cartella`; nullopt when no label
// names its centre.
std::optional<StellaRiportata> ScriviStella(const Lavorazione& l, const Stella& stella,
                                            const QString& cartella, int indice) {
    const Etichetta* stazione = EtichettaIn(l.etichette, stella.centro());
    if (!stazione) {
        l.rapporto.scriviRiga(U(T::RigaNonTrovata) +
                              NumeroRapporto(InMetri(stella.centro().x), l.separatore()) +
                              NumeroRapporto(InMetri(stella.centro().y), l.separatore()));
        l.rapporto.scriviRiga(QString());
        return std::nullopt;
    }
    const QString nome = stazione->testo.trimmed();
    l.rapporto.scriviRiga(U(T::RigaStazione) + stazione->testo);
    const Riscalatura r = RiscalaturaStella(l, stella, nome);
    l.rapporto.scriviRiga(RigaScala(r, l.separatore()));
    // Each star is oriented on its own station's readings.
    const std::optional<std::int64_t> correzione = CorrezioneStella(l, stella, r, nome);
    const QString percorso = PercorsoLettureStella(cartella, indice);
    ScritturaTesto file(percorso);
    const int letture = ScriviLetture(l, stella, r, nome, correzione.value_or(0), file);
    file.conferma();
    l.rapporto.scriviRiga(QString());
    return StellaRiportata{nome, percorso, !correzione && letture > 0};
}

std::vector<StellaRiportata> ScriviRapporto(const StatoProgramma& stato, const QString& cartella,
                                            const DisegnoLetture& disegno,
                                            const std::optional<PosizioniStazioni>& coordinate) {
    // The stars' readings are looked up one by one while only files are written.
    db::Lettura lettura(*stato.DbLavoro);
    db::Recordset punti = ApriPuntiBattuti(*stato.DbLavoro);
    ScritturaTesto rapporto(PercorsoRapportoLetture(cartella));
    QSet<QString> chiaviNuove;
    const Lavorazione l{stato, punti, coordinate, disegno.etichette, rapporto, chiaviNuove};
    std::vector<StellaRiportata> riportate;
    for (size_t i = 0; i < disegno.stelle.size(); ++i) {
        if (auto stella = ScriviStella(l, disegno.stelle[i], cartella, static_cast<int>(i))) {
            riportate.push_back(*stella);
        }
    }
    rapporto.conferma();
    return riportate;
}

void AggiungiRigaStazione(db::Recordset& rs, const QString& stazione) {
    const QString chiave = ChiavePunto(stazione, QString());
    if (Trova(rs, chiave)) {
        return;
    }
    rs.AddNew();
    rs.Fields(QStringLiteral("Chiave")).SetValue(chiave);
    rs.Fields(QStringLiteral("Vertice")).SetValue(stazione);
    rs.Update();
}

QString Colonna(const QString& riga, int inizio, int larghezza) {
    return NormalizzaNumero(riga.mid(inizio, larghezza)).trimmed();
}

void AggiungiRigaLettura(db::Recordset& rs, const QString& stazione, const QString& riga) {
    const QString punto = riga.left(LunghezzaPunto);
    const QString chiave = ChiavePunto(stazione, punto);
    if (Trova(rs, chiave)) {
        return; // stored meanwhile: the report said which readings are new
    }
    rs.AddNew();
    rs.Fields(QStringLiteral("Chiave")).SetValue(chiave);
    rs.Fields(QStringLiteral("Vertice")).SetValue(stazione);
    rs.Fields(QStringLiteral("Punto")).SetValue(punto.trimmed());
    rs.Fields(QStringLiteral("Distanza"))
        .SetValue(Colonna(riga, ColonnaDistanza, ColonnaZenitale - 1 - ColonnaDistanza));
    rs.Fields(QStringLiteral("Zh/Disl"))
        .SetValue(Colonna(riga, ColonnaZenitale, ColonnaAngolo - ColonnaZenitale));
    rs.Fields(QStringLiteral("Azimut"))
        .SetValue(Colonna(riga, ColonnaAngolo, ColonnaFine - ColonnaAngolo));
    rs.Update();
}

// The stars' reading files read back into the job, all or nothing.
void AggiornaLetture(db::Database& lavoro, const std::vector<StellaRiportata>& stelle) {
    try {
        db::Transazione transazione(lavoro);
        db::Recordset rs = ApriPuntiBattuti(lavoro);
        for (const StellaRiportata& stella : stelle) {
            AggiungiRigaStazione(rs, stella.stazione);
            for (const RigaTesto& riga :
                 LeggiFileTesto(stella.fileLetture, Collegamento::SoloProprio)) {
                AggiungiRigaLettura(rs, stella.stazione, riga.testo);
            }
        }
        rs.Close();
        transazione.Commit();
    } catch (const Errore& errore) {
        throw Errore(errore.numero(),
                     errore.descrizione() + QStringLiteral("\r\n") + U(T::NienteAggiunto));
    }
}

// The stars to add: those without orientation only when the user confirms them.
std::vector<StellaRiportata> StelleConfermate(const std::vector<StellaRiportata>& riportate,
                                              Interazione& interazione) {
    QStringList senzaOrientamento;
    for (const StellaRiportata& stella : riportate) {
        if (stella.senzaOrientamento) {
            senzaOrientamento << stella.stazione;
        }
    }
    if (senzaOrientamento.isEmpty() ||
        interazione.domanda(U(T::DomandaSenzaOrientamento).arg(senzaOrientamento.join(u", ")))) {
        return riportate;
    }
    std::vector<StellaRiportata> confermate;
    for (const StellaRiportata& stella : riportate) {
        if (!stella.senzaOrientamento) {
            confermate.push_back(stella);
        }
    }
    return confermate;
}

bool LavoroConLetture(const db::Database& lavoro, Interazione& interazione) {
    if (ApriPuntiBattuti(lavoro).RecordCount() > 0) {
        return true;
    }
    interazione.beep();
    interazione.messaggio(U(T::ArchivioInconsistente));
    return false;
}

// The stars' centres by the job's names: its traverse stations, isolated vertices and the
// stations of its readings; a tie the names leave is asked.
SceltaCentri SceltaCentriLavoro(const db::Database& lavoro, Interazione& interazione) {
    SceltaCentri scelta;
    const auto aggiungi = [&scelta](const QString& nome) {
        const QString pulito = nome.trimmed().toUpper();
        if (!pulito.isEmpty() && !scelta.stazioni.contains(pulito)) {
            scelta.stazioni.append(pulito);
        }
    };
    {
        db::Lettura lettura(lavoro);
        for (const StazionePoligonale& s : CaricaPoligonale(lavoro)) {
            aggiungi(s.Vertice);
        }
        for (const VerticeIsolato& v : CaricaVerticiIsolati(lavoro)) {
            aggiungi(v.Vertice);
        }
        for (db::Recordset rs = ApriPuntiBattuti(lavoro); !rs.Eof(); rs.MoveNext()) {
            const QVariant punto = rs.Fields(QStringLiteral("Punto")).Value();
            if (punto.isNull() || punto.toString().trimmed().isEmpty()) {
                aggiungi(rs.Fields(QStringLiteral("Vertice")).Value().toString());
            }
        }
    }
    scelta.chiedi = [&interazione](const QStringList& punti, const QString& punto) {
        return interazione.domanda(
            U(T::DomandaCentro).arg(punti.join(QStringLiteral(", ")), punto));
    };
    return scelta;
}

void Esegui(StatoProgramma& stato, Interazione& interazione, const MostraRapporto& mostra) {
    db::Database& lavoro = *stato.DbLavoro;
    if (!LavoroConLetture(lavoro, interazione)) {
        return;
    }
    const QString percorsoDisegno = FileCompagno(stato.PercorsoLavoro, QStringLiteral(".dxf"));
    if (!QFileInfo::exists(percorsoDisegno)) {
        interazione.messaggio(U(T::DxfNonTrovato));
        return;
    }
    const std::vector<EntitaDxf> entita = LeggiEntitaDxf(percorsoDisegno);
    const auto blocchi = std::count_if(entita.begin(), entita.end(), [](const EntitaDxf& e) {
        return e.tipo == QLatin1String("INSERT");
    });
    if (blocchi > 0) {
        interazione.messaggio(TestoBlocchiNonLetti(blocchi, percorsoDisegno));
    }
    const DisegnoLetture disegno = RaccogliStelle(entita, SceltaCentriLavoro(lavoro, interazione));
    if (disegno.stelle.empty()) {
        interazione.messaggio(U(T::NessunPunto));
        return;
    }
    const auto coordinate = CalcolaCoordinateStazioni(lavoro, stato.ModoCalcolo);
    // The report and the reading files are this run's own, never another copy's that runs the
    // command meanwhile (whose readings would go into this job), and go when the run ends,
    // whatever the answer.
    const CartellaComando cartella;
    const std::vector<StellaRiportata> riportate =
        ScriviRapporto(stato, cartella.percorso(), disegno, coordinate);
    mostra(PercorsoRapportoLetture(cartella.percorso()));
    if (interazione.domanda(U(T::DomandaAggiornamento))) {
        AggiornaLetture(lavoro, StelleConfermate(riportate, interazione));
    }
}

} // namespace

QString PercorsoRapportoLetture(const QString& cartella) {
    return QDir(cartella).filePath(U(T::FileRapporto));
}

QString PercorsoLettureStella(const QString& cartella, int indice) {
    return QDir(cartella).filePath(QString::number(indice));
}

void RecuperaLetturePunti(StatoProgramma& stato, Interazione& interazione,
                          const MostraRapporto& mostra) {
    Q_ASSERT(stato.DbLavoro.has_value());
    MessaggioStato(interazione, U(T::StatoRecupero), true);
    try {
        Esegui(stato, interazione, mostra);
    } catch (const Errore& errore) {
        ConcludiConErrore(interazione, errore);
        return;
    }
    MessaggioStato(interazione, QString(), false);
}

} // namespace gravo
