// The started program recording a version-3 tester that the auto-connect
// scan found: the tester simulator on a pseudo-terminal with a protocol
// store, the tester's identity sent, the protocol-list dialog in its tab.
#pragma once

#include "protocol_files.h"
#include "setdocument.h"
#include "simprotocols.h"
#include "trace_fixture.h"
#include "zodovdlgmp.h"

#include "win/comm_map.h"

#include <memory>
#include <string>
#include <vector>

namespace mplist_fixture {

using protocol_files::Bytes;
using trace_test::fs::path;

class MpListFixture : public trace_test::SimulatorFixture {
protected:
    MpListFixture() : SimulatorFixture(kCom, u"Zodov MP tester") {}

    void SetUp() override {
        SimulatorFixture::SetUp();
        hmpDir_ = root_ / "hmp";
        std::filesystem::create_directories(hmpDir_);
        PutDword(startup_test::kVersionKey, u"AutoConnectZodov", 1);
        PutString(startup_test::kVersionKey + u"\\Directory", u"HmpDir", startup_test::WinPath(hmpDir_));
        remote.identity.structVersion = 3;
        remote.identity.typeCode = 13;
    }
    void TearDown() override {
        store.AnswerOnItsOwn(false);
        CZodovDlgMP::SetReplyTimeout(30000);
        SimulatorFixture::TearDown();
    }

    // Stores protocols numbered from first on, titled "Proto <letter>",
    // each with a record of longRecord bytes; under the store's lock, since
    // the simulator's reader thread may be listing them.
    void StoreProtocols(int n, uint16_t first = 11, int version = 6, size_t longRecord = 2000) {
        std::vector<testersim::StoredProtocol> made;
        for (int i = 0; i < n; ++i) {
            testersim::StoredProtocol p;
            const std::string letter(1, char('A' + i));
            ASSERT_TRUE(testersim::StoredProtocol::FromHmp(
                protocol_files::Protocol(version, "Proto " + letter, longRecord), "Mesure " + letter,
                uint16_t(first + i), &p));
            p.stamp[0] = uint8_t(i);
            made.push_back(p);
        }
        store.Update([&](testersim::ProtocolStore& s) {
            s.protocols.insert(s.protocols.end(), made.begin(), made.end());
        });
    }
    // The protocols the store holds now, read under its lock.
    std::vector<testersim::StoredProtocol> StoredNow() {
        std::vector<testersim::StoredProtocol> now;
        store.Update([&](testersim::ProtocolStore& s) { now = s.protocols; });
        return now;
    }

    // Starts the program (the scan connects the tester), sets the link up,
    // sends the tester's identity and waits for its dialog and, unless the
    // store is silent, for the first list.
    CZodovDlgMP* StartTester(bool waitForList = true) {
        store.AnswerOnItsOwn(true);
        if (!Start()) return nullptr;
        auto traces = Traces();
        if (traces.size() != 1) return nullptr;
        doc_ = traces[0];
        if (!sim.Connect()) return nullptr;
        remote.SendIdentity();
        CZodovDlgMP* dlg = nullptr;
        WaitUntil([&] { return (dlg = Dialog()) != nullptr && dlg->m_hWnd; });
        if (dlg && waitForList) WaitUntil([&] { return dlg->GetState() == CZodovDlgMP::kReady; });
        return dlg;
    }

    CZodovDlgMP* Dialog() {
        if (!doc_ || doc_->GetDeviceCount() < 1) return nullptr;
        return dynamic_cast<CZodovDlgMP*>(doc_->Devices()[0]->Dialog());
    }

    static void Click(CWnd* dlg, UINT id) {
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg->m_hWnd, int(id)));
    }
    static std::vector<std::u16string> Items(CWnd* dlg) {
        std::vector<std::u16string> out;
        HWND list = ::GetDlgItem(dlg->m_hWnd, IDC_MP_LIST);
        const int n = (int)::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            std::u16string text(size_t(::SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)), u'\0');
            ::SendMessageW(list, LB_GETTEXT, WPARAM(i), (LPARAM)text.data());
            out.push_back(text);
        }
        return out;
    }
    static void Select(CWnd* dlg, std::vector<int> items) {
        HWND list = ::GetDlgItem(dlg->m_hWnd, IDC_MP_LIST);
        ::SendMessageW(list, LB_SETSEL, FALSE, -1);
        for (int i : items)
            ::SendMessageW(list, LB_SETSEL, TRUE, i);
    }
    static bool Enabled(CWnd* dlg, UINT id) { return ::IsWindowEnabled(::GetDlgItem(dlg->m_hWnd, int(id))); }

    // The requests of one command the store heard, in order.
    std::vector<Bytes> RequestsOf(uint8_t command) {
        std::vector<Bytes> out;
        for (const Bytes& r : store.Requests())
            if (r.size() > 5 && r[5] == command) out.push_back(r);
        return out;
    }
    // Answers the next message box with the button; seen tells what it showed.
    std::shared_ptr<qx::testkit::MessageBoxSeen> AnswerBox(int button = IDOK) {
        auto seen = std::make_shared<qx::testkit::MessageBoxSeen>();
        qx::testkit::AnswerMessageBox(button, seen.get());
        boxes_.push_back(seen);
        return seen;
    }
    static uint16_t NumberOf(const Bytes& request) { return uint16_t(request[6] | request[7] << 8); }

    // The tester's program ends: its port goes, and with it its tab and the
    // recording.
    void TesterLeaves() {
        sim.Close();
        qx::RemoveComPort(kCom);
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == nullptr && !doc_->IsRecording(); }, 30000));
    }
    // The box that tells a download failed.
    static constexpr const char16_t* kLoadFailed =
        u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les tests ZODOV.";
    // Sends a stored protocol as the tester sends it.
    void SendProtocol(uint16_t number) {
        for (const testersim::SimRecord& r : store.Download(number))
            sim.Send(r);
    }
    // The names of the protocols open in result documents.
    std::vector<std::u16string> OpenProtocols() {
        std::vector<std::u16string> names;
        CDocTemplate* t = app_->GetResultTemplate();
        for (POSITION pos = t ? t->GetFirstDocPosition() : nullptr; pos;)
            if (auto* doc = dynamic_cast<CSetDocument*>(t->GetNextDoc(pos))) {
                const CString path = doc->GetAutoSaveName(u".hmp");
                names.push_back(path.Mid(path.ReverseFind(u'\\') + 1).GetString());
            }
        return names;
    }
    // Waits until the stored protocol of that number is the only one open
    // and complete (a received protocol is marked modified when it
    // completes); it holds every record of the tester's file.
    void ExpectOnlyOpenWhole(uint16_t number, const char16_t* name) {
        CDocTemplate* t = app_->GetResultTemplate();
        CDocument* shown = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                POSITION pos = t ? t->GetFirstDocPosition() : nullptr;
                shown = pos ? t->GetNextDoc(pos) : nullptr;
                return shown && !pos && shown->IsModified();
            },
            20000))
            << "protocol " << number << " opens whole: " << OpenProtocols().size() << " open";
        EXPECT_EQ(OpenProtocols(), std::vector<std::u16string>{name});
        const path saved = root_ / ("shown" + std::to_string(++saves_) + ".hmp");
        ASSERT_TRUE(shown->OnSaveDocument(CString(saved.u16string().c_str())));
        for (const testersim::StoredProtocol& p : StoredNow())
            if (p.number == number)
                EXPECT_EQ(protocol_files::TesterRecords(protocol_files::ReadFile(saved)),
                          protocol_files::TesterRecords(p.image));
    }
    // The line that notes a late protocol dropped.
    static std::string DroppedLine(size_t blocks) {
        return "A protocol that came after its download was told failed is dropped (" +
               std::to_string(blocks) + " blocks)";
    }
    // The trace's lines that note a late protocol dropped.
    std::vector<std::string> DroppedLines() {
        std::vector<std::string> lines;
        for (const trace_files::Rec& r : DocRecords(doc_)) {
            const std::string text(r.data.begin(), r.data.end());
            if (r.type == STRACE_INFO_TEXT && text.find("is dropped (") != std::string::npos)
                lines.push_back(text.substr(0, text.find_last_not_of(std::string("\0\r\n", 3)) + 1));
        }
        return lines;
    }
    // The tester sends a record after all it sent so far and the trace
    // shows it: the link's intake has handled everything before it (the
    // lines the program notes there among them). Without pump the
    // program's messages wait meanwhile, and so do the result blocks the
    // intake queued for them.
    bool IntakeCaughtUp(bool pump = true) {
        const BYTE mark = ++marks_;
        sim.SendRecord(STRACE_DCH_TN, {0x5A, mark, 0x7F}, 300);
        auto seen = [&] {
            for (const trace_files::Rec& r : DocRecords(doc_))
                if (r.type == STRACE_DCH_TN && r.data == std::vector<BYTE>{0x5A, mark, 0x7F}) return true;
            return false;
        };
        if (pump) return WaitUntil(seen, 20000);
        for (DWORD start = ::GetTickCount(); !seen(); ::Sleep(5))
            if (::GetTickCount() - start > 20000) return false;
        return true;
    }

    static constexpr DWORD kCom = 45;
    testersim::RemoteTester remote{sim};
    testersim::ProtocolStore store{sim, &remote};
    CTraceMDIDoc* doc_ = nullptr;
    path hmpDir_;
    std::vector<std::shared_ptr<qx::testkit::MessageBoxSeen>> boxes_;
    BYTE marks_ = 0;
    int saves_ = 0;
};

} // namespace mplist_fixture
