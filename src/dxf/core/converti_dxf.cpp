#include "dxf/core/converti_dxf.h"

#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gravo {

namespace {

using std::string_view;

constexpr long ErroreFineFile = 62; // the old runtime's "Input past end of file"
constexpr long ErroreFileNonTrovato = 53;
constexpr long ErroreAccessoFile = 75;

// A group-code line that holds no whole number: no code the reader looks for.
constexpr int CodiceIgnoto = -1000000;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

[[noreturn]] void ErroreFile(long numero, const char* testo, const QString& percorso) {
    throw Errore(numero, U(testo) + QDir::toNativeSeparators(percorso));
}

[[noreturn]] void ErroreDisegno(const QString& percorso, int riga, const QString& testo) {
    throw Errore(
        ErroreFineFile,
        U("File DXF %1, riga %2: %3").arg(QDir::toNativeSeparators(percorso)).arg(riga).arg(testo));
}

[[noreturn]] void ErroreDisegno(const QString& percorso, int riga, const char* testo) {
    ErroreDisegno(percorso, riga, U(testo));
}

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// A trimmed value that the list may give as a number: empty, or an optional sign, digits with
// at most one point and at least one digit, and an optional exponent (E or D, as the old
// runtime reads it). A comma or a blank inside is refused as well: the list separates the
// coordinates of a point with commas, and its readers take the text as it stands.
bool NumeroDxf(string_view testo) {
    size_t i = 0;
    const size_t n = testo.size();
    const auto cifre = [&] {
        const size_t inizio = i;
        while (i < n && Cifra(testo[i]))
            ++i;
        return i - inizio;
    };
    if (n == 0)
        return true;
    if (testo[i] == '+' || testo[i] == '-')
        ++i;
    size_t contate = cifre();
    if (i < n && testo[i] == '.') {
        ++i;
        contate += cifre();
    }
    if (contate == 0)
        return false;
    if (i < n && (testo[i] == 'E' || testo[i] == 'e' || testo[i] == 'D' || testo[i] == 'd')) {
        ++i;
        if (i < n && (testo[i] == '+' || testo[i] == '-'))
            ++i;
        if (cifre() == 0)
            return false;
    }
    return i == n;
}

// Whether a text that NumeroDxf accepts stays within a double: "1e400" does not, and would
// reach the mesh as an infinity. A value too small for a double is 0, and accepted.
bool NumeroFinito(string_view testo) {
    // Without an exponent, fewer than 309 digits always fit.
    if (testo.size() < 309 && testo.find_first_of("eEdD") == string_view::npos)
        return true;
    std::string numero(testo.substr(testo.starts_with('+') ? 1 : 0));
    for (char& c : numero)
        if (c == 'D' || c == 'd')
            c = 'e';
    double valore = 0;
    const auto [fine, esito] =
        std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    if (esito != std::errc::result_out_of_range)
        return true;
    const size_t esponente = numero.find_first_of("eE");
    return esponente != std::string::npos && esponente + 1 < numero.size() &&
           numero[esponente + 1] == '-';
}

string_view SenzaBianchi(string_view testo) {
    while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t'))
        testo.remove_prefix(1);
    while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\t'))
        testo.remove_suffix(1);
    return testo;
}

// The code of a trimmed group-code line: " 10" and "10" are the same code.
int Codice(string_view testo) {
    bool negativo = false;
    if (!testo.empty() && (testo.front() == '-' || testo.front() == '+')) {
        negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    if (testo.empty() || testo.size() > 6)
        return CodiceIgnoto;
    int valore = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            return CodiceIgnoto;
        valore = valore * 10 + (c - '0');
    }
    return negativo ? -valore : valore;
}

// The drawing read forward two lines at a time, each pair a view into the file's bytes.
class LettoreCoppie {
public:
    LettoreCoppie(string_view dati, const QString& percorso) : dati_(dati), percorso_(percorso) {}

    // The next pair; false when the file has no line left. Throws Errore 62 when the file ends
    // after a group-code line.
    bool Leggi() {
        string_view riga;
        if (!Riga(riga))
            return false;
        codice = Codice(SenzaBianchi(riga));
        // A code that is no whole number would lose its pair in silence (a "8x" takes the
        // entity's layer with it).
        if (codice == CodiceIgnoto)
            ErroreDisegno(
                percorso_, numero_,
                U("il codice di gruppo \"%1\" non è un numero intero")
                    .arg(Da1252(QByteArray(riga.data(), static_cast<qsizetype>(riga.size())))));
        if (!Riga(riga))
            ErroreDisegno(percorso_, numero_,
                          "il file termina dopo un codice di gruppo, senza il suo valore");
        valore = SenzaBianchi(riga);
        return true;
    }

    int Numero() const { return numero_; }

    // The value, where the entity needs a number (a coordinate, the colour, a height or an
    // angle): a value that is none stops the reading at its line, so that no letter reaches
    // the list as a coordinate.
    string_view ValoreNumerico() const {
        if (!NumeroDxf(valore))
            ErroreDisegno(
                percorso_, numero_,
                U("il valore \"%1\" del codice %2 non è un numero").arg(TestoValore()).arg(codice));
        if (!NumeroFinito(valore))
            ErroreDisegno(
                percorso_, numero_,
                U("il valore \"%1\" del codice %2 è troppo grande").arg(TestoValore()).arg(codice));
        return valore;
    }

    int codice = CodiceIgnoto;
    string_view valore;

private:
    QString TestoValore() const {
        return Da1252(QByteArray(valore.data(), static_cast<qsizetype>(valore.size())));
    }

    // Lines end in CR LF, LF or a lone CR.
    bool Riga(string_view& riga) {
        if (posizione_ >= dati_.size())
            return false;
        size_t fine = posizione_;
        while (fine < dati_.size() && dati_[fine] != '\r' && dati_[fine] != '\n')
            ++fine;
        riga = dati_.substr(posizione_, fine - posizione_);
        if (fine < dati_.size() && dati_[fine] == '\r' && fine + 1 < dati_.size() &&
            dati_[fine + 1] == '\n')
            ++fine;
        posizione_ = fine + 1;
        ++numero_;
        return true;
    }

    string_view dati_;
    const QString& percorso_;
    size_t posizione_ = 0;
    int numero_ = 0;
};

// Whether the whole part of a flag value is odd. Taken on the double itself, since a drawing may
// hold a value no integer type can (an infinite one counts as even).
bool Dispari(double valore) {
    return std::isfinite(valore) && std::fmod(std::trunc(valore), 2.0) != 0;
}

bool InLista(const QString& lista, const QString& nome) {
    return lista.isEmpty() || lista.contains(u';' + nome + u';');
}

// The values an entity reader keeps, by slot.
enum Posto {
    X1,
    Y1,
    Z1,
    X2,
    Y2,
    Z2,
    Altezza,
    Rotazione,
    AngoloFine,
    Larghezza,
    AllineaOrizzontale,
    AllineaVerticale,
    Scritta,
    Colore,
    NumeroPosti
};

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
    case 41:
        return Larghezza;
    case 72:
        return AllineaOrizzontale;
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
// What a text gives besides, for a reader that places it as CAD does.
constexpr unsigned PostiAllineamento =
    Bit(X2) | Bit(Y2) | Bit(Z2) | Bit(Larghezza) | Bit(AllineaOrizzontale) | Bit(AllineaVerticale);
constexpr TipoSemplice Arco{"ARC", "arco",
                            PuntoPrimo | Bit(Altezza) | Bit(Rotazione) | Bit(AngoloFine)};

using Vertice = std::array<string_view, 3>;

class Convertitore {
public:
    Convertitore(LettoreCoppie& coppie, ScritturaFile& elenco, const QString& tipi,
                 const QString& layer, std::int32_t& contatore, const OpzioniElenco& opzioni)
        : c_(coppie), elenco_(elenco), filtroLayer_(layer), contatore_(contatore),
          opzioni_(opzioni) {
        for (const TipoSemplice* tipo : {&Punto, &Linea, &Cerchio, &TestoDxf, &Arco})
            semplici_.push_back({tipo, InLista(tipi, U(tipo->nomeDxf))});
        polilinea_ = InLista(tipi, QStringLiteral("POLYLINE"));
        polilineaLW_ = InLista(tipi, QStringLiteral("LWPOLYLINE"));
        attributi_ = opzioni_.blocchi && InLista(tipi, QStringLiteral("TEXT"));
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
                } else if (c_.codice == 2 && c_.valore == "BLOCKS" && opzioni_.blocchi) {
                    LeggiBlocchi();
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

    void LeggiBlocchi() {
        while (!fine_) {
            if (c_.codice != 0 && !Avanza())
                return;
            if (Codice0("ENDSEC", "EOF"))
                return;
            if (c_.codice == 0 && c_.valore == "BLOCK")
                LeggiBlocco();
            else if (c_.codice == 0)
                c_.codice = CodiceIgnoto; // ENDBLK and its pairs
        }
    }

    // One block: its line, its entities up to ENDBLK, the closing line.
    void LeggiBlocco() {
        string_view nome;
        Vertice base{};
        while (Avanza() && c_.codice != 0) {
            if (c_.codice == 2)
                nome = c_.valore;
            else if (c_.codice == 10 || c_.codice == 20 || c_.codice == 30)
                base[static_cast<size_t>(c_.codice / 10 - 1)] = c_.ValoreNumerico();
        }
        riga_.assign("blocco");
        Campo(nome);
        Gruppo(base);
        Scrivi(riga_);
        while (!fine_) {
            if (c_.codice != 0 && !Avanza())
                break;
            if (c_.codice == 0 &&
                (c_.valore == "ENDBLK" || c_.valore == "ENDSEC" || c_.valore == "EOF"))
                break;
            if (c_.codice == 0)
                LeggiUnaEntita();
        }
        riga_.assign("fineblocco");
        Scrivi(riga_);
    }

    // An INSERT with its block's name, insertion point, scales and rotation.
    bool LeggiInserimento() {
        layer_ = {};
        string_view colore;
        string_view nome;
        Vertice punto{};
        std::array<string_view, 3> trasformazione{}; // 41, 42, 50
        while (Avanza() && c_.codice != 0) {
            const int codice = c_.codice;
            if (codice == 8) {
                if (!LayerAmmesso(c_.valore))
                    return false;
                layer_ = c_.valore;
            } else if (codice == 62) {
                colore = c_.ValoreNumerico();
            } else if (codice == 2) {
                nome = c_.valore;
            } else if (codice == 10 || codice == 20 || codice == 30) {
                punto[static_cast<size_t>(codice / 10 - 1)] = c_.ValoreNumerico();
            } else if (codice == 41 || codice == 42) {
                trasformazione[static_cast<size_t>(codice - 41)] = c_.ValoreNumerico();
            } else if (codice == 50) {
                trasformazione[2] = c_.ValoreNumerico();
            }
        }
        Inizio("inserimento", colore);
        Campo(nome);
        Gruppo(punto);
        for (const string_view valore : trasformazione)
            Campo(valore);
        return true;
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
        const string_view tipo = c_.valore;
        bool riga = false;
        bool letto = true;
        if (tipo == "INSERT" && opzioni_.blocchi) {
            riga = LeggiInserimento();
        } else if (tipo == "ATTRIB" && attributi_) {
            riga = LeggiSemplice(TestoDxf, true);
        } else if (tipo == "POLYLINE" && polilinea_) {
            riga = LeggiPolilinea();
        } else if (tipo == "LWPOLYLINE" && polilineaLW_) {
            riga = LeggiPolilineaLW();
        } else {
            letto = false;
            for (const auto& [semplice, voluto] : semplici_)
                if (voluto && tipo == semplice->nomeDxf) {
                    riga = LeggiSemplice(*semplice);
                    letto = true;
                }
        }
        if (!letto) {
            if (tipo == "INSERT")
                ++esito.insertNonEspansi;
            c_.codice = CodiceIgnoto; // pass its pairs over
        }
        if (riga) {
            Scrivi(riga_);
            ++contatore_;
        }
    }

    bool LeggiSemplice(const TipoSemplice& tipo, bool attributo = false) {
        const unsigned posti =
            tipo.posti | (&tipo == &TestoDxf && opzioni_.allineamenti ? PostiAllineamento : 0u);
        posti_.fill({});
        layer_ = {};
        while (Avanza() && c_.codice != 0) {
            if (c_.codice == 8) {
                if (!LayerAmmesso(c_.valore))
                    return false;
                layer_ = c_.valore;
                continue;
            }
            // The vertical alignment of a TEXT is 73, that of an ATTRIB 74.
            const int posto = c_.codice == (attributo ? 74 : 73)   ? AllineaVerticale
                              : c_.codice == 73 || c_.codice == 74 ? -1
                                                                   : PostoDi(c_.codice);
            if (posto >= 0 && (posti & Bit(posto)))
                posti_[posto] = posto == Scritta ? c_.valore : c_.ValoreNumerico();
        }
        Inizio(tipo.nomeElenco, posti_[Colore]);
        Gruppo({posti_[X1], posti_[Y1], posti_[Z1]});
        if (&tipo == &Linea)
            Gruppo({posti_[X2], posti_[Y2], posti_[Z2]});
        if (&tipo == &Cerchio || &tipo == &TestoDxf || &tipo == &Arco)
            Campo(posti_[Altezza]);
        if (&tipo == &Arco) {
            Campo(posti_[Rotazione]);
            Campo(posti_[AngoloFine]);
        }
        if (&tipo == &TestoDxf) {
            Campo(posti_[Rotazione]);
            if (opzioni_.allineamenti) {
                Campo(posti_[AllineaOrizzontale]);
                Campo(posti_[AllineaVerticale]);
                Gruppo({posti_[X2], posti_[Y2], posti_[Z2]});
                Campo(posti_[Larghezza]);
            }
            Campo(posti_[Scritta]);
        }
        return true;
    }

    // The pending vertex, when it has its x, goes to the list.
    void ChiudiVertice(Vertice& vertice) {
        if (!vertice[0].empty())
            vertici_.push_back(vertice);
        vertice = {};
    }

    // Only the POLYLINE's own layer counts; the last colour met, of the POLYLINE or of a
    // VERTEX, wins; the POLYLINE's own point comes before the first VERTEX and is passed over.
    bool LeggiPolilinea() {
        vertici_.clear();
        chiusa_ = false;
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
            } else if (codice == 70 && !inVertici) {
                chiusa_ = FlagChiusa();
            } else if (inVertici) {
                CoordinataVertice(vertice, codice);
            }
        }
        ChiudiVertice(vertice);
        RigaPolilinea(colore);
        return true;
    }

    bool LeggiPolilineaLW() {
        vertici_.clear();
        chiusa_ = false;
        Vertice vertice{};
        layer_ = {};
        string_view colore;
        while (Avanza() && c_.codice != 0) {
            if (c_.codice == 8) {
                if (!LayerAmmesso(c_.valore))
                    return false;
                layer_ = c_.valore;
            } else if (c_.codice == 62) {
                colore = c_.ValoreNumerico();
            } else if (c_.codice == 70) {
                chiusa_ = FlagChiusa();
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
            vertice[0] = c_.ValoreNumerico();
        } else if (codice == 20) {
            vertice[1] = c_.ValoreNumerico();
        } else if (codice == 30) {
            vertice[2] = c_.ValoreNumerico();
            ChiudiVertice(vertice);
        }
    }

    // Bit 1 of a polyline's flags closes it.
    bool FlagChiusa() const { return Dispari(Val(Testo(c_.ValoreNumerico()))); }

    void RigaPolilinea(string_view colore) {
        Inizio("polilinea", colore);
        for (const Vertice& v : vertici_)
            Gruppo(v);
        if (chiusa_ && opzioni_.chiudiPolilinee && vertici_.size() > 2)
            Gruppo(vertici_.front());
    }

    // ---- the list line, built in one buffer kept from entity to entity ----

    void Inizio(const char* tipo, string_view colore) {
        riga_.assign(tipo);
        Campo(layer_);
        Campo(colore);
    }
    void Campo(string_view valore) {
        riga_.push_back('\t');
        Valore(valore);
    }
    void Gruppo(const Vertice& v) {
        riga_.push_back('\t');
        Valore(v[0]);
        riga_.push_back(',');
        Valore(v[1]);
        riga_.push_back(',');
        Valore(v[2]);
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
        for (size_t i = riga_.find('\t', inizio); i != std::string::npos; i = riga_.find('\t', i))
            riga_[i] = ' ';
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
    OpzioniElenco opzioni_;
    bool attributi_ = false; // ATTRIB read as TEXT
    bool chiusa_ = false;    // the polyline being read is closed
    bool fine_ = false;
    bool utf8_ = false;
    // The layer names as the drawing's bytes, beside the table, for the look-ups.
    std::vector<std::string> nomiLayer_;
    std::unordered_map<std::string, bool> layerAmmessi_;
    std::string chiave_;
    std::array<string_view, NumeroPosti> posti_{};
    string_view layer_;
    std::vector<Vertice> vertici_;
    std::string riga_;
};

// The drawing's bytes, read whole into memory. Never mapped: a CAD program that rewrites the
// drawing while a command reads it would take the mapped pages away under the reader (a crash
// with the other windows unsaved); a copy reads as the file was, or as a broken drawing that
// the reader refuses with its message.
class ContenutoDisegno {
public:
    explicit ContenutoDisegno(const QString& percorso) {
        QFile file(percorso);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!QFileInfo::exists(percorso))
                ErroreFile(ErroreFileNonTrovato, TestoFileNonTrovato, percorso);
            ErroreFile(ErroreAccessoFile, TestoAccessoFile, percorso);
        }
        copia_ = file.readAll();
        if (file.error() != QFileDevice::NoError)
            ErroreFile(ErroreAccessoFile, TestoAccessoFile, percorso);
        dati_ = string_view(copia_.constData(), static_cast<size_t>(copia_.size()));
    }

    string_view Dati() const { return dati_; }

private:
    QByteArray copia_;
    string_view dati_;
};

} // namespace

EsitoConversione ConvertiDXF(const QString& percorsoDxf, const QString& percorsoElenco,
                             const QString& tipi, const QString& layer, std::int32_t& contatore,
                             const OpzioniElenco& opzioni) {
    const ContenutoDisegno disegno(percorsoDxf);
    ScritturaFile elenco(percorsoElenco);
    LettoreCoppie coppie(disegno.Dati(), percorsoDxf);
    // The count reaches the caller only when the list is in place.
    std::int32_t righe = 0;
    Convertitore convertitore(coppie, elenco, tipi, layer, righe, opzioni);
    if (!convertitore.Esegui())
        ErroreDisegno(percorsoDxf, coppie.Numero(),
                      "il disegno \u00E8 troncato: manca la coppia finale 0/EOF");
    convertitore.ScriviFine();
    elenco.conferma();
    contatore += righe;
    return std::move(convertitore.esito);
}

QString CartellaTemporanea() {
    static QTemporaryDir cartella(QDir::tempPath() + QStringLiteral("/gravo-XXXXXX"));
    if (!cartella.isValid())
        throw Errore(ErroreAccessoFile, U("Impossibile creare la cartella dei file temporanei: ") +
                                            cartella.errorString());
    return cartella.path();
}

} // namespace gravo
