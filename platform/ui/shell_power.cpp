// SetThreadExecutionState: while any thread asks to keep the system or the
// display on, a `systemd-inhibit` child holds an idle and sleep inhibitor.
// The child runs `cat` on a pipe of ours, so closing the pipe (or this
// process ending) releases it.
#include "ui/shell_api.h"
#include "ui/shell_spawn.h"

#include "win/errors.h"
#include "win/threads.h"

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::mutex gPowerLock;
std::map<DWORD, EXECUTION_STATE> gStates; // thread -> continuous state
std::vector<std::string> gCommand = {"systemd-inhibit", "--what=idle:sleep", "--who=Quorix",
                                     "--why=A trace is recording", "--mode=block", "cat"};
int gPid = 0;
int gPipe = -1;

constexpr std::chrono::milliseconds kChildEndBound{2000};

constexpr EXECUTION_STATE kKnown =
    ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED | ES_USER_PRESENT | ES_AWAYMODE_REQUIRED | ES_CONTINUOUS;
constexpr EXECUTION_STATE kAwake = ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;

void Release() {
    if (gPipe >= 0) close(gPipe);
    gPipe = -1;
    // The child ends with its input; one that does not is ended.
    if (gPid > 0) {
        int st;
        qx::WaitForChild(gPid, &st, kChildEndBound);
    }
    gPid = 0;
}

// Starts or stops the child to match the threads' states (lock held).
void Update() {
    bool want = false;
    for (auto& [tid, s] : gStates)
        if (s & kAwake) want = true;
    if (want && gPid > 0) {
        // A child that has already ended (no logind, say) is reaped, not restarted.
        int st;
        if (waitpid(gPid, &st, WNOHANG) == gPid) {
            close(gPipe);
            gPipe = -1;
            gPid = -1;
        }
    }
    if (want && gPid == 0) {
        qx::SpawnResult r = qx::SpawnProgram(gCommand, true);
        if (r.pid > 0) {
            gPid = r.pid;
            gPipe = r.stdinFd;
        } else {
            gPid = -1; // not available: the request is accepted and kept
        }
    } else if (!want) {
        Release();
    }
}

// A thread's kept state ends with the thread.
struct ThreadState {
    bool used = false;
    ~ThreadState() {
        if (!used) return;
        std::lock_guard<std::mutex> g(gPowerLock);
        if (gStates.erase(GetCurrentThreadId())) Update();
    }
};
thread_local ThreadState tlsState;

} // namespace

extern "C" EXECUTION_STATE WINAPI SetThreadExecutionState(EXECUTION_STATE flags) {
    if (flags & ~kKnown) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> g(gPowerLock);
    DWORD tid = GetCurrentThreadId();
    EXECUTION_STATE prev = ES_CONTINUOUS;
    if (auto it = gStates.find(tid); it != gStates.end()) prev = it->second;
    // Without ES_CONTINUOUS the call only resets the idle timers once; the
    // kept state stays as it was.
    if (flags & ES_CONTINUOUS) {
        tlsState.used = true;
        if (flags == ES_CONTINUOUS)
            gStates.erase(tid);
        else
            gStates[tid] = flags;
        Update();
    }
    return prev;
}

namespace qx {

int ExecutionInhibitorPid() {
    std::lock_guard<std::mutex> g(gPowerLock);
    return gPid > 0 ? gPid : 0;
}

void SetExecutionInhibitCommand(std::vector<std::string> argv) {
    std::lock_guard<std::mutex> g(gPowerLock);
    Release();
    gCommand = std::move(argv);
    Update();
}

} // namespace qx
