// Tests: this process as another account for a scope, its saved user id kept root, which gives
// root back at the scope's end. For the library's tests, where the whole of one account's work
// is a few calls; the program's copies under other accounts are child processes (due_account.h).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <grp.h>
#include <unistd.h>

namespace gravo::prova {

// The account `utente` in the group of the same number alone, until the end of the scope. Every
// thread of the process changes with it.
class ComeUtente {
public:
    explicit ComeUtente(uid_t utente) : ComeUtente(utente, {static_cast<gid_t>(utente)}) {}
    // The same in the groups `gruppi`, the first its own: an office's shared group beside it.
    ComeUtente(uid_t utente, const std::vector<gid_t>& gruppi) {
        gruppi_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        ::getgroups(static_cast<int>(gruppi_.size()), gruppi_.data());
        EXPECT_EQ(::setgroups(gruppi.size(), gruppi.data()), 0);
        EXPECT_EQ(::setresgid(gruppi.front(), gruppi.front(), 0), 0);
        EXPECT_EQ(::setresuid(utente, utente, 0), 0);
    }
    ~ComeUtente() {
        EXPECT_EQ(::setresuid(0, 0, 0), 0);
        EXPECT_EQ(::setresgid(0, 0, 0), 0);
        EXPECT_EQ(::setgroups(gruppi_.size(), gruppi_.data()), 0);
    }
    ComeUtente(const ComeUtente&) = delete;
    ComeUtente& operator=(const ComeUtente&) = delete;

private:
    std::vector<gid_t> gruppi_;
};

} // namespace gravo::prova
