// The mesh builder's large arrays are read all over, at random, through the whole run. Backed by
// large memory pages, where the system hands them out on request, they cost far fewer page
// faults when first written and far fewer address-translation misses afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace gravo {

// Asks for large pages behind the whole pages of [inizio, inizio + byte) not yet written. A
// request the system does not know is simply not granted.
void ChiediPagineGrandi(const void* inizio, std::size_t byte);

// The room a vector has reserved: call right after reserving, before it is filled.
template <class T> void ChiediPagineGrandi(const std::vector<T>& valori) {
    ChiediPagineGrandi(valori.data(), valori.capacity() * sizeof(T));
}

// Room for `altri` more values in a vector that grows one value at a time: when it is full,
// its values move to a block twice as large, asked for large pages before they are written.
template <class T> void FaiPosto(std::vector<T>& valori, std::size_t altri) {
    if (valori.capacity() - valori.size() >= altri)
        return;
    std::vector<T> nuovi;
    nuovi.reserve(std::max({2 * valori.capacity(), valori.size() + altri, std::size_t{64}}));
    ChiediPagineGrandi(nuovi);
    for (T& v : valori)
        nuovi.push_back(std::move(v));
    valori.swap(nuovi);
}

} // namespace gravo
