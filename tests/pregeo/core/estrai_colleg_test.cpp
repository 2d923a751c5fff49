// The sketch's scan of the field book (stations, connections, fiducial points, boundaries,
// sheet) and its matching to the surveyed points.
#include "pregeo/core/estrai_colleg.h"

#include <gtest/gtest.h>
#include <random>

namespace gravo {
namespace {

// Records written as "T|fields".
std::vector<RigaLibretto> Libro(const std::vector<const char*>& linee) {
    std::vector<RigaLibretto> righe;
    for (const char* linea : linee)
        righe.push_back(RigaDaLinea(QString::fromUtf8(linea)));
    return righe;
}

QStringList Voci(const std::vector<const char*>& voci) {
    QStringList elenco;
    for (const char* voce : voci)
        elenco.append(QString::fromUtf8(voce));
    return elenco;
}

// The scan keeps the latest station as the near end of each sighting. In the first case 100 sights
// 200 and then 200 sights 100 twice, and since a pair counts the same either way round only "100
// 200" remains. Stations are not merged like this: a station written twice is listed twice, as the
// last case expects.
TEST(EstraiColleg, ConnectionsStationsAndFiducialPoints) {
    const struct {
        const char* caso;
        std::vector<const char*> libro;
        std::vector<const char*> stazioni, collegamenti, fiduciali;
    } casi[] = {
        {"a pair sighted both ways is one connection",
         {"1|100|1.5||", "2|200|10|20||", "1|200|1.5||", "2|100|10|20||", "2|100|10|20||"},
         {"100", "200"},
         {"100 200"},
         {}},
        {"a fiducial point sighted twice",
         {"1|100|1.5||", "2|PF12/0034/A123|1|2||", "2|PF12/0034/A123|3|4||", "2|101|1|2||"},
         {"100"},
         {"100 PF12/0034/A123"},
         {}},
        {"pf in lower case: no connection, but a fiducial point record",
         {"1|100|1.5||", "2|pf7|1|2||", "8|pf7|1.0|2.0||", "8|Pf8|1.0|2.0||", "8|P9|1|2||"},
         {"100"},
         {},
         {"pf7", "Pf8"}},
        {"a sighting before any station joins an empty id",
         {"2|200|1|2||", "1|100|1.5||", "1|100|1.5||"},
         {"100", "100"},
         {" 200"},
         {}},
    };
    for (const auto& c : casi) {
        const SchemaLibretto schema = EstraiColleg(Libro(c.libro));
        // QStringList equality compares length and order too, so a repeated or misplaced entry
        // fails the check as much as a missing one.
        EXPECT_EQ(schema.stazioni, Voci(c.stazioni)) << c.caso;
        EXPECT_EQ(schema.collegamenti, Voci(c.collegamenti)) << c.caso;
        EXPECT_EQ(schema.fiduciali, Voci(c.fiduciali)) << c.caso;
    }
}

// The first field is 0 for a continuation, but otherwise it does not decide how many points are
// read: records announcing 3 or 5 points still give one segment, because the code field ends the
// list. A continuation draws from the last point left by the record before: after "10 11 V", the
// record "7|0|12|v|" gives "11 12 V", with its code in upper case.
TEST(EstraiColleg, BoundariesOfLineRecords) {
    const struct {
        const char* caso;
        std::vector<const char*> libro;
        std::vector<const char*> confini;
    } casi[] = {
        // The continuation starts from 11; the one-point record keeps its third field as
        // written and leaves the last point 12, which the next continuation starts from.
        {"line, continuation, one point",
         {"7|2|10|11|V|", "7|0|12|v|", "7|1|15|PV|", "7|0|13|R|"},
         {"10 11 V", "11 12 V", "15 15 PV", "12 13 R"}},
        {"lower id first; the last point is the last written",
         {"7|2|11|10|V|", "7|0|14|V|"},
         {"10 11 V", "10 14 V"}},
        {"no code field: a blank and the code of two blanks", {"7|2|11|10|"}, {"10 11   "}},
        {"N5 ends the points and is the code", {"7|2|10|11|N5|12|"}, {"10 11 N5"}},
        {"a repeated segment is kept once", {"7|3|10|11|V|", "7|5|11|10|V|"}, {"10 11 V"}},
        {"an empty field ends the points with an empty code", {"7|2|10|11||12|"}, {"10 11 "}},
        {"a continuation opening the book starts from an empty id", {"7|0|12|V|"}, {" 12 V"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(EstraiColleg(Libro(c.libro)).confini, Voci(c.confini)) << c.caso;
}

// The sheet comes out as a number with a blank where a plus sign would stand. "0120" and "012A"
// both give 12, so the fourth character does not count; an empty field gives 0, and -12 keeps its
// minus with no blank before it.
TEST(EstraiColleg, SheetOfTheHeader) {
    const struct {
        const char* intestazione;
        const char* foglio;
    } casi[] = {
        {"0|||A123|0120|||||", " 12"},
        {"0|||A123|012A|||||", " 12"},
        {"0|||A123||||||", " 0"},
        {"0|||A123|-12|||||", "-12"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(EstraiColleg(Libro({c.intestazione})).foglio, QString::fromUtf8(c.foglio))
            << c.intestazione;
}

// Each scan starts with no last point: a book opening with a continuation gives the same
// boundaries whatever book was scanned before it.
TEST(EstraiColleg, ScanCarriesNothingOverFromTheLastOne) {
    const auto libro = Libro({"7|0|12|V|"});
    const SchemaLibretto primo = EstraiColleg(libro);
    // The result is dropped on purpose: this scan matters only because it ends on point 11. If
    // that point survived into the next call, the expected " 12 V" would become "11 12 V".
    EstraiColleg(Libro({"7|2|10|11|V|"}));
    EXPECT_EQ(EstraiColleg(libro), primo);
}

// A letter's meaning depends on its place. P in front sets the flag and cancels what follows, so
// "PV" is not green and "PD" is not dashed, while P in second place means dotted, as in "VP".
// Lower case is not recognised and gives the plain style.
TEST(EstraiColleg, BoundaryStyleFromItsCode) {
    const struct {
        const char* codice;
        StileConfine stile;
    } casi[] = {
        {"PV", {true, ColoreConfine::Nessuno, TrattoConfine::Continuo}},
        {"PD", {true, ColoreConfine::Nessuno, TrattoConfine::Continuo}},
        {"RD", {false, ColoreConfine::Rosso, TrattoConfine::Tratteggiato}},
        {"VP", {false, ColoreConfine::Verde, TrattoConfine::Punteggiato}},
        {"N", {false, ColoreConfine::Nero, TrattoConfine::Continuo}},
        {"*D", {false, ColoreConfine::Nessuno, TrattoConfine::Tratteggiato}},
        {"  ", {false, ColoreConfine::Nessuno, TrattoConfine::Continuo}},
        {"", {false, ColoreConfine::Nessuno, TrattoConfine::Continuo}},
        {"pv", {false, ColoreConfine::Nessuno, TrattoConfine::Continuo}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(StileDelConfine(QString::fromUtf8(c.codice)), c.stile) << c.codice;
}

SegmentoSchizzo S(double e1, double n1, double e2, double n2) {
    return {QPointF(e1, n1), QPointF(e2, n2)};
}

TEST(RisolviSchema, FilterAndMatchingToThePoints) {
    SchemaLibretto schema;
    schema.stazioni = Voci({"100", "200"});
    // " 200" has an empty end, "100 300" ends at a point that is no station of the book.
    schema.collegamenti = Voci({" 200", "100 200", "100 300", "100 PF12", "200 PF99"});
    // Fiducial points are joined in list order as a closed ring, the last one going back to the
    // first, so three names make three pairs.
    schema.fiduciali = Voci({"PF12", "PF40", "PF30"});
    schema.confini = Voci({"10 11 V", "15 15 PV", "10 77 RD", "77 77 PV"});
    // Ordinary names must match whole: "10" has to find its own point and not "100", which comes
    // earlier and begins the same way. Only PF names match by their beginning, as "PF12" does
    // here.
    const std::vector<PuntoSchizzo> punti = {
        {"100", 1, 2}, {"200", 3, 4},  {"PF12/0034/A123", 5, 6},   {"10", 7, 8},
        {"11", 9, 10}, {"15", 11, 12}, {"PF30/0034/A123", 13, 14},
    };
    // An end that is a fiducial name passes the filter without being a station, so "200 PF99"
    // stays although no point matches it. It is then reported as altered, whereas the entries
    // filtered out are reported nowhere.
    EXPECT_EQ(CollegamentiFiltrati(schema), Voci({"100 200", "100 PF12", "200 PF99"}));
    SchemaRisolto atteso;
    // PF40 is missing: the pairs PF12-PF40 and PF40-PF30 go unresolved, PF30-PF12 is drawn.
    atteso.fiduciali = {S(13, 14, 5, 6)};
    atteso.fiducialiMancanti = Voci({"PF12 PF40", "PF40 PF30"});
    atteso.collegamenti = {S(1, 2, 3, 4), S(1, 2, 5, 6)};
    atteso.collegamentiAlterati = Voci({"200 PF99"});
    // A one-point boundary resolves to a segment of zero length, both ends taken from the same
    // point.
    atteso.confini = {{S(7, 8, 9, 10), "V"}, {S(11, 12, 11, 12), "PV"}};
    atteso.confiniMancanti = Voci({"10 77 RD", "77 77 PV"});
    EXPECT_EQ(RisolviSchema(schema, punti), atteso);
}

// A pair is resolved by its two ends, not by two matches: a fiducial name that matches two
// points while the other end matches none stays unresolved.
TEST(RisolviSchema, TwoMatchesOfOneEndDoNotResolveThePair) {
    SchemaLibretto schema;
    schema.stazioni = Voci({"100"});
    schema.collegamenti = Voci({"100 PF12"});
    // Two names give the pair in both directions, so the end without a match is tried as second
    // and as first.
    schema.fiduciali = Voci({"PF12", "PF13"});
    schema.confini = Voci({"PF12 20 N"});
    const std::vector<PuntoSchizzo> punti = {{"PF12/0034/A123", 1, 2}, {"PF12/0035/A123", 3, 4}};
    const SchemaRisolto risolto = RisolviSchema(schema, punti);
    EXPECT_TRUE(risolto.fiduciali.empty());
    EXPECT_EQ(risolto.fiducialiMancanti, Voci({"PF12 PF13", "PF13 PF12"}));
    EXPECT_TRUE(risolto.collegamenti.empty());
    EXPECT_EQ(risolto.collegamentiAlterati, Voci({"100 PF12"}));
    EXPECT_TRUE(risolto.confini.empty());
    EXPECT_EQ(risolto.confiniMancanti, Voci({"PF12 20 N"}));
}

// The matching's lookups against the plain walk over the points in order, on random lists
// where names repeat and fiducial names match several ids by their beginning.
std::optional<SegmentoSchizzo> Camminata(const std::vector<PuntoSchizzo>& punti,
                                         const QString& fine1, const QString& fine2, bool dueFini) {
    // The test is one-sided: the name "PF1" matches the id "PF12/B", but the name "PF12" does not
    // match the id "PF1".
    const auto corrisponde = [](const QString& nome, const QString& id) {
        return nome == id || (nome.startsWith(u"PF") && id.startsWith(nome));
    };
    SegmentoSchizzo s;
    bool trovata1 = false;
    bool trovata2 = false;
    for (const PuntoSchizzo& p : punti) {
        const bool per1 = corrisponde(fine1, p.id);
        if (per1) {
            // A later match overwrites an earlier one until the other end is found. With points 1,
            // 1, 2 in that order, the pair "1 2" starts from the second 1.
            s.da = {p.est, p.nord};
            trovata1 = true;
        }
        // Without dueFini a point taken by the first end is not offered to the second, so a pair
        // of equal names never resolves. Boundaries pass true, since a one-point record needs one
        // point at both ends.
        if ((!per1 || dueFini) && corrisponde(fine2, p.id)) {
            s.a = {p.est, p.nord};
            trovata2 = true;
        }
        if (trovata1 && trovata2)
            return s;
    }
    return std::nullopt;
}

TEST(RisolviSchema, LookupsAgreeWithTheWalkOnRandomLists) {
    const QStringList nomi = Voci({"1", "2", "3", "10", "PF1", "PF12", "PF1/A", "PF12/B", "PF2"});
    // The fixed seed repeats the same lists on every run, so a failing round can be reproduced.
    std::mt19937 caso(48);
    const auto nome = [&] { return nomi.at(static_cast<qsizetype>(caso() % nomi.size())); };
    for (int giro = 0; giro < 300; ++giro) {
        std::vector<PuntoSchizzo> punti;
        // The list may be empty. East is the point's index, so choosing the wrong one among points
        // of the same name shows up in the coordinates.
        for (int i = 0, n = static_cast<int>(caso() % 12); i < n; ++i)
            punti.push_back({nome(), static_cast<double>(i), static_cast<double>(giro)});
        SchemaLibretto schema;
        // With every name a station the filter drops nothing, and each connection must come back
        // either resolved or altered.
        schema.stazioni = nomi;
        for (int k = 0, n = 2 + static_cast<int>(caso() % 2); k < n; ++k)
            schema.fiduciali.append(nome());
        for (int k = 0; k < 6; ++k) {
            schema.collegamenti.append(nome() + u' ' + nome());
            schema.confini.append(nome() + u' ' + nome() + QStringLiteral(" V"));
        }
        SchemaRisolto atteso;
        for (qsizetype k = 0; k < schema.fiduciali.size(); ++k) {
            const QString& a = schema.fiduciali.at(k);
            const QString& b = schema.fiduciali.at((k + 1) % schema.fiduciali.size());
            if (const auto s = Camminata(punti, a, b, false))
                atteso.fiduciali.push_back(*s);
            else
                atteso.fiducialiMancanti.append(a + u' ' + b);
        }
        for (const QString& voce : schema.collegamenti) {
            // None of the names contains a blank, so the split gives exactly the two ends, and for
            // a boundary the code as third part.
            const QStringList fini = voce.split(u' ');
            if (const auto s = Camminata(punti, fini[0], fini[1], false))
                atteso.collegamenti.push_back(*s);
            else
                atteso.collegamentiAlterati.append(voce);
        }
        for (const QString& voce : schema.confini) {
            const QStringList parti = voce.split(u' ');
            if (const auto s = Camminata(punti, parti[0], parti[1], true))
                atteso.confini.push_back({*s, parti[2]});
            else
                atteso.confiniMancanti.append(voce);
        }
        ASSERT_EQ(RisolviSchema(schema, punti), atteso) << "giro " << giro;
    }
}

} // namespace
} // namespace gravo
