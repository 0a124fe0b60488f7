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

} // namespace
