#include "tracefile.h"

#include <windows.h>

#include "testkit/small_disk.h"
#include "win/file_too_large.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The layer syncs files with fsync; a test sets an error here to make the
// next syncs fail as a failing disk would.
static std::atomic<int> g_fsyncError{0};
// A test sets 1 here: the next sync sets 2 and waits (at most 20 s) until
// g_fsyncGo is set.
static std::atomic<int> g_fsyncPause{0};
static std::atomic<bool> g_fsyncGo{false};
extern "C" __attribute__((visibility("default"))) int fsync(int fd) {
    if (int err = g_fsyncError.load()) {
        errno = err;
        return -1;
    }
    int armed = 1;
    if (g_fsyncPause.compare_exchange_strong(armed, 2))
        for (int i = 0; i < 20000 && !g_fsyncGo; ++i)
            usleep(1000);
    return int(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// A record of number n: its length and contents follow from n, so a reader
// can check what it got.
Bytes MakeRecord(DWORD n, WORD len = 0xFFFF) {
    if (len == 0xFFFF) len = WORD((n * 37) % 300);
    Bytes r(STRACE_HEADER_SIZE + len);
    auto* s = reinterpret_cast<_STRACE*>(r.data());
    s->dwDevId = 0x01000301u + (n % 3) * 0x100;
    s->dwNr = 0;
    s->stTime.dw[0] = n;
    s->stTime.dw[1] = ~n;
    s->bType = BYTE(n % 2 ? STRACE_DCH_TN : STRACE_DCH_NT);
    s->bFlag = BYTE(n);
    s->wLen = len;
    for (WORD i = 0; i < len; ++i)
        r[STRACE_HEADER_SIZE + i] = BYTE(n + i * 7);
    return r;
}

_STRACE* AsRecord(Bytes& b) {
    return reinterpret_cast<_STRACE*>(b.data());
}

// The record as the file holds it: dwNr is its position.
Bytes Stored(DWORD n, WORD len = 0xFFFF) {
    Bytes r = MakeRecord(n, len);
    AsRecord(r)->dwNr = n;
    return r;
}

_STraceDevice Device(DEVICE_ID id, const char* name) {
    _STraceDevice d{};
    d.dwDevId = id;
    std::memcpy(d.szName, name, std::min(std::strlen(name), sizeof d.szName));
    std::snprintf(d.szLine, sizeof d.szLine, "Line %d", int(id >> 24));
    return d;
}

template <class T> T At(const std::string& data, size_t offset) {
    T v{};
    if (offset + sizeof v <= data.size()) std::memcpy(&v, data.data() + offset, sizeof v);
    return v;
}

class TraceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx_tracefile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        devs_[0] = Device(0x01000100u, "Tester A");
        devs_[1] = Device(0x02000101u, "A name of exactly 28 bytes!!"); // no NUL
        ptrs_[0] = &devs_[0];
        ptrs_[1] = &devs_[1];
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::u16string P(const std::string& name) const { return qx::WinPath(dir_ + "/" + name); }
    std::string L(const std::string& name) const { return dir_ + "/" + name; }
    std::string Get(const std::string& name) const { return ReadPath(L(name)); }
    static std::string ReadPath(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Put(const std::string& name, const std::string& data) const {
        std::ofstream(L(name), std::ios::binary | std::ios::trunc) << data;
    }

    // Creates name with two devices and n records, then closes it. len
    // gives each record's data length (MakeRecord's when not given).
    void Write(const std::string& name, DWORD n, const std::function<WORD(DWORD)>& len = {}) {
        CTraceFile f;
        int count = 2;
        ASSERT_TRUE(f.Open(P(name).c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
        for (DWORD i = 0; i < n; ++i) {
            Bytes r = MakeRecord(i, len ? len(i) : 0xFFFF);
            ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
        }
        ASSERT_TRUE(f.Close());
    }
    // What a process killed while writing leaves: name holds the header,
    // the devices and the first n records, and is not closed.
    void WriteCrashed(const std::string& name, DWORD n) {
        CTraceFile w;
        int count = 2;
        ASSERT_TRUE(w.Open(P("writing.tmp").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
        for (DWORD i = 0; i < n; ++i) {
            Bytes r = MakeRecord(i);
            ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
        }
        fs::copy_file(L("writing.tmp"), L(name), fs::copy_options::overwrite_existing);
    }
    // Opens name for reading; the devices read land in out_.
    BOOL OpenRead(CTraceFile& f, const std::string& name, int slots = 64) {
        for (int i = 0; i < 64; ++i)
            outPtrs_[i] = &out_[i];
        count_ = slots;
        return f.Open(P(name).c_str(), outPtrs_, &count_, TRUE, FALSE, FALSE);
    }
    // Opens name for reading: a closed file of the records 0 to n - 1.
    void ExpectClosed(const std::string& name, DWORD n) {
        CTraceFile f;
        ASSERT_TRUE(OpenRead(f, name)) << name << ": error " << GetLastError();
        EXPECT_FALSE(f.IsRepaired()) << name;
        EXPECT_EQ(f.GetRecordCount(), n) << name;
        for (DWORD i = 0; i < n; ++i)
            ExpectRecord(f, i);
        Bytes buf(STRACE_BUFFER_SIZE);
        EXPECT_FALSE(f.ReadRecord(n, buf.data(), DWORD(buf.size()))) << name;
    }
    // Reads record n and compares it with what Stored(n) gives.
    void ExpectRecord(CTraceFile& f, DWORD n) {
        Bytes buf(STRACE_BUFFER_SIZE);
        ASSERT_TRUE(f.ReadRecord(n, buf.data(), DWORD(buf.size()))) << "record " << n;
        Bytes want = Stored(n);
        buf.resize(want.size());
        EXPECT_EQ(buf, want) << "record " << n;
    }

    // Opens name as a recording's file of two devices and appends the
    // records 0 to n - 1; f goes on writing it.
    void Record(CTraceFile& f, const std::string& name, DWORD n) {
        int count = 2;
        ASSERT_TRUE(f.Open(P(name).c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
        for (DWORD i = 0; i < n; ++i) {
            Bytes r = MakeRecord(i);
            ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
        }
    }
    // Where record n of a file of MakeRecord's records and two devices starts.
    static UINT64 StartOf(DWORD n) {
        UINT64 at = 72 + 2 * 63;
        for (DWORD i = 0; i < n; ++i)
            at += STRACE_HEADER_SIZE + (i * 37) % 300;
        return at;
    }
    // Damages name as another program may: zeros over from..to - 1, or the
    // file cut at from when to is 0 (nothing when from is 0).
    void Damage(const std::string& name, UINT64 from, UINT64 to) const {
        if (from && !to) {
            ASSERT_EQ(truncate(L(name).c_str(), off_t(from)), 0);
        } else if (from) {
            std::fstream io(L(name), std::ios::binary | std::ios::in | std::ios::out);
            io.seekp(std::streamoff(from));
            const std::string zeros(size_t(to - from), '\0');
            io.write(zeros.data(), std::streamsize(zeros.size()));
        }
    }

    std::string dir_;
    _STraceDevice devs_[2];
    _STraceDevice* ptrs_[2];
    _STraceDevice out_[64];
    _STraceDevice* outPtrs_[64];
    int count_ = 0;
};

TEST_F(TraceFileTest, WrittenFileLayout) {
    CTraceFile f;
    int count = 2;
    ASSERT_TRUE(f.Open(P("a.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.GetPath(), CString(P("a.qtf").c_str()));
    // While the file is written the header on disk has the devices, and
    // after the first record its offset, but no count and no marker table.
    std::string disk = Get("a.qtf");
    ASSERT_EQ(disk.size(), 72u + 2 * 63);
    EXPECT_EQ(At<UINT64>(disk, 58), 0u);
    Bytes r0 = MakeRecord(0, 0), r1 = MakeRecord(1, 2048), r2 = MakeRecord(2, 5);
    AsRecord(r0)->dwNr = 77; // replaced by the position
    ASSERT_TRUE(f.AppendRecord(AsRecord(r0)));
    EXPECT_EQ(AsRecord(r0)->dwNr, 0u);
    ASSERT_TRUE(f.AppendRecord(AsRecord(r1)));
    ASSERT_TRUE(f.AppendRecord(AsRecord(r2)));
    EXPECT_EQ(f.GetRecordCount(), 3u);
    disk = Get("a.qtf");
    EXPECT_EQ(At<UINT64>(disk, 58), 72u + 126);
    EXPECT_EQ(At<UINT64>(disk, 50), 0u);
    EXPECT_EQ(At<DWORD>(disk, 66), 0u);
    ASSERT_TRUE(f.Close());
    EXPECT_FALSE(f.IsOpen());

    disk = Get("a.qtf");
    const UINT64 records = 20 + (20 + 2048) + (20 + 5);
    const UINT64 table = 72 + 126 + records;
    ASSERT_EQ(disk.size(), table + 6);
    EXPECT_EQ(At<WORD>(disk, 0), 72);
    EXPECT_EQ(At<DWORD>(disk, 2), 10u);
    EXPECT_EQ(disk.substr(6, 31), std::string("-TARVO ISDN: Zodov Tracedaten-\0", 31));
    EXPECT_EQ(disk.substr(37, 13), std::string(13, '\0'));
    EXPECT_EQ(At<UINT64>(disk, 50), table);
    EXPECT_EQ(At<UINT64>(disk, 58), 198u);
    EXPECT_EQ(At<DWORD>(disk, 66), 3u);
    EXPECT_EQ(At<WORD>(disk, 70), 2);
    for (int i = 0; i < 2; ++i) {
        size_t d = 72 + 63 * i;
        EXPECT_EQ(At<WORD>(disk, d), 63);
        EXPECT_EQ(disk.compare(d + 2, 60, reinterpret_cast<const char*>(&devs_[i]), 60), 0);
        EXPECT_EQ(BYTE(disk[d + 62]), 3);
    }
    Bytes stored1 = r1;
    AsRecord(stored1)->dwNr = 1;
    EXPECT_EQ(disk.compare(198 + 20, r1.size(), reinterpret_cast<const char*>(stored1.data()), r1.size()), 0)
        << "record 1 is stored right after record 0";
    EXPECT_EQ(BYTE(disk[table]), 2);
    EXPECT_EQ(At<DWORD>(disk, table + 1), 0u);
    EXPECT_EQ(BYTE(disk[table + 5]), 3);

    CTraceFile rd;
    ASSERT_TRUE(OpenRead(rd, "a.qtf"));
    EXPECT_TRUE(rd.IsReadOnly());
    EXPECT_FALSE(rd.IsRepaired());
    ASSERT_EQ(count_, 2);
    EXPECT_EQ(std::memcmp(&out_[0], &devs_[0], 60), 0);
    EXPECT_EQ(std::memcmp(&out_[1], &devs_[1], 60), 0);
    EXPECT_EQ(rd.GetRecordCount(), 3u);
    Bytes buf(STRACE_BUFFER_SIZE);
    ASSERT_TRUE(rd.ReadRecord(1, buf.data(), DWORD(buf.size())));
    EXPECT_EQ(std::memcmp(buf.data(), r1.data(), r1.size()), 0);
    ASSERT_TRUE(rd.ReadRecord(0, buf.data(), DWORD(buf.size())));
    EXPECT_EQ(std::memcmp(buf.data(), r0.data(), r0.size()), 0);
    ASSERT_TRUE(rd.ReadRecord(2, buf.data(), DWORD(buf.size())));
    EXPECT_EQ(std::memcmp(buf.data(), r2.data(), r2.size()), 0);
    EXPECT_FALSE(rd.ReadRecord(3, buf.data(), DWORD(buf.size())));
    EXPECT_FALSE(rd.AppendRecord(AsRecord(r0))) << "a file opened for reading takes no records";
}

TEST_F(TraceFileTest, EmptyFile) {
    Write("e.qtf", 0);
    std::string disk = Get("e.qtf");
    ASSERT_EQ(disk.size(), 72u + 126 + 6);
    EXPECT_EQ(At<UINT64>(disk, 58), 0u);
    EXPECT_EQ(At<DWORD>(disk, 66), 0u);
    EXPECT_EQ(At<UINT64>(disk, 50), 198u);
    EXPECT_EQ(At<DWORD>(disk, 199), 0u);
    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "e.qtf"));
    EXPECT_FALSE(f.IsRepaired());
    EXPECT_EQ(f.GetRecordCount(), 0u);
    Bytes buf(STRACE_BUFFER_SIZE);
    EXPECT_FALSE(f.ReadRecord(0, buf.data(), DWORD(buf.size())));
}

// Marker entries {position behind record k, k} for k = 50, 100, ...: a file
// of 50 records has none, the 51st record makes the first.
TEST_F(TraceFileTest, MarkerEntries) {
    for (DWORD n : {1u, 50u, 51u, 100u, 101u, 230u}) {
        std::string name = "m" + std::to_string(n) + ".qtf";
        Write(name, n);
        std::string disk = Get(name);
        UINT64 table = At<UINT64>(disk, 50);
        DWORD entries = At<DWORD>(disk, table + 1);
        EXPECT_EQ(entries, (n - 1) / 50) << n << " records";
        UINT64 behind = 198;
        DWORD k = 0;
        for (DWORD e = 0; e < entries; ++e) {
            DWORD want = 50 * (e + 1);
            for (; k <= want; ++k)
                behind += MakeRecord(k).size();
            EXPECT_EQ(At<UINT64>(disk, table + 6 + 12 * e), behind) << n << " records, entry " << e;
            EXPECT_EQ(At<DWORD>(disk, table + 6 + 12 * e + 8), want);
        }
        CTraceFile f;
        ASSERT_TRUE(OpenRead(f, name));
        for (DWORD i = n; i-- > 0;)
            ExpectRecord(f, i); // backwards: every read seeks
        ExpectRecord(f, 0);
    }
}

TEST_F(TraceFileTest, RandomReadsWithOtherIntervals) {
    CTraceFile w;
    w.SetParams(100, 0, 7); // never flushed, a marker every 7 records
    int count = 2;
    ASSERT_TRUE(w.Open(P("i.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    for (DWORD i = 0; i < 500; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
    }
    ASSERT_TRUE(w.Close());
    std::string disk = Get("i.qtf");
    EXPECT_EQ(At<DWORD>(disk, At<UINT64>(disk, 50) + 1), 499u / 7);

    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "i.qtf"));
    std::mt19937 rnd(7);
    for (int k = 0; k < 2000; ++k)
        ExpectRecord(f, rnd() % 500);

    // A marker interval of 0 keeps the default of 50.
    CTraceFile z;
    z.SetParams(-1, -1, 0);
    ASSERT_TRUE(z.Open(P("z.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    for (DWORD i = 0; i < 120; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(z.AppendRecord(AsRecord(r)));
    }
    ASSERT_TRUE(z.Close());
    disk = Get("z.qtf");
    EXPECT_EQ(At<DWORD>(disk, At<UINT64>(disk, 50) + 1), 2u);
}

// A record of 2048 data bytes needs 2069 bytes of buffer; nothing is written
// past a smaller buffer.
TEST_F(TraceFileTest, BufferSizeRule) {
    CTraceFile w;
    int count = 2;
    ASSERT_TRUE(w.Open(P("b.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    Bytes big = MakeRecord(0, 2048), small = MakeRecord(1, 3);
    ASSERT_TRUE(w.AppendRecord(AsRecord(big)));
    ASSERT_TRUE(w.AppendRecord(AsRecord(small)));
    Bytes tooLong = MakeRecord(2, 0);
    AsRecord(tooLong)->wLen = 2049;
    tooLong.resize(20 + 2049);
    EXPECT_FALSE(w.AppendRecord(AsRecord(tooLong)));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(w.GetRecordCount(), 2u);
    ASSERT_TRUE(w.Close());

    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "b.qtf"));
    struct Case {
        DWORD record, size;
        bool ok;
    } cases[] = {{0, 2068, false}, {0, 2069, true}, {1, 23, false},
                 {1, 24, true},    {1, 10, false},  {0, 0, false}};
    for (const Case& c : cases) {
        Bytes buf(c.size + 64, 0xEE);
        EXPECT_EQ(bool(f.ReadRecord(c.record, buf.data(), c.size)), c.ok) << c.record << " " << c.size;
        for (size_t i = c.size; i < buf.size(); ++i)
            ASSERT_EQ(buf[i], 0xEE) << "written past " << c.size;
        if (!c.ok) {
            EXPECT_EQ(buf[0], 0xEE) << "nothing copied into a buffer that is too small";
        }
    }
}

TEST_F(TraceFileTest, HeaderChecks) {
    Write("good.qtf", 3);
    const std::string good = Get("good.qtf");
    struct Case {
        const char* what;
        size_t offset;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"wrong magic", 6, "-SOME OTHER TEXT-", true},
        {"header size 73", 0, std::string("\x49\x00", 2), false},
        {"version 9", 2, std::string("\x09\x00\x00\x00", 4), false},
        {"65 devices", 70, std::string("\x41\x00", 2), false},
        {"device size 62", 72, std::string("\x3e\x00", 2), false},
        {"device end mark 4", 72 + 63 + 62, "\x04", false},
    };
    for (const Case& c : cases) {
        std::string data = good;
        data.replace(c.offset, c.bytes.size(), c.bytes);
        Put("x.qtf", data);
        CTraceFile f;
        EXPECT_EQ(bool(OpenRead(f, "x.qtf")), c.opens) << c.what;
        EXPECT_EQ(Get("x.qtf"), data) << c.what << ": opening changed the file";
        if (c.opens) ExpectRecord(f, 2);
    }
    // A file with more devices than the caller has slots for is refused.
    CTraceFile f;
    EXPECT_FALSE(OpenRead(f, "good.qtf", 1));
    EXPECT_TRUE(OpenRead(f, "good.qtf", 2));
    // More than 64 devices cannot be created either.
    std::vector<_STraceDevice*> many(65, &devs_[0]);
    int n = 65;
    EXPECT_FALSE(f.Open(P("many.qtf").c_str(), many.data(), &n, FALSE, FALSE, FALSE));
}

TEST_F(TraceFileTest, DamagedFilesAreRefused) {
    Write("good.qtf", 120);
    const std::string good = Get("good.qtf");
    const UINT64 table = At<UINT64>(good, 50);
    auto patch = [&](size_t offset, const void* p, size_t n) {
        std::string data = good;
        data.replace(offset, n, static_cast<const char*>(p), n);
        return data;
    };
    UINT64 outside = good.size() + 100, tableAtDevices = 100;
    DWORD hugeCount = 0xFFFFFFF0u;
    BYTE badMark = 9;
    _SMarkerEntry swapped[2];
    std::memcpy(swapped, good.data() + table + 6, sizeof swapped);
    std::swap(swapped[0], swapped[1]);
    _SMarkerEntry beyond{table + 50, 50};
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"cut header", good.substr(0, 50)},
        {"cut device record", good.substr(0, 72 + 63 + 30)},
        {"marker table outside the file", patch(50, &outside, 8)},
        {"marker table inside the device records", patch(50, &tableAtDevices, 8)},
        {"marker table cut", good.substr(0, table + 6 + 12)},
        {"marker count beyond the file", patch(table + 1, &hugeCount, 4)},
        {"marker start mark", patch(table, &badMark, 1)},
        {"marker entries out of order", patch(table + 6, swapped, sizeof swapped)},
        {"marker entry behind the table", patch(table + 6, &beyond, sizeof beyond)},
        {"empty file", std::string()},
    };
    for (const Case& c : cases) {
        Put("x.qtf", c.data);
        CTraceFile f;
        EXPECT_FALSE(OpenRead(f, "x.qtf")) << c.what;
        EXPECT_FALSE(f.IsOpen()) << c.what;
        Bytes buf(STRACE_BUFFER_SIZE);
        EXPECT_FALSE(f.ReadRecord(0, buf.data(), DWORD(buf.size()))) << c.what;
    }
}

// A record whose length runs past the end of a file is not read.
TEST_F(TraceFileTest, RecordRunningPastTheEnd) {
    Write("good.qtf", 3);
    std::string data = Get("good.qtf");
    const UINT64 second = 198 + MakeRecord(0).size();
    WORD len = 2000;
    data.replace(second + 18, 2, reinterpret_cast<const char*>(&len), 2);
    Put("x.qtf", data);
    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "x.qtf"));
    Bytes buf(STRACE_BUFFER_SIZE);
    ExpectRecord(f, 0);
    EXPECT_FALSE(f.ReadRecord(1, buf.data(), DWORD(buf.size())));
    EXPECT_FALSE(f.ReadRecord(2, buf.data(), DWORD(buf.size())));
    ExpectRecord(f, 0);
}

// A process that ends while writing leaves a file without count and marker
// table; opening it repairs it on disk and every record reads back.
TEST_F(TraceFileTest, RepairAfterCrash) {
    const DWORD n = 163;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* f = new CTraceFile; // never closed
        int count = 2;
        if (!f->Open(P("crash.qtf").c_str(), ptrs_, &count, FALSE, TRUE, FALSE)) _exit(1);
        for (DWORD i = 0; i < n; ++i) {
            Bytes r = MakeRecord(i);
            if (!f->AppendRecord(AsRecord(r))) _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string disk = Get("crash.qtf");
    EXPECT_EQ(At<UINT64>(disk, 50), 0u) << "not closed";
    EXPECT_EQ(At<DWORD>(disk, 66), 0u);
    // The crash cut the last record short.
    const size_t cut = disk.size() - 7;
    fs::resize_file(L("crash.qtf"), cut);

    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "crash.qtf"));
    EXPECT_TRUE(f.IsRepaired());
    EXPECT_FALSE(f.IsTemporary());
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(f.GetRecordCount(), n - 1);
    for (DWORD i = 0; i < n - 1; ++i)
        ExpectRecord(f, i);
    Bytes buf(STRACE_BUFFER_SIZE);
    EXPECT_FALSE(f.ReadRecord(n - 1, buf.data(), DWORD(buf.size())));
    f.Close();

    // On disk: the count, and a marker table behind the cut record's bytes.
    disk = Get("crash.qtf");
    EXPECT_EQ(At<DWORD>(disk, 66), n - 1);
    EXPECT_EQ(At<UINT64>(disk, 50), cut);
    EXPECT_EQ(At<DWORD>(disk, cut + 1), (n - 2) / 50);
    // Opened again, it is a closed file.
    CTraceFile again;
    ASSERT_TRUE(OpenRead(again, "crash.qtf"));
    EXPECT_FALSE(again.IsRepaired());
    ExpectRecord(again, n - 2);
}

// Repair before opening (a recording's temporary file found after a crash)
// marks the file temporary.
TEST_F(TraceFileTest, RepairFirst) {
    {
        CTraceFile w;
        int count = 2;
        ASSERT_TRUE(w.Open(P("rec.tmp").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
        for (DWORD i = 0; i < 60; ++i) {
            Bytes r = MakeRecord(i);
            ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
        }
        // Simulate the crash by copying the open file away.
        fs::copy_file(L("rec.tmp"), L("left.tmp"));
    }
    CTraceFile f;
    for (int i = 0; i < 64; ++i)
        outPtrs_[i] = &out_[i];
    count_ = 64;
    ASSERT_TRUE(f.Open(P("left.tmp").c_str(), outPtrs_, &count_, TRUE, FALSE, TRUE));
    EXPECT_TRUE(f.IsTemporary());
    EXPECT_TRUE(f.IsRepaired());
    EXPECT_EQ(f.GetRecordCount(), 60u);
    ExpectRecord(f, 59);
    ExpectRecord(f, 0);
}

// A file that is not a trace file is not written to by a repair.
TEST_F(TraceFileTest, RepairLeavesOtherFilesAlone) {
    std::string junk(5000, '\0');
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = char(i * 31 + 7);
    Put("junk.tmp", junk);
    Put("short.tmp", "abc");
    for (const char* name : {"junk.tmp", "short.tmp"}) {
        std::string before = Get(name);
        CTraceFile f;
        EXPECT_FALSE(f.Repair(P(name).c_str())) << name;
        for (int i = 0; i < 64; ++i)
            outPtrs_[i] = &out_[i];
        count_ = 64;
        EXPECT_FALSE(f.Open(P(name).c_str(), outPtrs_, &count_, TRUE, FALSE, TRUE)) << name;
        EXPECT_EQ(Get(name), before) << name;
    }
}

// A file cut right after its device records (no record announced in the
// header) is repaired to an empty trace.
TEST_F(TraceFileTest, RepairOfFileWithoutRecords) {
    {
        CTraceFile w;
        int count = 2;
        ASSERT_TRUE(w.Open(P("rec.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
        fs::copy_file(L("rec.qtf"), L("left.qtf"));
    }
    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "left.qtf"));
    EXPECT_TRUE(f.IsRepaired());
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(f.GetRecordCount(), 0u);
}

// A process killed inside Close after the marker table was written and
// before the header was rewritten: the table ends the file, the header still
// says "not closed". The repair stops at the table and leaves the file as
// Close would have: no record is made of the table's bytes.
TEST_F(TraceFileTest, RepairStopsAtTheTableOfAnInterruptedClose) {
    // Lengths that make the table's bytes read as record 768 (its number
    // field holds the end mark 3 in its second byte and the first entry's
    // offset, 65536, above it; its length field the second entry's 100).
    auto phantom = [](DWORD i) -> WORD {
        if (i < 50) return 1261;
        if (i == 50) return 1268; // the position behind record 50 is 65536
        if (i < 100) return 1319;
        if (i == 100) return 5; // the position behind record 100 is 65536 * 2 + 100
        return WORD((i * 37) % 300);
    };
    struct Case {
        DWORD records;
        std::function<WORD(DWORD)> len;
    } cases[] = {{0, {}}, {1, {}}, {50, {}}, {163, {}}, {768, phantom}};
    for (const Case& c : cases) {
        Write("closed.qtf", c.records, c.len);
        const std::string closed = Get("closed.qtf");
        std::string cut = closed;
        cut.replace(50, 8, 8, '\0'); // marker-table offset
        cut.replace(66, 4, 4, '\0'); // record count
        Put("x.qtf", cut);

        CTraceFile f;
        ASSERT_TRUE(OpenRead(f, "x.qtf")) << c.records;
        EXPECT_TRUE(f.IsRepaired());
        EXPECT_EQ(f.GetRecordCount(), c.records);
        Bytes buf(STRACE_BUFFER_SIZE);
        for (DWORD i = 0; i < c.records; i += 7) {
            ASSERT_TRUE(f.ReadRecord(i, buf.data(), DWORD(buf.size()))) << c.records << " " << i;
            Bytes want = MakeRecord(i, c.len ? c.len(i) : 0xFFFF);
            AsRecord(want)->dwNr = i;
            buf.resize(want.size());
            EXPECT_EQ(buf, want) << c.records << " " << i;
            buf.resize(STRACE_BUFFER_SIZE);
        }
        EXPECT_FALSE(f.ReadRecord(c.records, buf.data(), DWORD(buf.size())));
        f.Close();
        EXPECT_EQ(Get("x.qtf"), closed) << c.records << " records: repaired as Close would have closed it";
    }
}

// A power loss before the first flush leaves zeros where data never reached
// the disk: they are no record.
TEST_F(TraceFileTest, ZeroFilledTailIsNoRecord) {
    struct Case {
        const char* what;
        DWORD written;    // records written before the crash
        bool zeroRecords; // their bytes are zeros too
        DWORD whole;      // records after the repair
    } cases[] = {
        {"zeros behind the devices", 0, false, 0},
        {"first record announced, its bytes zeros", 3, true, 0},
        {"zeros behind ten records", 10, false, 10},
    };
    for (const Case& c : cases) {
        WriteCrashed("z.qtf", c.written);
        std::string data = Get("z.qtf");
        if (c.zeroRecords) data.replace(198, data.size() - 198, data.size() - 198, '\0');
        data.append(4096, '\0');
        Put("z.qtf", data);
        CTraceFile f;
        ASSERT_TRUE(OpenRead(f, "z.qtf")) << c.what;
        EXPECT_TRUE(f.IsRepaired()) << c.what;
        EXPECT_EQ(f.GetRecordCount(), c.whole) << c.what;
        Bytes buf(STRACE_BUFFER_SIZE);
        EXPECT_FALSE(f.ReadRecord(c.whole, buf.data(), DWORD(buf.size()))) << c.what;
        if (c.whole) ExpectRecord(f, c.whole - 1);
    }
}

// A crashed file that may not be written (read-only; root too) opens for
// reading with its whole records, and not a byte of it changes; a copy of
// it is a closed, complete file.
TEST_F(TraceFileTest, ReadOnlyCrashedFileOpensWithoutWriting) {
    const DWORD n = 163;
    WriteCrashed("ro.qtf", n);
    fs::resize_file(L("ro.qtf"), fs::file_size(L("ro.qtf")) - 7); // the last record cut short
    ASSERT_EQ(chmod(L("ro.qtf").c_str(), 0444), 0);
    const std::string before = Get("ro.qtf");

    for (BOOL repairFirst : {FALSE, TRUE}) {
        CTraceFile f;
        for (int i = 0; i < 64; ++i)
            outPtrs_[i] = &out_[i];
        count_ = 64;
        ASSERT_TRUE(f.Open(P("ro.qtf").c_str(), outPtrs_, &count_, TRUE, FALSE, repairFirst)) << repairFirst;
        EXPECT_TRUE(f.IsReadOnly());
        EXPECT_TRUE(f.IsRepaired());
        EXPECT_EQ(bool(f.IsTemporary()), bool(repairFirst));
        EXPECT_EQ(count_, 2);
        EXPECT_EQ(f.GetRecordCount(), n - 1);
        for (DWORD i = n - 1; i-- > 0;)
            ExpectRecord(f, i);
        Bytes buf(STRACE_BUFFER_SIZE);
        EXPECT_FALSE(f.ReadRecord(n - 1, buf.data(), DWORD(buf.size())));
        if (!repairFirst) {
            ASSERT_TRUE(f.SaveCopy(P("copy.qtf").c_str()));
        }
    }
    EXPECT_EQ(Get("ro.qtf"), before);
    struct stat st {};
    ASSERT_EQ(stat(L("ro.qtf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    ExpectClosed("copy.qtf", n - 1);
}

// A file that was not closed, opened while the disk is still full: the
// repair finds no room for its table and puts the file back as it was, and
// the file opens read-only, repaired in memory. Once there is room, the next
// open repairs it on disk.
TEST_F(TraceFileTest, RepairOnAFullDiskLeavesTheFileAsItWas) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const DWORD n = 163;
    WriteCrashed("crashed.qtf", n);
    std::string data = Get("crashed.qtf");
    // Zeros that never reached the disk, up to 10 bytes before the end of a
    // page: the table (3 markers, 42 bytes) would begin in the page's last
    // bytes and need one more page.
    const size_t page = 4096;
    data.append((2 * page - 10 - data.size() % page) % page, '\0');
    const std::string path = disk.Path() + "/full.qtf";
    std::ofstream(path, std::ios::binary) << data;
    ASSERT_TRUE(disk.Fill());
    const std::u16string winPath = qx::WinPath(path);

    CTraceFile repair;
    EXPECT_FALSE(repair.Repair(winPath.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    EXPECT_TRUE(ReadPath(path) == data) << "the failed repair changed the file";

    for (BOOL repairFirst : {FALSE, TRUE}) {
        CTraceFile f;
        for (int i = 0; i < 64; ++i)
            outPtrs_[i] = &out_[i];
        count_ = 64;
        ASSERT_TRUE(f.Open(winPath.c_str(), outPtrs_, &count_, TRUE, FALSE, repairFirst)) << repairFirst;
        EXPECT_TRUE(f.IsReadOnly());
        EXPECT_TRUE(f.IsRepaired());
        EXPECT_EQ(count_, 2);
        EXPECT_EQ(f.GetRecordCount(), n);
        ExpectRecord(f, n - 1);
        ExpectRecord(f, 0);
        f.Close();
        EXPECT_TRUE(ReadPath(path) == data) << "opening changed the file; repair first " << repairFirst;
    }

    disk.Unfill();
    {
        CTraceFile f;
        count_ = 64;
        ASSERT_TRUE(f.Open(winPath.c_str(), outPtrs_, &count_, TRUE, FALSE, FALSE));
        EXPECT_TRUE(f.IsRepaired());
    }
    const std::string repaired = ReadPath(path);
    EXPECT_EQ(At<UINT64>(repaired, 50), data.size()) << "the table behind the zeros";
    EXPECT_EQ(At<DWORD>(repaired, 66), n);
    CTraceFile again;
    count_ = 64;
    ASSERT_TRUE(again.Open(winPath.c_str(), outPtrs_, &count_, TRUE, FALSE, FALSE));
    EXPECT_FALSE(again.IsRepaired());
    ExpectRecord(again, n - 1);
}

// A sync that fails is reported by the append that was due for it, and by
// Close, which then leaves the file open as it was: writing goes on, and a
// later Close completes the file.
TEST_F(TraceFileTest, FailedSyncIsReportedWhenItHappens) {
    CTraceFile w;
    w.SetParams(-1, 5, -1); // a sync at the 6th, 11th, ... record
    int count = 2;
    ASSERT_TRUE(w.Open(P("s.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    for (DWORD i = 0; i < 5; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
    }
    const std::string written = Get("s.qtf");
    g_fsyncError = EIO;
    Bytes r5 = MakeRecord(5);
    EXPECT_FALSE(w.AppendRecord(AsRecord(r5)));
    EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(w.GetRecordCount(), 5u);
    EXPECT_EQ(Get("s.qtf"), written) << "the record is taken back";
    g_fsyncError = 0;
    ASSERT_TRUE(w.AppendRecord(AsRecord(r5)));
    EXPECT_EQ(AsRecord(r5)->dwNr, 5u);

    const std::string beforeClose = Get("s.qtf");
    g_fsyncError = EIO;
    EXPECT_FALSE(w.Close());
    g_fsyncError = 0;
    EXPECT_TRUE(w.IsOpen()) << "a failed Close leaves the file open";
    EXPECT_EQ(Get("s.qtf"), beforeClose) << "not closed on disk, no table behind the records";
    ExpectRecord(w, 3);
    Bytes r6 = MakeRecord(6);
    ASSERT_TRUE(w.AppendRecord(AsRecord(r6)));
    ASSERT_TRUE(w.Close());
    EXPECT_FALSE(w.IsOpen());

    ExpectClosed("s.qtf", 7);
}

// A copy keeps the target's mode and writes through a link to it.
TEST_F(TraceFileTest, SaveCopyKeepsTheTargetsModeAndLinks) {
    Write("a.qtf", 60);
    Put("private.qtf", "older");
    ASSERT_EQ(chmod(L("private.qtf").c_str(), 0600), 0);
    fs::create_directory(L("real"));
    Put("real/linked.qtf", "older");
    fs::create_symlink("real/linked.qtf", L("link.qtf"));
    CTraceFile f;
    ASSERT_TRUE(OpenRead(f, "a.qtf"));
    for (const char* target : {"private.qtf", "link.qtf"})
        ASSERT_TRUE(f.SaveCopy(P(target).c_str())) << target;
    EXPECT_EQ(Get("private.qtf"), Get("a.qtf"));
    struct stat st {};
    ASSERT_EQ(stat(L("private.qtf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::is_symlink(L("link.qtf")));
    EXPECT_EQ(Get("real/linked.qtf"), Get("a.qtf"));
}

TEST_F(TraceFileTest, SaveCopyWhileWriting) {
    CTraceFile w;
    int count = 2;
    ASSERT_TRUE(w.Open(P("live.tmp").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
    for (DWORD i = 0; i < 75; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
    }
    Put("copy.qtf", "an older file of that name");
    ASSERT_TRUE(w.SaveCopy(P("copy.qtf").c_str()));
    // Writing and reading go on in the source.
    ExpectRecord(w, 10);
    for (DWORD i = 75; i < 140; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
    }
    ExpectRecord(w, 139);

    std::string disk = Get("copy.qtf");
    EXPECT_EQ(At<DWORD>(disk, 66), 75u);
    EXPECT_NE(At<UINT64>(disk, 50), 0u) << "the copy is closed";
    ExpectClosed("copy.qtf", 75);

    ASSERT_TRUE(w.Close());
    CTraceFile s;
    ASSERT_TRUE(OpenRead(s, "live.tmp"));
    EXPECT_EQ(s.GetRecordCount(), 140u);
    ExpectRecord(s, 139);
    // Only the two trace files are left in the folder.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(TraceFileTest, SaveCopyOfReadFileAndFailures) {
    Write("a.qtf", 10);
    CTraceFile f;
    EXPECT_FALSE(f.SaveCopy(P("b.qtf").c_str())) << "nothing open";
    ASSERT_TRUE(OpenRead(f, "a.qtf"));
    ASSERT_TRUE(f.SaveCopy(P("b.qtf").c_str()));
    EXPECT_EQ(Get("b.qtf"), Get("a.qtf"));
    EXPECT_FALSE(f.SaveCopy(P("missing/b.qtf").c_str()));
    // A copy onto the open file itself fails and leaves it as it was.
    std::string before = Get("a.qtf");
    EXPECT_FALSE(f.SaveCopy(P("a.qtf").c_str()));
    EXPECT_EQ(Get("a.qtf"), before);
    ExpectRecord(f, 9);
}

// One thread appends while another reads records at random positions.
TEST_F(TraceFileTest, WriterAndReaderThreads) {
    CTraceFile f;
    int count = 2;
    ASSERT_TRUE(f.Open(P("t.qtf").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
    const DWORD total = 4000;
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread writer([&] {
        for (DWORD i = 0; i < total; ++i) {
            Bytes r = MakeRecord(i);
            if (!f.AppendRecord(AsRecord(r))) ++bad;
        }
        done = true;
    });
    std::thread reader([&] {
        std::mt19937 rnd(3);
        Bytes buf(STRACE_BUFFER_SIZE);
        for (int attempts = 0; !done || attempts < 2000; ++attempts) {
            DWORD have = f.GetRecordCount();
            if (have == 0) continue;
            DWORD n = rnd() % have;
            if (!f.ReadRecord(n, buf.data(), DWORD(buf.size()))) {
                ++bad;
                continue;
            }
            Bytes want = Stored(n);
            if (std::memcmp(buf.data(), want.data(), want.size()) != 0) ++bad;
        }
    });
    writer.join();
    reader.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(f.GetRecordCount(), total);
    ASSERT_TRUE(f.Close());
    CTraceFile rd;
    ASSERT_TRUE(OpenRead(rd, "t.qtf"));
    for (DWORD i = 0; i < total; i += 97)
        ExpectRecord(rd, i);
}

// A failed write leaves the count and the file as they were before it.
TEST_F(TraceFileTest, FailedAppendTakesBackPartialRecord) {
    CTraceFile f;
    int count = 2;
    ASSERT_TRUE(f.Open(P("full.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    for (DWORD i = 0; i < 3; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
    }
    const UINT64 good = fs::file_size(L("full.qtf"));
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    lim.rlim_cur = good + 30; // room for a part of the next record
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    Bytes big = MakeRecord(3, 200);
    BOOL appended = f.AppendRecord(AsRecord(big));
    DWORD err = GetLastError();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(appended);
    EXPECT_NE(err, DWORD(ERROR_SUCCESS));
    EXPECT_EQ(f.GetRecordCount(), 3u);
    EXPECT_EQ(fs::file_size(L("full.qtf")), good);
    // The next record follows the last complete one.
    Bytes r3 = MakeRecord(3);
    ASSERT_TRUE(f.AppendRecord(AsRecord(r3)));
    ASSERT_TRUE(f.Close());
    CTraceFile rd;
    ASSERT_TRUE(OpenRead(rd, "full.qtf"));
    EXPECT_EQ(rd.GetRecordCount(), 4u);
    for (DWORD i = 0; i < 4; ++i)
        ExpectRecord(rd, i);
}

// A file being written by one object cannot be opened for reading by another
// (the writer lets others read, but the reader would not let it write).
TEST_F(TraceFileTest, SharingWithAWriter) {
    CTraceFile w;
    int count = 2;
    ASSERT_TRUE(w.Open(P("s.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
    CTraceFile r;
    EXPECT_FALSE(OpenRead(r, "s.qtf"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    ASSERT_TRUE(w.Close());
    EXPECT_TRUE(OpenRead(r, "s.qtf"));
}

// A file being written moves while records keep coming from another
// thread: appends go on during the copy, and the moved file holds every
// record once, in order, with the note of held records as it stands last.
TEST_F(TraceFileTest, AMoveWhileRecordsComeLosesNoneAndTakesTheLastNote) {
    CTraceFile f;
    int count = 2;
    ASSERT_TRUE(f.Open(P("moving.tmp").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
    constexpr DWORD kBefore = 40000, kDuring = 3000;
    for (DWORD i = 0; i < kBefore; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
    }
    std::atomic<bool> moved{false};
    std::atomic<DWORD> whileMoving{0};
    std::thread writer([&] {
        for (DWORD i = kBefore; i < kBefore + kDuring; ++i) {
            Bytes r = MakeRecord(i);
            ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
            if (!moved) ++whileMoving;
            if (i == kBefore + kDuring / 2) ASSERT_TRUE(f.SetHeldNote(7));
        }
    });
    const BOOL ok = f.MoveTo(P("moved.tmp").c_str());
    moved = true;
    writer.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(f.GetPath(), CString(P("moved.tmp").c_str()));
    STraceFileHeader onDisk;
    const std::string disk = Get("moved.tmp");
    ASSERT_GE(disk.size(), sizeof onDisk);
    std::memcpy(&onDisk, disk.data(), sizeof onDisk);
    EXPECT_EQ(CTraceFile::HeldNoteOf(onDisk), 7u);
    ASSERT_TRUE(f.SetHeldNote(0));
    ASSERT_TRUE(f.Close());
    ExpectClosed("moved.tmp", kBefore + kDuring);
}

// A move gives up when the file is closed while it copies: the file closes
// where it is, nothing is left at the new path, and the move does not open
// the closed file again at its new place.
TEST_F(TraceFileTest, AMoveGivesUpWhenTheFileClosesMeanwhile) {
    CTraceFile f;
    int count = 2;
    ASSERT_TRUE(f.Open(P("closing.tmp").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
    for (DWORD i = 0; i < 2000; ++i) {
        Bytes r = MakeRecord(i);
        ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
    }
    // The move's first sync of its copy waits until the file is closed.
    g_fsyncGo = false;
    g_fsyncPause = 1;
    std::atomic<BOOL> ok{TRUE};
    std::atomic<DWORD> error{0};
    std::thread mover([&] {
        ok = f.MoveTo(P("never.tmp").c_str());
        error = GetLastError();
    });
    bool paused = false;
    for (int i = 0; i < 20000 && !paused; ++i) {
        paused = g_fsyncPause == 2;
        if (!paused) usleep(1000);
    }
    const BOOL closed = f.Close();
    g_fsyncGo = true;
    mover.join();
    g_fsyncPause = 0;
    ASSERT_TRUE(paused);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.load(), DWORD(ERROR_OPERATION_ABORTED));
    EXPECT_FALSE(fs::exists(L("never.tmp")));
    EXPECT_FALSE(f.IsOpen());
    ExpectClosed("closing.tmp", 2000);
}

// Another program cut the file or wrote over it: only the records that
// still stand where they were written are handed on, in order, and every
// other is counted; zeros never pass for a record.
TEST_F(TraceFileTest, OnlyWholeRecordsAreHandedOnFromADamagedFile) {
    constexpr DWORD kRecords = 1000;
    auto start = StartOf;
    struct Case {
        const char* what;
        UINT64 from, to;        // bytes zeroed (to == 0: the file cut at from)
        DWORD lostFrom, lostTo; // the records lost
    };
    const Case damages[] = {
        {"cut behind record 599", start(600), 0, 600, kRecords},
        {"cut inside record 600", start(600) + 7, 0, 600, kRecords},
        {"zeros over records 300 to 700", start(300), start(701), 300, 701},
        {"zeros from record 300 into the number of record 700", start(300), start(700) + 6, 300, 701},
        {"zeros over every record", start(0), start(kRecords), 0, kRecords},
        {"nothing", 0, 0, 0, 0},
    };
    for (const Case& d : damages) {
        SCOPED_TRACE(d.what);
        CTraceFile f;
        ASSERT_NO_FATAL_FAILURE(Record(f, "damaged.tmp", kRecords));
        Damage("damaged.tmp", d.from, d.to);
        std::vector<DWORD> handed;
        DWORD unread = 12345;
        ASSERT_TRUE(f.ForEachWholeRecord(
            [&](_STRACE* rec) {
                const DWORD n = rec->dwNr;
                Bytes want = Stored(n);
                EXPECT_EQ(Bytes(reinterpret_cast<BYTE*>(rec), reinterpret_cast<BYTE*>(rec) + want.size()),
                          want)
                    << "record " << n;
                handed.push_back(n);
                return TRUE;
            },
            &unread));
        std::vector<DWORD> expected;
        for (DWORD i = 0; i < kRecords; ++i)
            if (i < d.lostFrom || i >= d.lostTo) expected.push_back(i);
        EXPECT_EQ(handed, expected);
        EXPECT_EQ(unread, d.lostTo - d.lostFrom);
        f.Close();
    }
}

// A crash left a file with records held in memory: the line that counts
// them goes behind its last record once, the note goes, and the file opens
// with both; on a full disk the file stays byte for byte as it was.
TEST_F(TraceFileTest, ALineAppendedAfterACrashGoesOnceAndNeedsOnlyItsRoom) {
    Bytes line = MakeRecord(9999, 40);
    // Appended in place, twice: once in the file.
    {
        CTraceFile w;
        int count = 2;
        ASSERT_TRUE(w.Open(P("noted.tmp").c_str(), ptrs_, &count, FALSE, TRUE, FALSE));
        for (DWORD i = 0; i < 30; ++i) {
            Bytes r = MakeRecord(i);
            ASSERT_TRUE(w.AppendRecord(AsRecord(r)));
        }
        ASSERT_TRUE(w.SetHeldNote(123));
        fs::copy_file(L("noted.tmp"), L("left.tmp"), fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(CTraceFile::AppendAfterCrash(P("left.tmp").c_str(), AsRecord(line)));
    ASSERT_TRUE(CTraceFile::AppendAfterCrash(P("left.tmp").c_str(), AsRecord(line)));
    STraceFileHeader header;
    std::string disk = Get("left.tmp");
    std::memcpy(&header, disk.data(), sizeof header);
    EXPECT_EQ(CTraceFile::HeldNoteOf(header), 0u);
    // Behind the last record, and nothing else: the file is left for its
    // next open to repair.
    size_t end = 72 + 2 * 63;
    for (DWORD i = 0; i < 30; ++i)
        end += STRACE_HEADER_SIZE + (i * 37) % 300;
    EXPECT_EQ(disk.size(), end + line.size());
    EXPECT_EQ(UINT64(header.qwMarkers), 0u);
    {
        CTraceFile r;
        for (int i = 0; i < 64; ++i)
            outPtrs_[i] = &out_[i];
        count_ = 64;
        ASSERT_TRUE(r.Open(P("left.tmp").c_str(), outPtrs_, &count_, TRUE, FALSE, TRUE));
        ASSERT_EQ(r.GetRecordCount(), 31u);
        for (DWORD i = 0; i < 30; ++i)
            ExpectRecord(r, i);
        Bytes got(STRACE_BUFFER_SIZE);
        ASSERT_TRUE(r.ReadRecord(30, got.data(), DWORD(got.size())));
        got.resize(line.size());
        Bytes want = line;
        AsRecord(want)->dwNr = 30;
        EXPECT_EQ(got, want);
    }

    // No room for the line (the file-size limit at the file's size): the
    // file stays byte for byte as it was, note and all.
    const std::string before = Get("noted.tmp");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    lim.rlim_cur = before.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    const BOOL appended = CTraceFile::AppendAfterCrash(P("noted.tmp").c_str(), AsRecord(line));
    const DWORD err = GetLastError();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(appended);
    EXPECT_EQ(err, DWORD(ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(Get("noted.tmp"), before);
    ASSERT_TRUE(CTraceFile::AppendAfterCrash(P("noted.tmp").c_str(), AsRecord(line)));
}

// The line after a crash removes no byte the repair keeps, wherever another
// program damaged the file. A file damaged at its end (zeros or a record
// cut short there) stays byte for byte as it was, its note kept, and the
// reason is its own; a file whose whole records reach its end (damage at
// its start or in its middle lies before them), or end at the table of an
// interrupted close, takes the line behind them, where its next open
// reads it as the last row.
TEST_F(TraceFileTest, ALineAfterACrashRemovesNothingTheRepairKeeps) {
    constexpr DWORD kRecords = 1000;
    auto start = StartOf;
    const UINT64 fileEnd = start(kRecords);
    struct Case {
        const char* what;
        UINT64 from, to; // bytes zeroed (to == 0: the file cut at from)
        bool interruptedClose;
        bool written; // the line is written
    } damages[] = {
        {"nothing", 0, 0, false, true},
        {"the table of an interrupted close behind the records", 0, 0, true, true},
        {"4 KB of zeros at the start", start(2), start(2) + 4096, false, true},
        {"4 KB of zeros in the middle", start(300), start(300) + 4096, false, true},
        {"4 KB of zeros at the end", fileEnd - 4096, fileEnd, false, false},
        {"the last record cut short", start(kRecords - 1) + 9, 0, false, false},
    };
    Bytes line = MakeRecord(9999, 40);
    for (const Case& d : damages) {
        SCOPED_TRACE(d.what);
        {
            CTraceFile w;
            ASSERT_NO_FATAL_FAILURE(Record(w, "noted.tmp", kRecords));
            ASSERT_TRUE(w.SetHeldNote(5));
            if (d.interruptedClose) {
                // Closed, then the header put back as a close cut short leaves it.
                ASSERT_TRUE(w.Close());
                std::string closed = Get("noted.tmp");
                closed.replace(50, 8, 8, '\0');
                closed.replace(66, 4, 4, '\0');
                closed[37] = 'H';
                const DWORD held = 5;
                closed.replace(38, 4, reinterpret_cast<const char*>(&held), 4);
                Put("left.tmp", closed);
            } else {
                fs::copy_file(L("noted.tmp"), L("left.tmp"), fs::copy_options::overwrite_existing);
            }
        }
        Damage("left.tmp", d.from, d.to);
        const std::string before = Get("left.tmp");
        SetLastError(0);
        const BOOL appended = CTraceFile::AppendAfterCrash(P("left.tmp").c_str(), AsRecord(line));
        const DWORD err = GetLastError();
        EXPECT_EQ(appended, d.written ? TRUE : FALSE);
        STraceFileHeader header;
        const std::string after = Get("left.tmp");
        std::memcpy(&header, after.data(), sizeof header);
        if (!d.written) {
            EXPECT_EQ(err, DWORD(ERROR_FILE_INVALID));
            EXPECT_TRUE(after == before) << "the file stays byte for byte as it was";
            EXPECT_EQ(CTraceFile::HeldNoteOf(header), 5u) << "the note stays for a later open";
            continue;
        }
        EXPECT_EQ(CTraceFile::HeldNoteOf(header), 0u);
        EXPECT_EQ(after.size(), fileEnd + line.size());
        EXPECT_EQ(after.substr(0, size_t(fileEnd)).substr(72), before.substr(72, size_t(fileEnd) - 72));
        CTraceFile r;
        for (int i = 0; i < 64; ++i)
            outPtrs_[i] = &out_[i];
        count_ = 64;
        ASSERT_TRUE(r.Open(P("left.tmp").c_str(), outPtrs_, &count_, TRUE, FALSE, TRUE));
        const DWORD last = r.GetRecordCount() - 1;
        if (d.from == 0) {
            ASSERT_EQ(last, kRecords);
            for (DWORD i = 0; i < kRecords; i += 37)
                ExpectRecord(r, i);
        } else {
            // The records behind the damage, and a line where it is.
            EXPECT_TRUE(r.IsMapped());
            Bytes before(STRACE_BUFFER_SIZE);
            ASSERT_TRUE(r.ReadRecord(last - 1, before.data(), DWORD(before.size())));
            EXPECT_EQ(AsRecord(before)->stTime.dw[0], kRecords - 1) << "the last record whole, then the line";
        }
        Bytes got(STRACE_BUFFER_SIZE);
        ASSERT_TRUE(r.ReadRecord(last, got.data(), DWORD(got.size())));
        got.resize(line.size());
        Bytes want = line;
        AsRecord(want)->dwNr = last;
        EXPECT_EQ(got, want);
    }
}

// A header or index of a file only read that names positions and counts
// the file does not hold: the walk hands on what stands whole, counts no
// more records than the bytes could hold, and never reads past the file.
// The file is larger than the walk's window, so that the window refills.
TEST_F(TraceFileTest, TheWholeRecordWalkTrustsNoHeaderPastTheFile) {
    constexpr DWORD kRecords = 600;
    // No marker: none checks the header's first-record offset on opening.
    {
        CTraceFile f;
        f.SetParams(-1, -1, 1000000);
        int count = 2;
        ASSERT_TRUE(f.Open(P("good.qtf").c_str(), ptrs_, &count, FALSE, FALSE, FALSE));
        for (DWORD i = 0; i < kRecords; ++i) {
            Bytes r = MakeRecord(i, 2048);
            ASSERT_TRUE(f.AppendRecord(AsRecord(r)));
        }
        ASSERT_TRUE(f.Close());
    }
    const std::string good = Get("good.qtf");
    ASSERT_GT(good.size(), size_t(1) << 20) << "larger than the walk's window";
    auto startOf = [](DWORD n) { return size_t(72 + 2 * 63) + size_t(n) * (STRACE_HEADER_SIZE + 2048); };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        DWORD handed, unread;
    } cases[] = {
        {"nothing", [](std::string&) {}, kRecords, 0},
        {"first record far behind the file's end", [](std::string& f) {
             const UINT64 far = UINT64(1) << 40;
             f.replace(58, 8, reinterpret_cast<const char*>(&far), 8);
         }, 0, kRecords},
        {"first record behind the marker table", [&](std::string& f) {
             const UINT64 behind = good.size() - 3;
             f.replace(58, 8, reinterpret_cast<const char*>(&behind), 8);
         }, 0, kRecords},
        {"a count of 4 billion records", [](std::string& f) {
             const DWORD many = 0xFFFFFFFFu;
             f.replace(66, 4, reinterpret_cast<const char*>(&many), 4);
         }, kRecords, 0},
        {"zeros over record 550, past the first window", [&](std::string& f) {
             f.replace(startOf(550), 100, 100, '\0');
         }, kRecords - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        Put("bad.qtf", bytes);
        CTraceFile f;
        ASSERT_TRUE(OpenRead(f, "bad.qtf")) << GetLastError();
        std::vector<DWORD> handed;
        DWORD unread = 12345;
        ASSERT_TRUE(f.ForEachWholeRecord(
            [&](_STRACE* rec) {
                handed.push_back(rec->dwNr);
                EXPECT_EQ(rec->stTime.dw[0], rec->dwNr);
                return TRUE;
            },
            &unread));
        EXPECT_EQ(handed.size(), c.handed);
        for (size_t i = 1; i < handed.size(); ++i)
            EXPECT_LT(handed[i - 1], handed[i]) << "in order, none twice";
        EXPECT_EQ(unread, c.unread);
    }
}

// A recording a crash left, damaged by another program, opened the way the
// program recovers it: every record that stands whole is read, in order,
// none twice, those behind damage found again by their numbers, with a
// line at each damaged place that says how many records it took; the copy
// holds the same. A file whose damage lies only at its end is repaired as
// a crash's file is; one with whole records behind damage stays on disk as
// it was.
TEST_F(TraceFileTest, ARecoveredRecordingGivesBackEveryWholeRecord) {
    constexpr DWORD kRecords = 1000;
    auto start = StartOf;
    const UINT64 end = start(kRecords);
    enum Fill { Zeros, Garbage, Cut, Append };
    struct Spot {
        UINT64 from, to;
        Fill fill;
    };
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        bool repairedOnDisk; // the Part's repair: damage only at the end
    } cases[] = {
        {"4 KB of zeros at the first record", {{start(0), start(0) + 4096, Zeros}}, false},
        {"4 KB of garbage at the first record", {{start(0), start(0) + 4096, Garbage}}, false},
        {"4 KB of zeros at record 300", {{start(300), start(300) + 4096, Zeros}}, false},
        {"4 KB of garbage at record 300", {{start(300), start(300) + 4096, Garbage}}, false},
        {"4 KB of zeros at the end", {{end - 4096, end, Zeros}}, true},
        {"4 KB of garbage at the end", {{end - 4096, end, Garbage}}, true},
        {"the last record cut short", {{start(kRecords - 1) + 9, 0, Cut}}, true},
        {"a tail of zeros", {{end, end + 8192, Append}}, true},
        {"zeros at record 300 and garbage at record 700",
         {{start(300), start(300) + 4096, Zeros}, {start(700), start(700) + 3000, Garbage}}, false},
    };
    std::mt19937 random(183);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCrashed("rec.tmp", kRecords);
        std::string bytes = Get("rec.tmp");
        ASSERT_EQ(bytes.size(), end);
        // The records that stand whole, and the runs of those that do not.
        std::vector<bool> lost(kRecords, false);
        for (Spot s : c.spots) {
            // A record whose only damaged bytes are its device id, or its
            // data, reads as whole (nothing tells it from one): the damage
            // reaches the number of the record it ends in, and starts with
            // the record it starts in.
            for (DWORD k = 0; k < kRecords; ++k) {
                if (s.to > start(k) && s.to < start(k) + 8) s.to = start(k) + 8;
                if (s.fill != Cut && s.from > start(k) && s.from < start(k + 1)) s.from = start(k);
            }
            if (s.fill == Append) {
                bytes.append(size_t(s.to - s.from), '\0');
                continue;
            }
            if (s.fill == Cut) {
                bytes.resize(size_t(s.from));
            } else {
                for (UINT64 i = s.from; i < s.to; ++i)
                    bytes[size_t(i)] = s.fill == Zeros ? '\0' : char(random());
            }
            const UINT64 to = s.fill == Cut ? end : s.to;
            for (DWORD k = 0; k < kRecords; ++k)
                if (start(k) < to && start(k + 1) > s.from) lost[k] = true;
        }
        Put("rec.tmp", bytes);
        // Rows expected: the whole records, and a line where records are
        // missing before whole ones (or, behind damage, at the end).
        std::vector<std::string> expected;
        for (DWORD k = 0; k < kRecords;) {
            if (!lost[k]) {
                expected.push_back(std::to_string(k));
                ++k;
                continue;
            }
            DWORD n = 0;
            while (k < kRecords && lost[k])
                ++k, ++n;
            if (!c.repairedOnDisk)
                expected.push_back(k < kRecords ? std::to_string(n) + " records could not be read"
                                                 : std::string("end"));
        }
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass ? "opened again" : "opened first");
            CTraceFile f;
            for (int i = 0; i < 64; ++i)
                outPtrs_[i] = &out_[i];
            count_ = 64;
            ASSERT_TRUE(f.Open(P("rec.tmp").c_str(), outPtrs_, &count_, TRUE, FALSE, TRUE)) << GetLastError();
            EXPECT_TRUE(f.IsRepaired());
            EXPECT_EQ(f.IsMapped(), c.repairedOnDisk ? FALSE : TRUE);
            // What a row is: a whole record, by its number, or a line.
            auto rowOf = [&](const _STRACE* rec, DWORD row) -> std::string {
                EXPECT_EQ(rec->dwNr, row);
                if (rec->bType == STRACE_INFO_TEXT) {
                    const std::string text(reinterpret_cast<const char*>(rec->abData));
                    if (text.find("The end of the recording's file is damaged") == 0) return "end";
                    return text.substr(0, text.find(" records could not be read") + 26);
                }
                const DWORD n = rec->stTime.dw[0];
                Bytes want = Stored(n);
                AsRecord(want)->dwNr = row;
                EXPECT_EQ(Bytes(reinterpret_cast<const BYTE*>(rec),
                                reinterpret_cast<const BYTE*>(rec) + want.size()),
                          want)
                    << "record " << n;
                return std::to_string(n);
            };
            std::vector<std::string> rows;
            Bytes buf(STRACE_BUFFER_SIZE);
            for (DWORD r = 0; r < f.GetRecordCount(); ++r) {
                ASSERT_TRUE(f.ReadRecord(r, buf.data(), DWORD(buf.size()))) << "row " << r;
                rows.push_back(rowOf(AsRecord(buf), r));
            }
            EXPECT_EQ(rows, expected);
            EXPECT_FALSE(f.ReadRecord(f.GetRecordCount(), buf.data(), DWORD(buf.size())));
            // Read again backward, from the last row, as a view scrolls.
            for (DWORD r = f.GetRecordCount(); r-- > 0;) {
                ASSERT_TRUE(f.ReadRecord(r, buf.data(), DWORD(buf.size()))) << "row " << r;
                EXPECT_EQ(rowOf(AsRecord(buf), r), rows[r]);
            }
            // The copy, as a save takes it: the same rows, a closed file.
            CTraceFile copy;
            int two = 2;
            ASSERT_TRUE(copy.Open(P("copy.qtf").c_str(), ptrs_, &two, FALSE, FALSE, FALSE));
            if (f.IsMapped()) {
                EXPECT_FALSE(f.SaveCopy(P("direct.qtf").c_str()));
                EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_INVALID));
            }
            DWORD unread = 99;
            ASSERT_TRUE(f.ForEachWholeRecord([&](_STRACE* rec) { return copy.AppendRecord(rec); }, &unread));
            EXPECT_EQ(unread, 0u);
            ASSERT_TRUE(copy.Close());
            CTraceFile saved;
            ASSERT_TRUE(OpenRead(saved, "copy.qtf"));
            std::vector<std::string> copied;
            for (DWORD r = 0; r < saved.GetRecordCount(); ++r) {
                ASSERT_TRUE(saved.ReadRecord(r, buf.data(), DWORD(buf.size())));
                copied.push_back(rowOf(AsRecord(buf), r));
            }
            EXPECT_EQ(copied, expected);
        }
        // Whole records behind damage: the file stays as it was.
        if (!c.repairedOnDisk) EXPECT_TRUE(Get("rec.tmp") == bytes) << "written on disk";
    }
}

// A file not closed whose header puts its first record far past its end:
// the repair looks at nothing past the end and writes nothing there.
TEST_F(TraceFileTest, ARepairTrustsNoFirstRecordPastTheEnd) {
    WriteCrashed("far.tmp", 3);
    std::string bytes = Get("far.tmp");
    const UINT64 far = 0xFFFFFFFF05FFFFFFull;
    bytes.replace(58, 8, reinterpret_cast<const char*>(&far), 8);
    Put("far.tmp", bytes);
    const Bytes line = MakeRecord(9999, 16);
    CTraceFile::AppendAfterCrash(P("far.tmp").c_str(), reinterpret_cast<const _STRACE*>(line.data()));
    CTraceFile f;
    for (int i = 0; i < 64; ++i)
        outPtrs_[i] = &out_[i];
    count_ = 64;
    f.Open(P("far.tmp").c_str(), outPtrs_, &count_, TRUE, FALSE, TRUE);
    f.Close();
    EXPECT_LT(fs::file_size(L("far.tmp")), bytes.size() + 64);
}

TEST_F(TraceFileTest, AutoSaveName) {
    std::string name = qx::PathToAnsi(std::u16string_view(CTraceFile::MakeAutoSaveName().GetString()));
    EXPECT_TRUE(
        std::regex_match(name, std::regex(R"(\d\d-(0[1-9]|1[0-2])-\d\d_\d\d\.\d\d\.\d\d\.\d\d\d\.qtf)")))
        << name;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char yy[8];
    std::snprintf(yy, sizeof yy, "%.2d", (now.wYear - 1900) % 100);
    EXPECT_EQ(name.substr(0, 2), yy);
}

} // namespace
