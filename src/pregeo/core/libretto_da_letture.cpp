// The book from `Punti_battuti`, station by station in the list's order, each station's
// readings in key order.
#include "pregeo/core/libretto_da_letture.h"

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

namespace gravo {

namespace {

constexpr auto NotaStazione = "CHIODO";
constexpr auto ZenitLivellato = "100.0000";

QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// Every row of `Punti_battuti` in key order, read in one statement; the station field, which the
// key repeats, is left empty.
std::vector<RigaPuntiBattuti> LeggiPuntiBattuti(const db::Database& lavoro) {
    db::Recordset rs = lavoro.OpenRecordset(
        QStringLiteral("SELECT Chiave, Punto, Descrizione, H_Prisma, Distanza, \"Zh/Disl\", "
                       "Azimut FROM %1 ORDER BY Chiave")
            .arg(QString::fromLatin1(tabelle_lavoro::PuntiBattuti)),
        db::dbOpenSnapshot);
    std::vector<RigaPuntiBattuti> righe;
    righe.reserve(static_cast<std::size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        righe.push_back({Testo(rs, 0), QString(), Testo(rs, 1), Testo(rs, 2), Testo(rs, 3),
                         Testo(rs, 4), Testo(rs, 5), Testo(rs, 6)});
    rs.Close();
    return righe;
}

QString ChiaveStazione(const QString& nome) {
    return nome.trimmed().toUpper();
}

// The station part of a point key.
constexpr int LunghezzaNomeChiave = 16;
constexpr int DecimaliAngolo = 4;
constexpr int DecimaliLunghezza = 3;
// The significant digits a double gives back as they were read.
constexpr int CifreEsatte = 15;

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A plain decimal text ("-12.34567", "0.5", ".550") of at most 15 digits rounded to `decimali`
// on its own digits, as Format rounds: a double gives those 15 digits back as they were read,
// and Format rounds them half up. None for any other text, which goes through Format.
std::optional<QString> ArrotondaTesto(QStringView t, int decimali) {
    const bool negativo = t.startsWith(u'-');
    QStringView resto = t.mid(negativo ? 1 : 0);
    const qsizetype punto = resto.indexOf(u'.');
    QStringView intera = punto < 0 ? resto : resto.left(punto);
    const QStringView frazione = punto < 0 ? QStringView() : resto.mid(punto + 1);
    while (intera.startsWith(u'0'))
        intera = intera.mid(1);
    if ((intera.isEmpty() && frazione.isEmpty()) || decimali > CifreEsatte ||
        intera.size() + frazione.size() > CifreEsatte ||
        !std::all_of(intera.begin(), intera.end(), Cifra) ||
        !std::all_of(frazione.begin(), frazione.end(), Cifra))
        return std::nullopt;
    // Sign, a place for a carry, the integer digits, then the decimals, in one buffer.
    std::array<char16_t, 2 * CifreEsatte + 4> b{};
    qsizetype n = 0;
    b[n++] = u'-';
    b[n++] = u'0';
    const qsizetype primaCifra = n;
    for (QChar c : intera)
        b[n++] = c.unicode();
    if (intera.isEmpty())
        b[n++] = u'0';
    const qsizetype virgola = n;
    b[n++] = u'.';
    for (int k = 0; k < decimali; ++k)
        b[n++] = k < frazione.size() ? frazione[k].unicode() : u'0';
    if (frazione.size() > decimali && frazione[decimali] >= u'5') {
        qsizetype k = n - 1;
        for (; k >= primaCifra - 1; --k) {
            if (k == virgola)
                continue;
            if (b[k] != u'9') {
                ++b[k];
                break;
            }
            b[k] = u'0';
        }
    }
    qsizetype inizio = b[primaCifra - 1] == u'0' ? primaCifra : primaCifra - 1;
    const bool zero = std::all_of(b.begin() + inizio, b.begin() + n,
                                  [](char16_t c) { return c == u'0' || c == u'.'; });
    if (negativo && !zero)
        b[--inizio] = u'-';
    const qsizetype fine = decimali > 0 ? n : virgola;
    return QString(reinterpret_cast<const QChar*>(b.data() + inizio), fine - inizio);
}

struct CampiLettura {
    QString campi;
    bool incompleta = false;
};

CampiLettura CampiDellaLettura(const RigaPuntiBattuti& riga, bool modoI) {
    const QString azimut = NumeroLibretto(riga.Azimut, DecimaliAngolo);
    const QString distanza = NumeroLibretto(riga.Distanza, DecimaliLunghezza);
    QString zenit = QString::fromLatin1(ZenitLivellato);
    QString altezza;
    if (modoI) {
        zenit = NumeroLibretto(riga.Zh_Disl, DecimaliAngolo);
        altezza = NumeroLibretto(riga.H_Prisma, DecimaliLunghezza);
        if (altezza.isEmpty())
            altezza = NumeroLibretto(QStringLiteral("0"), DecimaliLunghezza);
    } else {
        // The target height above the point: the prism's height less the stored difference.
        const double differenza =
            Val(NormalizzaNumero(riga.H_Prisma)) - Val(NormalizzaNumero(riga.Zh_Disl));
        altezza = NumeroLibretto(QString::number(differenza, 'f', 9), DecimaliLunghezza);
    }
    QString campi;
    campi.reserve(64 + riga.Descrizione.size());
    for (const QString& campo :
         {riga.Punto.trimmed(), azimut, zenit, distanza, altezza, riga.Descrizione.trimmed()}) {
        campi += campo;
        campi += u'|';
    }
    const bool incompleta = azimut.isEmpty() || zenit.isEmpty() || distanza.isEmpty();
    return {campi, incompleta};
}

} // namespace

QString NumeroLibretto(const QString& testo, int decimali) {
    const QString normalizzato = NormalizzaNumero(testo);
    if (std::optional<QString> arrotondato = ArrotondaTesto(normalizzato, decimali))
        return *arrotondato;
    if (normalizzato.isEmpty() || !NumeroLeggibile(normalizzato))
        return {};
    return Format(Val(normalizzato), QStringLiteral("0.") + QString(decimali, u'0'), u'.');
}

void PercorriLetture(const db::Database& lavoro,
                     const std::function<void(const StazioneElenco&)>& stazione,
                     const std::function<void(const RigaPuntiBattuti&)>& lettura) {
    const std::vector<StazioneElenco> stazioni = ElencoStazioni(lavoro);
    if (static_cast<int>(stazioni.size()) > MassimoStazioni)
        throw Errore(9, QStringLiteral("Il lavoro ha %1 stazioni: il libretto ne accoglie al più "
                                       "%2.")
                            .arg(stazioni.size())
                            .arg(MassimoStazioni));
    const std::vector<RigaPuntiBattuti> righe = LeggiPuntiBattuti(lavoro);
    // Each row's station in upper case, worked out once for each run of rows of one key prefix,
    // and where each station's rows begin: in key order they stand together, its own row first.
    std::vector<QString> stazioneDi(righe.size());
    QHash<QString, std::size_t> inizio;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const QStringView prefisso = QStringView(righe[i].Chiave).left(LunghezzaNomeChiave);
        if (i > 0 && prefisso == QStringView(righe[i - 1].Chiave).left(LunghezzaNomeChiave)) {
            stazioneDi[i] = stazioneDi[i - 1];
            continue;
        }
        stazioneDi[i] = ChiaveStazione(StazioneDellaChiave(righe[i].Chiave));
        if (!inizio.contains(stazioneDi[i]))
            inizio.insert(stazioneDi[i], i);
    }
    for (const StazioneElenco& s : stazioni) {
        // Matched without regard to case: a traverse station typed in lower case keeps its
        // readings, whose keys are in upper case.
        const QString chiave = ChiaveStazione(s.Vertice);
        const auto trovata = inizio.constFind(chiave);
        if (trovata == inizio.constEnd())
            continue;
        std::size_t i = *trovata;
        const auto dellaStazione = [&](std::size_t k) {
            return k < righe.size() && stazioneDi[k] == chiave;
        };
        if (ChiaveDiStazione(righe[i].Chiave))
            ++i;
        if (!dellaStazione(i))
            continue;
        stazione(s);
        for (; dellaStazione(i); ++i)
            lettura(righe[i]);
    }
}

LibrettoDaLetture CostruisciLibrettoDaLetture(const db::Database& lavoro,
                                              const QString& modoCalcolo) {
    LibrettoDaLetture libretto;
    libretto.righe.push_back({QString::fromLatin1(RecordIntestazione), QString()});
    libretto.righe.push_back({QString::fromLatin1(RecordParametri), QString()});
    const bool modoI = modoCalcolo == QLatin1String("I");
    QString corrente;
    PercorriLetture(
        lavoro,
        [&](const StazioneElenco& s) {
            corrente = s.Vertice;
            libretto.righe.push_back({QString::fromLatin1(RecordStazione),
                                      s.Vertice + QLatin1Char('|') + s.H_Strum + QLatin1Char('|') +
                                          QString::fromLatin1(NotaStazione) + QLatin1Char('|')});
        },
        [&](const RigaPuntiBattuti& riga) {
            const CampiLettura lettura = CampiDellaLettura(riga, modoI);
            libretto.righe.push_back({QString::fromLatin1(RecordLettura), lettura.campi});
            if (lettura.incompleta)
                libretto.incomplete.append(corrente + QStringLiteral(" - ") + riga.Punto.trimmed());
        });
    return libretto;
}

QString MessaggioLettureIncomplete(const QStringList& incomplete) {
    return QStringLiteral("Letture senza azimut, zenit o distanza (campi lasciati vuoti nel "
                          "libretto):\n") +
           incomplete.join(QLatin1Char('\n'));
}

} // namespace gravo
