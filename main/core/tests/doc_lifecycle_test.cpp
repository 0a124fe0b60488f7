// A recording document's life: close and new (the tester's saved
// information starts the new trace), two documents recording one line, and
// the recovery at start-up of recordings that a crash left.
#include "resource.h"
#include "trace_fixture.h"

#include "ui/commdlg.h"

#include <deque>
#include <functional>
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

// A recording cut so short that no trace can be read from it is told once
// and goes with its value; the next start says nothing of it.
TEST_F(LifecycleTest, ADamagedRecordingIsToldOnceAndDeleted) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const std::u16string key = startup_test::kVersionKey + u"\\TmpFile";
    const fs::path cut = LeaveRecording(dir, "qtfF6.tmp", 4);
    fs::resize_file(cut, 30);
    const fs::path text = dir / "qtfG7.tmp";
    std::ofstream(text) << "not a trace at all, but long enough to hold a header and more";
    PutString(key, u"TmpFile1", WinPath(cut));
    PutString(key, u"TmpFile2", WinPath(text));

    ASSERT_TRUE(Start());
    ASSERT_EQ(startup_test::Boxes().size(), 2u) << "one message for each, no question";
    for (const auto& [box, path] :
         {std::pair{startup_test::Boxes()[0], cut}, {startup_test::Boxes()[1], text}}) {
        EXPECT_NE(box.find(u"But it can not be opened"), std::u16string::npos) << qx::ToUtf8(box);
        EXPECT_NE(box.find(qx::FromUtf8(path.filename().string())), std::u16string::npos) << qx::ToUtf8(box);
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(String(key, u"TmpFile1"), u"<missing>");
    EXPECT_EQ(String(key, u"TmpFile2"), u"<missing>");
    EXPECT_TRUE(Traces().empty());

    Stop();
    startup_test::Boxes().clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(startup_test::Boxes().empty());
}

// Two recovered traces do not hide each other.
TEST_F(LifecycleTest, RecoveredTracesOpenFannedOut) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const std::u16string key = startup_test::kVersionKey + u"\\TmpFile";
    PutString(key, u"TmpFile1", WinPath(LeaveRecording(dir, "qtfH8.tmp", 2)));
    PutString(key, u"TmpFile2", WinPath(LeaveRecording(dir, "qtfI9.tmp", 3)));
    Answers() = {IDYES, IDYES};
    ASSERT_TRUE(Start());
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 2u);
    std::vector<CRect> places;
    for (CTraceMDIDoc* doc : traces) {
        POSITION pos = doc->GetFirstViewPosition();
        ASSERT_NE(pos, nullptr);
        CFrameWnd* child = doc->GetNextView(pos)->GetParentFrame();
        ASSERT_NE(child, nullptr);
        CRect rc;
        child->GetWindowRect(&rc);
        places.push_back(rc);
    }
    EXPECT_NE(places[0].TopLeft(), places[1].TopLeft());
}

// Whatever saves a recovered trace asks for a name and leaves the
// temporary file as it is: the close prompt, the program's end, Save.
TEST_F(LifecycleTest, ARecoveredTraceIsSavedUnderANewName) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const std::u16string key = startup_test::kVersionKey + u"\\TmpFile";
    const fs::path temp = LeaveRecording(dir, "qtfJ1.tmp", 3);
    PutString(key, u"TmpFile1", WinPath(temp));
    Answers() = {IDYES};
    ASSERT_TRUE(Start());
    ASSERT_EQ(Traces().size(), 1u);
    CTraceMDIDoc* doc = Traces()[0];
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* child = doc->GetNextView(pos)->GetParentFrame();
    ASSERT_NE(child, nullptr);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string repaired = bytes(temp);
    ASSERT_FALSE(repaired.empty());

    struct Way {
        const char* what;
        bool prompt; // asks "Save changes ...?" first
        std::function<void()> save;
    };
    const Way ways[] = {
        {"the save command", false, [&] { child->SendMessage(WM_COMMAND, ID_FILE_SAVE); }},
        {"the program's end", true, [&] { app_->SaveAllModified(); }},
        {"the close prompt", true, [&] { child->SendMessage(WM_CLOSE); }},
    };
    int asked = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        doc->SetModifiedFlag(TRUE);
        // Cancel in the file dialog: nothing written, the trace stays open.
        if (way.prompt) Answers() = {IDYES};
        bool dialog = false;
        qx::testkit::OnNextModal([&](HWND dlg) {
            dialog = true;
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
        });
        way.save();
        qx::testkit::Pump();
        EXPECT_TRUE(dialog);
        ASSERT_EQ(Traces().size(), 1u);
        EXPECT_EQ(bytes(temp), repaired);
        EXPECT_TRUE(doc->IsModified());
        // A name: the trace is written there.
        const fs::path saved = root_ / ("saved" + std::to_string(++asked) + ".qtf");
        if (way.prompt) Answers() = {IDYES};
        qx::testkit::OnNextModal([&](HWND dlg) {
            ::SetDlgItemTextW(dlg, edt1, WinPath(saved).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        way.save();
        qx::testkit::Pump();
        EXPECT_EQ(trace_files::Read(saved).size(), 3u);
        if (!Traces().empty()) {
            EXPECT_EQ(bytes(temp), repaired);
        }
        for (const auto& box : startup_test::Boxes())
            EXPECT_EQ(box.find(u"error"), std::u16string::npos) << qx::ToUtf8(box);
        EXPECT_TRUE(Answers().empty());
    }
    // The close prompt saved and closed it: the temporary file went with its value.
    EXPECT_TRUE(Traces().empty());
    EXPECT_FALSE(fs::exists(temp));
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
