#pragma once

#include <QFileInfo>
#include <QString>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <functional>

// A full disk for one test: the work runs in a child process, where limitFileSize() stops every file
// the process writes from growing past the size a given file has now. Returns the child's exit code
// (what the work returned; 100 when it threw; -1 when it died).
inline int inChildProcess(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
        int code = 100;
        try {
            code = work();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void limitFileSize(const QString& nativePath) {
    const rlim_t size = rlim_t(QFileInfo(nativePath).size());
    struct rlimit limit = {size, size};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
