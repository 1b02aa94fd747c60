#pragma once

// A program the test starts and owns, stopped on destruction, and told to
// end should the test process itself die first. Only the
// process itself is stopped: what a Wine program spawns (the Wine server and
// its services) is shared and ended with the Wine server.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is looked up in PATH; extraEnvironment holds "NAME=value"
    // entries added to (or replacing those of) this process's environment.
    // keepFd, when not -1, stays open in the child (everything else above
    // stderr is closed); stdoutFd and stderrFd, when not -1, become its
    // standard output and standard error.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
               int keepFd = -1, int stdoutFd = -1, int stderrFd = -1);
    bool IsRunning();
    // True once the process has exited within timeout; exitCode gets its
    // exit status, or 128 + signal number when a signal ended it.
    bool WaitForExit(std::chrono::milliseconds timeout, int* exitCode);
    // SIGTERM first, SIGKILL if that is not enough; a suspended process is
    // let go on so that it can end.
    void Stop();
    // Halts the process where it is (SIGSTOP), the way a hung program stops
    // answering, and waits until it has stopped; Resume (SIGCONT) lets it go
    // on.
    bool Suspend();
    bool Resume();
    pid_t pid() const { return pid_; }

private:
    bool Reap(int options);
    // The state letter of /proc/<pid>/stat: 'T' when stopped.
    char ProcessState() const;

    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
};
