#include "map/core/scrittore_shp.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/eliminazione_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/file/voci_cartella.h"
#include "platform/modello_mappa/chiusure_shapelib.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shapefil.h>
#include <span>
#include <string>
#include <system_error>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr int LarghezzaTesto = 254; // the widest character field of a dBASE table

[[noreturn]] void NonScrivibile(const QString& percorso) {
    throw Errore(75, QString::fromUtf8(TestoAccessoFile) + QDir::toNativeSeparators(percorso));
}

// A number in plain decimal notation, `cifre` significant digits at most: the runtime's text
// without its blank before a positive value, or, where the runtime would write an exponent
// (below 1e-4, from 1e15), the same digits written out, so that any reader of the themes
// takes the value whole.
QString NumeroFisso(const QString& testoRuntime, double valore, int cifre) {
    const QString testo = testoRuntime.trimmed();
    if (!testo.contains(u'E') || !std::isfinite(valore) || valore == 0.0)
        return testo;
    const double arrotondato = QString::number(valore, 'g', cifre).toDouble();
    const int esponente = static_cast<int>(std::floor(std::log10(std::abs(arrotondato))));
    QString fisso = QString::number(arrotondato, 'f', std::max(0, cifre - 1 - esponente));
    if (fisso.contains(u'.')) {
        while (fisso.endsWith(u'0'))
            fisso.chop(1);
        if (fisso.endsWith(u'.'))
            fisso.chop(1);
    }
    // As the runtime writes the others: no "0" before the point.
    const qsizetype zero = fisso.startsWith(u'-') ? 1 : 0;
    if (fisso.mid(zero, 2) == QLatin1String("0."))
        fisso.remove(zero, 1);
    return fisso;
}
QString NumeroGenerale(double valore) {
    return NumeroFisso(Str(valore), valore, 15);
}
QString NumeroGenerale(float valore) {
    return NumeroFisso(Str(valore), static_cast<double>(valore), 7);
}

struct CampoTabella {
    const char* nome;
    DBFFieldType tipo;
    int larghezza;
    int decimali;
};

constexpr CampoTabella CampiPunti[] = {
    {"Numero", FTInteger, 9, 0}, {"Punto", FTString, LarghezzaTesto, 0},
    {"Valore", FTDouble, 20, 6}, {"Quota", FTString, 40, 0},
    {"H_Txt", FTDouble, 16, 4},  {"R_Txt", FTDouble, 16, 4},
    {"Colore", FTInteger, 9, 0}, {"Tipo", FTString, 40, 0},
};
constexpr CampoTabella CampiLinee[] = {
    {"Numero", FTInteger, 9, 0},
    {"Colore", FTString, 40, 0},
    {"Stile", FTString, 40, 0},
};

// shapelib writes its files into memory through these hooks (seeking back to fill in the
// headers at the end); once closed, they reach the disk through ScritturaFile, checked like
// every other file of the program.
using FileInMemoria = std::map<std::string, QByteArray>;

struct AperturaInMemoria {
    QByteArray* dati;
    SAOffset posizione = 0;
};

// The files of the shapefile being created: shapelib opens them only inside SHPCreateLL and
// DBFCreateLL, while CreazioneInMemoria points here.
thread_local FileInMemoria* FileInCreazione = nullptr;

AperturaInMemoria* Apertura(SAFile file) {
    return reinterpret_cast<AperturaInMemoria*>(file);
}

SAFile ApriInMemoria(const char* nome, const char* accesso) {
    if (FileInCreazione == nullptr)
        return nullptr;
    QByteArray* dati = nullptr;
    if (accesso[0] == 'w') {
        dati = &(*FileInCreazione)[nome];
        dati->clear();
    } else if (const auto i = FileInCreazione->find(nome); i != FileInCreazione->end()) {
        dati = &i->second;
    } else {
        return nullptr;
    }
    // shapelib holds the handle and gives it back to ChiudiInMemoria, which deletes it.
    return reinterpret_cast<SAFile>(new AperturaInMemoria{dati});
}

SAOffset LeggiInMemoria(void* p, SAOffset dimensione, SAOffset numero, SAFile file) {
    AperturaInMemoria& a = *Apertura(file);
    const auto totale = static_cast<SAOffset>(a.dati->size());
    if (dimensione == 0 || a.posizione >= totale)
        return 0;
    const SAOffset elementi = std::min(numero, (totale - a.posizione) / dimensione);
    std::memcpy(p, a.dati->constData() + a.posizione, elementi * dimensione);
    a.posizione += elementi * dimensione;
    return elementi;
}

SAOffset ScriviInMemoria(void* p, SAOffset dimensione, SAOffset numero, SAFile file) {
    AperturaInMemoria& a = *Apertura(file);
    const SAOffset byte = dimensione * numero;
    const auto fine = static_cast<qsizetype>(a.posizione + byte);
    if (fine > a.dati->size()) {
        // Records arrive a few bytes at a time: the room grows by doubling, not by each write.
        if (fine > a.dati->capacity())
            a.dati->reserve(std::max(fine, 2 * a.dati->capacity()));
        a.dati->resize(fine);
    }
    std::memcpy(a.dati->data() + a.posizione, p, byte);
    a.posizione += byte;
    return numero;
}

SAOffset PosizionaInMemoria(SAFile file, SAOffset scostamento, int origine) {
    AperturaInMemoria& a = *Apertura(file);
    if (origine == SEEK_CUR)
        scostamento += a.posizione;
    else if (origine == SEEK_END)
        scostamento += static_cast<SAOffset>(a.dati->size());
    a.posizione = scostamento;
    return 0;
}

SAOffset PosizioneInMemoria(SAFile file) {
    return Apertura(file)->posizione;
}

int SvuotaInMemoria(SAFile) {
    return 0;
}

int ChiudiInMemoria(SAFile file) {
    delete Apertura(file);
    return 0;
}

int TogliInMemoria(const char* nome) {
    if (FileInCreazione != nullptr)
        FileInCreazione->erase(nome);
    return 0;
}

void ErroreShapelib(const char*) {}

SAHooks GanciInMemoria() {
    SAHooks ganci;
    SASetupDefaultHooks(&ganci);
    ganci.FOpen = ApriInMemoria;
    ganci.FRead = LeggiInMemoria;
    ganci.FWrite = ScriviInMemoria;
    ganci.FSeek = PosizionaInMemoria;
    ganci.FTell = PosizioneInMemoria;
    ganci.FFlush = SvuotaInMemoria;
    ganci.FClose = ChiudiInMemoria;
    ganci.Remove = TogliInMemoria;
    ganci.Error = ErroreShapelib;
    return ganci;
}

class CreazioneInMemoria {
public:
    explicit CreazioneInMemoria(FileInMemoria& file) { FileInCreazione = &file; }
    ~CreazioneInMemoria() { FileInCreazione = nullptr; }
    CreazioneInMemoria(const CreazioneInMemoria&) = delete;
    CreazioneInMemoria& operator=(const CreazioneInMemoria&) = delete;
};

// One shapefile made in memory, then put in place whole.
class ScritturaShp {
public:
    ScritturaShp(const QString& cartella, const QString& base, int tipo,
                 std::span<const CampoTabella> campi)
        : percorso_(QDir(cartella).filePath(base)), campi_(campi) {
        const QByteArray nome = QFile::encodeName(percorso_);
        {
            CreazioneInMemoria creazione(file_);
            shp_.reset(SHPCreateLL(nome.constData(), tipo, &ganci_));
            dbf_.reset(DBFCreateLL(nome.constData(), "1252", &ganci_));
        }
        if (!shp_ || !dbf_)
            NonScrivibile(percorso_);
        for (const CampoTabella& c : campi)
            if (DBFAddField(dbf_.get(), c.nome, c.tipo, c.larghezza, c.decimali) < 0)
                NonScrivibile(percorso_ + QStringLiteral(".dbf"));
    }

    // Writes the shape and returns its record number, from 0.
    int Forma(SHPObject* oggetto) {
        std::unique_ptr<SHPObject, DistruggiOggetto> o(oggetto);
        const int record = SHPWriteObject(shp_.get(), -1, o.get());
        if (record < 0)
            NonScrivibile(percorso_ + QStringLiteral(".shp"));
        return record;
    }
    void Intero(int record, int campo, int valore) {
        Numero(record, campo, static_cast<double>(valore));
    }
    // dBASE holds a number as text, right-aligned in its field with the field's decimals and
    // "." as the point. Written here as shapelib would, without its two printf calls a value;
    // a value too wide for its field goes to shapelib, which refuses it.
    void Numero(int record, int campo, double valore) {
        const CampoTabella& c = campi_[static_cast<std::size_t>(campo)];
        char cifre[64];
        const auto esito = std::to_chars(cifre, cifre + sizeof cifre, valore,
                                         std::chars_format::fixed, c.decimali);
        const auto lunghezza = static_cast<int>(esito.ptr - cifre);
        if (esito.ec != std::errc() || lunghezza > c.larghezza) {
            Verifica(DBFWriteDoubleAttribute(dbf_.get(), record, campo, valore));
            return;
        }
        std::string testo(static_cast<std::size_t>(c.larghezza - lunghezza), ' ');
        testo.append(cifre, static_cast<std::size_t>(lunghezza));
        Verifica(DBFWriteAttributeDirectly(dbf_.get(), record, campo, testo.data()));
    }
    void Testo(int record, int campo, const QString& valore) {
        Verifica(DBFWriteStringAttribute(dbf_.get(), record, campo, A1252(valore).constData()));
    }
    void Nullo(int record, int campo) {
        Verifica(DBFWriteNULLAttribute(dbf_.get(), record, campo));
    }

    // Closes the files and writes each beside its place, not yet put there.
    ShapefileTema Scritture() {
        shp_.reset();
        dbf_.reset();
        ShapefileTema shapefile;
        for (const auto& [nome, dati] : file_) {
            shapefile.file.push_back(
                std::make_unique<ScritturaFile>(QFile::decodeName(nome.c_str())));
            shapefile.file.back()->scrivi(dati);
        }
        return shapefile;
    }

private:
    void Verifica(int riuscito) const {
        if (!riuscito)
            NonScrivibile(percorso_ + QStringLiteral(".dbf"));
    }

    QString percorso_;
    std::span<const CampoTabella> campi_;
    SAHooks ganci_ = GanciInMemoria();
    FileInMemoria file_;
    std::unique_ptr<SHPInfo, ChiudiShp> shp_;
    std::unique_ptr<DBFInfo, ChiudiDbf> dbf_;
};

void ControllaCampi(const QString& percorso, const RigaTesto& riga, int campi, int massimo,
                    const char* genere) {
    if (campi > massimo)
        throw Errore(5, QStringLiteral("File %1, riga %2: la riga ha %3 campi, più dei %4 che "
                                       "un tema di %5 ammette.")
                            .arg(QDir::toNativeSeparators(percorso))
                            .arg(riga.numero)
                            .arg(campi)
                            .arg(massimo)
                            .arg(QString::fromLatin1(genere)));
}

void ControllaLunghezza(const QString& percorso, const RigaTesto& riga, const QString& testo,
                        int larghezza) {
    if (A1252(testo).size() > larghezza)
        throw Errore(5, QStringLiteral("File %1, riga %2: il testo \"%3\" è più lungo dei %4 "
                                       "caratteri che il tema può tenere.")
                            .arg(QDir::toNativeSeparators(percorso))
                            .arg(riga.numero)
                            .arg(testo)
                            .arg(larghezza));
}

double NumeroCampo(const QStringList& campi, int indice) {
    return indice < campi.size() ? NumeroCampoTema(campi[indice]) : 0;
}

void ScriviPunto(ScritturaShp& shp, const QString& percorso, const RigaTesto& riga) {
    const QStringList campi = riga.testo.split(u'\t');
    ControllaCampi(percorso, riga, static_cast<int>(campi.size()), CampiMassimiPunto, "punti");
    ControllaLunghezza(percorso, riga, campi[0], LarghezzaTesto);
    for (int i : {3, 7})
        ControllaLunghezza(percorso, riga, campi.value(i), 40);
    double x = NumeroCampo(campi, 1);
    double y = NumeroCampo(campi, 2);
    const int r = shp.Forma(SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr));
    shp.Intero(r, 0, r + 1);
    shp.Testo(r, 1, campi[0]);
    shp.Numero(r, 2, NumeroCampo(campi, 3));
    shp.Testo(r, 3, campi.value(3));
    shp.Numero(r, 4, static_cast<float>(NumeroCampo(campi, 4)));
    shp.Numero(r, 5, static_cast<float>(NumeroCampo(campi, 5)));
    shp.Intero(r, 6, static_cast<int>(NumeroCampo(campi, 6)));
    if (campi.size() > 7)
        shp.Testo(r, 7, campi[7]);
    else
        shp.Nullo(r, 7);
}

void ScriviLinea(ScritturaShp& shp, const QString& percorso, const RigaTesto& riga) {
    const QStringList campi = riga.testo.split(u'\t');
    const int numeroCampi = static_cast<int>(campi.size());
    ControllaCampi(percorso, riga, numeroCampi, CampiMassimiLinea, "linee");
    ControllaLunghezza(percorso, riga, campi[0], 40);
    ControllaLunghezza(percorso, riga, campi.value(1), 40);
    // An incomplete last triple is left out.
    const int vertici = std::max(0, (numeroCampi - 2) / 3);
    std::vector<double> x(static_cast<size_t>(vertici));
    std::vector<double> y(static_cast<size_t>(vertici));
    for (int i = 0; i < vertici; ++i) {
        x[static_cast<size_t>(i)] = NumeroCampo(campi, 3 * i + 2);
        y[static_cast<size_t>(i)] = NumeroCampo(campi, 3 * i + 3);
    }
    const int r = shp.Forma(
        vertici > 0 ? SHPCreateSimpleObject(SHPT_ARC, vertici, x.data(), y.data(), nullptr)
                    : SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr));
    shp.Intero(r, 0, r + 1);
    shp.Testo(r, 1, campi.value(1));
    shp.Testo(r, 2, campi[0]);
}

// The theme text read from `lettura`, its lines named in the messages as those of `percorso`.
template <class Scrivi>
ShapefileTema PreparaShp(const QString& cartella, const QString& lettura, const QString& percorso,
                         const QString& base, int tipo, std::span<const CampoTabella> campi,
                         Scrivi scrivi) {
    ScritturaShp shp(cartella, base, tipo, campi);
    PerOgniRigaTesto(lettura, [&](const RigaTesto& riga) { scrivi(shp, percorso, riga); });
    return shp.Scritture();
}

template <class Scrivi>
void ScriviShp(const QString& cartella, const QString& fileTesto, const QString& base, int tipo,
               std::span<const CampoTabella> campi, Scrivi scrivi) {
    const ScritturaTemi scrittura(cartella);
    const QString percorso = QDir(cartella).filePath(fileTesto);
    const ShapefileTema shapefile =
        PreparaShp(cartella, percorso, percorso, base, tipo, campi, scrivi);
    std::vector<ScritturaFile*> insieme;
    for (const auto& file : shapefile.file)
        insieme.push_back(file.get());
    ConfermaTemi(scrittura, insieme);
}

template <class Scrivi>
ShapefileTema PreparaShpDaTesto(const QString& cartella, ScritturaTesto& testo, const QString& base,
                                int tipo, std::span<const CampoTabella> campi, Scrivi scrivi) {
    testo.file().completa();
    return PreparaShp(cartella, testo.file().temporaneo(), testo.file().percorso(), base, tipo,
                      campi, scrivi);
}

std::mutex OsservatoreBloccato;
std::function<void(int)> Osservatore;

void Osserva(int rinominati) {
    std::function<void(int)> osserva;
    {
        const std::lock_guard<std::mutex> blocco(OsservatoreBloccato);
        osserva = Osservatore;
    }
    if (osserva)
        osserva(rinominati);
}

void RinominaTema(const QString& da, const QString& a) {
    if (const int errore = RinominaVoce(da, a); errore != 0)
        ErroreScrittura(a, MotivoSistema(errore), false);
}

// The earlier file at a target, kept aside under a second name of its own while a write
// replaces it, so that a write that fails, or that a kill left with a new file gone, is put
// back. The name is a file set aside's ("<file>.XXXXXX.riserva"), never a temporary's: the
// next write of the same file removes the temporaries a dead writer left, and a journal that
// cannot be finished without them is undone from these. What a killed write leaves of them
// goes with its journal, or with the folder's leftovers (RiordinaCartellaShape). It is held
// while its write lives.
struct FilePrecedente {
    QString accantonato; // empty when the target had no file
    FileTrattenuto trattenuto;
};

// The most a part of a theme's shapefile may hold: its offsets are counted in 16-bit words
// by signed 32-bit numbers, and a dBASE table as large does not open elsewhere either.
constexpr qint64 MassimoParteShapefile = qint64{2} << 30;

// A second name of the file at `percorso`, or its copy where the file system gives none (of
// another account's file only within a shapefile part's bound, and where this account may read
// it: past it, it is its owner's to keep, not kept aside, and the write replaces it as a file
// that had no earlier one). Throws Errore 75 naming the file when neither can be made, or when the
// copy would be larger than a shapefile's part may be.
void Accantona(const QString& percorso, FilePrecedente& precedente) {
    QString nome;
    int errore = EEXIST;
    // A name found free may be taken before the link is made: the next one is tried, and a
    // name that another writer took is never removed.
    for (int tentativo = 0; tentativo < 100 && errore == EEXIST; ++tentativo) {
        nome = NomeAccantonato(percorso);
        errore = SecondoNome(percorso, nome);
    }
    if (errore != 0) {
        std::optional<ScritturaFile> copia;
        nome = CopiaAccantonata(percorso, MassimoParteShapefile, copia);
        if (nome.isEmpty())
            return;
    }
    const bool tenuto = precedente.trattenuto.trattieni(nome);
    const int numero = tenuto ? ENOENT : errno;
    if (!tenuto || !precedente.trattenuto.eAncora(nome)) {
        // Only this write's own second name goes: one that still leads to the earlier file.
        if (StessoFile(nome, percorso))
            EliminaFileNormale(nome);
        ErroreScrittura(nome, MotivoSistema(numero), false);
    }
    precedente.accantonato = nome;
}

// Writes a journal whole at `giornale`, readable by every account that may see the folder: the
// next holder of the themes' turn, of whatever account, must be able to read what it names.
void ScriviGiornale(const QString& giornale, const QString& righe) {
    ScritturaFile scrittura(giornale);
    scrittura.scrivi(righe.toUtf8());
    scrittura.leggibileDaTutti();
    scrittura.conferma();
}

// The put-back that follows a rename that failed, noted in place of the write's renames before
// it begins: the journal then names, for each of the first `rinominati` files, the earlier file
// kept aside that goes back over it, or nothing where the file had no earlier one and goes.
// A kill among the put-back's renames is so finished by the next write or reading as one among
// the write's renames is (FinisciGiornale), and no theme is left with some files put back and
// the others of the failed write. The journal is replaced whole, or stays as it was (then the
// write's renames are finished instead): best effort, the failure that got here is the one the
// user hears of.
void NotaRipristino(const QDir& cartella, const QString& giornale,
                    const std::vector<ScritturaFile*>& file,
                    const std::vector<FilePrecedente>& precedenti, std::size_t rinominati) {
    QString righe;
    for (std::size_t i = 0; i < rinominati; ++i)
        righe += (precedenti[i].accantonato.isEmpty()
                      ? QString()
                      : cartella.relativeFilePath(precedenti[i].accantonato)) +
                 u'\t' + cartella.relativeFilePath(file[i]->percorso()) + u'\n';
    try {
        ScriviGiornale(giornale, righe);
    } catch (const Errore&) {
    }
}

// After a rename that failed: the first `rinominati` files, this write's, leave their places
// to the earlier files kept aside, or leave them empty as they were. Best effort: a file that
// cannot be put back stays as this write made it.
void RimettiPrecedenti(const std::vector<ScritturaFile*>& file,
                       std::vector<FilePrecedente>& precedenti, std::size_t rinominati) {
    for (std::size_t i = 0; i < rinominati; ++i) {
        const QString& percorso = file[i]->percorso();
        if (precedenti[i].accantonato.isEmpty()) {
            EliminaFileNormale(percorso);
            continue;
        }
        if (RinominaVoce(precedenti[i].accantonato, percorso) == 0)
            precedenti[i].accantonato.clear();
    }
}

constexpr auto PrefissoGiornale = "temi_in_corso";

// The guard's lock file is this name followed by ".lock".
QString PercorsoGuardia(const QString& cartellaShape) {
    return QDir(cartellaShape).filePath(QString::fromLatin1(PrefissoGiornale));
}

// The journals of the folder: those at the names derived from the guard's (NomiDerivati,
// "temi_in_corso.000000.lst"...), found by their names alone in a folder this account may
// write but not list, then those the folder's list shows beyond them (a random name, taken
// once every derived one was, or the names of earlier versions).
QStringList Giornali(const QDir& cartella) {
    QStringList giornali;
    for (const QString& nome :
         NomiDerivati(PercorsoGuardia(cartella.path()), QStringLiteral(".lst")))
        if (VoceEsiste(nome))
            giornali.append(nome);
    static const QRegularExpression giornale(
        QStringLiteral("^temi_in_corso(\\.[0-9a-f]{6}|\\.[0-9a-f]{8})?\\.lst$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (giornale.match(nome).hasMatch() && !giornali.contains(cartella.filePath(nome)))
            giornali.append(cartella.filePath(nome));
    return giornali;
}

// A free name for a write's journal, chosen within the turn once the dead writes' journals
// are put in order: the first derived name, unless a journal that could not be finished
// keeps it.
QString NomeGiornale(const QDir& cartella) {
    for (const QString& nome :
         NomiDerivati(PercorsoGuardia(cartella.path()), QStringLiteral(".lst")))
        if (!VoceEsiste(nome))
            return nome;
    QString nome;
    do {
        nome = cartella.filePath(
            QStringLiteral("%1.%2.lst")
                .arg(QString::fromLatin1(PrefissoGiornale))
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (VoceEsiste(nome));
    return nome;
}

// One line of a journal: a rename to make (`da` over `a`), or a file that goes (`a`, with no
// `da`). A write's lines name the earlier file kept aside too (`accantonato`, empty where the
// target had none); a put-back's (NotaRipristino), and those of earlier versions, do not.
// `da` is held (`tenuto`) once it is known for the dead write's own file: a living writer may
// have taken the name since the next write of the file removed it.
struct RigaGiornale {
    QString da;
    QString a;
    QString accantonato;
    bool scrittura = false;
    std::shared_ptr<FileTrattenuto> tenuto = std::make_shared<FileTrattenuto>();
};

// Whether the file a rename would put in place is still there, the dead write's: no living
// writer holds it.
bool DaPresente(const RigaGiornale& riga) {
    return !riga.da.isEmpty() && QFileInfo::exists(riga.da) &&
           (riga.tenuto->eAncora(riga.da) ||
            (riga.tenuto->trattieni(riga.da) && riga.tenuto->eAncora(riga.da)));
}

// Whether a write's rename was made: its target is no longer the earlier file kept aside, or,
// with none, is there. An earlier file that is gone tells nothing: the rename is taken as made.
bool RinominaFatta(const RigaGiornale& riga) {
    if (riga.accantonato.isEmpty())
        return QFileInfo::exists(riga.a);
    return !QFileInfo::exists(riga.accantonato) || !StessoFile(riga.a, riga.accantonato);
}

// Whether a write's rename not yet made would go over a file that a later write put in place
// since: the target is no longer the earlier file kept aside (nor, where the file system gave
// no second name, its copy), or is there where there was none.
bool PostoCambiato(const RigaGiornale& riga) {
    if (!riga.scrittura || !DaPresente(riga))
        return false;
    if (riga.accantonato.isEmpty())
        return QFileInfo::exists(riga.a);
    return QFileInfo::exists(riga.accantonato) && QFileInfo::exists(riga.a) &&
           !StessoFile(riga.a, riga.accantonato) && !StessiByte(riga.a, riga.accantonato);
}

// The themes (a file's name without its extension) that a later write has put in place since
// the journal was written: none of their renames is made, so that each keeps the later write's
// files, every one of them.
QStringList TemiCambiati(const std::vector<RigaGiornale>& righe) {
    QStringList temi;
    for (const RigaGiornale& riga : righe)
        if (PostoCambiato(riga))
            temi.append(QFileInfo(riga.a).completeBaseName());
    return temi;
}

// The most a journal may hold: a line of three names for each file of a write of every theme.
constexpr qint64 GiornaleMassimo = qint64{1} << 20;

// The files a theme may have: the shapefile's and the text it is made from.
bool NomeFileTema(const QString& nome) {
    static const QRegularExpression file(QStringLiteral("^.+\\.(shp|shx|dbf|cpg|prj|txt)$"));
    return NomeSemplice(nome) && file.match(nome).hasMatch();
}

// Whether `nome` is one of the names a write gives beside the theme file `a` (NomeTemporaneo's,
// NomeAccantonato's), ending with `fine`.
bool NomeAccanto(const QString& nome, const QString& a, QLatin1StringView fine) {
    static const QRegularExpression cifre(QStringLiteral("^\\.[0-9a-f]{6}$"));
    return NomeSemplice(nome) && nome.startsWith(a) && nome.endsWith(fine) &&
           cifre.match(nome.mid(a.size(), nome.size() - a.size() - fine.size())).hasMatch();
}

// Whether the names of a journal's line are those a write of the themes gives: a write's
// "temporary TAB target TAB file set aside (or nothing)"; a put-back's "file set aside (or
// nothing) TAB target"; an earlier version's "temporary TAB target".
bool RigaDiTema(const QStringList& nomi) {
    if ((nomi.size() != 2 && nomi.size() != 3) || !NomeFileTema(nomi[1]))
        return false;
    const QString& a = nomi[1];
    const bool temporaneo = NomeAccanto(nomi[0], a, QLatin1StringView(".tmp"));
    if (nomi.size() == 3)
        return temporaneo &&
               (nomi[2].isEmpty() || NomeAccanto(nomi[2], a, QLatin1StringView(".riserva")));
    return nomi[0].isEmpty() || temporaneo ||
           NomeAccanto(nomi[0], a, QLatin1StringView(".riserva"));
}

// Who may remove the file at `percorso`, in apertura_file.h's words.
QString ChiPuoEliminare(const QString& percorso) {
    if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(percorso))
        return QString::fromUtf8(testi_apertura::NonEliminabile)
            .arg(ostacolo->proprietario, ostacolo->motivo);
    return QString::fromUtf8(testi_apertura::Eliminabile);
}

// A journal found in the folder, as judged before anything it names is touched.
struct Giornale {
    enum class Esito {
        Assente,    // gone meanwhile
        Eseguibile, // a dead write's: finished or undone now
        Estraneo,   // no journal of the program's, or one naming what it never makes: left alone
        Sospeso,    // a dead write's that this account cannot put in order: left to its owner
    };
    Esito esito = Esito::Assente;
    std::vector<RigaGiornale> righe;
    QString avviso;       // Estraneo: why it is left alone
    QStringList temi;     // Sospeso: the themes it writes
    QString proprietario; // Sospeso: whose write it was
    QString motivo;       // Sospeso: why this account cannot finish it
};

Giornale Estraneo(const QString& avviso) {
    Giornale giornale;
    giornale.esito = Giornale::Esito::Estraneo;
    giornale.avviso = avviso;
    return giornale;
}

// The journal at `percorso`, read and judged. Opened without following a link or waiting on a
// FIFO, one name only, read within a bound; every name a plain name of the folder that a write
// of the themes gives; every file it names that stands in the folder a regular file. Then
// whether this account may rename and remove every one of them, the journal too.
Giornale LeggiGiornale(const QDir& cartella, const QString& percorso) {
    const QString nativo = QDir::toNativeSeparators(percorso);
    const auto nonEseguito = [&nativo](const QString& voce) {
        return voce + QLatin1Char(' ') + QString::fromUtf8(GiornaleTemiNonEseguito).arg(nativo);
    };
    const auto estraneo = [&](const QString& motivo) {
        return Estraneo(
            QString::fromUtf8(GiornaleTemiEstraneo)
                .arg(nativo, ProprietarioFile(percorso), motivo, ChiPuoEliminare(percorso)));
    };
    QFile lettura;
    if (!ApriFileNormale(lettura, percorso, QIODevice::ReadOnly, Collegamento::Rifiuta)) {
        const int numero = errno;
        if (!VoceEsiste(percorso))
            return {};
        if (const QString voce = VoceNonApribile(percorso, Collegamento::Rifiuta); !voce.isEmpty())
            return Estraneo(nonEseguito(voce));
        return Estraneo(QString::fromUtf8(GiornaleTemiIlleggibile)
                            .arg(nativo, ProprietarioFile(percorso), MotivoSistema(numero)));
    }
#ifndef Q_OS_WIN
    struct stat aperto {};
    if (::fstat(lettura.handle(), &aperto) != 0 || aperto.st_nlink != 1)
        return estraneo(QStringLiteral("ha pi\u00F9 di un nome"));
#endif
    const std::optional<QByteArray> contenuto = LeggiTuttoEntro(lettura, GiornaleMassimo);
    if (!contenuto)
        return Estraneo(
            QString::fromUtf8(testi_apertura::TroppoGrande).arg(nativo).arg(GiornaleMassimo >> 20) +
            QLatin1Char(' ') + ChiPuoEliminare(percorso));
    Giornale giornale;
    giornale.esito = Giornale::Esito::Eseguibile;
    const QStringList testi = QString::fromUtf8(*contenuto).split(u'\n');
    for (qsizetype numero = 0; numero < testi.size(); ++numero) {
        const QString& testo = testi[numero];
        // The last line ends with the file.
        if (testo.isEmpty() && numero == testi.size() - 1)
            continue;
        const QStringList nomi = testo.split(u'\t');
        if (!RigaDiTema(nomi)) {
            // The name that is none of the folder's, or the target that is no theme's file,
            // where there is one; else the whole line.
            QString nominato = nomi.size() > 1 && !NomeFileTema(nomi[1])
                                   ? nomi[1]
                                   : QString(testo).replace(u'\t', u' ');
            for (const QString& nome : nomi)
                if (!nome.isEmpty() && !NomeSemplice(nome)) {
                    nominato = nome;
                    break;
                }
            return estraneo(QString::fromUtf8(GiornaleTemiRigaEstranea)
                                .arg(numero + 1)
                                .arg(nominato.left(200)));
        }
        RigaGiornale riga;
        riga.da = nomi[0].isEmpty() ? QString() : cartella.filePath(nomi[0]);
        riga.a = cartella.filePath(nomi[1]);
        riga.scrittura = nomi.size() == 3;
        if (riga.scrittura && !nomi[2].isEmpty())
            riga.accantonato = cartella.filePath(nomi[2]);
        const QString tema = QFileInfo(nomi[1]).completeBaseName();
        if (!giornale.temi.contains(tema))
            giornale.temi.append(tema);
        giornale.righe.push_back(riga);
    }
    // A dead write's files are regular files: anything else at a name it gives was put there
    // by someone else, and is neither followed nor removed.
    QStringList nominati;
    for (const RigaGiornale& riga : giornale.righe)
        for (const QString& nome : {riga.da, riga.a, riga.accantonato})
            if (!nome.isEmpty() && VoceAl(nome) != VoceAlNome::Assente)
                nominati.append(nome);
    for (const QString& nome : nominati)
        if (VoceAl(nome) == VoceAlNome::Altro)
            return Estraneo(nonEseguito(VoceNonApribile(nome, Collegamento::Rifiuta)));
    // Finishing a dead write renames and removes these files and the journal: where any of them
    // may not be, none is touched, so that the theme is left as the dead write left it.
    nominati.prepend(percorso);
    for (const QString& nome : nominati)
        if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(nome)) {
            giornale.esito = Giornale::Esito::Sospeso;
            giornale.proprietario = ProprietarioFile(percorso);
            giornale.motivo = ostacolo->motivo;
            break;
        }
    return giornale;
}

// A write whose temporary file of a rename not yet made is gone cannot be finished: every
// earlier file back at its place and every file of the write that had none removed.
void AnnullaGiornale(const std::vector<RigaGiornale>& righe) {
    for (const RigaGiornale& riga : righe) {
        if (!riga.scrittura)
            continue;
        if (riga.accantonato.isEmpty()) {
            if (!DaPresente(riga))
                EliminaFileNormale(riga.a);
        } else if (QFileInfo::exists(riga.accantonato)) {
            // A second name of the file still in place goes; a rename of it over that
            // place would leave both names.
            if (StessoFile(riga.accantonato, riga.a))
                EliminaFileNormale(riga.accantonato);
            else
                RinominaTema(riga.accantonato, riga.a);
        }
    }
}

// The renames a journal notes that a kill left undone, then the journal removed. Written whole
// before the first rename: every temporary file it names was complete, and those still there
// are the renames a kill left undone; a rename is made only over the file the dead write left
// there: a theme that a later write has put in place since keeps that write's files
// (TemiCambiati). A write whose temporary of a rename not yet made is gone (taken away,
// as a rename that fails finds it, or removed as a dead writer's by the next write of the
// file) is undone. A put-back's line with no file to rename is a file that had no earlier
// one: it goes. What the journal names of the dead write and is left over goes with it.
void FinisciGiornale(const std::vector<RigaGiornale>& righe, const QString& giornale) {
    const bool annulla = std::any_of(righe.begin(), righe.end(), [](const RigaGiornale& riga) {
        return riga.scrittura && !riga.da.isEmpty() && !DaPresente(riga) && !RinominaFatta(riga);
    });
    if (annulla)
        AnnullaGiornale(righe);
    const QStringList cambiati = TemiCambiati(righe);
    for (const RigaGiornale& riga : righe) {
        if (annulla && riga.scrittura)
            continue;
        if (riga.da.isEmpty())
            EliminaFileNormale(riga.a);
        else if (DaPresente(riga) && !cambiati.contains(QFileInfo(riga.a).completeBaseName()))
            RinominaTema(riga.da, riga.a);
    }
    EliminaFileNormale(giornale);
    for (const RigaGiornale& riga : righe) {
        if (DaPresente(riga))
            EliminaFileNormale(riga.da);
        if (!riga.accantonato.isEmpty())
            EliminaFileNormale(riga.accantonato);
    }
}

// What the journals of a folder left as they were found.
struct Riordino {
    std::vector<Giornale> lasciati; // Estraneo or Sospeso
    QStringList nomi;               // the files those name, which stay with them

    // The themes a dead write left to its owner.
    QStringList Sospesi() const {
        QStringList temi;
        for (const Giornale& giornale : lasciati)
            if (giornale.esito == Giornale::Esito::Sospeso)
                temi += giornale.temi;
        return temi;
    }
};

// The themes of a journal left to its owner, as the words name them.
QString NomiTemi(const QStringList& temi) {
    QStringList nomi;
    for (const QString& tema : temi)
        nomi.append(u'"' + tema + u'"');
    return nomi.join(QStringLiteral(", "));
}

QString TestoSospeso(const char* testo, const Giornale& giornale, const QDir& cartella) {
    return QString::fromUtf8(testo).arg(NomiTemi(giornale.temi),
                                        QDir::toNativeSeparators(cartella.path()),
                                        giornale.proprietario, giornale.motivo);
}

// Every journal that the folder holds, finished or undone where it is a dead write's that this
// account may put in order, else left as it is: called where no write of the themes can be
// among its renames (within their turn, or alone among the writers).
Riordino FinisciGiornali(const QDir& cartella) {
    Riordino riordino;
    for (const QString& percorso : Giornali(cartella)) {
        Giornale giornale = LeggiGiornale(cartella, percorso);
        if (giornale.esito == Giornale::Esito::Assente)
            continue;
        if (giornale.esito == Giornale::Esito::Eseguibile) {
            FinisciGiornale(giornale.righe, percorso);
            continue;
        }
        for (const RigaGiornale& riga : giornale.righe)
            riordino.nomi << riga.da << riga.accantonato;
        riordino.lasciati.push_back(std::move(giornale));
    }
    return riordino;
}

// How long a write waits for the guard among the writers: one putting the folder in order
// holds it alone for a few renames and removals.
constexpr auto AttesaGuardia = std::chrono::milliseconds(5000);

} // namespace

ScritturaTemi::ScritturaTemi(const QString& cartellaShape) : cartella_(cartellaShape) {
    // What a dead write left to its owner stops only a write of its themes (ConfermaTemi).
    RiordinaTemi(cartella_);
    const QString guardia = PercorsoGuardia(cartella_);
    guardia_ = BloccoFile(guardia, BloccoFile::Modo::Condiviso, AttesaGuardia);
    // Where the file system takes no locks there is no guard to hold: the writes go on as they
    // did before there was one.
    if (!guardia_.Preso() && guardia_.esito() != BloccoFile::Esito::SenzaBlocchi) {
        const QString blocco = BloccoFile::PercorsoBlocco(guardia);
        // A guard whose file cannot be made on a full disk is the full disk's failure.
        if (guardia_.esito() == BloccoFile::Esito::NonDisponibile)
            ErroreScrittura(blocco, MotivoFileBlocco(blocco, true),
                            guardia_.DiscoPieno() || DiscoSenzaSpazio(blocco));
        NonScrivibile(blocco);
    }
}

TurnoTemi::TurnoTemi(const QString& cartellaShape) {
    const QString cartella = QDir::cleanPath(cartellaShape);
    const QString occupati =
        QString::fromUtf8(TemiOccupati).arg(QDir::toNativeSeparators(cartella));
    // TurnoFile names its own path where the turn stays held: the user hears of the folder.
    const QString turno = QDir(cartella).filePath(QStringLiteral("temi_in_corso.turno"));
    try {
        turno_.emplace(turno, QString::fromUtf8(TemiOccupati));
    } catch (const Errore& errore) {
        if (errore.descrizione() ==
            QString::fromUtf8(TemiOccupati).arg(QDir::toNativeSeparators(turno)))
            throw Errore(errore.numero(), occupati);
        throw;
    }
    if (!CartellaScrivibile(QFileInfo(cartella).absolutePath()))
        return;
    try {
        turnoPrecedente_.emplace(cartella, QString::fromUtf8(TemiOccupati));
    } catch (const Errore& errore) {
        if (errore.descrizione() == occupati)
            throw;
    }
}

void ConfermaTemi(const ScritturaTemi& scrittura, const std::vector<ScritturaFile*>& file) {
    for (ScritturaFile* f : file)
        f->completa();
    // Taken once the files are whole, so that another copy waits for renames alone.
    const TurnoTemi turno(scrittura.cartella());
    const QDir cartella(scrittura.cartella());
    // Within the turn every journal found is a dead write's: it is finished, or undone, before
    // this write looks at the files, so that it is never finished over them later. Readers
    // and other writers may hold the guard meanwhile: only the turn keeps renames apart.
    const Riordino riordino = FinisciGiornali(cartella);
    for (const ScritturaFile* f : file) {
        // The journal names only what the next reading acts on (RigaDiTema).
        const QString nome = cartella.relativeFilePath(f->percorso());
        if (!NomeFileTema(nome))
            NonScrivibile(f->percorso());
        for (const Giornale& giornale : riordino.lasciati)
            if (giornale.esito == Giornale::Esito::Sospeso &&
                giornale.temi.contains(QFileInfo(nome).completeBaseName()))
                throw Errore(75, TestoSospeso(TemiInSospesoScrittura, giornale, cartella));
        // A link or a FIFO put at a theme's name is never copied, opened or replaced.
        if (VoceAl(f->percorso()) == VoceAlNome::Altro)
            throw Errore(75, VoceNonApribile(f->percorso(), Collegamento::Rifiuta) +
                                 QStringLiteral(" I temi non sono stati cambiati."));
    }
    Osserva(0);
    const QString giornale = NomeGiornale(cartella);
    std::vector<FilePrecedente> precedenti(file.size());
    const auto rimuoviAccantonati = [&precedenti] {
        for (const FilePrecedente& precedente : precedenti)
            if (!precedente.accantonato.isEmpty())
                EliminaFileNormale(precedente.accantonato);
    };
    try {
        for (std::size_t i = 0; i < file.size(); ++i)
            if (QFileInfo::exists(file[i]->percorso()))
                Accantona(file[i]->percorso(), precedenti[i]);
    } catch (const Errore&) {
        rimuoviAccantonati();
        throw;
    }
    {
        // Each rename with the earlier file kept aside, so that a write that cannot be
        // finished is undone (FinisciGiornale).
        QString righe;
        for (std::size_t i = 0; i < file.size(); ++i)
            righe += cartella.relativeFilePath(file[i]->temporaneo()) + u'\t' +
                     cartella.relativeFilePath(file[i]->percorso()) + u'\t' +
                     (precedenti[i].accantonato.isEmpty()
                          ? QString()
                          : cartella.relativeFilePath(precedenti[i].accantonato)) +
                     u'\n';
        try {
            ScriviGiornale(giornale, righe);
        } catch (const Errore&) {
            rimuoviAccantonati();
            throw;
        }
    }
    std::size_t rinominati = 0;
    try {
        for (ScritturaFile* f : file) {
            f->conferma();
            Osserva(static_cast<int>(++rinominati));
        }
    } catch (const Errore&) {
        NotaRipristino(cartella, giornale, file, precedenti, rinominati);
        RimettiPrecedenti(file, precedenti, rinominati);
        EliminaFileNormale(giornale);
        rimuoviAccantonati();
        throw;
    }
    EliminaFileNormale(giornale);
    rimuoviAccantonati();
}

TemiRiordinati RiordinaTemi(const QString& cartellaShape) {
    const QDir cartella(cartellaShape);
    // Alone, or not at all: the temporary files and journal of a write that runs are not told
    // apart from a killed one's, and a write holds the guard before it begins any file.
    const QString percorsoGuardia = PercorsoGuardia(cartellaShape);
    const BloccoFile guardia(percorsoGuardia, BloccoFile::Modo::Esclusivo);
    if (guardia.esito() == BloccoFile::Esito::Occupato)
        return {};
    if (guardia.esito() == BloccoFile::Esito::NonDisponibile) {
        // No write can run where the guard's file cannot be made; but a journal left here
        // cannot be finished either, and its themes may be mixed.
        if (!Giornali(cartella).isEmpty())
            ErroreScrittura(BloccoFile::PercorsoBlocco(percorsoGuardia), QString(),
                            guardia.DiscoPieno());
        return {};
    }
    const Riordino riordino = FinisciGiornali(cartella);
    // The earlier files a write killed before its journal set aside go too.
    static const QRegularExpression temporaneo(QStringLiteral("^.+\\.[0-9a-f]{6}\\.(tmp|riserva)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Only regular files: a link at such a name is someone else's, and stays.
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden))
        if (temporaneo.match(nome).hasMatch() && !riordino.nomi.contains(cartella.filePath(nome)) &&
            VoceAl(cartella.filePath(nome)) == VoceAlNome::File)
            EliminaFileNormale(cartella.filePath(nome));
    TemiRiordinati esito;
    esito.sospesi = riordino.Sospesi();
    for (const Giornale& giornale : riordino.lasciati)
        esito.avvisi.append(giornale.esito == Giornale::Esito::Sospeso
                                ? TestoSospeso(TemiInSospesoLettura, giornale, cartella)
                                : giornale.avviso);
    return esito;
}

void RiordinaCartellaShape(const QString& cartellaShape) {
    const TemiRiordinati esito = RiordinaTemi(cartellaShape);
    if (!esito.avvisi.isEmpty())
        throw Errore(75, esito.avvisi.join(u'\n'));
}

namespace prova {

void OsservaConfermaTemi(std::function<void(int rinominati)> osserva) {
    const std::lock_guard<std::mutex> blocco(OsservatoreBloccato);
    Osservatore = std::move(osserva);
}

} // namespace prova

QString CartellaShape(const QString& cartellaProgramma) {
    const QString cartella = QDir(cartellaProgramma).filePath(QStringLiteral("shape"));
    if (!CreaCartella(cartella))
        throw Errore(76, QString::fromUtf8(TestoPercorsoNonTrovato) +
                             QDir::toNativeSeparators(cartella));
    return cartella;
}

void ScriviRigaPunto(ScritturaTesto& canale, const QString& nome, double x, double y, double valore,
                     float altezza, float rotazione, std::int32_t colore, const QString& tipo) {
    canale.scriviRiga(QStringList{nome, NumeroGenerale(x), NumeroGenerale(y),
                                  NumeroGenerale(valore), NumeroGenerale(altezza),
                                  NumeroGenerale(rotazione), QString::number(colore), tipo}
                          .join(u'\t'));
}

double NumeroCampoTema(QStringView campo) {
    qsizetype i = 0;
    while (i < campo.size() && (campo[i] == u' ' || campo[i] == u'\t'))
        ++i;
    const qsizetype inizio = i;
    if (i < campo.size() && (campo[i] == u'-' || campo[i] == u'+'))
        ++i;
    bool cifre = false;
    while (i < campo.size() && campo[i].isDigit() && campo[i].unicode() < 128) {
        ++i;
        cifre = true;
    }
    if (i < campo.size() && campo[i] == u'.') {
        ++i;
        while (i < campo.size() && campo[i].isDigit() && campo[i].unicode() < 128) {
            ++i;
            cifre = true;
        }
    }
    if (!cifre)
        return 0;
    // The runtime writes values below 1e-4 or from 1e15 with an exponent ("5E-05"): without it
    // they would read as another number.
    if (i < campo.size() && (campo[i] == u'E' || campo[i] == u'e')) {
        qsizetype j = i + 1;
        if (j < campo.size() && (campo[j] == u'-' || campo[j] == u'+'))
            ++j;
        const qsizetype primaCifra = j;
        while (j < campo.size() && campo[j].isDigit() && campo[j].unicode() < 128)
            ++j;
        if (j > primaCifra)
            i = j;
    }
    // What was scanned is plain ASCII: read where it stands, without a text of its own.
    std::string numero;
    numero.reserve(static_cast<std::size_t>(i - inizio));
    for (qsizetype k = inizio; k < i; ++k)
        if (campo[k] != u'+')
            numero.push_back(static_cast<char>(campo[k].unicode()));
    double valore = 0;
    const auto esito = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    return esito.ec == std::errc() && std::isfinite(valore) ? valore : 0;
}

void ScriviShpPunti(const QString& cartella, const QString& fileTesto, const QString& base) {
    ScriviShp(cartella, fileTesto, base, SHPT_POINT, CampiPunti, ScriviPunto);
}

void ScriviShpLinee(const QString& cartella, const QString& fileTesto, const QString& base) {
    ScriviShp(cartella, fileTesto, base, SHPT_ARC, CampiLinee, ScriviLinea);
}

ShapefileTema PreparaShpPunti(const QString& cartella, ScritturaTesto& testo, const QString& base) {
    return PreparaShpDaTesto(cartella, testo, base, SHPT_POINT, CampiPunti, ScriviPunto);
}

ShapefileTema PreparaShpLinee(const QString& cartella, ScritturaTesto& testo, const QString& base) {
    return PreparaShpDaTesto(cartella, testo, base, SHPT_ARC, CampiLinee, ScriviLinea);
}

} // namespace gravo
