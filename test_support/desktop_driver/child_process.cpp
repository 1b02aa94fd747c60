/*
 * Starts a program with fork and execvpe and follows it by pid until it is reaped. Its end is
 * noticed only through Reap, which caches the status because waitpid hands it out once; IsRunning
 * and WaitForExit poll that without blocking. The pid stays set after the program ends, so Start
 * refuses another until Stop clears it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "wait_until.h"

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kTermGrace{2000};
constexpr std::chrono::milliseconds kStopTimeout{5000};
constexpr char kStoppedState = 'T';
constexpr int kExecFailedStatus = 127;
constexpr int kSignalStatusBase = 128;

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string current(*entry);
        const std::string name = current.substr(0, current.find('='));
        bool replaced = false;
        // Comparing through the equals sign keeps an extra "PATHS=x" from replacing an inherited
        // "PATH=y".
        for (const std::string& e : extra)
            replaced = replaced || e.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            merged.push_back(current);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers borrow the strings' storage, so `strings` must stay alive and unchanged while they
// are used; exec needs the closing null.
std::vector<char*> PointerList(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(&s[0]);
    pointers.push_back(nullptr);
    return pointers;
}

void CloseInheritedDescriptors(int keepFd)
{
    const long maxFd = sysconf(_SC_OPEN_MAX);
    for (int fd = STDERR_FILENO + 1; fd < maxFd && fd < 4096; ++fd)
        if (fd != keepFd)
            close(fd);
}

} // namespace

ChildProcess::~ChildProcess()
{
    Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment, int keepFd, int stdoutFd,
                         int stderrFd)
{
    if (pid_ > 0 || argv.empty())
        return false;
    // Everything that allocates is done before the fork: in a multithreaded parent, another thread
    // could hold the heap lock, which the child would inherit locked.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(extraEnvironment);
    std::vector<char*> argPointers = PointerList(args);
    std::vector<char*> envPointers = PointerList(env);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // A test that crashes or exits early must not leave its display or
        // programs behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect sends no signal, but the child then has a
        // different parent.
        if (getppid() != parent)
            _exit(kExecFailedStatus);
        if (stdoutFd >= 0)
            dup2(stdoutFd, STDOUT_FILENO);
        if (stderrFd >= 0)
            dup2(stderrFd, STDERR_FILENO);
        // Must follow the dup2 calls, which need the original descriptors still open.
        CloseInheritedDescriptors(keepFd);
        execvpe(argPointers[0], argPointers.data(), envPointers.data());
        // Reached only when exec fails; Start still returns true, and the failure appears as exit
        // code 127.
        _exit(kExecFailedStatus);
    }
    pid_ = pid;
    exited_ = false;
    exitCode_ = -1;
    return true;
}

bool ChildProcess::Reap(int options)
{
    if (pid_ <= 0)
        return false;
    if (exited_)
        return true;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, options);
    if (r != pid_)
        return false;
    exited_ = true;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalStatusBase + WTERMSIG(status);
    return true;
}

bool ChildProcess::IsRunning()
{
    return pid_ > 0 && !Reap(WNOHANG);
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout, int* exitCode)
{
    if (pid_ <= 0)
        return false;
    if (!WaitUntil([this] { return Reap(WNOHANG); }, timeout))
        return false;
    if (exitCode)
        *exitCode = exitCode_;
    return true;
}

void ChildProcess::Stop()
{
    if (pid_ <= 0)
        return;
    if (!exited_) {
        kill(pid_, SIGTERM);
        // A stopped process would leave SIGTERM pending until continued.
        kill(pid_, SIGCONT);
        if (!WaitForExit(kTermGrace, nullptr)) {
            kill(pid_, SIGKILL);
            // Blocks until the killed process is collected, leaving no zombie.
            Reap(0);
        }
    }
    pid_ = -1;
}

bool ChildProcess::Suspend()
{
    if (pid_ <= 0 || exited_ || kill(pid_, SIGSTOP) != 0)
        return false;
    return WaitUntil([this] { return ProcessState() == kStoppedState; }, kStopTimeout);
}

char ChildProcess::ProcessState() const
{
    // /proc/<pid>/stat: "pid (name) state ...", the name possibly holding
    // blanks and parentheses of its own.
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The last parenthesis ends the name: in "42 (a) b) T 1" the state is two characters after it.
    const size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat[nameEnd + 2] : '?';
}

bool ChildProcess::Resume()
{
    return pid_ > 0 && !exited_ && kill(pid_, SIGCONT) == 0;
}
