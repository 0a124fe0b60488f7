// testersim: a tester on the other end of a pseudo-terminal (or a real
// port), for trying the PC programs without a tester.
//
//   testersim [--port PATH [--baud N]] [--com N [--name TEXT]] [--wait SECONDS] [--verbose]
//             [--remote [--type N] [--remote-version N] [--display text|led|color]]
//             [--script FILE | --replay FILE.qtf [--direct]
//              | [--config FILE.hcn] [--protocols FOLDER [--capacity N]]]
//
// Without --port it opens a pseudo-terminal and prints "port PATH". --com
// puts that line under a COM number for the PC programs of this machine.
// As a tester does, it offers the link (SABME and its repeats, cycle after
// cycle) until the PC answers, for --wait seconds at most (default: until
// it is stopped): the PC never starts the link itself. With a script it
// runs it and ends (status 1 when a line fails; "connect" offers the link);
// with a replay it sets up the link, sends the file's records and ends;
// otherwise it answers the PC until it is stopped, printing what the PC
// sends, and offers the link again whenever the PC released it. With
// --remote it is a remote-operation tester: it sends its identity (type code
// N) whenever the link comes up and answers remote-on and remote-off; each
// key the PC presses changes its display (--display: a 97 x 32 text
// display, a 128 x 64 LED-family display or the 320 x 240 colour display).
// With --config it holds that configuration file and answers the PC's
// configuration packets (receiving, writing, refusal report); as the PC
// takes configurations only from a tester in remote operation, --config
// makes it a remote-operation tester too. Scripts use their "config"
// command instead. With --protocols every .hmp file of the folder is a
// protocol stored in the tester (named after the file, numbered from 1 in
// name order), listed, downloaded, renamed and deleted as the PC asks; the
// PC lists them for a tester that sent its identity, so --protocols makes
// it a remote-operation tester too. Scripts use "mp-store". A replay file
// that is no trace and a configuration that is none are refused before a
// port is opened. An idle link is polled, so that a PC program started anew
// is taken again. Ctrl+C (SIGINT) and SIGTERM end it at once,
// whatever it does, and take its COM number away.
#include "simconfig.h"
#include "simdisplay.h"
#include "simfiles.h"
#include "simprotocols.h"
#include "simremote.h"
#include "simscript.h"

#include "win/comm_map.h"
#include "win/registry_store.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
std::atomic<bool> g_stop{false};
// The simulator whose port name goes when the program is stopped.
std::atomic<testersim::TesterSim*> g_sim{nullptr};

const char kUsage[] =
    "usage: testersim [--port PATH [--baud N]] [--com N [--name TEXT]] [--wait SECONDS] [--verbose]\n"
    "                 [--remote [--type N] [--remote-version N] [--display text|led|color]]\n"
    "                 [--script FILE | --replay FILE.qtf [--direct]\n"
    "                  | [--config FILE.hcn] [--protocols FOLDER [--capacity N]]]\n"
    "--script, --replay and the answering options (--config, --protocols) exclude each other;\n"
    "--config and --protocols make the tester a remote-operation tester (--remote).\n";

int Usage(const std::string& why) {
    fprintf(stderr, "testersim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// A whole number from min to max (decimal, or 0x... where hex is allowed);
// false for anything else, "abc", "7x" and "-1" included.
bool ParseNumber(const char* text, bool hexAllowed, unsigned long min, unsigned long max,
                 unsigned long* out) {
    if (!text || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = strtoul(text, &end, hexAllowed ? 0 : 10);
    if (errno || !end || *end || value < min || value > max) return false;
    *out = value;
    return true;
}

// The COM number the simulator holds and registers. Running simulators
// hold their numbers with a lock file each beside the registry store, which
// the system releases when the process ends however it ends, so a second
// simulator is refused a number in use while a number left behind by one
// that was killed can be taken again. At the end, or on the stop signal, the
// number is taken away once, and only while it still names this simulator's
// port.
class ComRegistration {
public:
    // Empty when the number is held now; else why it cannot be.
    std::string Hold(unsigned long com) {
        const std::filesystem::path folder = qx::reg::RegistryDir();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string lock = (folder / ("testersim-COM" + std::to_string(com) + ".lock")).string();
        lockFd_ = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd_ < 0) return "cannot create " + lock + ": " + strerror(errno);
        if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return {};
        if (errno == EWOULDBLOCK)
            return "COM" + std::to_string(com) + " is held by another running simulator";
        return "cannot lock " + lock + ": " + strerror(errno);
    }
    bool Add(unsigned long com, const std::string& path, const std::u16string& name) {
        std::lock_guard<std::mutex> g(m_);
        if (!qx::AddComPort(DWORD(com), path.c_str(), name.c_str())) return false;
        com_ = com;
        path_ = path;
        return true;
    }
    void Remove() {
        std::lock_guard<std::mutex> g(m_);
        if (!com_) return;
        const std::string now = qx::ComPortPath(DWORD(com_));
        if (now.empty() || now == path_) qx::RemoveComPort(DWORD(com_));
        com_ = 0;
    }

private:
    std::mutex m_;
    unsigned long com_ = 0;
    std::string path_;
    int lockFd_ = -1;
};

// SIGINT and SIGTERM go to one thread of their own (every thread blocks
// them): it takes the COM number away and ends the program at once, which
// closes the pseudo-terminal, whether the program sleeps in a script, waits
// for the PC or offers the link.
void EndOnStopSignals(ComRegistration& registration, const std::atomic<int>& statusWhenStopped) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // A shell that starts the program in the background has it ignore
    // SIGINT, and an ignored signal never reaches sigwait.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread([stops, &registration, &statusWhenStopped] {
        int signal = 0;
        while (sigwait(&stops, &signal) != 0) {
        }
        g_stop = true;
        registration.Remove();
        if (testersim::TesterSim* sim = g_sim.load()) sim->RemovePortName();
        fflush(stdout);
        _exit(statusWhenStopped.load());
    }).detach();
}
} // namespace

int main(int argc, char** argv) {
    std::string port, script, replay, configFile, protocolFolder, name = "Tester simulator", display = "led";
    unsigned long baud = 19200, com = 0, typeCode = 13, remoteVersion = 4, capacity = 50, waitSeconds = 0;
    bool direct = false, verbose = false, remote = false;
    // Each number with the range it may take; hex where a tester's values are
    // often written so.
    const struct NumberOption {
        const char* option;
        unsigned long* value;
        unsigned long min, max;
        bool hex;
    } numbers[] = {
        {"--baud", &baud, 1, 4000000, false},      {"--com", &com, 1, 255, false},
        {"--wait", &waitSeconds, 0, 86400, false}, {"--type", &typeCode, 0, 0xFFFF, true},
        {"--remote-version", &remoteVersion, 0, 255, true}, {"--capacity", &capacity, 0, 0xFFFF, true},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--direct" || a == "--verbose" || a == "--remote") {
            (a == "--direct" ? direct : a == "--verbose" ? verbose : remote) = true;
            continue;
        }
        const auto number = std::find_if(std::begin(numbers), std::end(numbers),
                                         [&](const NumberOption& n) { return a == n.option; });
        std::string* text = a == "--port"        ? &port
                            : a == "--name"      ? &name
                            : a == "--script"    ? &script
                            : a == "--replay"    ? &replay
                            : a == "--display"   ? &display
                            : a == "--config"    ? &configFile
                            : a == "--protocols" ? &protocolFolder
                                                 : nullptr;
        if ((number == std::end(numbers) && !text) || i + 1 >= argc)
            return Usage("unknown option or missing value: " + a);
        const char* v = argv[++i];
        if (text) {
            *text = v;
        } else if (!ParseNumber(v, number->hex, number->min, number->max, number->value)) {
            return Usage(a + " takes a number from " + std::to_string(number->min) + " to " +
                         std::to_string(number->max) + ", not \"" + v + "\"");
        }
    }
    if (!script.empty() && !replay.empty()) return Usage("--script and --replay exclude each other");
    if ((!script.empty() || !replay.empty()) && (!configFile.empty() || !protocolFolder.empty()))
        return Usage("--config and --protocols answer the PC until stopped: not with --script or --replay");
    if (display != "text" && display != "led" && display != "color")
        return Usage("--display takes text, led or color, not \"" + display + "\"");
    // The PC takes configurations only from a tester in remote operation,
    // and shows the protocol list of a tester that sent its identity.
    if (!configFile.empty() || !protocolFolder.empty()) remote = true;
    const int displayWidth = display == "text" ? 97 : display == "led" ? 128 : 320;
    const int displayHeight = display == "text" ? 32 : display == "led" ? 64 : 240;
    // Files and folders are checked before a port is opened or a COM number
    // taken, so a refused command line leaves nothing behind.
    std::string why;
    if (!protocolFolder.empty() && !testersim::CheckFolder(protocolFolder, &why))
        return Usage("--protocols: " + why);
    std::string scriptText;
    if (!script.empty()) {
        if (!testersim::ReadScriptFile(script, &scriptText, &why)) return Usage("--script: " + why);
        testersim::TesterSim unopened;
        std::string error;
        if (!testersim::ScriptRunner(unopened).Check(scriptText, &error))
            return Usage("--script: " + script + ": " + error);
    }
    // A replay that is no trace and a configuration that is none are told
    // at once, not once the PC answered.
    if (!replay.empty() && !testersim::CheckTraceFile(replay, &why)) return Usage("--replay: " + why);
    std::vector<testersim::Bytes> configRecords;
    if (!configFile.empty() && !testersim::CheckConfigFile(configFile, &configRecords, &why))
        return Usage("--config: " + why);

    ComRegistration registration;
    if (com) {
        const std::string refused = registration.Hold(com);
        if (!refused.empty()) {
            fprintf(stderr, "testersim: %s\n", refused.c_str());
            return 1;
        }
    }
    // Before the simulator starts its threads, which then block the signals too.
    std::atomic<int> statusWhenStopped{script.empty() && replay.empty() ? 0 : 1};
    EndOnStopSignals(registration, statusWhenStopped);

    // As a tester does, it polls an idle link now and then, so that a PC
    // that went away or started anew is noticed and the link set up again.
    testersim::SimOptions simOptions;
    simOptions.link.idlePollMs = 5000;
    testersim::TesterSim sim(simOptions);
    bool opened = port.empty() ? sim.OpenPty() : sim.OpenPort(port, uint32_t(baud));
    if (!opened) {
        fprintf(stderr, "testersim: cannot open %s\n", port.empty() ? "a pseudo-terminal" : port.c_str());
        return 1;
    }
    g_sim = &sim;
    printf("port %s\n", sim.DevicePath().c_str());
    fflush(stdout);
    if (com) {
        std::u16string wname(name.begin(), name.end());
        if (!registration.Add(com, sim.PortPath(), wname)) {
            fprintf(stderr, "testersim: cannot register COM%lu\n", com);
            return 1;
        }
        printf("COM%lu\n", com);
        fflush(stdout);
    }
    testersim::RemoteTester tester(sim);
    if (remote) {
        tester.identity.typeCode = uint16_t(typeCode);
        tester.version = uint8_t(remoteVersion);
        tester.AnswerOnItsOwn(true);
    }
    testersim::ConfigTester config(sim, tester);
    if (!configFile.empty()) {
        config.records = configRecords;
        config.AnswerOnItsOwn(true);
    }
    // The store hands what is not a protocol-list request on to the
    // configuration side when it answers, which hands the rest to the
    // remote tester.
    const bool answersConfig = !configFile.empty();
    testersim::ProtocolStore store(sim, [&, answersConfig](const testersim::PcRecord& rec) {
        return answersConfig ? config.Answer(rec) : tester.Answer(rec);
    });
    if (!protocolFolder.empty()) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(protocolFolder, ec))
            if (entry.path().extension() == ".hmp") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        store.capacity = uint16_t(capacity);
        for (const auto& file : files) {
            testersim::Bytes image;
            testersim::StoredProtocol p;
            if (testersim::ReadFileBytes(file.string(), &image) &&
                testersim::StoredProtocol::FromHmp(image, file.stem().string(),
                                                   uint16_t(store.protocols.size() + 1), &p))
                store.protocols.push_back(p);
            else
                fprintf(stderr, "testersim: %s is no protocol file\n", file.c_str());
        }
        store.AnswerOnItsOwn(true);
    }
    const int waitMs = int(waitSeconds * 1000);
    const auto stopped = [] { return g_stop.load(); };
    // Offers the link until the PC answers; false when it did not, told with
    // the time it was offered unless the simulator was stopped.
    const auto offer = [&] {
        const testersim::Clock::time_point started = testersim::Clock::now();
        if (sim.OfferLink(waitMs, stopped)) return true;
        if (!g_stop)
            fprintf(stderr, "testersim: %s\n",
                    testersim::NoAnswerText(testersim::Clock::now() - started).c_str());
        return false;
    };

    int status = 0;
    if (!script.empty()) {
        testersim::ScriptRunner runner(sim);
        runner.connectWaitMs = waitMs;
        runner.stopped = stopped;
        if (verbose) runner.trace = [](const std::string& line) { fprintf(stderr, "> %s\n", line.c_str()); };
        std::string error;
        if (!runner.Run(scriptText, &error)) {
            fprintf(stderr, "testersim: %s: %s\n", script.c_str(), error.c_str());
            status = 1;
        }
    } else if (!replay.empty()) {
        std::string error;
        if (!offer()) {
            status = 1;
        } else if (!sim.ReplayTraceFile(replay, direct, &error) || !sim.WaitAcknowledged(60000)) {
            fprintf(stderr, "testersim: %s\n", error.empty() ? "the PC did not acknowledge" : error.c_str());
            status = 1;
        }
    } else {
        size_t shown = 0, ups = 0;
        int keys = 0;
        while (!g_stop) {
            sim.WaitRecords(shown + 1, 200);
            // The link is offered again whenever the PC released it.
            if (sim.State() == testersim::LinkState::Down && !offer()) {
                if (!g_stop) status = 1;
                break;
            }
            // The identity goes with every setting up of the link, however
            // short the time it was down.
            const size_t upsNow = sim.LinkUps();
            if (remote && upsNow != ups) tester.SendIdentity();
            ups = upsNow;
            std::vector<testersim::PcRecord> recs = sim.Records();
            for (; shown < recs.size(); ++shown) {
                const testersim::PcRecord& rec = recs[shown];
                if (remote && rec.type == 0xFD && rec.data.size() >= 3 && rec.data[0] == 0 &&
                    rec.data[1] == 5)
                    tester.SendRecords(
                        testersim::DemoDisplayRecords(displayWidth, displayHeight, rec.data[2], ++keys));
                printf("rx %02X", recs[shown].type);
                for (uint8_t b : recs[shown].data)
                    printf(" %02X", b);
                printf("\n");
            }
            fflush(stdout);
        }
    }
    // A stop signal ends the program on its own thread, which is removing
    // the port's names now: the simulator stays whole until it exits.
    while (g_stop)
        pause();
    registration.Remove();
    sim.Close();
    return status;
}
