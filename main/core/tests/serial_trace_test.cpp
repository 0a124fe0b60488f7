// A tester simulator on a pseudo-terminal, known to the program as a COM
// port: a new trace through the source selection, the tester's information
// in the device control bar, its records stored, saved through the save
// dialog and read back, and closing.
#include "devtypenames.h"
#include "resource.h"
#include "testerdlgs.h"
#include "testersim.h"
#include "trace_fixture.h"

#include "tracemdiview.h"
#include "zodovbinfile.h"

#include "ui/commdlg.h"
#include "win/comm_map.h"

#include <algorithm>
#include <fstream>

using namespace trace_test;

namespace serial_trace_test {

namespace {

// Drives the program against a simulated tester that the fixture lists as COM41. Dialogs are
// answered by callbacks registered before the command that opens them, since SendMessage returns
// only after the modal dialog has closed.
class SerialTraceTest : public SimulatorFixture {
protected:
    SerialTraceTest() : SimulatorFixture(kCom, u"Zodov Test Port") {}

    // Answers the source selection: only the simulator's port is checked.
    void ChooseSimulatorPort(std::u16string* seenText) {
        // The callback runs later, while the dialog is open, so the string behind seenText must
        // outlive the command. It stays empty when no such port is listed, and the caller's
        // comparison then fails.
        qx::testkit::OnNextModal([seenText](HWND dlg) {
            auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
            if (!chooser) return;
            CDeviceTree& tree = chooser->Tree();
            // Boxes the dialog may have ticked by itself are cleared first; otherwise a second
            // device could end up in the trace.
            for (HTREEITEM leaf : tree.Leaves())
                tree.SetCheck(leaf, CDeviceTree::kUncheck);
            for (HTREEITEM leaf : tree.Leaves()) {
                CString text = tree.GetItemText(leaf);
                // Compares the start of the text, so the port is found whatever name follows its
                // number.
                if (text.Find(u"COM41") == 0) {
                    *seenText = text.GetString();
                    tree.SetCheck(leaf, CDeviceTree::kCheck);
                }
            }
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
    }

    static constexpr DWORD kCom = 41;
};

// Tester information, version 2: serial number, firmware 3.4.5, model code.
std::vector<BYTE> TesterInfo(BYTE model) {
    // The payload has 61 bytes, and those not set here stay zero. The serial number takes bytes 2
    // to 5 in the machine's byte order, while the three firmware parts lie apart at 12, 14 and 18.
    std::vector<BYTE> info(61, 0);
    info[0] = 2;
    const DWORD serial = 123456;
    memcpy(&info[2], &serial, 4);
    info[12] = 3;
    info[14] = 4;
    info[18] = 5;
    info[33] = model;
    return info;
}

TEST_F(SerialTraceTest, ATesterOnASerialPortRecordsIntoATraceFile) {
    ASSERT_TRUE(Start());
    std::u16string portText;
    ChooseSimulatorPort(&portText);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(portText, u"COM41 [Zodov Test Port]")
        << "serial testers are never usable: the selection opened";
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    CTraceMDIDoc* doc = traces[0];
    ASSERT_TRUE(doc->IsRecording());
    // Byte 1 of the device id carries the port number, here 41. The id is kept to recognise the
    // device in the saved file.
    const DEVICE_ID id = doc->Devices()[0]->Id();
    EXPECT_EQ(DeviceIdByte(id, 1), kCom);

    ASSERT_TRUE(sim.Connect());
    // The reference ties tick 1000 to 07:08:09.100. It goes first so that the stamps of the later
    // records can be worked out from it.
    sim.SendTimeRef(testersim::SimTime{2024, 5, 6, 7, 8, 9, 100}, 1000);
    sim.SendRecord(STRACE_TRACE_INFO, TesterInfo(5), 1000);
    CDevCtrlDlg& bar = Frame()->DeviceControlDialog();
    // Records arrive asynchronously, so the tab and later the dialog's serial number are polled
    // for instead of being read at once.
    ASSERT_TRUE(WaitUntil([&] { return bar.Tabs().GetItemCount() == 1; }));
    WCHAR caption[64] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 64;
    ASSERT_TRUE(bar.Tabs().GetItem(0, &item));
    // The model byte 5 sent above selects the name in DevTypeNames.
    EXPECT_EQ(std::u16string(caption), u"ZODOV " + std::u16string(DevTypeNames[5].GetString()));
    auto* dlg = dynamic_cast<CZodovDlg*>(doc->Devices()[0]->Dialog());
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dlg->m_strSerial == u"123456"; }));
    // Parts 3, 4 and 5 show as 3.04.05: the second and third are padded to two digits.
    EXPECT_EQ(dlg->m_strFirmware, u"3.04.05");
    EXPECT_EQ(dlg->m_strDevice, u"COM41  / Line 1");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_CONFIG))) << "a serial tester";

    sim.SendRecord(STRACE_DCH_TN, {0x02, 0x01, 0x01, 0x7F}, 1100);
    sim.SendRecord(STRACE_NOTIFY, {1, 2}, 1100);
    sim.SendRecord(STRACE_REMOTE, {0, 6, 1, 0}, 1100); // the tester dialog's while "ShowRemSignals" is 0
    sim.SendRecord(STRACE_DCH_NT, {0x00, 0x01, 0x01, 0x7F}, 1200);
    // The record sent last is awaited; the line keeps the order, so the earlier ones have arrived
    // once it is in the document.
    ASSERT_TRUE(WaitUntil([&] { return CountType(DocRecords(doc), STRACE_DCH_NT) == 1; }));

    // Saved through the save dialog.
    const fs::path saved = root_ / "serial.qtf";
    qx::testkit::OnNextModal([&saved](HWND fileDlg) {
        ::SetDlgItemTextW(fileDlg, edt1, WinPath(saved).c_str());
        qx::testkit::Click(::GetDlgItem(fileDlg, IDOK));
    });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    std::vector<_STraceDevice> devices;
    auto back = trace_files::Read(saved, &devices);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].dwDevId, id);
    EXPECT_STREQ(devices[0].szLine, "Line 1");
    // Info texts and time references are skipped, so the comparison does not depend on how many of
    // them the file holds.
    std::vector<BYTE> types;
    for (auto& r : back)
        if (r.type != STRACE_INFO_TEXT && r.type != STRACE_TIME_REF) types.push_back(r.type);
    // STRACE_NOTIFY and STRACE_REMOTE were sent too, but must be absent from the file.
    EXPECT_EQ(types, (std::vector<BYTE>{STRACE_TRACE_INFO, STRACE_DCH_TN, STRACE_DCH_NT}));
    // Stamps from the tester's reference: 07:08:10.100 and 07:08:11.100.
    std::vector<int> seconds;
    // A tick is 10 ms: the records at 1100 and 1200 lie 100 and 200 ticks after the reference,
    // which adds 1 and 2 seconds to 07:08:09.100.
    for (auto& r : back) {
        if (r.type != STRACE_DCH_TN && r.type != STRACE_DCH_NT) continue;
        EXPECT_EQ(r.devId, id);
        SYSTEMTIME st;
        UnpackTraceTime(r.time, &st);
        EXPECT_EQ(st.wYear, 2024);
        EXPECT_EQ(st.wHour, 7);
        EXPECT_EQ(st.wMilliseconds, 100);
        seconds.push_back(st.wMinute * 60 + st.wSecond);
    }
    EXPECT_EQ(seconds, (std::vector<int>{8 * 60 + 10, 8 * 60 + 11}));

    // Closing removes the temporary file, its value and the tester's tab.
    const CString temp = doc->TraceFile().GetPath();
    EXPECT_EQ(TmpValue(1), std::u16string(temp.GetString()));
    // Closing makes the document delete itself, so its path was copied beforehand and doc must not
    // be used after this call.
    doc->OnCloseDocument();
    qx::testkit::Pump();
    EXPECT_EQ(::GetFileAttributesW(temp), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TmpValue(1), u"<missing>");
    EXPECT_EQ(bar.Tabs().GetItemCount(), 0);
}

} // namespace

namespace {

TEST_F(SerialTraceTest, ConfigurationManagementPreselectsTheLinksetOfSerialTesters) {
    ASSERT_TRUE(Start());
    // 99 is neither of the expected values, so a callback that never runs or finds no port fails
    // the checks below.
    DWORD flagBefore = 99, flagAfter = 99;
    bool panelChecked = false;
    qx::testkit::OnNextModal([&](HWND dlg) {
        auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
        if (!chooser) return;
        CDeviceTree& tree = chooser->Tree();
        HTREEITEM port = nullptr, top = tree.GetRootItem();
        for (HTREEITEM leaf : tree.Leaves())
            if (tree.GetItemText(leaf).Find(u"COM41") == 0) port = leaf;
        if (port) {
            flagBefore = tree.Record(port)->dwParam2;
            tree.SelectItem(port); // the panel with the Linkset box
            // The panel is fetched after the selection that brings it up. Its box is cleared
            // before the selection moves on, because leaving the port copies the box into
            // dwParam2: 1 becomes 0.
            CChooseDevSub* panel = chooser->Panel();
            if (panel) {
                panelChecked = panel->IsDlgButtonChecked(IDC_LINKSET_CHECK) == BST_CHECKED;
                panel->CheckDlgButton(IDC_LINKSET_CHECK, BST_UNCHECKED);
            }
            tree.SelectItem(top); // a group: the panel goes and writes back
            flagAfter = tree.Record(port)->dwParam2;
        }
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    // The command must open the selection with the port's flag already set; as the callback
    // cancels it, no trace may result.
    Frame()->SendMessage(WM_COMMAND, ID_CONFIG_MANAGEMENT);
    EXPECT_EQ(flagBefore, 1u);
    EXPECT_TRUE(panelChecked);
    EXPECT_EQ(flagAfter, 0u);
    EXPECT_EQ(app_->GetOptionBlock().dwSerialPreselect, 0u) << "it acts once";
    EXPECT_TRUE(Traces().empty());
}

TEST_F(SerialTraceTest, AutoConnectTakesPortsNamedZodovOnce) {
    testersim::TesterSim lower, later;
    ASSERT_TRUE(lower.OpenPty());
    ASSERT_TRUE(later.OpenPty());
    // The ports and the setting must be in place before Start, because the first scan runs during
    // start-up.
    ASSERT_TRUE(qx::AddComPort(42, lower.PortPath().c_str(), u"zodov lower case"));
    PutDword(startup_test::kVersionKey, u"AutoConnectZodov", 1);
    ASSERT_TRUE(Start());
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u) << "the scan at start-up";
    ASSERT_EQ(traces[0]->GetDeviceCount(), 1);
    EXPECT_EQ(DeviceIdByte(traces[0]->Devices()[0]->Id(), 1), kCom) << "\"zodov\" in lower case is not taken";
    EXPECT_TRUE(traces[0]->IsRecording());

    // The same number of ports: nothing happens.
    app_->AutoConnect();
    EXPECT_EQ(Traces().size(), 1u);
    // The recorded port closes (an open port is not listed) and a new one
    // comes: the recorded one is connected again after the reconnection's
    // pause, which the window does not wait for, and no new trace made.
    const DEVICE_ID recorded = traces[0]->Devices()[0]->Id();
    EXPECT_TRUE(Frame()->SendMessage(WM_CLOSE_DEVICE, recorded, -2));
    ASSERT_TRUE(qx::AddComPort(43, later.PortPath().c_str(), u"ZODOV later"));
    app_->AutoConnect();
    // AutoConnect has returned with the reconnection still waiting, hence the poll for the open
    // port that follows.
    EXPECT_TRUE(Frame()->IsReconnectPending(recorded));
    ASSERT_TRUE(WaitUntil([&] { return Frame()->IsDeviceOpen(recorded); }));
    EXPECT_EQ(Traces().size(), 1u);
    // COM43 bears the name as well but does not join the trace, whose device count stays at one.
    EXPECT_EQ(Traces()[0]->GetDeviceCount(), 1);
    ASSERT_TRUE(sim.Connect()) << "the port is open again";
    Stop();
    // The program is stopped before the extra ports are taken away, and they are removed so that
    // they do not stay listed for other tests.
    qx::RemoveComPort(42);
    qx::RemoveComPort(43);
}

} // namespace

} // namespace serial_trace_test
