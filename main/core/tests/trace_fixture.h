// The started program with recording traces: the simulated card, the tester
// simulator on a pseudo-terminal, and helpers that wait for records while
// the message loop runs.
#pragma once

#include "choosedevdlg.h"
#include "testersim.h"
#include "framemessages.h"
#include "startup_fixture.h"
#include "trace_files.h"
#include "tracemdidoc.h"

#include "win/card_driver.h"
#include "win/comm_map.h"

#include <functional>

namespace trace_test {

using startup_test::StartupFixture;
using startup_test::WinPath;
namespace fs = std::filesystem;

constexpr DWORD CardId(BYTE index, BYTE board, BYTE line) {
    return DWORD(index) | DWORD(board) << 8 | DWORD(line) << 24;
}

class TraceFixture : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        qx::card::Remove();
    }
    void TearDown() override {
        StartupFixture::TearDown();
        qx::card::Remove();
    }

    // n type-20 cards, card k with line key 5 + k; each reports itself
    // present and free to the device-state query.
    static qx::card::Setup Cards(int n) {
        qx::card::Setup s;
        for (int k = 0; k < n; ++k)
            qx::card::AddCard(s, 20, 1, uint32_t(5 + k), uint32_t(7 + k), 3, uint32_t(0x300 + 0x20 * k), 1);
        return s;
    }
    static void InstallCards(int n) { qx::card::Install(Cards(n)); }

    // Runs the message loop until pred holds (true) or the time passes.
    static bool WaitUntil(const std::function<bool()>& pred, DWORD ms = 10000) {
        const DWORD start = ::GetTickCount();
        for (;;) {
            qx::testkit::Pump();
            if (pred()) return true;
            if (::GetTickCount() - start > ms) return false;
            ::Sleep(5);
        }
    }

    std::vector<CTraceMDIDoc*> Traces() const {
        std::vector<CTraceMDIDoc*> out;
        CDocTemplate* t = app_->GetTraceTemplate();
        for (POSITION pos = t->GetFirstDocPosition(); pos;)
            if (auto* doc = dynamic_cast<CTraceMDIDoc*>(t->GetNextDoc(pos))) out.push_back(doc);
        return out;
    }

    // The records of a document as its views read them.
    static std::vector<trace_files::Rec> DocRecords(CTraceMDIDoc* doc) {
        std::vector<trace_files::Rec> out;
        std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
        for (DWORD i = 0, n = doc->GetRecordCount(); i < n; ++i) {
            if (!doc->ReadRecord(i, buffer.data(), STRACE_BUFFER_SIZE)) break;
            auto* rec = reinterpret_cast<_STRACE*>(buffer.data());
            out.push_back({rec->bType, std::vector<BYTE>(rec->abData, rec->abData + rec->wLen), rec->bFlag,
                           rec->dwDevId});
        }
        return out;
    }
    static size_t CountType(const std::vector<trace_files::Rec>& recs, BYTE type) {
        size_t n = 0;
        for (auto& r : recs)
            n += r.type == type;
        return n;
    }

    // A record as a link library delivers it: 20 + data bytes.
    static std::vector<BYTE> Record(DEVICE_ID id, BYTE type, std::vector<BYTE> data, BYTE flag = 0,
                                    int wLen = -1) {
        std::vector<BYTE> buf(STRACE_HEADER_SIZE + data.size());
        auto* rec = reinterpret_cast<_STRACE*>(buf.data());
        rec->dwDevId = id;
        rec->bType = type;
        rec->bFlag = flag;
        rec->wLen = WORD(wLen < 0 ? data.size() : size_t(wLen));
        if (!data.empty()) memcpy(buf.data() + STRACE_HEADER_SIZE, data.data(), data.size());
        return buf;
    }
    // Hands a record to the frame's intake as a link library's callback does.
    void Deliver(const std::vector<BYTE>& buf) {
        CMainFrame::TraceSignalProc((DWORD_PTR)Frame(), reinterpret_cast<const _STRACE*>(buf.data())->dwDevId,
                                    reinterpret_cast<const _STRACE*>(buf.data()));
    }

    std::u16string TmpValue(int n) {
        return String(startup_test::kVersionKey + u"\\TmpFile",
                      (u"TmpFile" + qx::FromUtf8(std::to_string(n))).c_str());
    }

    // Starts with one simulated card and a recording trace of its line.
    CTraceMDIDoc* StartRecordingCard() {
        InstallCards(1);
        if (!Start({"/WT:110"})) return nullptr;
        auto traces = Traces();
        return traces.size() == 1 ? traces[0] : nullptr;
    }
};

// A tester simulator on a pseudo-terminal that the program knows as the
// COM port com with that name.
class SimulatorFixture : public TraceFixture {
protected:
    SimulatorFixture(DWORD com, const char16_t* name) : com_(com), name_(name) {}
    void SetUp() override {
        TraceFixture::SetUp();
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com_, sim.PortPath().c_str(), name_));
    }
    void TearDown() override {
        TraceFixture::TearDown();
        qx::RemoveComPort(com_);
        sim.Close();
    }
    // A new trace recording from the simulator's port, connected.
    CTraceMDIDoc* OpenSimulatorTrace() {
        DEVICE_ENTRY port{DWORD(Frame()->SerialDLLIndex()) | com_ << 8 | 0x01000000u, 0, 0};
        CTraceMDIDoc* doc = app_->NewTraceDocument(&port, 1);
        if (!doc) return nullptr;
        Frame()->ConnectDevice(port.dwDevId);
        doc->SetConnect(TRUE);
        return doc;
    }
    testersim::TesterSim sim;

private:
    DWORD com_;
    const char16_t* name_;
};

} // namespace trace_test
