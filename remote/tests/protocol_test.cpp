// Received measurement protocols: from the simulator over the real link into
// files in the test's own temporary folder, reported by event 4.
#include "remote_fixture.h"

#include "hmp5.h"
#include "measprot.h"
#include "mprecord.h"

#include "win/paths.h"
#include "win/shown_path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace fs = std::filesystem;

namespace {

using testersim::SimRecord;

// Builds measurement protocols as bytes, lets the simulated tester send them over the link and
// checks event 4 and the .HMP files that result. Record, Identity and Concat make the content, the
// testersim split functions cut it into blocks, and SendRecords sends them: type 0xFD opens a
// protocol, 0xFE continues it. The fixture points TMPDIR at a folder of the test's own, where the
// files are looked for. Events add up during a test, so a test that waits for several must count
// them itself.
Bytes Record(WORD type, const Bytes& data) {
    const WORD length = WORD(4 + data.size());
    Bytes r = {BYTE(length), BYTE(length >> 8), BYTE(type), BYTE(type >> 8)};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// The block identity record: transfer 1, its sequence number, more to come.
Bytes Identity(BYTE sequence, bool more) {
    // The type stands in the header and again as the first data byte, so the whole record is 4 + 4
    // = 8 bytes. A last byte of 0 ends the protocol, 1 keeps it open for another block.
    return Record(MP_BLOCK_IDENTITY_TYPE, {MP_BLOCK_IDENTITY_TYPE, 1, sequence, BYTE(more ? 1 : 0)});
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A file that cannot be opened gives empty bytes, so a missing file shows up as a failed
// comparison.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A record type the tester sends big-endian (bit 15 set).
constexpr WORD kBigEndianType = MP_TYPE_BIG_ENDIAN | 300;

class ProtocolTest : public RemoteLinkTest {
protected:
    void SetUp() override {
        const char* tmp = getenv("TMPDIR");
        oldTmp = tmp ? tmp : "";
        folder = fs::path(oldTmp) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // TMPDIR must be set before the base class starts the link, which keeps its log in this
        // folder too.
        setenv("TMPDIR", folder.c_str(), 1);
        RemoteLinkTest::SetUp();
    }
    void TearDown() override {
        // The link goes first, while its folder still exists; only then is TMPDIR put back and the
        // folder removed.
        RemoteLinkTest::TearDown();
        setenv("TMPDIR", oldTmp.c_str(), 1);
        fs::remove_all(folder);
    }
    // The text of the n-th event 4.
    std::u16string FileEvent(size_t n = 1) {
        // n counts from 1 over the whole test. Too few events fail here and give an empty text,
        // the same text a refused block gives, so the wait's own check tells the two apart.
        EXPECT_TRUE(events.WaitEvent(LINK_EV_PROTOCOL_FILE, n));
        std::vector<SeenEvent> got = events.OfEvent(LINK_EV_PROTOCOL_FILE);
        return got.size() >= n ? got[n - 1].text : std::u16string();
    }
    // Checks the name pattern in the folder; the file's path on disk.
    std::string ExpectProtocolName(const std::u16string& path) {
        const std::string win = qx::ToUtf8(path);
        const std::string dir = qx::ToUtf8(qx::WinPath(folder.string()));
        EXPECT_EQ(win.substr(0, dir.size() + 1), dir + "\\") << win;
        static const std::regex name(R"(\d\d-\d\d-\d\d_\d\d\.\d\d\.\d\d\.\d\d\d\.HMP)");
        // substr throws when it starts past the end; min keeps a path shorter than the folder,
        // such as an empty one, a plain failed match.
        EXPECT_TRUE(std::regex_match(win.substr(std::min(win.size(), dir.size() + 1)), name)) << win;
        return qx::LinuxPath(path.c_str());
    }
    // Protocol files in the folder (the serial link keeps its log there too).
    size_t FilesInFolder() {
        size_t n = 0;
        // Adds 1 for a matching extension and 0 for the rest.
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            n += e.path().extension() == ".HMP";
        return n;
    }

    std::string oldTmp;
    fs::path folder;
};

TEST_F(ProtocolTest, OldLayoutProtocolIsSavedBehindTheAddressLines) {
    Bytes body(1100);
    // The values run 1, 14, 27 and repeat only after 256 bytes, so lost or shifted bytes show in
    // the comparison.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = BYTE(i * 13 + 1);
    std::vector<SimRecord> blocks = testersim::SplitOldProtocol(3, body);
    // With two blocks the test covers both the opening and the following one.
    ASSERT_EQ(blocks.size(), 2u);
    tester.SendRecords(blocks);
    const std::string path = ExpectProtocolName(FileEvent());
    // The file begins with 320 zero bytes, then comes the data of both blocks unchanged and in
    // order.
    Bytes expected(320, 0);
    for (const SimRecord& r : blocks)
        expected.insert(expected.end(), r.data.begin(), r.data.end());
    EXPECT_EQ(ReadFile(path), expected);

    // The next protocol gets a file of its own.
    tester.SendRecords(blocks);
    const std::string second = ExpectProtocolName(FileEvent(2));
    EXPECT_NE(second, path);
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(ProtocolTest, Kind5ProtocolKeepsItsRecordsBigEndianForTheViewerToConvert) {
    const Bytes first = Record(kBigEndianType, {0x12, 0x34, 0x56, 0x78});
    const Bytes second = Record(kBigEndianType, {0x9A, 0xBC});
    tester.SendRecords(testersim::SplitKind5Protocol(Concat({first, Identity(0, true)}), 1000));
    // The first block's identity says more is to come, so no event may appear yet; Settle gives a
    // wrong one time to arrive.
    Settle();
    EXPECT_TRUE(events.OfEvent(LINK_EV_PROTOCOL_FILE).empty());
    // Built by hand as a following block: sequence 1 with no more to come completes the protocol.
    tester.SendRecords({SimRecord{0xFE, Concat({second, Identity(1, false)}), true}});
    const std::string path = ExpectProtocolName(FileEvent());

    CHmp5 loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    std::vector<Bytes> records;
    // Null asks for the first record. The word at a record's start is its length with the header,
    // so each copy compares directly with what Record built.
    for (BYTE* r = loaded.NextRecord(nullptr); r; r = loaded.NextRecord(r))
        records.push_back(Bytes(r, r + MpGetWord(r)));
    // This program registers no record converters: the records keep bit 15.
    EXPECT_NE(std::find(records.begin(), records.end(), first), records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), second), records.end());
    EXPECT_EQ(loaded.GetVersion(), 5);
    const Bytes file = ReadFile(path);
    const std::string type = MP_FILE_TYPE_V5;
    EXPECT_NE(std::search(file.begin(), file.end(), type.begin(), type.end()), file.end());
}

// Sequence 0 with no more to come: the opening block is also the last, and the file must come
// without any 0xFE block.
TEST_F(ProtocolTest, Kind5ContainerCompletedByItsFirstBlockIsSavedAtOnce) {
    const Bytes record = Record(kBigEndianType, {1, 2, 3});
    tester.SendRecords(testersim::SplitKind5Protocol(Concat({record, Identity(0, false)}), 1000));
    const std::string path = ExpectProtocolName(FileEvent());
    CHmp5 loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_NE(loaded.FindRecord(kBigEndianType, 0), nullptr);
}

TEST_F(ProtocolTest, RefusedAndFailedProtocolsLeaveNoFile) {
    struct Case {
        const char* name;
        std::vector<SimRecord> blocks;
        // True expects the "can't save" text; false only demands that the event does not begin
        // with it.
        bool failureText; // else the event carries the name (or nothing)
    };
    // The first data byte of an opening block is the kind: 5 here with nothing usable behind it, 7
    // in the next case. The third case sends a following block that nothing opened.
    const Case cases[] = {
        {"kind-5 first block without a stream", {SimRecord{0xFD, {5, 0, 0, 0, 0, 0}, true}}, true},
        {"first block of an unknown kind", {SimRecord{0xFD, {7, 1, 2, 3}, true}}, false},
        {"following block without a protocol", {SimRecord{0xFE, {1, 2, 3}, true}}, false},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tester.SendRecords(c.blocks);
        std::u16string text = FileEvent(++seen);
        // rfind from position 0 finds the text only at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(text.rfind(u"<!> can't save hmp file '", 0) == 0, c.failureText) << qx::ToUtf8(text);
    }
    EXPECT_EQ(FilesInFolder(), 0u);
}

// Blocks in orders where a following block arrives after its protocol has
// ended: it belongs to no protocol and is refused (event 4 without a name);
// every protocol is saved under a name of its own and none is lost.
TEST_F(ProtocolTest, FollowingBlocksAfterAnEndedProtocolAreRefused) {
    const Bytes whole = Concat({Record(kBigEndianType, {1, 2, 3}), Identity(0, false)});
    const std::vector<SimRecord> selfComplete = testersim::SplitKind5Protocol(whole, 1000);
    // The same bytes as the complete protocol, sent as a following block: only its position can be
    // the reason for refusing it.
    const SimRecord stray{0xFE, whole, true};
    // Only the opening block is taken from the split; the closing one is written out so that a
    // case can send it a second time.
    const std::vector<SimRecord> twoBlocks = {
        testersim::SplitKind5Protocol(Concat({Record(kBigEndianType, {4}), Identity(0, true)}), 1000)[0],
        SimRecord{0xFE, Concat({Record(kBigEndianType, {5}), Identity(1, false)}), true}};
    const std::vector<SimRecord> old = testersim::SplitOldProtocol(3, Bytes(1100, 0x22));
    struct Case {
        const char* name;
        // One event is expected per send, so sends and saved must have the same length.
        std::vector<std::vector<SimRecord>> sends;
        std::vector<bool> saved; // per event 4: a file's path, else no name
    };
    const Case cases[] = {
        {"kind 5 complete in its first block, then a following block", {selfComplete, {stray}}, {true, false}},
        {"then a new protocol", {selfComplete, {stray}, twoBlocks}, {true, false, true}},
        {"kind 5 of two blocks, its last block again", {twoBlocks, {twoBlocks[1]}}, {true, false}},
        {"an old-layout protocol, then a kind-5 block", {old, {stray}}, {true, false}},
        {"two following blocks after the end", {selfComplete, {stray}, {stray}}, {true, false, false}},
    };
    // Not reset between cases, since link, events and folder go on: after the first case seen is 2
    // and files 1, after the second 5 and 3.
    size_t seen = 0, files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.sends.size(); ++i) {
            tester.SendRecords(c.sends[i]);
            const std::u16string text = FileEvent(++seen);
            if (c.saved[i]) {
                ExpectProtocolName(text);
                ++files;
            } else {
                EXPECT_EQ(text, u"") << "send " << i;
            }
        }
        // A name used twice would overwrite a file and leave this count behind; a refused block
        // must not change it.
        EXPECT_EQ(FilesInFolder(), files);
    }
}

TEST_F(ProtocolTest, UnwritableFolderGivesTheFailureText) {
    const fs::path missing = folder / "gone";
    // The link is already running, so this works because the folder is looked up when the protocol
    // is saved.
    setenv("TMPDIR", missing.c_str(), 1);
    tester.SendRecords(testersim::SplitKind5Protocol(Concat({Record(1, {1}), Identity(0, false)}), 1000));
    const std::u16string text = FileEvent();
    // The path as the user reads it.
    const std::u16string expectedStart =
        u"<!> can't save hmp file '" + qx::ShownPath(qx::WinPath(missing.string())) + u"/";
    // Only the start and the closing quote are compared, because the file name between them
    // depends on the time.
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(text.back(), u'\'');
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(ProtocolTest, ShortOldFirstBlockDoesNotBlockTheNextProtocol) {
    // Kind 3 with only two bytes is too short to save, and no event reports it.
    tester.SendRecords({SimRecord{0xFD, {3, 0}, true}});
    tester.SendRecords({SimRecord{0xFE, {1, 2}, true}}); // ignored while the object is complete
    Settle();
    EXPECT_TRUE(events.OfEvent(LINK_EV_PROTOCOL_FILE).empty());
    tester.SendRecords(testersim::SplitOldProtocol(3, Bytes(1100, 0x11)));
    // Waits for the first event of the test, which must belong to the full protocol just sent.
    ExpectProtocolName(FileEvent());
}

TEST_F(ProtocolTest, RecordsOfAnotherDeviceChangeNothing) {
    _STRACE rec{};
    // Flipping one bit gives an id that surely differs from the link's own.
    rec.dwDevId = link->GetDeviceId() ^ 0x0100;
    rec.bType = 0xFD;
    rec.wLen = 6;
    const BYTE data[] = {5, 0, 0, 0, 0, 0};
    memcpy(rec.abData, data, sizeof data);
    EXPECT_FALSE(link->OnMeasProtRecord(rec.dwDevId, &rec));
    rec.dwDevId = link->GetDeviceId();
    // Both calls return false, so the return value does not tell them apart; only this one, with
    // the link's id, reports an event.
    EXPECT_FALSE(link->OnMeasProtRecord(rec.dwDevId, &rec));
    EXPECT_EQ(events.OfEvent(LINK_EV_PROTOCOL_FILE).size(), 1u) << "only the record of the link's device";
}

TEST(HmpName, PatternAndRenumbering) {
    CString name;
    ASSERT_TRUE(CZodovComm_HMP::MakeTempHmpName(&name));
    std::string text = qx::ToUtf8(std::u16string(static_cast<LPCWSTR>(name)));
    static const std::regex pattern(R"(.*\\\d\d-(0[1-9]|1[0-2])-\d\d_\d\d\.\d\d\.\d\d\.\d\d\d\.HMP)");
    EXPECT_TRUE(std::regex_match(text, pattern)) << text;
    CString other = name;
    // A renumbering may give the same number again, so it is tried up to 20 times until the name
    // differs.
    for (int i = 0; i < 20 && other == name; ++i)
        CZodovComm_HMP::RenumberHmpName(&other);
    EXPECT_NE(other, name);
    // The last 7 characters are three digits and ".HMP"; everything before them, folder, date and
    // time, must stay.
    EXPECT_EQ(other.Left(other.GetLength() - 7), name.Left(name.GetLength() - 7));
    EXPECT_EQ(other.Right(4), CString(u".HMP"));
}

} // namespace
