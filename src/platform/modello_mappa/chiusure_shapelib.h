// What releases shapelib's handles, for std::unique_ptr: the open .shp, the open .dbf and a
// shape read from the file.
#pragma once

#include <shapefil.h>

namespace gravo {

struct ChiudiShp {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct ChiudiDbf {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct DistruggiOggetto {
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};

} // namespace gravo
