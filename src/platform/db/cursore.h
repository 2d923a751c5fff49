// The inside of a Recordset: its fields and its position. A table recordset and a snapshot
// implement it; what only a table can do fails on a snapshot as DAO failed (3251 for Seek and
// Index, 3027 for writing).
#pragma once

#include "platform/db/field.h"
#include "platform/db/sorgente_valori.h"
#include "platform/db/tipi_dao.h"

#include <memory>
#include <vector>

namespace gravo::db {

class Cursore : public SorgenteValori, public std::enable_shared_from_this<Cursore> {
public:
    ~Cursore() override = default;

    std::vector<Field>& Campi();
    int Posizione(const QString& nome) const; // 3265 when no field has the name
    void Chiudi() { chiuso_ = true; }
    void VerificaAperto() const; // 3420 once closed

    virtual TipoRecordset Tipo() const = 0;
    virtual QString Nome() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual bool Eof() const = 0;
    virtual bool Bof() const = 0;
    virtual long RecordCount() const = 0;

    virtual QString Indice() const;
    virtual void ImpostaIndice(const QString& nome);
    virtual void Seek(const QString& confronto, const QVariantList& chiave);
    virtual bool NoMatch() const;
    virtual void AddNew();
    virtual void Edit();
    virtual void Update();
    virtual void CancelUpdate();
    virtual void Delete();
    virtual int EditMode() const { return 0; }

protected:
    // Builds the Fields; called once the cursor is owned by a shared_ptr.
    void CreaCampi(const std::vector<DefinizioneCampo>& definizioni);
    const std::vector<DefinizioneCampo>& Definizioni() const { return definizioni_; }

private:
    std::vector<DefinizioneCampo> definizioni_;
    std::vector<Field> campi_;
    bool chiuso_ = false;
};

} // namespace gravo::db
