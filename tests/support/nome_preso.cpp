// Tests: a stand-in for some calls of the C library, preloaded (LD_PRELOAD) into a child process
// of the tests, that stages other writers acting on a name in the instant between two calls of
// the program's:
// - GRAVO_NOME_PRESO: at the first second name made of a file whose path ends with it, a file of
//   someone else's ("altrui") is made at that name just before the link, which then finds it
//   taken;
// - GRAVO_TEMPORANEO_SOSTITUITO: the first file whose name ends with it and that is locked
//   (flock) or opened again by name after its making is removed, and someone else's file made
//   at its name, just before that call: a writer cleaning up, then a third one.
// Every other call goes to the C library at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Collega = int (*)(const char*, const char*);
using CollegaDa = int (*)(int, const char*, int, const char*, int);

using Apri = int (*)(const char*, int, ...);
using ApriDa = int (*)(int, const char*, int, ...);
using Blocca = int (*)(int, int);

std::atomic<bool> fatto{false};
std::atomic<bool> sostituito{false};

bool FinisceCon(const char* testo, const char* fine) {
    const std::size_t lunghezza = std::strlen(testo);
    const std::size_t coda = std::strlen(fine);
    return lunghezza >= coda && std::strcmp(testo + lunghezza - coda, fine) == 0;
}

// The other writer's file, at `nuovo`, once.
void PrendiNome(const char* vecchio, const char* nuovo) {
    const char* fine = std::getenv("GRAVO_NOME_PRESO");
    if (fine == nullptr || *fine == '\0' || vecchio == nullptr || nuovo == nullptr ||
        !FinisceCon(vecchio, fine) || fatto.exchange(true))
        return;
    const int fd = ::open(nuovo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    constexpr char Contenuto[] = "altrui\n";
    (void)::write(fd, Contenuto, sizeof Contenuto - 1);
    ::close(fd);
}

template <typename Funzione> Funzione Sotto(const char* nome) {
    return reinterpret_cast<Funzione>(::dlsym(RTLD_NEXT, nome));
}

void FileAltrui(const char* nome) {
    const int fd = Sotto<Apri>("open")(nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    constexpr char Contenuto[] = "altrui\n";
    (void)::write(fd, Contenuto, sizeof Contenuto - 1);
    ::close(fd);
}

// The file at `nome` removed and another's made there, once, where the name is one of those.
void SostituisciTemporaneo(const char* nome) {
    const char* fine = std::getenv("GRAVO_TEMPORANEO_SOSTITUITO");
    if (fine == nullptr || *fine == '\0' || nome == nullptr || !FinisceCon(nome, fine) ||
        sostituito.exchange(true))
        return;
    ::unlink(nome);
    FileAltrui(nome);
}

void SostituisciAperto(int fd) {
    if (std::getenv("GRAVO_TEMPORANEO_SOSTITUITO") == nullptr || sostituito.load())
        return;
    char collegamento[64];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
    char nome[PATH_MAX] = {};
    const ssize_t lunghezza = ::readlink(collegamento, nome, sizeof nome - 1);
    if (lunghezza > 0)
        SostituisciTemporaneo(nome);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int link(const char* vecchio, const char* nuovo) {
    PrendiNome(vecchio, nuovo);
    return Sotto<Collega>("link")(vecchio, nuovo);
}

__attribute__((visibility("default"))) int linkat(int da, const char* vecchio, int a,
                                                  const char* nuovo, int modo) {
    PrendiNome(vecchio, nuovo);
    return Sotto<CollegaDa>("linkat")(da, vecchio, a, nuovo, modo);
}

__attribute__((visibility("default"))) int flock(int fd, int operazione) {
    SostituisciAperto(fd);
    return Sotto<Blocca>("flock")(fd, operazione);
}

// open's and openat's own variants: the rights come only with O_CREAT, which makes a file.
#define GRAVO_APRI(simbolo, Funzione, ...)                                                   \
    va_list argomenti;                                                                        \
    va_start(argomenti, modi);                                                                \
    const int permessi = (modi & O_CREAT) != 0 ? va_arg(argomenti, int) : 0;                  \
    va_end(argomenti);                                                                        \
    if ((modi & O_CREAT) == 0)                                                                \
        SostituisciTemporaneo(nome);                                                          \
    return Sotto<Funzione>(simbolo)(__VA_ARGS__ nome, modi, permessi)

__attribute__((visibility("default"))) int open(const char* nome, int modi, ...) {
    GRAVO_APRI("open", Apri, );
}

__attribute__((visibility("default"))) int open64(const char* nome, int modi, ...) {
    GRAVO_APRI("open64", Apri, );
}

__attribute__((visibility("default"))) int openat(int da, const char* nome, int modi, ...) {
    GRAVO_APRI("openat", ApriDa, da, );
}

__attribute__((visibility("default"))) int openat64(int da, const char* nome, int modi, ...) {
    GRAVO_APRI("openat64", ApriDa, da, );
}

} // extern "C"
