// A file that reaches the process's file-size limit fails its write with
// EFBIG (told as a full disk) instead of ending the program: the signal
// the system sends for it is caught, from the moment the layer is loaded.
// A handler of the program's own is left in place; programs started from
// here get the default back, as a caught signal is reset by exec.
#include <csignal>

namespace {

void IgnoreFileSizeSignal(int) {}

struct FileSizeSignal {
    FileSizeSignal() {
        struct sigaction old {};
        if (sigaction(SIGXFSZ, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
        struct sigaction caught {};
        caught.sa_handler = IgnoreFileSizeSignal;
        sigemptyset(&caught.sa_mask);
        caught.sa_flags = SA_RESTART;
        sigaction(SIGXFSZ, &caught, nullptr);
    }
} g_fileSizeSignal;

} // namespace
