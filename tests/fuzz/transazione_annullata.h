// A plain transaction that the target always rolls back: every input finds the database as the
// target made it. BEGIN and ROLLBACK, rather than a savepoint, so that an input that writes
// nothing costs no write to the log and no sync.
#pragma once

#include "platform/db/database.h"

namespace gravo::fuzz {

class TransazioneAnnullata {
public:
    explicit TransazioneAnnullata(db::Database& database) : database_(database) {
        database_.Execute(QStringLiteral("BEGIN"));
    }
    ~TransazioneAnnullata() { database_.Execute(QStringLiteral("ROLLBACK")); }
    TransazioneAnnullata(const TransazioneAnnullata&) = delete;
    TransazioneAnnullata& operator=(const TransazioneAnnullata&) = delete;

private:
    db::Database& database_;
};

} // namespace gravo::fuzz
