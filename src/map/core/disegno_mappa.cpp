#include "map/core/disegno_mappa.h"

#include "dxf/core/lettore_coppie_dxf.h"
#include "map/core/testo_mtext.h"
#include "platform/testo/codifica_1252.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

namespace gravo {

QString Decodifica(std::string_view testo, bool utf8) {
    const auto n = static_cast<qsizetype>(testo.size());
    return utf8 ? QString::fromUtf8(testo.data(), n) : Da1252(QByteArrayView(testo.data(), n));
}

void DisegnoMappa::ConosciNascosti() {
    for (auto i = static_cast<int>(nascosto_.size()); i < nomi.Numero(); ++i)
        nascosto_.push_back(nascosti.contains(nomi.Testo(i).toUpper()));
}

namespace {

using std::string_view;

constexpr double PiGreco = 3.141592654;
constexpr double GradiRadiante = 57.295779511;

// The entity kinds the map draws as texts, as lines, and those that show nothing in the
// model.
bool TipoDiTesto(string_view tipo) {
    return tipo == "TEXT" || tipo == "ATTRIB" || tipo == "MTEXT";
}
// The names as views of known length: every entity is compared with them.
bool TipoDiLinea(string_view tipo) {
    static constexpr std::array<string_view, 9> Nomi{
        "LINE", "POLYLINE", "LWPOLYLINE", "CIRCLE", "ARC", "ELLIPSE", "SOLID", "TRACE", "HATCH"};
    return std::find(Nomi.begin(), Nomi.end(), tipo) != Nomi.end();
}
bool TipoSenzaDisegno(string_view tipo) {
    static constexpr std::array<string_view, 5> Nomi{"ATTDEF", "SEQEND", "VERTEX", "VIEWPORT",
                                                     "ENDBLK"};
    return std::find(Nomi.begin(), Nomi.end(), tipo) != Nomi.end();
}

// The whole drawing read pair by pair into a DisegnoMappa.
class LettoreDisegno {
public:
    LettoreDisegno(const QString& percorso, DisegnoMappa& disegno, PosaEntita posa)
        : c_(percorso), d_(disegno), posa_(std::move(posa)) {}

    void Leggi() {
        bool avanti = Avanza();
        while (avanti) {
            if (Codice0("EOF"))
                return;
            if (Codice0("SECTION")) {
                if (Avanza() && c_.codice == 2)
                    LeggiSezione(); // up to its ENDSEC, or the EOF
                continue;
            }
            avanti = Avanza();
        }
        ErroreDisegnoDxf(c_.Percorso(), c_.Numero(),
                         QStringLiteral("il disegno è troncato: manca la coppia finale 0/EOF"));
    }

private:
    // The next pair; at the end of the file no pair is current (no code matches).
    bool Avanza() {
        if (c_.Leggi())
            return true;
        c_.codice = CodiceDxfIgnoto;
        return false;
    }
    int Nome(string_view testo) { return d_.nomi.Indice(testo, utf8_); }
    QString Testo(string_view testo) const { return Decodifica(testo, utf8_); }
    bool Codice0(string_view valore) const { return c_.codice == 0 && c_.valore == valore; }
    // The pairs up to the next code 0 passed over.
    void Salta() {
        while (Avanza() && c_.codice != 0) {
        }
    }
    double V() const { return c_.Numerico(); }

    // The current pair names the section; its "0"/"ENDSEC" (or the "0"/"EOF") is left current.
    void LeggiSezione() {
        const std::string nome(c_.valore);
        if (!Avanza())
            return;
        if (nome == "HEADER") {
            LeggiIntestazione();
        } else if (nome == "TABLES") {
            LeggiTabelle();
            tabelle_ = true;
        } else if (nome == "BLOCKS") {
            LeggiBlocchi();
        } else if (nome == "ENTITIES") {
            LeggiPrincipali();
        }
        while (!Codice0("ENDSEC") && !Codice0("EOF"))
            if (!Avanza())
                return;
    }

    // From R2007 on the drawing's texts are UTF-8; before, in the code page (1252 here).
    void LeggiIntestazione() {
        while (!Codice0("ENDSEC") && !Codice0("EOF")) {
            if (c_.codice == 9 && c_.valore == "$ACADVER" && Avanza() && c_.codice == 1)
                utf8_ = c_.valore >= "AC1021";
            else if (!Avanza())
                return;
        }
    }

    // The LAYER table's entries: name (2), flags (70, frozen when odd), colour (62, off when
    // negative).
    void LeggiTabelle() {
        while (!Codice0("ENDSEC") && !Codice0("EOF")) {
            if (!Codice0("LAYER")) {
                Salta();
                if (c_.codice != 0)
                    return;
                continue;
            }
            QString nome;
            bool nascosto = false;
            while (Avanza() && c_.codice != 0) {
                if (c_.codice == 2)
                    nome = Testo(c_.valore);
                else if (c_.codice == 70)
                    nascosto = nascosto || std::fmod(std::trunc(V()), 2.0) != 0;
                else if (c_.codice == 62)
                    nascosto = nascosto || V() < 0;
            }
            if (nascosto)
                d_.nascosti.insert(nome.toUpper());
        }
    }

    void LeggiBlocchi() {
        while (!Codice0("ENDSEC") && !Codice0("EOF")) {
            if (!Codice0("BLOCK")) {
                Salta();
                if (c_.codice != 0)
                    return;
                continue;
            }
            QString nome;
            Blocco blocco;
            while (Avanza() && c_.codice != 0) {
                if (c_.codice == 2)
                    nome = Testo(c_.valore).toUpper();
                else if (c_.codice == 10)
                    blocco.base.setX(V());
                else if (c_.codice == 20)
                    blocco.base.setY(V());
            }
            LeggiEntita(blocco.entita, "ENDBLK");
            d_.blocchi.insert_or_assign(nome, std::move(blocco));
        }
    }

    // The drawing's own entities, each placed as soon as it is read while the placing takes
    // them; the others kept, after any kept before, so that the drawing's order holds.
    void LeggiPrincipali() {
        if (!posa_ || !tabelle_ || !d_.principali.empty()) {
            LeggiEntita(d_.principali, "ENDSEC");
            return;
        }
        std::vector<Entita> appena;
        subito_ = true;
        while (c_.codice == 0 && !Codice0("ENDSEC") && !Codice0("EOF")) {
            LeggiUna(appena);
            if (!appena.empty() && !posa_(appena)) {
                posa_ = nullptr;
                subito_ = false;
                std::move(appena.begin(), appena.end(), std::back_inserter(d_.principali));
                LeggiEntita(d_.principali, "ENDSEC");
                return;
            }
            appena.clear();
        }
        subito_ = false;
    }

    // An entity of the drawing itself on a layer CAD does not draw, when it is placed as soon
    // as read: the placing leaves it out, so its shape is not even made (an empty one is handed
    // on). Its pairs are read and checked all the same.
    bool Scartata(const Entita& e) { return subito_ && d_.Nascosto(e.layer); }

    // The entities from the current "0" pair up to the pair "0"/`fine` (or the section's end),
    // which is left current.
    void LeggiEntita(std::vector<Entita>& entita, string_view fine) {
        while (c_.codice == 0 && !Codice0(fine) && !Codice0("ENDSEC") && !Codice0("EOF"))
            LeggiUna(entita);
        if (Codice0(fine) && fine != "ENDSEC")
            Salta();
    }

    // One entity, from its "0" pair to the next one.
    void LeggiUna(std::vector<Entita>& entita) {
        // The kind copied out of the buffer, which the entity's pairs refill; compared as a
        // view, which tells a different length without comparing the letters.
        const std::string letto(c_.valore);
        const string_view tipo = letto;
        Entita e;
        cartaceo_ = false;
        bool tenuta = true;
        if (tipo == "INSERT") {
            e.forma = LeggiInserimento(e);
        } else if (TipoDiLinea(tipo)) {
            e.forma = LeggiTratto(tipo, e);
        } else if (TipoDiTesto(tipo)) {
            tenuta = LeggiTesto(tipo, e, entita);
        } else if (TipoSenzaDisegno(tipo)) {
            Salta();
            tenuta = false;
        } else {
            PerOgniCampo(e, [](int) {});
            e.forma = Tralasciata{Nome(tipo)};
        }
        if (tenuta && !cartaceo_)
            entita.push_back(std::move(e));
    }

    // Reads the entity's pairs up to the next code 0, the layer, colour and space kept,
    // every other pair handed to `campo`.
    template <class F> void PerOgniCampo(Entita& e, F&& campo) {
        while (Avanza() && c_.codice != 0) {
            if (c_.codice == 8)
                e.layer = Nome(c_.valore);
            else if (c_.codice == 62)
                e.colore = Nome(c_.ValoreNumerico());
            else if (c_.codice == 67)
                cartaceo_ = V() != 0;
            else
                campo(c_.codice);
        }
    }
    Inserimento LeggiInserimento(Entita& e) {
        Inserimento i;
        PerOgniCampo(e, [&](int codice) {
            switch (codice) {
            case 2:
                i.blocco = Testo(c_.valore).toUpper();
                break;
            case 10:
                i.punto.setX(V());
                break;
            case 20:
                i.punto.setY(V());
                break;
            case 41:
                i.sx = V();
                break;
            case 42:
                i.sy = V();
                break;
            case 50:
                i.gradi = V();
                break;
            default:
                break;
            }
        });
        return i;
    }

    Tratto LeggiTratto(string_view tipo, Entita& e) {
        if (tipo == "LWPOLYLINE")
            return LeggiPolilineaLW(e);
        if (tipo == "POLYLINE")
            return LeggiPolilinea(e);
        if (tipo == "HATCH")
            return LeggiTratteggio(e);
        // Up to four points (10..13 with 20..23), a radius or ratio (40), two angles or
        // parameters (41/42 of an ellipse, 50/51 of an arc).
        std::array<QPointF, 4> p{};
        bool quarto = false;
        double r = 0;
        std::array<double, 2> angoli{0, 2 * PiGreco};
        PerOgniCampo(e, [&](int codice) {
            if (codice >= 10 && codice <= 13)
                p[static_cast<size_t>(codice - 10)].setX(V());
            else if (codice >= 20 && codice <= 23)
                p[static_cast<size_t>(codice - 20)].setY(V());
            else if (codice == 40)
                r = V();
            else if (codice == 50 || codice == 41) // an arc's degrees, an ellipse's radians
                angoli[0] = V();
            else if (codice == 51 || codice == 42)
                angoli[1] = V();
            quarto = quarto || codice == 13;
        });
        Tratto t;
        if (Scartata(e))
            return t;
        if (tipo == "LINE") {
            t.parti.push_back({p[0], p[1]});
        } else if (tipo == "CIRCLE") {
            t.parti.push_back(Cerchio(p[0], r));
        } else if (tipo == "ARC") {
            t.parti.push_back(Arco(p[0], r, angoli[0], angoli[1]));
        } else if (tipo == "ELLIPSE") {
            t.parti.push_back(Ellisse(p[0], p[1], r, angoli[0], angoli[1]));
        } else { // SOLID, TRACE: the corners in the order 1, 2, 4, 3; a triangle repeats 3
            if (!quarto)
                p[3] = p[2];
            std::vector<QPointF> angolo{p[0], p[1], p[3]};
            if (p[3] != p[2])
                angolo.push_back(p[2]);
            angolo.push_back(p[0]);
            t.parti.push_back(std::move(angolo));
            t.pieno = true;
        }
        return t;
    }

    // The list of a polyline's vertices, emptied: one for every polyline of the drawing.
    std::vector<Vertice>& Vertici() {
        vertici_.clear();
        return vertici_;
    }

    // 10 opens a vertex, 20 gives its y, 42 its bulge; flags 70, bit 1 closed.
    Tratto LeggiPolilineaLW(Entita& e) {
        std::vector<Vertice>& vertici = Vertici();
        bool chiusa = false;
        PerOgniCampo(e, [&](int codice) {
            if (codice == 10)
                vertici.push_back({{V(), 0}, 0});
            else if (codice == 20 && !vertici.empty())
                vertici.back().punto.setY(V());
            else if (codice == 42 && !vertici.empty())
                vertici.back().bulge = V();
            else if (codice == 70)
                chiusa = std::fmod(std::trunc(V()), 2.0) != 0;
        });
        return FormaPolilinea(e, vertici, chiusa);
    }

    // The POLYLINE's own layer and colour; its VERTEX entities up to SEQEND, those that are
    // a spline's frame (flag 16) or a mesh's faces (128 without 64) passed over.
    Tratto LeggiPolilinea(Entita& e) {
        bool chiusa = false;
        PerOgniCampo(e, [&](int codice) {
            if (codice == 70)
                chiusa = std::fmod(std::trunc(V()), 2.0) != 0;
        });
        std::vector<Vertice>& vertici = Vertici();
        while (Codice0("VERTEX")) {
            Entita proprio;
            Vertice v;
            int flag = 0;
            PerOgniCampo(proprio, [&](int codice) {
                if (codice == 10)
                    v.punto.setX(V());
                else if (codice == 20)
                    v.punto.setY(V());
                else if (codice == 42)
                    v.bulge = V();
                else if (codice == 70)
                    flag = static_cast<int>(V());
            });
            const bool faccia = (flag & 128) != 0 && (flag & 64) == 0;
            if ((flag & 16) == 0 && !faccia)
                vertici.push_back(v);
        }
        if (Codice0("SEQEND"))
            Salta();
        return FormaPolilinea(e, vertici, chiusa);
    }

    Tratto FormaPolilinea(const Entita& e, const std::vector<Vertice>& vertici, bool chiusa) {
        Tratto t;
        if (!Scartata(e))
            t.parti.push_back(Polilinea(vertici, chiusa));
        return t;
    }

    // A HATCH: its pairs kept, then its boundary paths read in order by their counts.
    Tratto LeggiTratteggio(Entita& e) {
        std::vector<std::pair<int, double>> coppie;
        PerOgniCampo(e, [&](int codice) {
            // Only the boundary's numbers are read; every other value (the pattern's name and
            // lines, handles) is kept as 0 for its place.
            static constexpr std::array Numerici{10, 11, 12, 13, 20, 21, 22, 23, 40, 42, 50, 51,
                                                 70, 72, 73, 74, 91, 92, 93, 94, 95, 96, 97};
            const bool numerico =
                std::find(Numerici.begin(), Numerici.end(), codice) != Numerici.end();
            coppie.emplace_back(codice, numerico ? V() : 0.0);
        });
        return Scartata(e) ? Tratto() : ContornoTratteggio(coppie);
    }

    // TEXT, ATTRIB (vertical alignment 74; flag 1 invisible) or MTEXT; false when not drawn.
    bool LeggiTesto(string_view tipo, Entita& e, std::vector<Entita>& entita) {
        if (tipo == "MTEXT")
            return LeggiMText(e, entita);
        TestoPosto t;
        QPointF allineamento;
        bool secondo = false;
        bool invisibile = false;
        const int verticale = tipo == "ATTRIB" ? 74 : 73;
        PerOgniCampo(e, [&](int codice) {
            switch (codice) {
            case 10:
                t.punto.setX(V());
                break;
            case 20:
                t.punto.setY(V());
                break;
            case 11:
                allineamento.setX(V());
                secondo = true;
                break;
            case 21:
                allineamento.setY(V());
                break;
            case 40:
                t.altezza = V();
                break;
            case 41:
                t.larghezza = V();
                break;
            case 50:
                t.rotazione = V();
                break;
            case 72:
                t.orizzontale = static_cast<int>(V());
                break;
            case 70:
                invisibile = tipo == "ATTRIB" && (static_cast<int>(V()) & 1) != 0;
                break;
            case 1:
                t.testo = TestoSemplice(Testo(c_.valore));
                break;
            default:
                if (codice == verticale)
                    t.verticale = static_cast<int>(V());
            }
        });
        // Aligned otherwise than left on the baseline, a text stands on its alignment point
        // (the two-point alignments, 3 and 5, are drawn from the insertion point).
        if ((t.orizzontale != 0 || t.verticale != 0) && t.orizzontale != 3 && t.orizzontale != 5 &&
            secondo)
            t.punto = allineamento;
        if (invisibile)
            return false;
        e.forma = std::move(t);
        return true;
    }

    // An MTEXT as one text per line, each aligned by its top: the block of lines (the first
    // line's height and the spacing of the others) stands on its insertion point as its
    // attachment point (71: 1..3 top, 4..6 middle, 7..9 bottom; left, centre, right) says.
    bool LeggiMText(Entita& e, std::vector<Entita>& entita) {
        QPointF punto;
        QPointF direzione;
        double altezza = 0;
        double gradi = 0;
        double interlinea = 1;
        int attacco = 1;
        QString testo;
        PerOgniCampo(e, [&](int codice) {
            if (codice == 10)
                punto.setX(V());
            else if (codice == 20)
                punto.setY(V());
            else if (codice == 11)
                direzione.setX(V());
            else if (codice == 21)
                direzione.setY(V());
            else if (codice == 40)
                altezza = V();
            else if (codice == 50)
                gradi = V();
            else if (codice == 44)
                interlinea = V();
            else if (codice == 71)
                attacco = std::clamp(static_cast<int>(V()), 1, 9);
            else if (codice == 1 || codice == 3) // 3 the chunks before the last, 1
                testo += Testo(c_.valore);
        });
        if (Scartata(e))
            return false;
        if (direzione != QPointF())
            gradi = std::atan2(direzione.y(), direzione.x()) * GradiRadiante;
        const QStringList righe = RigheMText(testo);
        // Baselines 5/3 of the height apart, times the spacing factor.
        const double passo = altezza * 5.0 / 3.0 * (interlinea > 0 ? interlinea : 1);
        const double blocco = altezza + passo * static_cast<double>(righe.size() - 1);
        const int riga = (attacco - 1) / 3;
        const double cima = riga == 0 ? 0 : riga == 1 ? blocco / 2 : blocco;
        const double a = gradi / GradiRadiante;
        const QPointF su(-std::sin(a), std::cos(a));
        for (qsizetype i = 0; i < righe.size(); ++i) {
            TestoPosto t;
            t.punto = punto + (cima - passo * static_cast<double>(i)) * su;
            t.altezza = altezza;
            t.rotazione = gradi;
            t.orizzontale = (attacco - 1) % 3;
            t.verticale = 3;
            t.testo = righe[i];
            if (!cartaceo_ && !t.testo.isEmpty())
                entita.push_back({e.layer, e.colore, std::move(t)});
        }
        return false; // the lines are in the list already
    }

    LettoreCoppieDxf c_;
    DisegnoMappa& d_;
    PosaEntita posa_;
    bool tabelle_ = false; // the layers are read
    bool utf8_ = false;
    bool cartaceo_ = false; // the entity being read is in paper space
    bool subito_ = false;   // the drawing's own entities are being placed as read
    std::vector<Vertice> vertici_;
};

} // namespace

DisegnoMappa LeggiDisegnoDxf(const QString& percorso) {
    DisegnoMappa disegno;
    LeggiDisegnoDxf(percorso, disegno, {});
    return disegno;
}

void LeggiDisegnoDxf(const QString& percorso, DisegnoMappa& disegno, const PosaEntita& posa) {
    LettoreDisegno(percorso, disegno, posa).Leggi();
}

} // namespace gravo
