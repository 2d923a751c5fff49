// Tests: a stand-in for the C library's link, preloaded (LD_PRELOAD) into a child process of the
// tests, that stages another writer taking a free name in the instant between its choice and
// its use: at the first second name made of a file whose path ends with GRAVO_NOME_PRESO, a file
// of someone else's ("altrui") is made at that name just before the link, which then finds it
// taken. Every other call goes to the C library at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

using Collega = int (*)(const char*, const char*);
using CollegaDa = int (*)(int, const char*, int, const char*, int);

std::atomic<bool> fatto{false};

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

} // extern "C"
