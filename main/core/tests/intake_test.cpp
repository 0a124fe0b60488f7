// The intake of a recording document: what is stored and what is consumed,
// the Linkset's claim, automatic saving after a number of records (and its
// names), and a configuration dialog without the Linkset library.
#include "libs/offline_linkset_record.h"
#include "trace_fixture.h"
#include "utilities.h"

#include <fstream>

using namespace trace_test;

namespace intake_test {

namespace {

// These tests hand records to a recording document and judge the intake by how GetRecordCount
// moves and by what is read back from the trace. StartCard has to come before anything else that
// uses the document, because it sets doc and before. A test that needs another set of libraries
// sets QX_DLL_PATH ahead of StartCard. Later tests replace the source of automatic names or the
// error box, and put the default back themselves.
constexpr DEVICE_ID kCard = CardId(0, 0, 1);

class IntakeTest : public TraceFixture {
protected:
    CTraceMDIDoc* doc = nullptr;
    DWORD before = 0; // the records the card's own announcement left

    void StartCard() {
        doc = StartRecordingCard();
        ASSERT_NE(doc, nullptr);
        // The card announces its tracing; wait for that to settle.
        WaitUntil([&] { return false; }, 300);
        // The announcement's records are in the trace already, so tests count on from this number
        // and not from zero.
        before = doc->GetRecordCount();
    }
};

TEST_F(IntakeTest, WhatIsStoredAndHow) {
    StartCard();
    struct Case {
        const char* what;
        std::vector<BYTE> record;
        bool stored;
    };
    const Case cases[] = {
        {"link status: the device control's", Record(kCard, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 1, 0, 0, 0}),
         false},
        {"notification: dropped by the frame", Record(kCard, STRACE_NOTIFY, {1, 2}), false},
        {"an empty upload segment", Record(kCard, STRACE_BINARY, std::vector<BYTE>(20, 0)), false},
        {"another device", Record(CardId(0, 1, 1), STRACE_DCH_TN, {1}), false},
        {"remote signal: the tester dialog's", Record(kCard, STRACE_REMOTE, {0, 6}), false},
        {"a status shorter than its kind", Record(kCard, STRACE_LINK_STATUS, {0, 1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD n = doc->GetRecordCount();
        Deliver(c.record);
        // No row of the table is stored, so the count has to stay at n; the shown remote signal
        // below is the case where it grows.
        EXPECT_EQ(doc->GetRecordCount(), n + (c.stored ? 1 : 0));
    }
    // Shown remote signals are stored.
    app_->m_dwShowRemSignals = 1;
    // The same bytes were refused in the table above, so only the setting can make the difference.
    Deliver(Record(kCard, STRACE_REMOTE, {0, 6}));
    EXPECT_EQ(DocRecords(doc).back().type, STRACE_REMOTE);
    // Nothing is taken while the recording is off.
    doc->SetConnect(FALSE);
    // Counted afresh, since the shown remote signal has just added a record.
    const DWORD n = doc->GetRecordCount();
    Deliver(Record(kCard, STRACE_DCH_TN, {1}));
    EXPECT_EQ(doc->GetRecordCount(), n);
}

// Every stored record keeps the flag the link gave it; only a record cut to
// 2048 data bytes whose flag was 0 is marked 255.
TEST_F(IntakeTest, RecordsAreStoredWithTheirOwnFlags) {
    StartCard();
    struct Size {
        size_t given, stored;
    };
    // The sizes lie on both sides of the limit: 2048 bytes fit whole, 2049 is the shortest record
    // that is cut and loses one byte.
    const Size sizes[] = {{0, 0}, {2, 2}, {2048, 2048}, {2049, 2048}, {3000, 2048}};
    for (BYTE type : {STRACE_DCH_TN, STRACE_DCH_NT, STRACE_DCH_TN_EX, STRACE_INFO_TEXT, STRACE_L1_ON})
        for (BYTE flag : {BYTE(0), BYTE(1), BYTE(0x80), BYTE(255)})
            for (const Size& size : sizes) {
                SCOPED_TRACE(testing::Message() << "type " << int(type) << ", flag " << int(flag) << ", "
                                                << size.given << " bytes");
                const DWORD n = doc->GetRecordCount();
                Deliver(Record(kCard, type, std::vector<BYTE>(size.given, 0x41), flag));
                // Stops here if nothing was stored, because index n, read next, exists only once
                // the count has become n + 1.
                ASSERT_EQ(doc->GetRecordCount(), n + 1);
                std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
                ASSERT_TRUE(doc->ReadRecord(n, buffer.data(), STRACE_BUFFER_SIZE));
                const auto* stored = reinterpret_cast<const _STRACE*>(buffer.data());
                EXPECT_EQ(stored->bType, type);
                EXPECT_EQ(stored->wLen, size.stored);
                const bool cut = size.stored < size.given;
                // For example, 3000 bytes with flag 0 are stored with 255, with flag 1 they keep
                // 1, and 2048 bytes with flag 0 keep 0. A record delivered with 255 reads 255
                // whether cut or not.
                EXPECT_EQ(stored->bFlag, cut && flag == 0 ? 255 : flag);
            }
    // The records that the card itself delivers keep their flags too.
    const BYTE frame[] = {0x02, 0x01, 0x7F};
    const DWORD n = doc->GetRecordCount();
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof frame));
    ASSERT_TRUE(qx::card::PushFrame(5, false, frame, sizeof frame, true));
    // The frames come through the card and not through Deliver, so the test waits until both are
    // stored before it reads them by index.
    ASSERT_TRUE(WaitUntil([&] { return doc->GetRecordCount() >= n + 2; }));
    auto recs = DocRecords(doc);
    ASSERT_GE(recs.size(), n + 2);
    EXPECT_EQ(recs[n].type, STRACE_DCH_NT);
    EXPECT_EQ(recs[n].flag, 0) << "a good frame";
    EXPECT_EQ(recs[n + 1].type, STRACE_DCH_TN);
    EXPECT_EQ(recs[n + 1].flag, 1) << "a frame with a CRC error";
}

TEST_F(IntakeTest, TheLinksetClaimsRemoteSignalsUnlessTheyAreShown) {
    setenv("QX_DLL_PATH", (std::string(QX_TEST_OFFLINE_LINKSET_DIR) + ":" + QX_TEST_BIN_DIR).c_str(), 1);
    StartCard();
    HMODULE standIn = ::GetModuleHandleW(u"HxCtrl.dll");
    ASSERT_NE(standIn, nullptr);
    auto record = reinterpret_cast<PFN_HxCtrlTest_Record>(::GetProcAddress(standIn, "HxCtrlTest_Record"))();
    // The card's tester dialog goes with its link; the Linkset's dialog comes.
    ASSERT_NE(doc->Devices()[0]->Dialog(), nullptr);
    Deliver(Record(kCard, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return doc->Devices()[0]->Dialog() == nullptr; }));
    ASSERT_TRUE(doc->OpenConfigurationDialog(nullptr, 1, kCard));
    EXPECT_FALSE(doc->OpenConfigurationDialog(nullptr, 1, kCard)) << "one dialog per device";
    EXPECT_FALSE(doc->OpenConfigurationDialog(nullptr, 1, CardId(0, 3, 1))) << "not a device of the trace";
    EXPECT_EQ(record->deviceId, kCard);
    EXPECT_EQ(record->directory, std::u16string(app_->m_strHcnDir.GetString()));

    struct Case {
        DWORD show;
        BYTE type;
        bool stored;
    } cases[] = {{0, STRACE_REMOTE, false}, {1, STRACE_REMOTE, true}, {0, STRACE_DCH_TN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShowRemSignals " << c.show << " type " << int(c.type));
        app_->m_dwShowRemSignals = c.show;
        const DWORD n = doc->GetRecordCount();
        // The filter's count runs on through the test, so each case compares with the value just
        // before its own record.
        const int filtered = record->filtered;
        Deliver(Record(kCard, c.type, {0, 6}));
        EXPECT_EQ(record->filtered, filtered + 1) << "the dialog sees every record";
        EXPECT_EQ(doc->GetRecordCount(), n + (c.stored ? 1 : 0));
    }
    doc->DestroyConfigurationDialog(kCard);
    EXPECT_EQ(record->destroyedOnline, 1);
    const int filtered = record->filtered;
    Deliver(Record(kCard, STRACE_DCH_TN, {1}));
    EXPECT_EQ(record->filtered, filtered) << "no dialog, no filter";
}

TEST_F(IntakeTest, WithoutTheLinksetLibraryAConfigurationDialogIsRefused) {
    const fs::path empty = root_ / "nolinkset";
    fs::create_directories(empty);
    // Links to the other libraries leave the Linkset's as the one that cannot be found, so the
    // card can still be opened and recorded.
    for (const char* lib :
         {"QXDecode.so", "QXFilter.so", "QXCardWDM.so", "QXSerial.so", "QXSplash.so", "QXMeasProt.so"})
        fs::create_symlink(fs::path(QX_TEST_BIN_DIR) / lib, empty / lib);
    setenv("QX_DLL_PATH", empty.c_str(), 1);
    StartCard();
    EXPECT_EQ(doc->Linkset(), nullptr);
    // Cleared so that a box shown during the start is not taken for the refusal's.
    startup_test::Boxes().clear();
    EXPECT_FALSE(doc->OpenConfigurationDialog(nullptr, 1, kCard));
    ASSERT_EQ(startup_test::Boxes().size(), 1u);
    EXPECT_EQ(startup_test::Boxes()[0],
              u"Cannot find file 'hxctrl.dll'!\nIt is necessary for the remote control.");
    EXPECT_FALSE(doc->PreTranslateConfigurationDialogs(nullptr));
    // The trace records all the same.
    Deliver(Record(kCard, STRACE_DCH_TN, {1}));
    EXPECT_EQ(doc->GetRecordCount(), before + 1);
}

// A fixed name lets the test know the file beforehand and forces the clash that the counter
// resolves.
CString FixedName() {
    return u"fixed.qtf";
}

TEST_F(IntakeTest, AutomaticSavingAfterANumberOfRecords) {
    StartCard();
    const fs::path folder = root_ / "auto";
    app_->m_strAutoSavePath = WinPath(folder).c_str();
    app_->m_strAutoSavePath += u"\\";
    app_->m_dwAutoSaveFrameEnable = 1;
    app_->m_dwAutoSaveFrameNo = 200;
    CTraceMDIDoc::SetAutoSaveNameSource(FixedName);
    fs::create_directories(folder);
    trace_files::Write(folder / "fixed.qtf", {}); // taken: the counter goes before the extension
    // Noted before the save, to compare with the path of the file that follows.
    const CString temp = doc->TraceFile().GetPath();

    // Fills the trace up to 200 records in all: if the announcement left 3, this sends 197.
    for (DWORD i = before; i < 200; ++i)
        Deliver(Record(kCard, STRACE_DCH_TN, {BYTE(i)}));
    EXPECT_EQ(doc->GetRecordCount(), 200u);
    // Reaching the limit saves nothing yet; the save comes with the next record, which then opens
    // the new file.
    EXPECT_FALSE(fs::exists(folder / "fixed(1).qtf"));
    Deliver(Record(kCard, STRACE_DCH_NT, {0xAA})); // the 201st
    ASSERT_TRUE(fs::exists(folder / "fixed(1).qtf"));
    EXPECT_EQ(trace_files::Read(folder / "fixed(1).qtf").size(), 200u);
    auto recs = DocRecords(doc);
    ASSERT_EQ(recs.size(), 1u) << "the 201st record is record 0 of the new file";
    EXPECT_EQ(recs[0].data, std::vector<BYTE>{0xAA});
    EXPECT_EQ(doc->TraceFile().GetPath(), temp) << "recording goes on at the same temporary path";
    EXPECT_EQ(TmpValue(1), std::u16string(temp.GetString()));

    // The saved file opens as a trace.
    CDocument* opened = app_->OpenDocumentFile(WinPath(folder / "fixed(1).qtf").c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(static_cast<CTraceMDIDoc*>(opened)->GetRecordCount(), 200u);
    EXPECT_FALSE(static_cast<CTraceMDIDoc*>(opened)->IsLive());

    // A second save takes the next counter.
    ASSERT_TRUE(doc->AutoSave());
    EXPECT_TRUE(fs::exists(folder / "fixed(2).qtf"));
    // The name source is static and would otherwise outlast this test.
    CTraceMDIDoc::SetAutoSaveNameSource(nullptr);
}

// Stands in for the error box: it leaves one entry for each call and answers at once, so nothing
// waits for a user.
int CountErrors(LPCWSTR, LPCWSTR) {
    startup_test::Boxes().push_back(u"error");
    return IDOK;
}

TEST_F(IntakeTest, AFailedMoveKeepsTheRecordingAndGoesOnInANewFile) {
    StartCard();
    // A folder that cannot be made: its parent is a file.
    std::ofstream(root_ / "plain") << "x";
    app_->m_strAutoSavePath = WinPath(root_ / "plain" / "sub").c_str();
    app_->m_strAutoSavePath += u"\\";
    SetShowLastErrorBox(CountErrors);
    startup_test::Boxes().clear();
    Deliver(Record(kCard, STRACE_DCH_TN, {1}));
    // Path and count are taken before AutoSave, because afterwards the document speaks of the new
    // file.
    const CString first = doc->TraceFile().GetPath();
    const DWORD count = doc->GetRecordCount();
    doc->AutoSave(); // the new file goes to the system's temporary folder
    SetShowLastErrorBox(nullptr);
    EXPECT_EQ(startup_test::Boxes().size(), 1u) << "the folder error, once";
    EXPECT_TRUE(::GetFileAttributesW(first) != INVALID_FILE_ATTRIBUTES) << "the closed recording stays";
    // The closed recording must still be readable with all its records, not merely be present.
    EXPECT_EQ(trace_files::Read(qx::ToUtf8(first.GetString())).size(), count);
    const CString second = doc->TraceFile().GetPath();
    EXPECT_NE(second, first);
    EXPECT_EQ(TmpValue(1), std::u16string(first.GetString())) << "the next start offers it";
    // Both recordings are listed at this point, the one left behind in the first place and the
    // running one in the second.
    EXPECT_EQ(TmpValue(2), std::u16string(second.GetString()));
    Deliver(Record(kCard, STRACE_DCH_TN, {2}));
    // The new file starts empty, so this record is its first.
    EXPECT_EQ(doc->GetRecordCount(), 1u);
    // Closing takes only the running recording off the list; the one that could not be moved stays
    // listed.
    doc->OnCloseDocument();
    EXPECT_EQ(TmpValue(2), u"<missing>");
    EXPECT_EQ(TmpValue(1), std::u16string(first.GetString()));
    ::DeleteFileW(first);
}

} // namespace

} // namespace intake_test
