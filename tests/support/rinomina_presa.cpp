// Tests: a stand-in for the C library's renames, preloaded (LD_PRELOAD) into a child process of
// the tests, that stages another program making a file at a name in the instant before a rename
// onto it: GRAVO_RINOMINA_PRESA: before each rename onto a path that ends with it and where
// nothing is yet, a file of someone else's ("altrui") is made at that path. Every other call
// goes to the C library at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Rinomina = int (*)(const char*, const char*);
using RinominaDa = int (*)(int, const char*, int, const char*);
using RinominaDa2 = int (*)(int, const char*, int, const char*, unsigned int);

template <typename Funzione> Funzione Sotto(const char* nome) {
    return reinterpret_cast<Funzione>(::dlsym(RTLD_NEXT, nome));
}

// The other program's file at `nuovo` (relative to the folder `da`), where the name is one of
// those and free.
void PrendiNome(int da, const char* nuovo) {
    const char* fine = std::getenv("GRAVO_RINOMINA_PRESA");
    if (fine == nullptr || *fine == '\0' || nuovo == nullptr)
        return;
    const std::size_t lunghezza = std::strlen(nuovo);
    const std::size_t coda = std::strlen(fine);
    if (lunghezza < coda || std::strcmp(nuovo + lunghezza - coda, fine) != 0)
        return;
    const int fd = ::openat(da, nuovo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    constexpr char Contenuto[] = "altrui\n";
    (void)::write(fd, Contenuto, sizeof Contenuto - 1);
    ::close(fd);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int rename(const char* vecchio, const char* nuovo) {
    PrendiNome(AT_FDCWD, nuovo);
    return Sotto<Rinomina>("rename")(vecchio, nuovo);
}

__attribute__((visibility("default"))) int renameat(int da, const char* vecchio, int a,
                                                    const char* nuovo) {
    PrendiNome(a, nuovo);
    return Sotto<RinominaDa>("renameat")(da, vecchio, a, nuovo);
}

__attribute__((visibility("default"))) int renameat2(int da, const char* vecchio, int a,
                                                     const char* nuovo, unsigned int modi) {
    PrendiNome(a, nuovo);
    return Sotto<RinominaDa2>("renameat2")(da, vecchio, a, nuovo, modi);
}

} // extern "C"
