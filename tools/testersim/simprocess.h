// The testersim program run as a process of its own, as a person starts it
// beside the PC programs (for the tests of those programs). Its standard
// output and error come through one pipe, line by line.
//
//   testersim::SimProcess sim;
//   sim.Start({binDir + "/testersim", "--com", "7", "--replay", "trace.qtf"});
//   sim.Line();                 // "port /dev/pts/N"
//   ...
//   int status = sim.Wait(60000);
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testersim {

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // args[0] is the program's path.
    bool Start(const std::vector<std::string>& args);
    // The next line of output without its line end; empty when none came
    // within the time or the output ended.
    std::string Line(int timeoutMs = 10000);
    // Every line up to the end of the output (or until timeoutMs), joined.
    std::string Rest(int timeoutMs = 10000);
    // Its exit status once it ended on its own; -1 when it did not within
    // the time (it is then stopped).
    int Wait(int timeoutMs);
    // Ends it as Ctrl+C would; its exit status, -1 if none (it is killed
    // when it has not ended 5 s later).
    int Stop();
    // Its process id while it runs (-1 before Start and once reaped).
    pid_t Pid() const { return pid_; }
    // Sends it a signal; false when it is not running. Never signals a
    // process group or every process, as kill() does for ids of 0 or less.
    // SIGSTOP returns once every thread of it has stopped (false when that
    // does not happen within 10 s).
    bool Signal(int signal) const;

private:
    int Reap(bool block);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

} // namespace testersim
