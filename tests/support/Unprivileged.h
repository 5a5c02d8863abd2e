#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <functional>

// The answer as a user without privileges gets it. Permission bits do not stop root, so as root the
// question is asked in a child process of user nobody; the folders it needs must let that user in.
inline bool unprivileged(const std::function<bool()>& ask) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0) return ask();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::_exit(!dropped ? 2 : ask() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        ADD_FAILURE() << "no unprivileged answer";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}
