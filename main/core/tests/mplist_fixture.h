// The started program recording a version-3 tester that the auto-connect
// scan found: the tester simulator on a pseudo-terminal with a protocol
// store, the tester's identity sent, the protocol-list dialog in its tab.
#pragma once

#include "protocol_files.h"
#include "simprotocols.h"
#include "trace_fixture.h"
#include "zodovdlgmp.h"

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

    // Stores protocols numbered from first on, titled "Proto <letter>".
    void StoreProtocols(int n, uint16_t first = 11, int version = 6) {
        for (int i = 0; i < n; ++i) {
            testersim::StoredProtocol p;
            const std::string letter(1, char('A' + i));
            ASSERT_TRUE(
                testersim::StoredProtocol::FromHmp(protocol_files::Protocol(version, "Proto " + letter),
                                                   "Mesure " + letter, uint16_t(first + i), &p));
            p.stamp[0] = uint8_t(i);
            store.protocols.push_back(p);
        }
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

    static constexpr DWORD kCom = 45;
    testersim::RemoteTester remote{sim};
    testersim::ProtocolStore store{sim, &remote};
    CTraceMDIDoc* doc_ = nullptr;
    path hmpDir_;
    std::vector<std::shared_ptr<qx::testkit::MessageBoxSeen>> boxes_;
};

} // namespace mplist_fixture
