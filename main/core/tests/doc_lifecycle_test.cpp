// A recording document's life: close and new (the tester's saved
// information starts the new trace), two documents recording one line, and
// the file types that open as traces.
#include "resource.h"
#include "recovery_fixture.h"

#include "ui/commdlg.h"

#include <functional>
#include <fstream>

using namespace trace_test;

namespace doc_lifecycle_test {

namespace {

constexpr DEVICE_ID kCard = CardId(0, 0, 1);

using LifecycleTest = AnsweredFixture;

TEST_F(LifecycleTest, CloseAndNewStartsWithTheTestersSavedInformation) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    for (BYTE i = 0; i < 5; ++i)
        Deliver(Record(kCard, STRACE_DCH_TN, {i}));
    const DWORD before = doc->GetRecordCount();
    const CString temp = doc->TraceFile().GetPath();

    // Cancel changes nothing.
    Answers() = {IDCANCEL};
    doc->CloseAndNew();
    EXPECT_EQ(doc->GetRecordCount(), before);

    // Yes: the trace so far is saved under the name chosen, then starts anew.
    const fs::path saved = root_ / "before.qtf";
    Answers() = {IDYES};
    qx::testkit::OnNextModal([&saved](HWND dlg) {
        ::SetDlgItemTextW(dlg, edt1, WinPath(saved).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    doc->CloseAndNew();
    EXPECT_EQ(startup_test::Boxes().back(), u"Voulez vous enregistrer les modifications?");
    EXPECT_EQ(trace_files::Read(saved).size(), before);
    auto recs = DocRecords(doc);
    ASSERT_EQ(recs.size(), 1u) << "the new trace starts with the saved tester information";
    EXPECT_EQ(recs[0].type, STRACE_TRACE_INFO);
    EXPECT_EQ(recs[0].data[0], 1) << "the card link's version";
    EXPECT_EQ(doc->TraceFile().GetPath(), temp);
    EXPECT_TRUE(doc->IsRecording());

    // No: nothing saved, started anew.
    Deliver(Record(kCard, STRACE_DCH_TN, {9}));
    Answers() = {IDNO};
    doc->CloseAndNew();
    EXPECT_EQ(DocRecords(doc).size(), 1u);
    // The views read the new file from its start.
    qx::testkit::Pump();
}

TEST_F(LifecycleTest, ADeviceOfAnUnknownLibraryLeavesNoEmptySlot) {
    const DEVICE_ENTRY list[2] = {{kCard, 0, 0}, {SetDeviceDllIndex(kCard, 0x7F), 0, 0}};
    InstallCards(1);
    ASSERT_TRUE(Start({}));
    const size_t before = Traces().size();
    EXPECT_EQ(app_->NewTraceDocument(list, 2), nullptr);
    // The document stays open with the devices it could take.
    ASSERT_EQ(Traces().size(), before + 1);
    CTraceMDIDoc* doc = Traces().back();
    ASSERT_EQ(doc->Devices().GetSize(), 1);
    EXPECT_NE(doc->Devices()[0], nullptr);
    // Closing walks every slot.
    doc->OnCloseDocument();
}

TEST_F(LifecycleTest, TwoDocumentsRecordingOneLine) {
    CTraceMDIDoc* first = StartRecordingCard();
    ASSERT_NE(first, nullptr);
    DEVICE_ENTRY card{kCard, 0, 0};
    CTraceMDIDoc* second = app_->NewTraceDocument(&card, 1);
    ASSERT_NE(second, nullptr);
    Frame()->ConnectDevice(kCard);
    second->SetConnect(TRUE);
    EXPECT_EQ(CTraceMDIDoc::SystemRequiredUsers(), 2);
    EXPECT_EQ(Frame()->TrayUsers(), 2);

    const BYTE frame[] = {0x02, 0x01};
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof frame));
    ASSERT_TRUE(WaitUntil([&] {
        return CountType(DocRecords(first), STRACE_DCH_NT) == 1 &&
               CountType(DocRecords(second), STRACE_DCH_NT) == 1;
    }));

    // Closing one leaves the line open for the other, and the system awake.
    first->OnCloseDocument();
    EXPECT_EQ(CTraceMDIDoc::SystemRequiredUsers(), 1);
    EXPECT_TRUE(qx::card::IsTracing(0));
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof frame));
    ASSERT_TRUE(WaitUntil([&] { return CountType(DocRecords(second), STRACE_DCH_NT) == 2; }));
    second->OnCloseDocument();
    EXPECT_EQ(CTraceMDIDoc::SystemRequiredUsers(), 0);
    EXPECT_FALSE(qx::card::IsTracing(0));
    EXPECT_EQ(Frame()->TrayUsers(), 0);
}

TEST_F(LifecycleTest, OpeningChecksTheExtension) {
    const fs::path dat = root_ / "trace.dat";
    ASSERT_TRUE(trace_files::Write(dat, {{STRACE_DCH_TN, {1}}}));
    const fs::path upper = root_ / "qtfE5.TMP";
    ASSERT_TRUE(trace_files::Write(upper, {{STRACE_DCH_TN, {1}}, {STRACE_DCH_NT, {2}}}));
    ASSERT_TRUE(Start());
    EXPECT_EQ(app_->OpenDocumentFile(WinPath(dat).c_str()), nullptr);
    auto* doc = dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(upper).c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsModified()) << "a .TMP file is a recovered recording";
    EXPECT_EQ(doc->GetRecordCount(), 2u);
    ASSERT_EQ(doc->GetDeviceCount(), 1);
    EXPECT_STREQ(doc->Devices()[0]->Desc().szName, "COM1");
}

} // namespace

} // namespace doc_lifecycle_test
