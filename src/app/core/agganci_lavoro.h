// The steps of the job commands that belong to other parts of the program: the tables of a new
// job, the settings and format check of an opened one, and the general-data form that a new
// job opens on its parameters page. Each is a function that the part owning it provides.
#pragma once

#include <functional>

namespace gravo {

namespace db {
class Database;
}

struct AgganciLavoro {
    // Creates the tables, indexes and first rows of a job in a database just created. Without
    // it no new job can be made, and the new-job command stays disabled.
    std::function<void(db::Database&)> CreaTabelleBase;
    // The settings and format check of a job that has just become the open job (DbLavoro and
    // PercorsoLavoro set). Without it the job is taken as it is.
    std::function<void()> ControllaVersione;
    // The general-data form, modal, on the page that ValoreScambio names ("Parametri").
    // Without it the new job is left with its first rows.
    std::function<void()> MostraDatiGenerali;
};

} // namespace gravo
