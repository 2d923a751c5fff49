// The book from `Punti_battuti`, station by station in the list's order, each station's
// readings in key order.
#include "pregeo/core/libretto_da_letture.h"

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <QHash>
#include <QSet>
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

// A "|" would split the record PREGEO reads: a text written into a field takes "/" for it.
constexpr QChar Separatore = u'|';
constexpr QChar SostitutoSeparatore = u'/';

QString SenzaSeparatore(QString testo, bool& sostituito) {
    if (testo.contains(Separatore)) {
        testo.replace(Separatore, SostitutoSeparatore);
        sostituito = true;
    }
    return testo;
}

// A direction that rounds to a full turn is written as none: 0.0000, as the readings computed
// from coordinates write it.
QString Direzione(const QString& testo) {
    const QString direzione = NumeroLibretto(testo, DecimaliAngolo);
    if (direzione == QLatin1String("400.0000") || direzione == QLatin1String("-400.0000"))
        return QStringLiteral("0.0000");
    return direzione;
}

// A station's instrument height as the station list gives it, with "." for its decimal point
// and without blanks; the empty text when there is none; nothing when it is no number.
std::optional<QString> AltezzaStrumento(const QString& testo) {
    if (testo.trimmed().isEmpty())
        return QString();
    if (!NumeroLeggibile(testo))
        return std::nullopt;
    return NormalizzaNumero(testo);
}

struct CampiLettura {
    QString campi;
    QString punto;
    bool incompleta = false;
    bool separatore = false;
};

CampiLettura CampiDellaLettura(const RigaPuntiBattuti& riga, bool modoI) {
    CampiLettura lettura;
    const QString azimut = Direzione(riga.Azimut);
    const QString distanza = NumeroLibretto(riga.Distanza, DecimaliLunghezza);
    QString zenit;
    QString altezza;
    const QString prisma = NumeroLibretto(riga.H_Prisma, DecimaliLunghezza);
    const QString dislivello = NumeroLibretto(riga.Zh_Disl, DecimaliLunghezza);
    if (modoI) {
        zenit = NumeroLibretto(riga.Zh_Disl, DecimaliAngolo);
        altezza = prisma;
    } else if (!dislivello.isEmpty()) {
        // The target height above the point: the prism's height less the stored difference,
        // seen on a level sight.
        zenit = QString::fromLatin1(ZenitLivellato);
        const double differenza =
            Val(NormalizzaNumero(riga.H_Prisma)) - Val(NormalizzaNumero(riga.Zh_Disl));
        altezza = NumeroLibretto(QString::number(differenza, 'f', 9), DecimaliLunghezza);
    } else {
        // No height difference: no zenith either, as mode "I" leaves an empty zenith, rather
        // than a level sight from which PREGEO would work out a height never measured.
        altezza = prisma;
    }
    if (altezza.isEmpty())
        altezza = NumeroLibretto(QStringLiteral("0"), DecimaliLunghezza);
    lettura.punto = SenzaSeparatore(riga.Punto.trimmed(), lettura.separatore);
    const QString nota = SenzaSeparatore(riga.Descrizione.trimmed(), lettura.separatore);
    lettura.campi.reserve(64 + nota.size());
    for (const QString& campo : {lettura.punto, azimut, zenit, distanza, altezza, nota}) {
        lettura.campi += campo;
        lettura.campi += Separatore;
    }
    lettura.incompleta = azimut.isEmpty() || zenit.isEmpty() || distanza.isEmpty();
    return lettura;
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
                     const std::function<void(const RigaPuntiBattuti&)>& lettura,
                     const std::function<void(const QString&, int)>& tralasciate) {
    // The stations and the readings from one moment of the job; the callers' work on them
    // comes after the read.
    std::vector<StazioneElenco> stazioni;
    std::vector<RigaPuntiBattuti> righe;
    {
        db::Lettura unaLettura(lavoro);
        stazioni = ElencoStazioni(lavoro);
        if (static_cast<int>(stazioni.size()) > MassimoStazioni)
            throw Errore(9, QStringLiteral("Il lavoro ha %1 stazioni: il libretto ne accoglie al "
                                           "più %2.")
                                .arg(stazioni.size())
                                .arg(MassimoStazioni));
        righe = LeggiPuntiBattuti(lavoro);
    }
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
    QSet<QString> elencate;
    for (const StazioneElenco& s : stazioni) {
        // Matched without regard to case: a traverse station typed in lower case keeps its
        // readings, whose keys are in upper case.
        const QString chiave = ChiaveStazione(s.Vertice);
        const auto trovata = inizio.constFind(chiave);
        if (trovata == inizio.constEnd())
            continue;
        elencate.insert(chiave);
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
    if (!tralasciate)
        return;
    // The stations of the readings that no list names, in key order, with their readings.
    for (std::size_t i = 0; i < righe.size();) {
        std::size_t fine = i;
        int letture = 0;
        for (; fine < righe.size() && stazioneDi[fine] == stazioneDi[i]; ++fine)
            letture += ChiaveDiStazione(righe[fine].Chiave) ? 0 : 1;
        if (letture > 0 && !elencate.contains(stazioneDi[i]))
            tralasciate(stazioneDi[i], letture);
        i = fine;
    }
}

LibrettoDaLetture CostruisciLibrettoDaLetture(const db::Database& lavoro,
                                              const QString& modoCalcolo) {
    LibrettoDaLetture libretto;
    libretto.righe.push_back({QString::fromLatin1(RecordIntestazione), QString()});
    libretto.righe.push_back({QString::fromLatin1(RecordParametri), QString()});
    const bool modoI = modoCalcolo == QLatin1String("I");
    std::optional<StazioneElenco> inAttesa;
    QString corrente;
    PercorriLetture(
        lavoro, [&](const StazioneElenco& s) { inAttesa = s; },
        [&](const RigaPuntiBattuti& riga) {
            if (inAttesa) {
                // The station as its readings' keys spell it, which is how the other
                // stations' readings name it too: a traverse station typed "s3" is written
                // S3, so that a program that compares names exactly links them.
                bool separatore = false;
                corrente = SenzaSeparatore(StazioneDellaChiave(riga.Chiave).trimmed(), separatore);
                const std::optional<QString> altezza = AltezzaStrumento(inAttesa->H_Strum);
                libretto.righe.push_back({QString::fromLatin1(RecordStazione),
                                          corrente + Separatore + altezza.value_or(QString()) +
                                              Separatore + QString::fromLatin1(NotaStazione) +
                                              Separatore});
                if (separatore)
                    libretto.separatori.append(QStringLiteral("stazione ") + corrente);
                if (!altezza)
                    libretto.altezze.append(corrente + QStringLiteral(": \"") + inAttesa->H_Strum +
                                            u'"');
                inAttesa.reset();
            }
            const CampiLettura lettura = CampiDellaLettura(riga, modoI);
            libretto.righe.push_back({QString::fromLatin1(RecordLettura), lettura.campi});
            const QString nome = corrente + QStringLiteral(" - ") + lettura.punto;
            if (lettura.incompleta)
                libretto.incomplete.append(nome);
            if (lettura.separatore)
                libretto.separatori.append(nome);
        },
        [&](const QString& stazione, int letture) {
            libretto.tralasciate.push_back({stazione, letture});
        });
    return libretto;
}

QString MessaggioLibrettoDaLetture(const LibrettoDaLetture& libretto) {
    QStringList parti;
    if (!libretto.incomplete.isEmpty())
        parti.append(QStringLiteral("Letture senza azimut, zenit (dislivello nel modo R) o "
                                    "distanza (campi lasciati vuoti nel libretto):\n") +
                     libretto.incomplete.join(QLatin1Char('\n')));
    if (!libretto.altezze.isEmpty())
        parti.append(QStringLiteral("Altezze strumentali che non sono numeri (campo lasciato "
                                    "vuoto nel libretto):\n") +
                     libretto.altezze.join(QLatin1Char('\n')));
    if (!libretto.separatori.isEmpty())
        parti.append(QStringLiteral("Nomi e descrizioni con il carattere \"|\", che divide i "
                                    "campi del libretto, scritti con \"/\" al suo posto:\n") +
                     libretto.separatori.join(QLatin1Char('\n')));
    if (!libretto.tralasciate.empty()) {
        int totale = 0;
        QStringList stazioni;
        for (const auto& [stazione, letture] : libretto.tralasciate) {
            totale += letture;
            stazioni.append(QStringLiteral("%1 (%2)").arg(stazione).arg(letture));
        }
        parti.append((totale == 1
                          ? QStringLiteral("1 lettura non è stata riportata")
                          : QStringLiteral("%1 letture non sono state riportate").arg(totale)) +
                     QStringLiteral(" nel libretto: la stazione non è né nella poligonale, né "
                                    "tra i vertici isolati, né ha una propria riga tra i punti "
                                    "battuti. Stazioni (letture):\n") +
                     stazioni.join(QLatin1Char('\n')));
    }
    return parti.join(QStringLiteral("\n\n"));
}

} // namespace gravo
