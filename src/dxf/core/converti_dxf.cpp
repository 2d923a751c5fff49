#include "dxf/core/converti_dxf.h"

#include "dxf/core/lettore_coppie_dxf.h"
#include "platform/errore.h"
#include "platform/file/cartella_provvisoria.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gravo {

namespace {

using std::string_view;

constexpr long ErroreAccessoFile = 75;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

[[noreturn]] void ErroreDisegno(const QString& percorso, int riga, const char* testo) {
    ErroreDisegnoDxf(percorso, riga, U(testo));
}

using LettoreCoppie = LettoreCoppieDxf;

// Whether the whole part of a flag value is odd. Taken on the double itself, since a drawing may
// hold a value no integer type can (an infinite one counts as even).
bool Dispari(double valore) {
    return std::isfinite(valore) && std::fmod(std::trunc(valore), 2.0) != 0;
}

bool InLista(const QString& lista, const QString& nome) {
    return lista.isEmpty() || lista.contains(u';' + nome + u';');
}

// The values an entity reader keeps, by slot.
enum Posto { X1, Y1, Z1, X2, Y2, Z2, Altezza, Rotazione, AngoloFine, Scritta, Colore, NumeroPosti };

// The slot of a group code, or -1.
int PostoDi(int codice) {
    switch (codice) {
    case 10:
        return X1;
    case 20:
        return Y1;
    case 30:
        return Z1;
    case 11:
        return X2;
    case 21:
        return Y2;
    case 31:
        return Z2;
    case 40:
        return Altezza;
    case 50:
        return Rotazione;
    case 51:
        return AngoloFine;
    case 1:
        return Scritta;
    case 62:
        return Colore;
    default:
        return -1;
    }
}

constexpr unsigned Bit(int posto) {
    return 1u << posto;
}

// The kinds with a reader of their own, with the slots each keeps.
struct TipoSemplice {
    const char* nomeDxf;
    const char* nomeElenco;
    unsigned posti;
};

constexpr unsigned PuntoPrimo = Bit(X1) | Bit(Y1) | Bit(Z1) | Bit(Colore);
constexpr TipoSemplice Punto{"POINT", "punto", PuntoPrimo};
constexpr TipoSemplice Linea{"LINE", "linea", PuntoPrimo | Bit(X2) | Bit(Y2) | Bit(Z2)};
constexpr TipoSemplice Cerchio{"CIRCLE", "cerchio", PuntoPrimo | Bit(Altezza)};
constexpr TipoSemplice TestoDxf{"TEXT", "testo",
                                PuntoPrimo | Bit(Altezza) | Bit(Rotazione) | Bit(Scritta)};
constexpr TipoSemplice Arco{"ARC", "arco",
                            PuntoPrimo | Bit(Altezza) | Bit(Rotazione) | Bit(AngoloFine)};

// The values an entity keeps are copied out of the scanner's buffer, which the next pair may
// refill.
using Vertice = std::array<std::string, 3>;

class Convertitore {
public:
    Convertitore(LettoreCoppie& coppie, ScritturaFile& elenco, const QString& tipi,
                 const QString& layer, std::int32_t& contatore)
        : c_(coppie), elenco_(elenco), filtroLayer_(layer), contatore_(contatore) {
        for (const TipoSemplice* tipo : {&Punto, &Linea, &Cerchio, &TestoDxf, &Arco})
            semplici_.push_back({tipo, InLista(tipi, U(tipo->nomeDxf))});
        polilinea_ = InLista(tipi, QStringLiteral("POLYLINE"));
        polilineaLW_ = InLista(tipi, QStringLiteral("LWPOLYLINE"));
    }

    // The whole drawing; false when it ends before its pair "0"/"EOF".
    bool Esegui() {
        while (Avanza()) {
            if (FineDisegno())
                return true;
            if (c_.codice == 0 && c_.valore == "SECTION" && LeggiSezione())
                return true;
        }
        return false;
    }

    // The list's last line says how many INSERTs were passed over, when there were any.
    void ScriviFine() {
        if (esito.insertNonEspansi > 0) {
            riga_ =
                std::string(TipoBlocchiNonEspansi) + '\t' + std::to_string(esito.insertNonEspansi);
            Scrivi(riga_);
        }
    }

    EsitoConversione esito;

private:
    bool Avanza() {
        if (!c_.Leggi()) {
            fine_ = true;
            return false;
        }
        return true;
    }
    bool FineDisegno() const { return c_.codice == 0 && c_.valore == "EOF"; }
    bool Codice0(string_view a, string_view b) const {
        return c_.codice == 0 && (c_.valore == a || c_.valore == b);
    }

    // One section up to ENDSEC; true when the drawing's "0"/"EOF" ended it.
    bool LeggiSezione() {
        while (Avanza()) {
            for (;;) {
                if (fine_)
                    return false;
                if (FineDisegno())
                    return true;
                if (c_.valore == "ENDSEC")
                    return false;
                if (c_.codice == 2 && c_.valore == "TABLES") {
                    LeggiTabelle();
                } else if (c_.codice == 2 && c_.valore == "ENTITIES") {
                    LeggiEntita();
                } else if (c_.codice == 9 && c_.valore == "$ACADVER") {
                    LeggiVersione();
                } else {
                    break;
                }
            }
        }
        return false;
    }

    // From R2007 on the drawing's texts are UTF-8; before, in the code page (1252 here).
    void LeggiVersione() {
        if (Avanza() && c_.codice == 1)
            utf8_ = c_.valore >= "AC1021";
    }

    void LeggiTabelle() {
        while (Avanza()) {
            while (c_.codice == 2 && c_.valore == "LAYER" && !fine_)
                LeggiLayer();
            if (fine_ || Codice0("ENDSEC", "EOF"))
                return;
        }
    }

    void LeggiLayer() {
        esito.layer.clear();
        nomiLayer_.clear();
        while (Avanza() && !Codice0("ENDTAB", "ENDSEC") && !FineDisegno()) {
            if (c_.codice == 2) {
                esito.layer.push_back({Testo(c_.valore), QString(), QString()});
                nomiLayer_.emplace_back(c_.valore);
            } else if (c_.codice == 70 && !esito.layer.empty()) {
                esito.layer.back().flag = Testo(c_.valore);
            } else if (c_.codice == 62 && !esito.layer.empty()) {
                esito.layer.back().colore = Testo(c_.valore);
            }
        }
        PreparaFiltroLayer();
    }

    // Which layers of the table pass the filter: the first entry of a name decides.
    void PreparaFiltroLayer() {
        layerAmmessi_.clear();
        for (size_t i = 0; i < esito.layer.size(); ++i) {
            const LayerDxf& voce = esito.layer[i];
            const bool gelato = Dispari(Val(voce.flag));
            const bool spento = Val(voce.colore) < 0;
            const bool ammesso = !gelato && !spento && InLista(filtroLayer_, voce.nome);
            layerAmmessi_.emplace(nomiLayer_[i], ammesso);
        }
    }

    // An entity's layer passes when no layer filter is given, or when its table entry passes.
    bool LayerAmmesso(string_view nome) {
        if (filtroLayer_.isEmpty())
            return true;
        chiave_.assign(nome);
        const auto trovato = layerAmmessi_.find(chiave_);
        return trovato != layerAmmessi_.end() && trovato->second;
    }

    void LeggiEntita() {
        while (!fine_) {
            if (c_.codice != 0 && !Avanza())
                return;
            if (Codice0("ENDSEC", "EOF"))
                return;
            if (c_.codice == 0)
                LeggiUnaEntita();
            if (Codice0("ENDSEC", "EOF"))
                return;
        }
    }

    // The entity whose "0" pair is current: listed by its reader, or passed over up to the
    // next "0" pair.
    void LeggiUnaEntita() {
        // The kind's name only until the entity's reader reads on.
        const string_view tipo = c_.valore;
        bool riga = false;
        bool letto = true;
        if (tipo == "POLYLINE" && polilinea_) {
            riga = LeggiPolilinea();
        } else if (tipo == "LWPOLYLINE" && polilineaLW_) {
            riga = LeggiPolilineaLW();
        } else {
            letto = false;
            for (const auto& [semplice, voluto] : semplici_)
                if (voluto && tipo == semplice->nomeDxf) {
                    riga = LeggiSemplice(*semplice);
                    letto = true;
                    break;
                }
        }
        if (!letto) {
            if (tipo == "INSERT")
                ++esito.insertNonEspansi;
            c_.codice = CodiceDxfIgnoto; // pass its pairs over
        }
        if (riga) {
            Scrivi(riga_);
            ++contatore_;
        }
    }

    bool LeggiSemplice(const TipoSemplice& tipo) {
        for (std::string& posto : posti_)
            posto.clear();
        layer_ = {};
        while (Avanza() && c_.codice != 0) {
            if (c_.codice == 8) {
                if (!LayerAmmesso(c_.valore))
                    return false;
                layer_ = c_.valore;
                continue;
            }
            const int posto = PostoDi(c_.codice);
            if (posto >= 0 && (tipo.posti & Bit(posto)))
                posti_[posto] = posto == Scritta ? c_.valore : Valore(posto);
        }
        Inizio(tipo.nomeElenco, posti_[Colore]);
        Gruppo(riga_, posti_[X1], posti_[Y1], posti_[Z1]);
        if (&tipo == &Linea)
            Gruppo(riga_, posti_[X2], posti_[Y2], posti_[Z2]);
        if (&tipo == &Cerchio || &tipo == &TestoDxf || &tipo == &Arco)
            Numero(posti_[Altezza]);
        if (&tipo == &Arco) {
            Numero(posti_[Rotazione]);
            Numero(posti_[AngoloFine]);
        }
        if (&tipo == &TestoDxf) {
            Numero(posti_[Rotazione]);
            Campo(posti_[Scritta]);
        }
        return true;
    }

    // A point's coordinates are held to a survey's range; heights, angles and colours only to
    // being numbers.
    string_view Valore(int posto) const {
        return posto <= Z2 ? c_.ValoreCoordinata() : c_.ValoreNumerico();
    }

    // The pending vertex, when it has its x, goes to the polyline's groups.
    void ChiudiVertice(Vertice& vertice) {
        if (!vertice[0].empty())
            Gruppo(gruppi_, vertice[0], vertice[1], vertice[2]);
        for (std::string& coordinata : vertice)
            coordinata.clear();
    }

    // Only the POLYLINE's own layer counts; the last colour met, of the POLYLINE or of a
    // VERTEX, wins; the POLYLINE's own point comes before the first VERTEX and is passed over.
    bool LeggiPolilinea() {
        gruppi_.clear();
        Vertice vertice{};
        bool inVertici = false;
        layer_ = {};
        string_view colore;
        while (Avanza() && !Codice0("SEQEND", "ENDSEC") && !FineDisegno()) {
            const int codice = c_.codice;
            if (codice == 0) {
                inVertici = true;
            } else if (codice == 8 && !inVertici) {
                if (!LayerAmmesso(c_.valore))
                    return false;
                layer_ = c_.valore;
            } else if (codice == 62) {
                colore = c_.ValoreNumerico();
            } else if (inVertici) {
                CoordinataVertice(vertice, codice);
            }
        }
        ChiudiVertice(vertice);
        RigaPolilinea(colore);
        return true;
    }

    bool LeggiPolilineaLW() {
        gruppi_.clear();
        Vertice vertice{};
        layer_ = {};
        std::string colore;
        while (Avanza() && c_.codice != 0) {
            if (c_.codice == 8) {
                if (!LayerAmmesso(c_.valore))
                    return false;
                layer_ = c_.valore;
            } else if (c_.codice == 62) {
                colore = c_.ValoreNumerico();
            } else {
                CoordinataVertice(vertice, c_.codice);
            }
        }
        ChiudiVertice(vertice);
        RigaPolilinea(colore);
        return true;
    }

    // 10 opens a new vertex (closing one with its x), 30 closes it.
    void CoordinataVertice(Vertice& vertice, int codice) {
        if (codice == 10) {
            ChiudiVertice(vertice);
            vertice[0] = c_.ValoreCoordinata();
        } else if (codice == 20) {
            vertice[1] = c_.ValoreCoordinata();
        } else if (codice == 30) {
            vertice[2] = c_.ValoreCoordinata();
            ChiudiVertice(vertice);
        }
    }

    void RigaPolilinea(string_view colore) {
        Inizio("polilinea", colore);
        riga_.append(gruppi_);
    }

    // ---- the list line, built in one buffer kept from entity to entity ----

    void Inizio(const char* tipo, string_view colore) {
        riga_.assign(tipo);
        Campo(layer_);
        Numero(colore);
    }
    void Campo(string_view valore) {
        riga_.push_back('\t');
        Valore(valore);
    }
    // A number is the drawing's text as it stands: the scanner has checked it holds only
    // digits, a sign, a point and an exponent, nothing a text field must have changed.
    void Numero(string_view numero) {
        riga_.push_back('\t');
        riga_.append(numero);
    }
    static void Gruppo(std::string& riga, string_view x, string_view y, string_view z) {
        riga.push_back('\t');
        riga.append(x);
        riga.push_back(',');
        riga.append(y);
        riga.push_back(',');
        riga.append(z);
    }
    // A value as the list holds it, in Windows-1252; the drawing's own bytes when they are.
    // A TAB inside a text or a layer name becomes a blank, since TAB separates the list's fields.
    void Valore(string_view valore) {
        const size_t inizio = riga_.size();
        if (utf8_ && !Ascii(valore)) {
            const QByteArray byte =
                A1252(QString::fromUtf8(valore.data(), static_cast<qsizetype>(valore.size())));
            riga_.append(byte.constData(), static_cast<size_t>(byte.size()));
        } else {
            riga_.append(valore);
        }
        // A value is a few bytes: a plain pass costs less than a library search called for each.
        std::replace(riga_.begin() + static_cast<std::ptrdiff_t>(inizio), riga_.end(), '\t', ' ');
    }
    static bool Ascii(string_view valore) {
        for (const char c : valore)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }

    void Scrivi(std::string& riga) {
        riga.append("\r\n");
        elenco_.scrivi(QByteArrayView(riga.data(), static_cast<qsizetype>(riga.size())));
    }

    QString Testo(string_view valore) const {
        const auto n = static_cast<qsizetype>(valore.size());
        return utf8_ ? QString::fromUtf8(valore.data(), n) : Da1252(QByteArray(valore.data(), n));
    }

    LettoreCoppie& c_;
    ScritturaFile& elenco_;
    QString filtroLayer_;
    std::int32_t& contatore_;
    std::vector<std::pair<const TipoSemplice*, bool>> semplici_;
    bool polilinea_ = true;
    bool polilineaLW_ = true;
    bool fine_ = false;
    bool utf8_ = false;
    // The layer names as the drawing's bytes, beside the table, for the look-ups.
    std::vector<std::string> nomiLayer_;
    std::unordered_map<std::string, bool> layerAmmessi_;
    std::string chiave_;
    std::array<std::string, NumeroPosti> posti_{};
    std::string layer_;
    std::string gruppi_; // the groups of the polyline being read
    std::string riga_;
};

} // namespace

EsitoConversione ConvertiDXF(const QString& percorsoDxf, const QString& percorsoElenco,
                             const QString& tipi, const QString& layer, std::int32_t& contatore,
                             Collegamento collegamento) {
    LettoreCoppie coppie(percorsoDxf, collegamento);
    ScritturaFile elenco(percorsoElenco);
    // The count reaches the caller only when the list is in place.
    std::int32_t righe = 0;
    Convertitore convertitore(coppie, elenco, tipi, layer, righe);
    if (!convertitore.Esegui())
        ErroreDisegno(percorsoDxf, coppie.Numero(),
                      "il disegno \u00E8 troncato: manca la coppia finale 0/EOF");
    convertitore.ScriviFine();
    elenco.conferma();
    contatore += righe;
    return std::move(convertitore.esito);
}

QString CartellaTemporanea() {
    static const CartellaProvvisoria cartella;
    if (!cartella.valida())
        throw Errore(ErroreAccessoFile,
                     U("Impossibile creare la cartella dei file temporanei: ") + cartella.errore());
    return cartella.percorso();
}

} // namespace gravo
