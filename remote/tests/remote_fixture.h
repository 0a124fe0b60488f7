// What the remote program's tests share: a private registry store,
// temporary folder and library path for the test program; a remote tester
// simulator on a pseudo-terminal under a COM number of its own; and a
// recorder of link events that copies each event and its payload.
#pragma once

#include "simremote.h"
#include "testersim.h"
#include "zodovcomm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using testersim::Bytes;

// One event as the owner saw it, payload copied within its length.
struct SeenEvent {
    DWORD event = 0;
    DWORD_PTR param = 0;
    BYTE value = 0;
    std::u16string text;
    Bytes payload;
    long offset = -1; // payload address minus the record's data, when known
};

class EventRecorder {
public:
    static void OnEvent(const LINK_EVENT* ev, DWORD_PTR user);
    DWORD_PTR User() { return reinterpret_cast<DWORD_PTR>(this); }

    std::vector<SeenEvent> All();
    std::vector<SeenEvent> OfEvent(DWORD event);
    bool WaitUntil(const std::function<bool()>& pred, int ms = 5000);
    bool WaitEvent(DWORD event, size_t count = 1, int ms = 5000);

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<SeenEvent> seen_;
};

// A tester on COM<com> and the link opened on it with the recorder as its
// callback; the link is up once SetUp returned.
class RemoteLinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Identity, remote-on answer: remote mode is on afterwards.
    void TakeRemoteMode();
    // A record of the tester; waits until the PC acknowledged it.
    void Send(BYTE type, const Bytes& data);
    // Waits until the link has handled everything sent before: a 0x96
    // record behind them raises event 14, which the test then forgets.
    void Settle();
    // The events of a number, without those Settle raised.
    std::vector<SeenEvent> Reported(DWORD event);
    static constexpr BYTE kSettleMark = 0xE7;

    testersim::TesterSim sim;
    testersim::RemoteTester tester{sim};
    EventRecorder events;
    std::unique_ptr<CZodovComm> link;
    DWORD com = 0;
    BYTE mode = 3;
    size_t settled = 0; // colour events raised by Settle
};

// A COM number no other test of the program uses.
DWORD NextTestComPort();

// A folder of the test's own under the temporary folder, made the main
// window's screenshot folder ("BmpFolder"); the caller removes it.
std::filesystem::path UseScreenFolder(const char* name);
