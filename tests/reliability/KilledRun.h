#pragma once

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// How a run in a child process ended.
enum class ChildEnd { Killed, Finished, Failed };

// Runs `work` in a child process and waits for it: Killed when SIGKILL ended it (the engine's
// fault seam, armed by the work, cuts a process that way, as a power cut would), Finished when
// the work ran to its end, Failed when it threw or the child ended in any other way. The child
// leaves without the parent's exit work: its copies of the parent's temporary folders and open
// files are the parent's to clear. Close every connection before calling this, so that the
// child opens the project itself.
inline ChildEnd RunInChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 1;
        }
        std::_Exit(code);
    }
    if (child < 0) return ChildEnd::Failed;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ChildEnd::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}
