// The simulated card through QXCardWDM into the program: the automatic
// choice of a single usable card line, records stored in a document and
// saved, closing; the device link list with an older serial library and
// removing a library.
#include "testerdlgs.h"
#include "trace_fixture.h"

#include <fstream>

using namespace trace_test;

namespace card_trace_test {

namespace {

TEST_F(TraceFixture, ACardLineRecordsIntoATraceFile) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr) << "one usable card line is taken without the source selection";
    EXPECT_TRUE(qx::testkit::TakeProblems().empty()) << "no dialog was shown";
    EXPECT_TRUE(doc->IsLive());
    EXPECT_TRUE(doc->IsRecording());
    ASSERT_EQ(doc->GetDeviceCount(), 1);
    EXPECT_EQ(doc->Devices()[0]->Id(), CardId(0, 0, 1)) << "the card library is index 0, card 0, line 1";
    char name[29] = {};
    ASSERT_TRUE(doc->GetDeviceName(CardId(0, 0, 1), name, sizeof name));
    EXPECT_STREQ(name, "[7] CardTrace ");
    EXPECT_STREQ(doc->Devices()[0]->Desc().szLine, "Line 1");
    EXPECT_TRUE(qx::card::IsTracing(0));
    EXPECT_TRUE(Frame()->IsConnectButtonPressed());
    EXPECT_EQ(Frame()->TrayUsers(), 1);

    // The temporary file and its value.
    const CString temp = doc->TraceFile().GetPath();
    EXPECT_TRUE(doc->TraceFile().IsTemporary());
    EXPECT_EQ(TmpValue(1), std::u16string(temp.GetString()));

    const BYTE frame[] = {0x02, 0x01, 0x7F};
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof frame));
    ASSERT_TRUE(qx::card::PushFrame(5, false, frame, 2));
    ASSERT_TRUE(qx::card::PushLayer1(5, true));
    ASSERT_TRUE(WaitUntil([&] { return CountType(DocRecords(doc), STRACE_L1_ON) == 1; }));
    auto recs = DocRecords(doc);
    EXPECT_EQ(CountType(recs, STRACE_LINK_STATUS), 0u) << "link states are the device control's";
    ASSERT_EQ(CountType(recs, STRACE_DCH_NT), 1u);
    ASSERT_EQ(CountType(recs, STRACE_DCH_TN), 1u);
    for (auto& r : recs) {
        if (r.type == STRACE_DCH_NT) {
            EXPECT_EQ(r.data, (std::vector<BYTE>{5, 0x02, 0x01, 0x7F}));
        }
        EXPECT_EQ(r.flag, 0) << "stored with the flag the card gave it";
    }
    EXPECT_TRUE(doc->IsModified());

    // Saving writes a closed copy while recording goes on.
    const fs::path saved = root_ / "card.qtf";
    ASSERT_TRUE(doc->OnSaveDocument(WinPath(saved).c_str()));
    auto back = trace_files::Read(saved);
    EXPECT_EQ(back.size(), recs.size());
    EXPECT_EQ(CountType(back, STRACE_DCH_NT), 1u);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(qx::card::PushLayer1(5, false));
    ASSERT_TRUE(WaitUntil([&] { return CountType(DocRecords(doc), STRACE_L1_OFF) == 1; }));

    // Closing stops the line, deletes the temporary file and its value.
    doc->OnCloseDocument();
    qx::testkit::Pump();
    EXPECT_FALSE(qx::card::IsTracing(0));
    EXPECT_EQ(::GetFileAttributesW(temp), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TmpValue(1), u"<missing>");
    EXPECT_EQ(Frame()->TrayUsers(), 0);
    EXPECT_EQ(CTraceMDIDoc::SystemRequiredUsers(), 0);
}

// The card has no serial number (its information says all ones): its
// tester dialog shows "-"; a tester's own number shows as it is.
TEST_F(TraceFixture, TheCardShowsNoSerialNumber) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    CZodovDlg* dlg = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        dlg = dynamic_cast<CZodovDlg*>(doc->Devices()[0]->Dialog());
        return dlg && dlg->m_nRefreshes > 0;
    }));
    EXPECT_EQ(qx::testkit::Text(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_SERIAL)), u"-");
    for (const auto& [serial, shown] : {std::pair<DWORD, const char16_t*>{0, u"0"},
                                        {123456, u"123456"},
                                        {0xFFFFFFFE, u"4294967294"},
                                        {0xFFFFFFFF, u"-"}}) {
        DeviceState state;
        memcpy(state.abInfo + 2, &serial, 4);
        EXPECT_EQ(FormatTesterHeader(state).strSerial, CString(shown)) << serial;
    }
}

TEST_F(TraceFixture, TwoUsableCardLinesOpenTheSourceSelection) {
    InstallCards(2);
    std::vector<DEVICE_ID> cardItems;
    qx::testkit::OnNextModal([&cardItems](HWND dlg) {
        auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
        if (chooser) {
            // The card library is the first group.
            CDeviceTree& tree = chooser->Tree();
            HTREEITEM top = tree.GetRootItem();
            for (HTREEITEM c = top ? tree.GetChildItem(top) : nullptr; c; c = tree.GetNextSiblingItem(c))
                cardItems.push_back(tree.Record(c)->dwDevId);
        }
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_TRUE(Start({"/WT:110"}));
    EXPECT_EQ(cardItems, (std::vector<DEVICE_ID>{CardId(0, 0, 1), CardId(0, 1, 2)}));
    EXPECT_TRUE(Traces().empty()) << "cancelled: no trace";
}

TEST_F(TraceFixture, AnOlderSerialLibraryMakesThreeAndARemovedOneLeavesItsSlot) {
    // A copy of the serial library under the older library's name.
    const fs::path extra = root_ / "v0";
    fs::create_directories(extra);
    fs::copy_file(fs::path(QX_TEST_BIN_DIR) / "QXSerial.so", extra / "QXSerialV0.so");
    setenv("QX_DLL_PATH", (std::string(QX_TEST_BIN_DIR) + ":" + extra.string()).c_str(), 1);
    InstallCards(1);
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_EQ(frame->DeviceDLLCount(), 3);
    EXPECT_EQ(frame->DeviceDLLAt(0)->GetKind(), 1);
    EXPECT_EQ(frame->DeviceDLLAt(1)->GetKind(), 3);
    EXPECT_EQ(frame->DeviceDLLAt(2)->GetKind(), 2);
    EXPECT_EQ(frame->SerialDLL(), frame->DeviceDLLAt(2));

    // A trace of the card line keeps recording while index 1 goes.
    DEVICE_ENTRY card{CardId(0, 0, 1), 0, 0};
    CTraceMDIDoc* doc = app_->NewTraceDocument(&card, 1);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame->ConnectDevice(card.dwDevId));
    doc->SetConnect(TRUE);
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_DEVICE, CardId(1, 0, 0), -1), 1);
    EXPECT_EQ(frame->DeviceDLLCount(), 3);
    EXPECT_EQ(frame->DeviceDLLAt(1), nullptr);
    ASSERT_NE(frame->DeviceDLLAt(2), nullptr);
    EXPECT_EQ(frame->DeviceDLLAt(2)->GetKind(), 2) << "later libraries keep their index";
    DEVICE_ENTRY list[8] = {};
    frame->DeviceDLLAt(2)->m_pfnGetDevices(list, 8); // still answers
    EXPECT_TRUE(doc->IsRecording()) << "not a device of the removed library";
    EXPECT_EQ(doc->GetDeviceDLL(card.dwDevId), frame->DeviceDLLAt(0));

    // Messages naming the empty slot or no slot answer 0.
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_DEVICE, CardId(1, 0, 0), -2), 0);
    EXPECT_EQ(frame->SendMessage(WM_PROCESS_DEVDATA, CardId(1, 0, 0), 0), 0);
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_DEVICE, CardId(9, 0, 0), -1), 0);
    EXPECT_FALSE(frame->ConnectDevice(CardId(1, 0, 0)));

    // Removing the card's library stops the trace that records it.
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_DEVICE, card.dwDevId, -1), 1);
    EXPECT_FALSE(doc->IsRecording());
    EXPECT_FALSE(doc->IsLive());
    EXPECT_FALSE(qx::card::IsTracing(0));
}

} // namespace

} // namespace card_trace_test
