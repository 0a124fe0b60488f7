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
// name order), listed, downloaded, renamed and deleted as the PC asks;
// scripts use "mp-store". Ctrl+C (SIGINT) and SIGTERM end it at once,
// whatever it does, and take its COM number away.
#include "simconfig.h"
#include "simdisplay.h"
#include "simprotocols.h"
#include "simremote.h"
#include "simscript.h"

#include "win/comm_map.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
std::atomic<bool> g_stop{false};

int Usage(const char* why = nullptr) {
    if (why) fprintf(stderr, "testersim: %s\n", why);
    fprintf(stderr, "usage: testersim [--port PATH [--baud N]] [--com N [--name TEXT]] [--wait SECONDS] [--verbose]\n"
                    "                 [--remote [--type N] [--remote-version N] [--display text|led|color]]\n"
                    "                 [--script FILE | --replay FILE.qtf [--direct]\n"
                    "                  | [--config FILE.hcn] [--protocols FOLDER [--capacity N]]]\n"
                    "--script, --replay and the answering options (--config, --protocols) exclude each other;\n"
                    "--config makes the tester a remote-operation tester (--remote).\n");
    return 2;
}

// The COM number the simulator registered, taken away once: at the end, or
// by the stop signal.
class ComRegistration {
public:
    bool Add(unsigned long com, const std::string& path, const std::u16string& name) {
        std::lock_guard<std::mutex> g(m_);
        if (!qx::AddComPort(DWORD(com), path.c_str(), name.c_str())) return false;
        com_ = com;
        return true;
    }
    void Remove() {
        std::lock_guard<std::mutex> g(m_);
        if (com_) qx::RemoveComPort(DWORD(com_));
        com_ = 0;
    }

private:
    std::mutex m_;
    unsigned long com_ = 0;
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
        fflush(stdout);
        _exit(statusWhenStopped.load());
    }).detach();
}
} // namespace

int main(int argc, char** argv) {
    std::string port, script, replay, configFile, protocolFolder, name = "Tester simulator", display = "led";
    unsigned long baud = 19200, com = 0, typeCode = 13, remoteVersion = 4, capacity = 50, waitSeconds = 0;
    bool direct = false, verbose = false, remote = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--port" && (v = next()))
            port = v;
        else if (a == "--baud" && (v = next()))
            baud = strtoul(v, nullptr, 10);
        else if (a == "--com" && (v = next()))
            com = strtoul(v, nullptr, 10);
        else if (a == "--name" && (v = next()))
            name = v;
        else if (a == "--wait" && (v = next()))
            waitSeconds = strtoul(v, nullptr, 10);
        else if (a == "--script" && (v = next()))
            script = v;
        else if (a == "--replay" && (v = next()))
            replay = v;
        else if (a == "--direct")
            direct = true;
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--remote")
            remote = true;
        else if (a == "--type" && (v = next()))
            typeCode = strtoul(v, nullptr, 0);
        else if (a == "--display" && (v = next()))
            display = v;
        else if (a == "--remote-version" && (v = next()))
            remoteVersion = strtoul(v, nullptr, 0);
        else if (a == "--config" && (v = next()))
            configFile = v;
        else if (a == "--protocols" && (v = next()))
            protocolFolder = v;
        else if (a == "--capacity" && (v = next()))
            capacity = strtoul(v, nullptr, 0);
        else
            return Usage(("unknown option or missing value: " + a).c_str());
    }
    if (!script.empty() && !replay.empty()) return Usage("--script and --replay exclude each other");
    if ((!script.empty() || !replay.empty()) && (!configFile.empty() || !protocolFolder.empty()))
        return Usage("--config and --protocols answer the PC until stopped: not with --script or --replay");
    if (com > 255 || baud == 0 || waitSeconds > 86400 || typeCode > 0xFFFF || remoteVersion > 255 ||
        (display != "text" && display != "led" && display != "color") || capacity > 0xFFFF)
        return Usage("a value is out of range");
    // The PC takes configurations only from a tester in remote operation.
    if (!configFile.empty()) remote = true;
    const int displayWidth = display == "text" ? 97 : display == "led" ? 128 : 320;
    const int displayHeight = display == "text" ? 32 : display == "led" ? 64 : 240;
    // A trace that cannot be read is told at once, not once the PC answered.
    if (!replay.empty() && !std::ifstream(replay)) {
        fprintf(stderr, "testersim: cannot open %s\n", replay.c_str());
        return 1;
    }
    std::vector<testersim::Bytes> configRecords;
    if (!configFile.empty()) {
        std::string error;
        if (!testersim::LoadConfigFile(configFile, &configRecords, &error)) {
            fprintf(stderr, "testersim: %s\n", error.c_str());
            return 1;
        }
    }

    // Before the simulator starts its threads, which then block the signals too.
    ComRegistration registration;
    std::atomic<int> statusWhenStopped{script.empty() && replay.empty() ? 0 : 1};
    EndOnStopSignals(registration, statusWhenStopped);

    testersim::TesterSim sim;
    bool opened = port.empty() ? sim.OpenPty() : sim.OpenPort(port, uint32_t(baud));
    if (!opened) {
        fprintf(stderr, "testersim: cannot open %s\n", port.empty() ? "a pseudo-terminal" : port.c_str());
        return 1;
    }
    printf("port %s\n", sim.PortPath().c_str());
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
                fprintf(stderr, "testersim: %s is no protocol container\n", file.c_str());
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
        if (!runner.RunFile(script, &error)) {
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
        size_t shown = 0;
        int keys = 0;
        bool wasUp = false;
        while (!g_stop) {
            sim.WaitRecords(shown + 1, 200);
            // The link is offered again whenever the PC released it.
            if (sim.State() == testersim::LinkState::Down && !offer()) {
                if (!g_stop) status = 1;
                break;
            }
            bool up = sim.State() == testersim::LinkState::Up;
            if (remote && up && !wasUp) tester.SendIdentity();
            wasUp = up;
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
    registration.Remove();
    sim.Close();
    return status;
}
