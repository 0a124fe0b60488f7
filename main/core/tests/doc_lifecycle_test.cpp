// A recording document's life: close and new (the tester's saved
// information starts the new trace), two documents recording one line, and
// the recovery at start-up of recordings that a crash left.
#include "resource.h"
#include "trace_fixture.h"

#include "ui/commdlg.h"

#include <deque>
#include <fstream>
#include <sys/stat.h>

using namespace trace_test;

namespace doc_lifecycle_test {

namespace {

constexpr DEVICE_ID kCard = CardId(0, 0, 1);

// Message boxes answered from a queue (IDOK when it is empty).
std::deque<int>& Answers() {
    static std::deque<int> answers;
    return answers;
}
int AnswerFromQueue(HWND, LPCWSTR text, LPCWSTR, UINT) {
    startup_test::Boxes().push_back(text ? text : u"");
    if (Answers().empty()) return IDOK;
    const int a = Answers().front();
    Answers().pop_front();
    return a;
}

class LifecycleTest : public TraceFixture {
protected:
    void SetUp() override {
        TraceFixture::SetUp();
        Answers().clear();
        qx::SetMessageBoxHandler(AnswerFromQueue);
    }
};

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

// A recording left by a crash: its header says "not closed" (no marker
// table offset, no record count).
fs::path LeaveRecording(const fs::path& dir, const char* name, int records) {
    const fs::path path = dir / name;
    std::vector<trace_files::Rec> recs;
    for (int i = 0; i < records; ++i)
        recs.push_back({STRACE_DCH_TN, {BYTE(i)}});
    if (!trace_files::Write(path, recs)) return {};
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const char zeros[8] = {};
    f.seekp(offsetof(STraceFileHeader, qwMarkers));
    f.write(zeros, 8);
    f.seekp(offsetof(STraceFileHeader, dwRecords));
    f.write(zeros, 4);
    return path;
}

TEST_F(LifecycleTest, RecoveryOffersOnlyRecordingsAndKeepsFilesInUse) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const std::u16string key = startup_test::kVersionKey + u"\\TmpFile";
    // 1: reopened (Yes); 2: deleted (No); 3: cannot be opened for writing;
    // 4: held by another handle; 5: not a recording's name.
    const fs::path yes = LeaveRecording(dir, "qtfA1.tmp", 3);
    const fs::path no = LeaveRecording(dir, "qtfB2.tmp", 2);
    const fs::path damaged = dir / "qtfC3.tmp";
    std::ofstream(damaged) << "x";
    ::chmod(damaged.c_str(), 0444);
    const fs::path held = dir / "qtfD4.tmp";
    std::ofstream(held) << "x";
    HANDLE holder = ::CreateFileW(WinPath(held).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const fs::path foreign = root_ / "important.txt";
    std::ofstream(foreign) << "keep";
    PutString(key, u"TmpFile1", WinPath(yes));
    PutString(key, u"TmpFile2", WinPath(no));
    PutString(key, u"TmpFile3", WinPath(damaged));
    PutString(key, u"TmpFile4", WinPath(held));
    PutString(key, u"TmpFile5", WinPath(foreign));

    Answers() = {IDYES, IDNO, IDOK};
    ASSERT_TRUE(Start());
    ::CloseHandle(holder);

    // Yes: opened, repaired, unsaved.
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    CTraceMDIDoc* doc = traces[0];
    EXPECT_EQ(doc->GetRecordCount(), 3u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsLive());
    EXPECT_TRUE(fs::exists(yes));
    EXPECT_EQ(String(key, u"TmpFile1"), WinPath(yes));
    // No: deleted with its value.
    EXPECT_FALSE(fs::exists(no));
    EXPECT_EQ(String(key, u"TmpFile2"), u"<missing>");
    // Damaged: reported, its value removed (deleting a read-only file is
    // only attempted).
    ASSERT_GE(startup_test::Boxes().size(), 3u);
    EXPECT_NE(startup_test::Boxes()[2].find(u"But it can not be opened"), std::u16string::npos);
    EXPECT_EQ(String(key, u"TmpFile3"), u"<missing>");
    // In use: left alone.
    EXPECT_TRUE(fs::exists(held));
    EXPECT_EQ(String(key, u"TmpFile4"), WinPath(held));
    // Foreign: the value goes, the file stays.
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_EQ(String(key, u"TmpFile5"), u"<missing>");
    EXPECT_EQ(startup_test::Boxes().size(), 3u);

    // Closing the recovered trace deletes it and its value.
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    EXPECT_FALSE(fs::exists(yes));
    EXPECT_EQ(String(key, u"TmpFile1"), u"<missing>");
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
