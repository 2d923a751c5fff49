// The rights of the log files that an account that may only read a job makes beside it: every
// account that may write the job must be able to write them too, or they are not made. The
// expected rights follow from the POSIX rules of owner, group and others alone.
#include "platform/db/giornali_sola_lettura.h"

#include <gtest/gtest.h>

namespace gravo::db {
namespace {

// The accounts of the cases: the job's owner D, its private group DG, a group S of the office,
// and the reading account N with its own group NG.
constexpr unsigned D = 1001;
constexpr unsigned DG = 1001;
constexpr unsigned S = 2000;
constexpr unsigned N = 1002;
constexpr unsigned NG = 1002;
constexpr unsigned Radice = 0;

struct Caso {
    const char* scena;
    unsigned lettore;
    unsigned gruppoLavoro;
    unsigned modoLavoro;
    unsigned gruppoCartella;
    unsigned modoCartella;
    std::vector<unsigned> gruppiLettore;      // NG first, its own
    std::vector<unsigned> gruppiProprietario; // DG first
    std::optional<DirittiGiornali> atteso;
};

TEST(GiornaliSolaLettura, IFileDelGiornaleSonoScrivibiliDaChiPuoScrivereIlLavoro) {
    // clang-format off
    const Caso casi[] = {
        {"folder open to all: written by all, as the folder lets them replace the job",
         N, DG, 0644, Radice, 0777, {NG}, {DG}, DirittiGiornali{NG, 0646}},
        {"office folder without setgid, the owner in its group",
         N, DG, 0644, S, 0775, {NG, S}, {DG, S}, DirittiGiornali{S, 0664}},
        {"office folder, the owner not in its group: nobody could give it the writing",
         N, DG, 0644, S, 0775, {NG, S}, {DG}, std::nullopt},
        {"job of the office group, the reader in it",
         N, S, 0640, S, 0770, {NG, S}, {DG, S}, DirittiGiornali{S, 0660}},
        {"job that nobody may write: read as the job is",
         N, DG, 0444, Radice, 0755, {NG}, {DG}, DirittiGiornali{NG, 0644}},
        {"job written by its group, which the reader is not in, folder open to all",
         N, DG, 0664, Radice, 0777, {NG}, {DG}, DirittiGiornali{NG, 0646}},
        {"job written by its group, which the reader is not in, folder closed",
         N, DG, 0664, DG, 0755, {NG}, {DG}, std::nullopt},
        {"the owner's own job, that it may not write now (immutable, read-only disk)",
         D, DG, 0644, DG, 0755, {DG}, {DG}, DirittiGiornali{DG, 0644}},
    };
    // clang-format on
    for (const Caso& c : casi) {
        QuadroGiornali quadro;
        quadro.proprietarioLavoro = D;
        quadro.utenteEffettivo = c.lettore;
        quadro.gruppoLavoro = c.gruppoLavoro;
        quadro.modoLavoro = c.modoLavoro;
        quadro.gruppoCartella = c.gruppoCartella;
        quadro.modoCartella = c.modoCartella;
        quadro.gruppoEffettivo = c.gruppiLettore.front();
        quadro.gruppiPropri = c.gruppiLettore;
        quadro.gruppiProprietario = c.gruppiProprietario;
        const std::optional<DirittiGiornali> diritti = ScegliDirittiGiornali(quadro);
        ASSERT_EQ(diritti.has_value(), c.atteso.has_value()) << c.scena;
        if (diritti) {
            EXPECT_EQ(diritti->gruppo, c.atteso->gruppo) << c.scena;
            EXPECT_EQ(diritti->modo, c.atteso->modo) << std::oct << diritti->modo << " " << c.scena;
        }
    }
}

} // namespace
} // namespace gravo::db
