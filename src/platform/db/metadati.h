// The schema of a database file as DAO sees it: tables with their fields (type, size, empty
// text, counter) and indexes, kept in SQLite's schema plus the layer's own tables
// `_gravo_campi` and `_gravo_indici`. A table that another program created without them is
// read from SQLite's declared types alone.
#pragma once

#include "platform/db/tipi_dao.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace gravo::db {

class Connessione;

// The program's tables, in alphabetical order (letter case ignored).
QStringList NomiTabelle(Connessione& connessione);
// The name of the table as created, found without regard to case; none when absent.
std::optional<QString> NomeTabella(Connessione& connessione, const QString& nome);
// Fields in column order and indexes; ErroreDb 3078 when the table is absent.
DefinizioneTabella CaricaTabella(Connessione& connessione, const QString& nome);
// The same, kept by the connection for the recordsets opened on the table: read again once the
// schema has changed, through this connection or another, or this connection rolled back.
DefinizioneTabella CaricaTabellaMemorizzata(Connessione& connessione, const QString& nome);
// The definitions of the tables named, as the connection keeps them; ErroreDb 3078 when one is
// absent. Their version is -1 (none to adopt) when the schema's could not be read.
DefinizioniFile LeggiDefinizioni(Connessione& connessione, const QStringList& tabelle);
// Keeps `definizioni`, read from a copy of this very file, as this connection's own, so that its
// recordsets need not read them again; nothing is kept when the schema's version is not the one
// they were read at, or a transaction is open.
void AdottaDefinizioni(Connessione& connessione, const DefinizioniFile& definizioni);

// Each runs in a savepoint of its own: it is done whole or not at all.
void CreaTabella(const std::shared_ptr<Connessione>& connessione,
                 const DefinizioneTabella& tabella);
void EliminaTabella(const std::shared_ptr<Connessione>& connessione, const QString& nome);
void AggiungiCampo(const std::shared_ptr<Connessione>& connessione, const QString& tabella,
                   const DefinizioneCampo& campo);
void AggiungiIndice(const std::shared_ptr<Connessione>& connessione, const QString& tabella,
                    DefinizioneIndice indice);

} // namespace gravo::db
