#include "tracereader.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

constexpr DWORD kMillion = 1000000;

// Record n as the file stores it: its length and bytes follow from n.
Bytes Record(DWORD n) {
    WORD len = WORD(n % 61);
    Bytes r(STRACE_HEADER_SIZE + len);
    auto* s = reinterpret_cast<_STRACE*>(r.data());
    s->dwDevId = 0x01000100u + n % 5;
    s->dwNr = n;
    s->stTime.dw[0] = n * 3;
    s->stTime.dw[1] = ~n;
    s->bType = BYTE(n % 2 ? STRACE_DCH_TN : STRACE_DCH_NT);
    s->wLen = len;
    for (WORD i = 0; i < len; ++i)
        r[STRACE_HEADER_SIZE + i] = BYTE(n * 13 + i);
    return r;
}

bool Same(const _STRACE* rec, DWORD n) {
    Bytes want = Record(n);
    return rec && rec->wLen == reinterpret_cast<const _STRACE*>(want.data())->wLen &&
           std::memcmp(rec, want.data(), want.size()) == 0;
}

class TraceReaderTest : public ::testing::Test {
protected:
    fs::path dir;
    std::u16string path;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("qx_tracereader_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = qx::WinPath((dir / "t.qtf").string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Creates the file (never flushed, for speed) and appends records
    // [0, count).
    void Write(CTraceFile& file, DWORD count) {
        _STraceDevice dev{};
        dev.dwDevId = 0x01000100u;
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        file.SetParams(-1, 0, -1);
        ASSERT_TRUE(file.Open(path.c_str(), devs, &n, FALSE, FALSE, FALSE));
        Append(file, 0, count);
    }
    static void Append(CTraceFile& file, DWORD from, DWORD to) {
        for (DWORD i = from; i < to; ++i) {
            Bytes r = Record(i);
            r[4] = r[5] = r[6] = r[7] = 0; // the file numbers it
            ASSERT_TRUE(file.AppendRecord(reinterpret_cast<_STRACE*>(r.data())));
        }
    }
    void WriteClosed(DWORD count) {
        CTraceFile w;
        Write(w, count);
        ASSERT_TRUE(w.Close());
    }
    BOOL OpenForRead(CTraceFile& file) {
        _STraceDevice dev{};
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        return file.Open(path.c_str(), devs, &n, TRUE, FALSE, FALSE);
    }
};

// Reads the whole file in one direction; the records must come in order,
// each as written. Returns how many came.
DWORD ReadAll(CTraceFile& file, CTraceBlockReader::Direction dir, DWORD block = 1 << 20) {
    CTraceBlockReader reader(block);
    EXPECT_TRUE(reader.Open(file, dir)) << GetLastError();
    const DWORD count = reader.GetCount();
    DWORD got = 0;
    while (const _STRACE* rec = reader.Next()) {
        DWORD want = dir == CTraceBlockReader::Forward ? got : count - 1 - got;
        if (!Same(rec, want)) {
            ADD_FAILURE() << "record " << want << " read wrong";
            return got;
        }
        ++got;
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF));
    EXPECT_EQ(reader.Next(), nullptr); // and stays at the end
    EXPECT_EQ(got, count);
    return got;
}

TEST_F(TraceReaderTest, EveryRecordOfAMillionInBothDirections) {
    WriteClosed(kMillion);
    CTraceFile file;
    ASSERT_TRUE(OpenForRead(file));
    EXPECT_EQ(ReadAll(file, CTraceBlockReader::Forward), kMillion);
    EXPECT_EQ(ReadAll(file, CTraceBlockReader::Backward), kMillion);
    // Small blocks: records are cut at every block edge.
    EXPECT_EQ(ReadAll(file, CTraceBlockReader::Forward, 64 * 1024), kMillion);
    EXPECT_EQ(ReadAll(file, CTraceBlockReader::Backward, 64 * 1024), kMillion);
}

TEST_F(TraceReaderTest, ReadsTheRecordsHeldAtItsStartWhileAnotherAppends) {
    CTraceFile writer;
    Write(writer, kMillion);
    std::atomic<bool> done{false};
    std::thread appender([&] {
        Append(writer, kMillion, kMillion + 400000);
        done = true;
    });
    int duringAppend = 0;
    for (auto dir : {CTraceBlockReader::Forward, CTraceBlockReader::Backward, CTraceBlockReader::Forward}) {
        bool appending = !done;
        DWORD got = ReadAll(writer, dir);
        EXPECT_GE(got, kMillion);
        duringAppend += appending;
    }
    appender.join();
    EXPECT_GT(duringAppend, 0) << "the appender ended before any reader began";
    // The records appended meanwhile are there for a reader opened now.
    EXPECT_EQ(ReadAll(writer, CTraceBlockReader::Backward), kMillion + 400000);
    EXPECT_TRUE(writer.Close());
}

// A file left unclosed by a crash, read-only, with its last record cut
// short: the object repairs it in memory only, and the reader covers the
// whole records the object found, not the disk header's empty count.
TEST_F(TraceReaderTest, ACrashedReadOnlyFileIsReadAsRepairedInMemory) {
    constexpr DWORD kCount = 5000;
    {
        CTraceFile w;
        Write(w, kCount);
        fs::copy_file(dir / "t.qtf", dir / "crashed.qtf");
    }
    fs::resize_file(dir / "crashed.qtf", fs::file_size(dir / "crashed.qtf") - 3);
    fs::permissions(dir / "crashed.qtf",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    path = qx::WinPath((dir / "crashed.qtf").string());
    CTraceFile file;
    ASSERT_TRUE(OpenForRead(file));
    ASSERT_EQ(file.GetRecordCount(), kCount - 1);
    EXPECT_EQ(ReadAll(file, CTraceBlockReader::Forward), kCount - 1);
    EXPECT_EQ(ReadAll(file, CTraceBlockReader::Backward), kCount - 1);
}

TEST_F(TraceReaderTest, AnEmptyFileEndsAtOnce) {
    WriteClosed(0);
    CTraceFile file;
    ASSERT_TRUE(OpenForRead(file));
    for (auto dir : {CTraceBlockReader::Forward, CTraceBlockReader::Backward}) {
        CTraceBlockReader reader;
        ASSERT_TRUE(reader.Open(file, dir));
        EXPECT_EQ(reader.GetCount(), 0u);
        EXPECT_EQ(reader.Next(), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF));
    }
    CTraceFile closed;
    CTraceBlockReader reader;
    EXPECT_FALSE(reader.Open(closed, CTraceBlockReader::Forward));
    EXPECT_EQ(reader.Next(), nullptr);
}

// A damaged record ends forward reading there, with the records before it
// handed out; backward reading, which walks the file first, refuses to
// start. Nothing of the damaged record or the marker table comes out.
TEST_F(TraceReaderTest, ADamagedRecordEndsTheReading) {
    constexpr DWORD kCount = 3000, kDamaged = 2000;
    const UINT64 first = TRACEFILE_HEADER_SIZE + TRACEFILE_DEVICE_SIZE;
    UINT64 at = first;
    for (DWORD i = 0; i < kDamaged; ++i)
        at += Record(i).size();
    const UINT64 last = at + [&] {
        UINT64 s = 0;
        for (DWORD i = kDamaged; i + 1 < kCount; ++i)
            s += Record(i).size();
        return s;
    }();
    struct Case {
        const char* what;
        UINT64 offset;
        Bytes bytes;
        DWORD goodBefore;
    };
    const Case cases[] = {
        {"length beyond 2048", at + 18, {0x01, 0x08}, kDamaged},
        {"number out of order", at + 4, {0x07, 0x00, 0x00, 0x00}, kDamaged},
        {"last record running into the marker table", last + 18, {60, 0}, kCount - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteClosed(kCount);
        {
            std::fstream f(dir / "t.qtf", std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(c.offset));
            f.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        CTraceFile file;
        ASSERT_TRUE(OpenForRead(file));
        CTraceBlockReader reader(64 * 1024);
        ASSERT_TRUE(reader.Open(file, CTraceBlockReader::Forward));
        DWORD got = 0;
        while (const _STRACE* rec = reader.Next()) {
            ASSERT_TRUE(Same(rec, got)) << got;
            ++got;
        }
        EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
        EXPECT_EQ(got, c.goodBefore);
        EXPECT_EQ(reader.Next(), nullptr);
        EXPECT_FALSE(reader.Open(file, CTraceBlockReader::Backward));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
    }
    // A file cut inside a record that its writer counts: the reading stops
    // before it and does not end as if complete.
    CTraceFile writer;
    Write(writer, kCount);
    fs::resize_file(dir / "t.qtf", last + 25);
    CTraceBlockReader reader;
    ASSERT_TRUE(reader.Open(writer, CTraceBlockReader::Forward));
    DWORD got = 0;
    while (reader.Next())
        ++got;
    EXPECT_EQ(got, kCount - 1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
}

// Reading from a record on: the first record handed out is that one, then
// the rest in order, for a closed file (markers from its table) and one
// being written (markers in memory); from the count on the reading ends at
// once.
TEST_F(TraceReaderTest, OpenAtStartsAtTheRecordGiven) {
    constexpr DWORD kCount = 20000;
    auto readFrom = [](CTraceFile& file, DWORD from) {
        CTraceBlockReader reader(64 * 1024);
        EXPECT_TRUE(reader.OpenAt(file, from));
        DWORD n = from;
        while (const _STRACE* rec = reader.Next()) {
            if (!Same(rec, n)) {
                ADD_FAILURE() << "record " << n << " read wrong from " << from;
                return n;
            }
            ++n;
        }
        EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF)) << "from " << from;
        return n;
    };
    CTraceFile writer;
    Write(writer, kCount);
    for (DWORD from : {0u, 1u, 49u, 50u, 51u, 12345u, kCount - 1, kCount, kCount + 7})
        EXPECT_EQ(readFrom(writer, from), std::max(from, kCount)) << from;
    ASSERT_TRUE(writer.Close());
    CTraceFile file;
    ASSERT_TRUE(OpenForRead(file));
    for (DWORD from : {0u, 99u, 100u, 101u, 19999u})
        EXPECT_EQ(readFrom(file, from), kCount) << from;
}

// The cursor reads in blocks what the reader covers and the rest one by
// one: records appended after it started are read too.
TEST_F(TraceReaderTest, ACursorGoesOnPastTheRecordsHeldAtItsStart) {
    CTraceFile writer;
    Write(writer, 1000);
    CTraceRecordCursor cursor(writer, 990);
    Append(writer, 1000, 1020);
    for (DWORD n = 990; n < 1020; ++n) {
        const _STRACE* rec = cursor.Read(n);
        ASSERT_NE(rec, nullptr) << n;
        EXPECT_TRUE(Same(rec, n)) << n;
    }
    EXPECT_EQ(cursor.Read(1020), nullptr);
    EXPECT_TRUE(writer.Close());
}

// Walks back from record from to record 0 (after asking for those of the
// three above it that lie at or past count, which must fail); every record
// must be the one written. Returns how many came.
DWORD WalkBack(CTraceFile& file, DWORD from, DWORD count, DWORD block = 64 * 1024) {
    CTraceBackwardCursor cursor(file, block);
    for (DWORD n = from + 3; n > from; --n) {
        if (n >= count) {
            EXPECT_EQ(cursor.Read(n), nullptr) << n;
        }
    }
    DWORD got = 0;
    for (DWORD n = from + 1; n-- > 0;) {
        const _STRACE* rec = cursor.Read(n);
        if (!Same(rec, n)) {
            ADD_FAILURE() << "record " << n << " read wrong walking back from " << from;
            return got;
        }
        ++got;
    }
    return got;
}

// The backward cursor against ReadRecord of another object on the same
// file, from past the count down to record 0: the same records, the same
// failures.
void ExpectAsReadRecord(CTraceFile& file, CTraceFile& reference, DWORD from, DWORD to = 0) {
    CTraceBackwardCursor cursor(file, 64 * 1024);
    Bytes want(STRACE_BUFFER_SIZE);
    int mismatches = 0;
    for (DWORD n = from + 1; n-- > to && mismatches < 5;) {
        const _STRACE* got = cursor.Read(n);
        const BOOL ok = reference.ReadRecord(n, want.data(), STRACE_BUFFER_SIZE);
        const auto* w = reinterpret_cast<const _STRACE*>(want.data());
        const bool same = ok ? got && std::memcmp(got, w, STRACE_HEADER_SIZE + w->wLen) == 0 : !got;
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "record " << n << ": ReadRecord " << (ok ? "reads it" : "fails") << ", the cursor "
                          << (got ? "gives a record" : "fails");
        }
    }
}

TEST_F(TraceReaderTest, WalkingBackGivesEveryRecordFromAnyPlace) {
    constexpr DWORD kCount = 30000;
    CTraceFile writer;
    Write(writer, kCount);
    // Being written (markers in memory, the end at the write position) and
    // closed (markers from the table); buffers of 64 KiB cut the trace into
    // many; one record of a buffer, the first and the last.
    for (DWORD from : {kCount - 1, 12345u, 50u, 49u, 1u, 0u})
        EXPECT_EQ(WalkBack(writer, from, kCount), from + 1) << from;
    ASSERT_TRUE(writer.Close());
    CTraceFile file;
    ASSERT_TRUE(OpenForRead(file));
    for (DWORD from : {kCount - 1, 20000u, 0u})
        EXPECT_EQ(WalkBack(file, from, kCount), from + 1) << from;
    EXPECT_EQ(WalkBack(file, kCount - 1, kCount, 1 << 20), kCount);
    // Past the count there is nothing, as for ReadRecord.
    CTraceBackwardCursor cursor(file);
    EXPECT_EQ(cursor.Read(kCount), nullptr);
    EXPECT_EQ(cursor.Read(UINT32_MAX), nullptr);
    EXPECT_TRUE(Same(cursor.Read(7), 7));
    // A file with no record, and no file.
    path = qx::WinPath((dir / "empty.qtf").string());
    WriteClosed(0);
    CTraceFile empty;
    ASSERT_TRUE(OpenForRead(empty));
    CTraceBackwardCursor none(empty);
    EXPECT_EQ(none.Read(0), nullptr);
    CTraceFile closed;
    CTraceBackwardCursor nothing(closed);
    EXPECT_EQ(nothing.Read(0), nullptr);
}

// One marker interval longer than a buffer (a file written with few
// markers): the cursor walks through it once and still reads it a buffer
// at a time from the back.
TEST_F(TraceReaderTest, WalkingBackThroughAnIntervalLongerThanABuffer) {
    constexpr DWORD kCount = 6000;
    {
        CTraceFile w;
        _STraceDevice dev{};
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        w.SetParams(-1, 0, 2500); // two markers: intervals of 2,500 records
        ASSERT_TRUE(w.Open(path.c_str(), devs, &n, FALSE, FALSE, FALSE));
        Append(w, 0, kCount);
        for (DWORD from : {kCount - 1, 2500u, 2499u, 100u})
            EXPECT_EQ(WalkBack(w, from, kCount), from + 1) << from;
        ASSERT_TRUE(w.Close());
    }
    CTraceFile file;
    ASSERT_TRUE(OpenForRead(file));
    EXPECT_EQ(WalkBack(file, kCount - 1, kCount), kCount);
    // Asked out of order: from the middle of the interval up, then down.
    CTraceBackwardCursor cursor(file, 64 * 1024);
    for (DWORD n : {3000u, 4999u, 2501u, 5000u, 5999u, 0u, 4000u})
        EXPECT_TRUE(Same(cursor.Read(n), n)) << n;
}

// Damaged records and a damaged marker index: what the buffers cannot
// vouch for is read through ReadRecord, so walking back gives exactly what
// ReadRecord gives, before, inside and after the damage.
TEST_F(TraceReaderTest, WalkingBackOverDamagedStretchesAsReadRecord) {
    constexpr DWORD kCount = 3000;
    const UINT64 first = TRACEFILE_HEADER_SIZE + TRACEFILE_DEVICE_SIZE;
    auto offsetOf = [&](DWORD n) {
        UINT64 at = first;
        for (DWORD i = 0; i < n; ++i)
            at += Record(i).size();
        return at;
    };
    const UINT64 at = offsetOf(2000), last = offsetOf(kCount - 1);
    const WORD len2000 = WORD(Record(2000).size() - STRACE_HEADER_SIZE);
    struct Case {
        const char* what;
        int marker; // the marker interval the file is written with
        UINT64 offset;
        Bytes bytes;
        DWORD from, to; // the records compared with ReadRecord, from down to
    };
    const Case cases[] = {
        {"length beyond 2048", 50, at + 18, {0x01, 0x08}, kCount + 2, 1900},
        {"number out of order", 50, at + 4, {0x07, 0x00, 0x00, 0x00}, kCount + 2, 1900},
        {"a shorter length: the records behind it out of step", 50, at + 18, {BYTE(len2000 - 1), 0},
         kCount + 2, 1900},
        {"a number one ahead", 50, at + 4, {0xD1, 0x07, 0x00, 0x00}, kCount + 2, 1900},
        {"last record running into the marker table", 50, last + 18, {60, 0}, kCount + 2, 1900},
        // One interval of the whole file: ReadRecord reads it from record 0.
        {"length beyond 2048 in a long interval", 100000, offsetOf(2990) + 18, {0x01, 0x08}, kCount + 1,
         2980},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CTraceFile w;
            _STraceDevice dev{};
            _STraceDevice* devs[] = {&dev};
            int n = 1;
            w.SetParams(-1, 0, c.marker);
            ASSERT_TRUE(w.Open(path.c_str(), devs, &n, FALSE, FALSE, FALSE));
            Append(w, 0, kCount);
            ASSERT_TRUE(w.Close());
        }
        {
            std::fstream f(dir / "t.qtf", std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(c.offset));
            f.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        CTraceFile file, reference;
        ASSERT_TRUE(OpenForRead(file));
        ASSERT_TRUE(OpenForRead(reference));
        ExpectAsReadRecord(file, reference, c.from, c.to);
        // The records before the damage are the ones written.
        EXPECT_EQ(WalkBack(file, 1999, kCount), 2000u);
    }
    // A marker that points into the middle of a record: the records of its
    // interval are read as ReadRecord reads them from there.
    WriteClosed(kCount);
    {
        CTraceFile probe;
        ASSERT_TRUE(OpenForRead(probe));
        const UINT64 markers = probe.GetHeader().qwMarkers;
        std::fstream f(dir / "t.qtf", std::ios::in | std::ios::out | std::ios::binary);
        // Entry 39 (record 2000 + 1 starts there) moved 3 bytes on.
        const UINT64 entry = markers + sizeof(STraceFileMarkerHead) + 39 * sizeof(_SMarkerEntry);
        UINT64 offset = 0;
        f.seekg(std::streamoff(entry));
        f.read(reinterpret_cast<char*>(&offset), 8);
        offset += 3;
        f.seekp(std::streamoff(entry));
        f.write(reinterpret_cast<const char*>(&offset), 8);
    }
    CTraceFile file, reference;
    ASSERT_TRUE(OpenForRead(file));
    ASSERT_TRUE(OpenForRead(reference));
    ExpectAsReadRecord(file, reference, kCount + 2, 1900);
    EXPECT_EQ(WalkBack(file, 1999, kCount), 2000u);
}

// A file being appended to by another thread while the cursor walks back:
// the records the walk reaches were written before it, every one comes
// whole, and records appended after the walk began are read too.
TEST_F(TraceReaderTest, WalkingBackWhileAnotherAppends) {
    constexpr DWORD kStart = 200000, kMore = 200000;
    CTraceFile writer;
    Write(writer, kStart);
    std::atomic<bool> done{false};
    std::thread appender([&] {
        Append(writer, kStart, kStart + kMore);
        done = true;
    });
    int duringAppend = 0;
    CTraceBackwardCursor late(writer, 64 * 1024);
    for (int round = 0; round < 3; ++round) {
        const bool appending = !done;
        // Records past the count may come meanwhile: none is asked to fail.
        const DWORD count = writer.GetRecordCount();
        EXPECT_EQ(WalkBack(writer, count - 1, UINT32_MAX), count);
        duringAppend += appending;
        // The newest record now, and the one after it, which is not there yet
        // or has come meanwhile.
        const DWORD newest = writer.GetRecordCount() - 1;
        EXPECT_TRUE(Same(late.Read(newest), newest)) << newest;
    }
    appender.join();
    EXPECT_GT(duringAppend, 0) << "the appender ended before any walk began";
    EXPECT_TRUE(Same(late.Read(kStart + kMore - 1), kStart + kMore - 1));
    EXPECT_EQ(late.Read(kStart + kMore), nullptr);
    EXPECT_EQ(WalkBack(writer, kStart + kMore - 1, kStart + kMore), kStart + kMore);
    EXPECT_TRUE(writer.Close());
}

} // namespace
