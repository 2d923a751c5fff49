// What a Field of a recordset asks its recordset: the value of the current record, or of the
// record being added or edited, and the assignment of a new one.
#pragma once

#include <QVariant>

namespace gravo::db {

class SorgenteValori {
public:
    virtual ~SorgenteValori() = default;
    virtual QVariant Valore(int posizione) const = 0;
    virtual void ImpostaValore(int posizione, const QVariant& valore) = 0;
};

} // namespace gravo::db
