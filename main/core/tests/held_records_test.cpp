// A recording whose file cannot grow: every record the testers send stays
// in the trace, in order, the user is told once per failure with the file
// and the reason, and the records reach the file as soon as it has room, or
// the copy when the trace is saved elsewhere.
#include "numbered_recording_fixture.h"

#include "testkit/small_disk.h"
#include "testkit/testkit_filedialog.h"
#include "win/shown_path.h"

#include <fstream>
#include <sys/mount.h>
#include <thread>

using namespace trace_test;

namespace held_records_test {
namespace {

namespace tk = qx::testkit;

// Record k carries k in its two data bytes.
bool Numbered(const trace_files::Rec& r, int k) {
    return r.type == STRACE_DCH_TN && r.data == std::vector<BYTE>{BYTE(k), BYTE(k >> 8)};
}

// The boxes that name path.
std::vector<OwnedBox> BoxesNaming(const std::u16string& path) {
    std::vector<OwnedBox> out;
    for (const OwnedBox& b : OwnedBoxes())
        if (b.text.find(path) != std::u16string::npos) out.push_back(b);
    return out;
}

// Whether records holds, from 'at' on, the numbered records 0 to n - 1.
::testing::AssertionResult HoldsNumbered(const std::vector<trace_files::Rec>& records, size_t at, int n) {
    if (records.size() != at + size_t(n))
        return ::testing::AssertionFailure() << records.size() << " records, not " << at + n;
    for (int k = 0; k < n; ++k)
        if (!Numbered(records[at + size_t(k)], k))
            return ::testing::AssertionFailure() << "record " << at + k << " is not number " << k;
    return ::testing::AssertionSuccess();
}

// The first n records of the recording's own file, each checked for the
// number the file gives it.
std::vector<trace_files::Rec> FileRecords(CTraceMDIDoc* doc, size_t n) {
    std::vector<trace_files::Rec> out;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (DWORD i = 0; i < n && doc->TraceFile().ReadRecord(i, buffer.data(), STRACE_BUFFER_SIZE); ++i) {
        auto* rec = reinterpret_cast<_STRACE*>(buffer.data());
        EXPECT_EQ(rec->dwNr, i);
        out.push_back({rec->bType, std::vector<BYTE>(rec->abData, rec->abData + rec->wLen)});
    }
    return out;
}

class HeldRecordsTest : public NumberedRecordingFixture {};

TEST_F(HeldRecordsTest, ARecordingPastAFullDiskKeepsEveryRecordInOrder) {
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(disk.Path()) + u"\\");
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    const std::u16string file = doc->TraceFile().GetPath().GetString();
    const std::u16string shown = qx::ShownPath(file);
    ASSERT_EQ(file.rfind(WinPath(disk.Path()), 0), 0u) << qx::ToUtf8(file);
    const size_t before = doc->GetRecordCount();
    const size_t all = before + 3002;

    ASSERT_TRUE(disk.Fill());
    Send(0, 3002);
    // Shown and read as the trace's own, though the file holds fewer.
    EXPECT_LT(doc->TraceFile().GetRecordCount(), all);
    EXPECT_TRUE(HoldsNumbered(DocRecords(doc), before, 3002));
    // Told once, with the file and the reason, in front of the program.
    ASSERT_EQ(OwnedBoxes().size(), 1u);
    EXPECT_EQ(BoxesNaming(shown).size(), 1u) << qx::ToUtf8(OwnedBoxes()[0].text);
    EXPECT_NE(OwnedBoxes()[0].text.find(u"ne peut recevoir les enregistrements : disque plein"), std::u16string::npos) << qx::ToUtf8(OwnedBoxes()[0].text);
    EXPECT_EQ(OwnedBoxes()[0].owner, Frame()->m_hWnd);

    // Saved elsewhere while the file cannot take them: the copy has them all.
    const fs::path saved = root_ / "saved.qtf";
    std::ofstream(saved) << "old";
    ASSERT_TRUE(doc->OnSaveDocument(WinPath(saved).c_str()));
    EXPECT_TRUE(HoldsNumbered(trace_files::Read(saved), before, 3002));
    EXPECT_EQ(OwnedBoxes().size(), 1u);

    // Room again: the held records reach the file, in order, by themselves.
    disk.Unfill();
    ASSERT_TRUE(WaitUntil([&] { return doc->HeldRecordCount() == 0; }));
    EXPECT_EQ(doc->TraceFile().GetRecordCount(), all);
    EXPECT_TRUE(HoldsNumbered(FileRecords(doc, all), before, 3002));

    // A new failure is told anew, once; the next records follow in order.
    ASSERT_TRUE(disk.Fill());
    Send(3002, 4000);
    EXPECT_EQ(BoxesNaming(shown).size(), 2u);
    EXPECT_TRUE(HoldsNumbered(DocRecords(doc), before, 4000));
}

// Close and new with the file still full: the question says the held
// records exist only in memory, the records held go with the full copy of
// the file, and the new trace starts empty of them.
TEST_F(HeldRecordsTest, CloseAndNewSavesTheHeldRecordsWithTheCopy) {
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(disk.Path()) + u"\\");
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    const size_t before = doc->GetRecordCount();
    ASSERT_TRUE(disk.Fill());
    Send(0, 3002);
    ASSERT_GT(doc->HeldRecordCount(), 0u);
    const fs::path saved = root_ / "closed.qtf";
    Answers() = {IDYES};
    tk::AnswerFileDialogAndQuestion(WinPath(saved), IDYES, nullptr);
    const size_t boxes = OwnedBoxes().size();
    doc->CloseAndNew();
    EXPECT_TRUE(HoldsNumbered(trace_files::Read(saved), before, 3002));
    EXPECT_EQ(doc->HeldRecordCount(), 0u);
    EXPECT_LT(doc->GetRecordCount(), 3002u);
    ASSERT_GT(OwnedBoxes().size(), boxes);
    EXPECT_NE(OwnedBoxes()[boxes].text.find(u"n'existent qu'en mémoire"), std::u16string::npos)
        << qx::ToUtf8(OwnedBoxes()[boxes].text);
    disk.Unfill();
}

// Held records have a bound: past it the records are dropped, told once
// with the bound and the first record dropped, and their number goes into
// the trace where they were dropped when the file takes records again.
TEST_F(HeldRecordsTest, PastTheBoundRecordsAreDroppedToldOnceAndCounted) {
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    CTraceMDIDoc::SetHeldLimit(4096);
    struct Restore {
        ~Restore() { CTraceMDIDoc::SetHeldLimit(0); }
    } restore;
    CTraceMDIDoc* doc = StartRecordingIn(disk.Path());
    ASSERT_NE(doc, nullptr);
    const size_t before = doc->GetRecordCount();
    ASSERT_TRUE(disk.Fill());
    Send(0, 1000);
    // The records kept: those the file took before it was full, then the
    // held ones up to the bound.
    ASSERT_GT(doc->HeldRecordCount(), 0u);
    const int kept = int(doc->GetRecordCount() - before);
    ASSERT_LT(kept, 1000);
    ASSERT_EQ(OwnedBoxes().size(), 2u);
    const std::u16string& dropped = OwnedBoxes()[1].text;
    EXPECT_NE(dropped.find(u"4 KB"), std::u16string::npos) << qx::ToUtf8(dropped);
    EXPECT_NE(dropped.find(qx::FromUtf8("l'enregistrement " + std::to_string(before + size_t(kept) + 1) + " ")),
              std::u16string::npos)
        << qx::ToUtf8(dropped);

    disk.Unfill();
    ASSERT_TRUE(WaitUntil([&] { return doc->HeldRecordCount() == 0; }));
    Send(1000, 1010);
    const std::vector<trace_files::Rec> records = DocRecords(doc);
    ASSERT_EQ(records.size(), before + size_t(kept) + 1 + 10);
    EXPECT_TRUE(HoldsNumbered({records.begin(), records.begin() + long(before) + kept}, before, kept));
    const trace_files::Rec& line = records[before + size_t(kept)];
    ASSERT_EQ(line.type, STRACE_INFO_TEXT);
    const std::string text(line.data.begin(), line.data.end());
    EXPECT_EQ(text.rfind(std::to_string(1000 - kept) + " records were dropped here", 0), 0u) << text;
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(Numbered(records[before + size_t(kept) + 1 + size_t(k)], 1000 + k));
    EXPECT_EQ(OwnedBoxes().size(), 2u);
    doc->SetModifiedFlag(FALSE);
}

// A crash while records are held: the file as the crash leaves it counts
// them, and the recording opened again from it ends with a line that says
// how many were lost, and says so in a box, once. With the disk still full
// at that start, the box comes all the same, from the count the file
// keeps, and the line ends the trace in memory; nothing is left beside the
// file, and the line goes into the file at its first opening with room.
TEST_F(HeldRecordsTest, ARecoveredRecordingSaysHowManyRecordsWereOnlyInMemory) {
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    CTraceMDIDoc* doc = StartRecordingIn(disk.Path());
    ASSERT_NE(doc, nullptr);
    const size_t before = doc->GetRecordCount();
    Send(0, 100);
    ASSERT_TRUE(disk.Fill());
    Send(100, 400);
    const DWORD held = doc->HeldRecordCount();
    const DWORD inFile = doc->TraceFile().GetRecordCount();
    ASSERT_GT(held, 0u);
    const std::u16string file = doc->TraceFile().GetPath().GetString();
    const fs::path crashed = fs::path(disk.Path()) / qx::ToUtf8(file.substr(file.rfind(u'\\') + 1));
    const fs::path kept = root_ / "crashed.bak";
    fs::copy_file(crashed, kept);
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();

    // What the crash left, on the disk full again.
    const fs::path left = fs::path(disk.Path()) / "qtf1A2B.tmp";
    fs::copy_file(kept, left);
    ASSERT_TRUE(disk.Fill());
    // The records of a trace opened from left, checked: the file's, then
    // the line; and the one box, with the file and the count.
    auto opened = [&](const fs::path& path, const char16_t* says) {
        OwnedBoxes().clear();
        auto* recovered = dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(path).c_str()));
        EXPECT_NE(recovered, nullptr);
        if (!recovered) return recovered;
        const std::vector<trace_files::Rec> records = DocRecords(recovered);
        EXPECT_EQ(records.size(), size_t(inFile) + 1);
        EXPECT_TRUE(HoldsNumbered({records.begin(), records.end() - 1}, before, int(inFile - before)));
        EXPECT_EQ(records.back().type, STRACE_INFO_TEXT);
        const std::string text(records.back().data.begin(), records.back().data.end());
        EXPECT_EQ(text.rfind(std::to_string(held) + " records were lost when the program ended", 0), 0u)
            << text;
        EXPECT_EQ(OwnedBoxes().size(), 1u);
        if (!OwnedBoxes().empty()) {
            const std::u16string& box = OwnedBoxes()[0].text;
            EXPECT_NE(box.find(qx::ShownPath(WinPath(path))), std::u16string::npos) << qx::ToUtf8(box);
            EXPECT_NE(box.find(qx::FromUtf8(std::to_string(held) + " enregistrements")), std::u16string::npos)
                << qx::ToUtf8(box);
            EXPECT_NE(box.find(says), std::u16string::npos) << qx::ToUtf8(box);
        }
        return recovered;
    };
    auto noteOf = [](const fs::path& path) {
        STraceFileHeader header{};
        std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
        return CTraceFile::HeldNoteOf(header);
    };
    CTraceMDIDoc* full = opened(left, u"n'a pas pu être écrite");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(noteOf(left), held) << "kept for the next opening";
    for (const auto& entry : fs::directory_iterator(disk.Path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    // Saved elsewhere, the copy ends with the line too.
    const fs::path saved = root_ / "recovered.qtf";
    ASSERT_TRUE(full->OnSaveDocument(WinPath(saved).c_str()));
    const std::vector<trace_files::Rec> copy = trace_files::Read(saved);
    ASSERT_EQ(copy.size(), size_t(inFile) + 1);
    EXPECT_EQ(copy.back().type, STRACE_INFO_TEXT);
    // The same file opened again where there is room: the line is written.
    const fs::path later = root_ / "qtf1A2C.tmp";
    fs::copy_file(left, later);
    full->SetModifiedFlag(FALSE);
    full->OnCloseDocument();
    disk.Unfill();
    CTraceMDIDoc* roomy = opened(later, u"Une ligne le signale");
    ASSERT_NE(roomy, nullptr);
    EXPECT_EQ(roomy->TraceFile().GetRecordCount(), inFile + 1) << "the line is in the file";
    EXPECT_EQ(noteOf(later), 0u);
    roomy->SetModifiedFlag(FALSE);

    // The same file written over in its middle by another program: the line
    // removes nothing (every byte behind the header stays), it ends the
    // trace shown, and the box says why it is not in the file, in the
    // program's words.
    const fs::path damaged = root_ / "qtf1A2D.tmp";
    fs::copy_file(kept, damaged);
    const uintmax_t size = fs::file_size(damaged);
    {
        std::fstream io(damaged, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(std::streamoff(size / 2));
        const std::string zeros(4096, '\0');
        io.write(zeros.data(), std::streamsize(zeros.size()));
    }
    auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string untouched = bytesOf(damaged);
    OwnedBoxes().clear();
    auto* hurt = dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(damaged).c_str()));
    ASSERT_NE(hurt, nullptr);
    const std::string after = bytesOf(damaged);
    ASSERT_GE(after.size(), untouched.size());
    EXPECT_TRUE(after.compare(72, untouched.size() - 72, untouched, 72, untouched.size() - 72) == 0)
        << "no byte of the file is removed";
    ASSERT_EQ(OwnedBoxes().size(), 1u);
    const std::u16string& box = OwnedBoxes()[0].text;
    EXPECT_TRUE(Has(box, u"n'a pas pu être écrite") && Has(box, u"endommagé")) << qx::ToUtf8(box);
    const std::vector<trace_files::Rec> shown = DocRecords(hurt);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, STRACE_INFO_TEXT);
    EXPECT_EQ(noteOf(damaged), held) << "kept for a later opening";
    hurt->SetModifiedFlag(FALSE);
}

// Saved elsewhere while the recording's own file cannot be copied whole: the
// copy takes every record that still reads from it and then the held ones,
// in order, and the records that did not read are told with their number.
// How the file is lost: an automatic save moved it away and the full disk
// takes no new one; the disk is gone from its folder (the open file still
// reads); the same with the file cut short behind the recording's back.
enum class Lost { NotMadeAgain, DiskGone, DiskGoneFileCut };
struct LostCase {
    const char* name;
    Lost lost;
};
const LostCase kLostCases[] = {
    {"NotMadeAgainAfterAnAutomaticSave", Lost::NotMadeAgain},
    {"TheDiskGoneFromItsFolder", Lost::DiskGone},
    {"TheDiskGoneAndTheFileCut", Lost::DiskGoneFileCut},
};
void PrintTo(const LostCase& c, std::ostream* os) {
    *os << c.name;
}

int g_lostSaves = 0;
CString NextLostSaveName() {
    CString name;
    name.Format(u"lost%04d.qtf", ++g_lostSaves);
    return name;
}

class LostFileTest : public HeldRecordsTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostFileTest, SavedElsewhereTheCopyHoldsWhatCanBeWritten) {
    const LostCase& c = GetParam();
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::u16string folder = WinPath(disk.Path());
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", folder + u"\\");
    g_lostSaves = 0;
    CTraceMDIDoc::SetAutoSaveNameSource(NextLostSaveName);
    struct Restore {
        ~Restore() { CTraceMDIDoc::SetAutoSaveNameSource(nullptr); }
    } restore;
    if (c.lost == Lost::NotMadeAgain) {
        PutDword(startup_test::kVersionKey + u"\\AutoSave", u"AutoSaveFrameEnable", 1);
        PutDword(startup_test::kVersionKey + u"\\AutoSave", u"AutoSaveFrameNo", 200);
    }
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    const std::u16string file = doc->TraceFile().GetPath().GetString();
    const int before = int(doc->GetRecordCount());
    // The automatic save comes with the record after the 200th.
    const int first = c.lost == Lost::NotMadeAgain ? 200 - before : 100;
    Send(0, first);
    ASSERT_EQ(doc->HeldRecordCount(), 0u);
    ASSERT_TRUE(disk.Fill());
    Send(first, 1500);
    ASSERT_GT(doc->HeldRecordCount(), 0u);
    const int heldFrom = 1500 - int(doc->HeldRecordCount());
    // The numbered records the copy takes from the file: from..readable - 1.
    int from = 0, readable = heldFrom;
    if (c.lost == Lost::NotMadeAgain) {
        // The first held record came after the save; the file before it is
        // the saved one, and no new one was made.
        ASSERT_EQ(heldFrom, first);
        ASSERT_EQ(g_lostSaves, 1);
        ASSERT_TRUE(fs::exists(fs::path(disk.Path()) / "lost0001.qtf"));
        ASSERT_FALSE(doc->TraceFile().IsOpen());
        from = readable = first;
    }
    if (c.lost == Lost::DiskGoneFileCut) {
        // The file cut after its 50th numbered record (each 20 + 2 bytes
        // on disk); the room it gave back taken again before the
        // recording can use it.
        readable = 50;
        std::error_code ec;
        const fs::path onDisk = fs::path(disk.Path()) / qx::ToUtf8(file.substr(file.rfind(u'\\') + 1));
        const uintmax_t size = fs::file_size(onDisk, ec);
        ASSERT_FALSE(ec);
        fs::resize_file(onDisk, size - uintmax_t(heldFrom - readable) * (STRACE_HEADER_SIZE + 2), ec);
        ASSERT_FALSE(ec);
        ASSERT_TRUE(disk.Fill());
    }
    if (c.lost != Lost::NotMadeAgain) {
        ASSERT_EQ(::umount2(disk.Path().c_str(), MNT_DETACH), 0) << strerror(errno);
    }
    const size_t boxes = OwnedBoxes().size();

    const fs::path saved = root_ / "saved.qtf";
    ASSERT_TRUE(doc->OnSaveDocument(WinPath(saved).c_str()));
    qx::testkit::Pump();
    std::vector<trace_files::Rec> copied;
    for (const auto& r : trace_files::Read(saved))
        if (r.type == STRACE_DCH_TN) copied.push_back(r);
    // The numbered records that read, then the held ones, each once, in order.
    std::vector<int> expected;
    for (int k = from; k < readable; ++k)
        expected.push_back(k);
    for (int k = heldFrom; k < 1500; ++k)
        expected.push_back(k);
    ASSERT_EQ(copied.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_TRUE(Numbered(copied[i], expected[i])) << "copy record " << i << " is not number " << expected[i];
    // What did not read is told once, with the file and the copy.
    std::vector<std::u16string> told;
    for (size_t i = boxes; i < OwnedBoxes().size(); ++i)
        told.push_back(OwnedBoxes()[i].text);
    if (readable == heldFrom) {
        EXPECT_TRUE(told.empty()) << qx::ToUtf8(told[0]);
    } else {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(qx::ShownPath(file)), std::u16string::npos) << qx::ToUtf8(told[0]);
        EXPECT_NE(told[0].find(qx::ShownPath(WinPath(saved))), std::u16string::npos) << qx::ToUtf8(told[0]);
        EXPECT_NE(told[0].find(qx::FromUtf8(std::to_string(heldFrom - readable) + " enregistrements")),
                  std::u16string::npos)
            << qx::ToUtf8(told[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Lost, LostFileTest, ::testing::ValuesIn(kLostCases),
                         [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

// Automatic saves every 200 records onto a disk that fills: the records of
// the saved files and of the trace are every record sent, in order, once
// the disk has room again.
int g_saves = 0;
CString NextSaveName() {
    CString name;
    name.Format(u"save%04d.qtf", ++g_saves);
    return name;
}

TEST_F(HeldRecordsTest, AutomaticSavesOntoAFullDiskLoseNoRecord) {
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::u16string folder = WinPath(disk.Path());
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", folder + u"\\");
    PutDword(startup_test::kVersionKey + u"\\AutoSave", u"AutoSaveFrameEnable", 1);
    PutDword(startup_test::kVersionKey + u"\\AutoSave", u"AutoSaveFrameNo", 200);
    g_saves = 0;
    CTraceMDIDoc::SetAutoSaveNameSource(NextSaveName);
    struct Restore {
        ~Restore() { CTraceMDIDoc::SetAutoSaveNameSource(nullptr); }
    } restore;
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    Send(0, 190);
    ASSERT_TRUE(disk.Fill());
    Send(190, 3002);
    disk.Unfill();
    ASSERT_TRUE(WaitUntil([&] { return doc->HeldRecordCount() == 0; }));

    std::vector<trace_files::Rec> all;
    for (int n = 1; n <= g_saves; ++n) {
        const fs::path saved = fs::path(disk.Path()) / ("save" + std::string(4 - std::to_string(n).size(), '0') +
                                                        std::to_string(n) + ".qtf");
        if (!fs::exists(saved)) continue; // a save that did not happen
        for (const auto& r : trace_files::Read(saved))
            all.push_back(r);
    }
    for (const auto& r : DocRecords(doc))
        all.push_back(r);
    std::vector<trace_files::Rec> numbered;
    for (const auto& r : all)
        if (r.type == STRACE_DCH_TN) numbered.push_back(r);
    EXPECT_TRUE(HoldsNumbered(numbered, 0, 3002));
    EXPECT_GE(g_saves, 1);
    size_t held = 0;
    for (const OwnedBox& b : OwnedBoxes()) {
        held += b.text.find(u"conservés et affichés dans la trace") != std::u16string::npos;
        EXPECT_NE(b.text.find(qx::ShownPath(folder)), std::u16string::npos) << qx::ToUtf8(b.text);
    }
    EXPECT_EQ(held, 1u) << "told once";
}

// A tester on a serial port records onto a full disk: its link carries
// every record without a failure while the user-interface thread tells the
// disk and retries the file, and once the disk has room the file holds
// every record the tester sent, in order.
class HeldFromTesterTest : public SimulatorFixture {
protected:
    HeldFromTesterTest() : SimulatorFixture(kCom, u"Zodov Held Port") {}
    void SetUp() override {
        SimulatorFixture::SetUp();
        OwnedBoxes().clear();
        qx::SetMessageBoxHandler(RecordOwnedBox);
    }
    static constexpr DWORD kCom = 45;
};

TEST_F(HeldFromTesterTest, EveryRecordIsAcknowledgedAndReachesTheFileInOrder) {
    tk::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(disk.Path()) + u"\\");
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = OpenSimulatorTrace();
    ASSERT_NE(doc, nullptr);
    const std::u16string file = doc->TraceFile().GetPath().GetString();
    ASSERT_EQ(file.rfind(WinPath(disk.Path()), 0), 0u) << qx::ToUtf8(file);
    ASSERT_TRUE(sim.Connect());
    ASSERT_TRUE(disk.Fill());

    // In batches of 500, each acknowledged within the simulator's usual
    // wait of 3 s (the link carries about 950 records a second); the
    // message loop runs meanwhile, as the program's does.
    constexpr int kRecords = 3002, kBatch = 500, kUsualWaitMs = 3000;
    for (int from = 0; from < kRecords; from += kBatch) {
        for (int k = from; k < std::min(from + kBatch, kRecords); ++k)
            sim.SendRecord(STRACE_DCH_TN, {BYTE(k), BYTE(k >> 8)});
        ASSERT_TRUE(WaitUntil([&] { return sim.WaitAcknowledged(0); }, kUsualWaitMs))
            << "records " << from << " on not acknowledged in time";
    }
    EXPECT_EQ(sim.LinkUps(), 1u) << "the tester set its link up again";
    EXPECT_GT(doc->HeldRecordCount(), 0u);
    EXPECT_EQ(BoxesNaming(qx::ShownPath(file)).size(), 1u);
    EXPECT_EQ(OwnedBoxes().size(), 1u);

    disk.Unfill();
    ASSERT_TRUE(WaitUntil([&] { return doc->HeldRecordCount() == 0; }));
    std::vector<trace_files::Rec> numbered;
    for (const auto& r : FileRecords(doc, doc->TraceFile().GetRecordCount()))
        if (r.type == STRACE_DCH_TN) numbered.push_back(r);
    EXPECT_TRUE(HoldsNumbered(numbered, 0, kRecords));
    EXPECT_EQ(OwnedBoxes().size(), 1u) << "told once";
    doc->SetModifiedFlag(FALSE);
}

} // namespace
} // namespace held_records_test
