#include "zodovbinfile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Posted {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};
std::vector<Posted> g_posted;

BOOL RecordPost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_posted.push_back({hwnd, msg, wParam, lParam});
    return TRUE;
}

HWND const kProgress = reinterpret_cast<HWND>(0x1234);

// The bytes of an upload of `size` bytes.
std::string Upload(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = char(i * 13 + i / 255);
    return s;
}

// A STRACE_BINARY record carrying one segment of `file`.
std::vector<BYTE> SegmentRecord(const std::string& file, DWORD index, BYTE nominal, BYTE target = 1,
                                int count = -1, WORD wLen = STRACE_BIN_SIZE) {
    std::vector<BYTE> r(STRACE_HEADER_SIZE + std::max<size_t>(wLen, STRACE_BIN_SIZE), 0);
    auto* s = reinterpret_cast<_STRACE*>(r.data());
    s->bType = STRACE_BINARY;
    s->wLen = wLen;
    BYTE* d = s->abData;
    d[STRACE_BIN_VALID] = 1;
    DWORD total = DWORD(file.size());
    std::memcpy(d + STRACE_BIN_TOTAL, &total, 4);
    std::memcpy(d + STRACE_BIN_INDEX, &index, 4);
    d[STRACE_BIN_NOMINAL] = nominal;
    size_t offset = size_t(nominal) * index;
    size_t n = count >= 0             ? size_t(count)
               : offset < file.size() ? std::min<size_t>(nominal, file.size() - offset)
                                      : 0;
    d[STRACE_BIN_COUNT] = BYTE(n);
    if (offset < file.size())
        std::memcpy(d + STRACE_BIN_DATA, file.data() + offset, std::min(n, file.size() - offset));
    d[STRACE_BIN_KIND] = 0;
    d[STRACE_BIN_TARGET] = target;
    return r;
}

class BinFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx_binfile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        g_posted.clear();
        CZodovBinFile::SetPostProc(RecordPost);
        bin_.SetDirectory(qx::WinPath(dir_).c_str());
        bin_.SetProgressWnd(kProgress);
    }
    void TearDown() override {
        CZodovBinFile::SetPostProc(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int Feed(const std::vector<BYTE>& r, DWORD* segments = nullptr) {
        DWORD ignored = 0xDEAD;
        return bin_.OnRecord(reinterpret_cast<const _STRACE*>(r.data()), segments ? segments : &ignored);
    }
    static std::string Contents(const CString& path) {
        std::ifstream in(qx::LinuxPath(path), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static bool Exists(const CString& path) { return fs::exists(qx::LinuxPath(path)); }
    int FilesInDir() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir_))
            n += e.is_regular_file();
        return n;
    }
    int Count(UINT msg) const {
        int n = 0;
        for (const Posted& p : g_posted)
            n += p.msg == msg;
        return n;
    }

    std::string dir_;
    CZodovBinFile bin_;
};

TEST_F(BinFileTest, SegmentsInOrder) {
    const std::string file = Upload(600);
    DWORD segments = 0;
    EXPECT_EQ(Feed(SegmentRecord(file, 0, 255), &segments), BINFILE_STARTED);
    EXPECT_EQ(segments, 2u); // 600 / 255
    EXPECT_EQ(Feed(SegmentRecord(file, 1, 255)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(file, 2, 255)), BINFILE_COMPLETE);
    std::vector<Posted> want = {{kProgress, WM_PROGRESS_STEP, 0, 0},
                                {kProgress, WM_PROGRESS_STEP, 0, 0},
                                {kProgress, WM_PROGRESS_CLOSE, 0, 1}};
    EXPECT_EQ(g_posted, want);
    CString path = bin_.GetSlotPath(1);
    EXPECT_EQ(Contents(path), file);
    EXPECT_EQ(qx::LinuxPath(path).rfind(dir_ + "/pca", 0), 0u) << qx::LinuxPath(path);
    EXPECT_EQ(bin_.GetWriteError(), 0u);
}

TEST_F(BinFileTest, SizesAndSingleSegments) {
    // An exact multiple ends with the segment that reaches the total.
    const std::string even = Upload(510);
    EXPECT_EQ(Feed(SegmentRecord(even, 0, 255)), BINFILE_STARTED);
    EXPECT_EQ(Feed(SegmentRecord(even, 1, 255)), BINFILE_COMPLETE);
    EXPECT_EQ(Contents(bin_.GetSlotPath(1)), even);
    EXPECT_EQ(Count(WM_PROGRESS_CLOSE), 1);

    // Smaller than one segment: complete at once, nothing posted.
    g_posted.clear();
    const std::string small = Upload(90);
    EXPECT_EQ(Feed(SegmentRecord(small, 0, 255, 2)), BINFILE_COMPLETE);
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(Contents(bin_.GetSlotPath(2)), small);
    EXPECT_EQ(Contents(bin_.GetSlotPath(1)), even) << "the other slot keeps its file";

    // A nominal size of 0 cannot give a number of segments: taken only when
    // the one segment carries the whole file.
    DWORD segments = 0xDEAD;
    EXPECT_EQ(Feed(SegmentRecord(small, 0, 0, 1, 90), &segments), BINFILE_COMPLETE);
    EXPECT_EQ(segments, 0u);
    EXPECT_EQ(Contents(bin_.GetSlotPath(1)), small);
    EXPECT_EQ(Feed(SegmentRecord(Upload(600), 0, 0, 1, 200)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(Upload(600), 1, 0, 1, 200)), BINFILE_NOTHING);
}

// Segments are placed by their index, so an out-of-order upload is whole.
TEST_F(BinFileTest, SegmentsOutOfOrder) {
    const std::string file = Upload(1000); // 255, 255, 255, 235
    EXPECT_EQ(Feed(SegmentRecord(file, 0, 255)), BINFILE_STARTED);
    EXPECT_EQ(Feed(SegmentRecord(file, 2, 255)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(file, 1, 255)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(file, 3, 255)), BINFILE_COMPLETE);
    EXPECT_EQ(Contents(bin_.GetSlotPath(1)), file);
    EXPECT_EQ(Count(WM_PROGRESS_STEP), 3);
    EXPECT_EQ(Count(WM_PROGRESS_CLOSE), 1);
}

TEST_F(BinFileTest, LostSegmentsAreReported) {
    const std::string file = Upload(600);
    EXPECT_EQ(Feed(SegmentRecord(file, 0, 255)), BINFILE_STARTED);
    EXPECT_EQ(Feed(SegmentRecord(file, 2, 255)), BINFILE_NOTHING); // segment 1 lost
    std::vector<Posted> want = {{kProgress, WM_PROGRESS_STEP, 0, 0}, {kProgress, WM_PROGRESS_MISSING, 1, 1}};
    EXPECT_EQ(g_posted, want);
    // The upload has ended: a late segment changes nothing.
    EXPECT_EQ(Feed(SegmentRecord(file, 1, 255)), BINFILE_NOTHING);

    // A segment received twice does not stand in for a lost one.
    g_posted.clear();
    const std::string four = Upload(1000);
    Feed(SegmentRecord(four, 0, 255));
    Feed(SegmentRecord(four, 1, 255));
    Feed(SegmentRecord(four, 1, 255));
    EXPECT_EQ(Feed(SegmentRecord(four, 3, 255)), BINFILE_NOTHING);
    EXPECT_EQ(g_posted.back(), (Posted{kProgress, WM_PROGRESS_MISSING, 1, 1}));
}

// Byte counts and indexes from the record are checked before they are used.
TEST_F(BinFileTest, BadSegments) {
    const std::string file = Upload(600);
    // Byte 7 is 0: ignored, nothing created.
    auto off = SegmentRecord(file, 0, 255);
    off[STRACE_HEADER_SIZE + STRACE_BIN_VALID] = 0;
    EXPECT_EQ(Feed(off), BINFILE_NOTHING);
    // Too short to hold the segment's fields.
    EXPECT_EQ(Feed(SegmentRecord(file, 0, 255, 1, -1, 17)), BINFILE_NOTHING);
    EXPECT_EQ(FilesInDir(), 0);
    // Not a binary record.
    auto other = SegmentRecord(file, 0, 255);
    reinterpret_cast<_STRACE*>(other.data())->bType = STRACE_INFO_TEXT;
    EXPECT_EQ(Feed(other), BINFILE_NOTHING);
    EXPECT_EQ(FilesInDir(), 0);

    EXPECT_EQ(Feed(SegmentRecord(file, 0, 255)), BINFILE_STARTED);
    // A segment whose count reaches past its record is not written.
    EXPECT_EQ(Feed(SegmentRecord(file, 1, 255, 1, 255, STRACE_BIN_DATA + 100)), BINFILE_NOTHING);
    // An index beyond the upload belongs to none: ignored.
    EXPECT_EQ(Feed(SegmentRecord(file, 0x7FFFFFFF, 255, 1, 10)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(file, 2, 255)), BINFILE_NOTHING);
    EXPECT_EQ(g_posted.back(), (Posted{kProgress, WM_PROGRESS_MISSING, 1, 1}));
    EXPECT_EQ(fs::file_size(qx::LinuxPath(bin_.GetSlotPath(1))), 600u) << "no byte written out of place";

    // A single segment that does not fit its record is not offered.
    EXPECT_EQ(Feed(SegmentRecord(Upload(90), 0, 255, 2, 90, STRACE_BIN_DATA + 10)), BINFILE_NOTHING);
    EXPECT_FALSE(Exists(bin_.GetSlotPath(2)));
}

TEST_F(BinFileTest, CancelStopsUntilNextUpload) {
    const std::string first = Upload(600), second = Upload(300);
    Feed(SegmentRecord(first, 0, 255, 1));
    CString path = bin_.GetSlotPath(1);
    ASSERT_TRUE(Exists(path));
    bin_.CancelUpload();
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(bin_.GetProgressWnd(), nullptr);
    EXPECT_EQ(Feed(SegmentRecord(first, 1, 255, 1)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(first, 2, 255, 1)), BINFILE_NOTHING);
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(FilesInDir(), 0);
    // A new first segment starts again.
    EXPECT_EQ(Feed(SegmentRecord(second, 0, 255, 1)), BINFILE_STARTED);
    EXPECT_EQ(Feed(SegmentRecord(second, 1, 255, 1)), BINFILE_COMPLETE);
    EXPECT_EQ(Contents(bin_.GetSlotPath(1)), second);
}

// A segment that cannot be written ends the upload as incomplete: it is
// reported to the progress window and never announced as complete.
TEST_F(BinFileTest, WriteFailureIsReported) {
    const std::string file = Upload(1000);
    EXPECT_EQ(Feed(SegmentRecord(file, 0, 255)), BINFILE_STARTED);
    CString path = bin_.GetSlotPath(1);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    lim.rlim_cur = 300; // segment 1 reaches byte 510
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    int result = Feed(SegmentRecord(file, 1, 255));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, BINFILE_NOTHING);
    EXPECT_NE(bin_.GetWriteError(), 0u);
    std::vector<Posted> want = {{kProgress, WM_PROGRESS_MISSING, 3, 1}}; // 4 expected, 1 stored
    EXPECT_EQ(g_posted, want);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(Feed(SegmentRecord(file, 2, 255)), BINFILE_NOTHING);
    EXPECT_EQ(Feed(SegmentRecord(file, 3, 255)), BINFILE_NOTHING);
    EXPECT_EQ(g_posted.size(), 1u);
}

TEST_F(BinFileTest, FolderFallsBackToTemporaryFolder) {
    bin_.SetDirectory(qx::WinPath(dir_ + "/missing").c_str());
    EXPECT_EQ(Feed(SegmentRecord(Upload(50), 0, 255)), BINFILE_COMPLETE);
    CString path = bin_.GetSlotPath(1);
    EXPECT_EQ(Contents(path), Upload(50));
    WCHAR temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    EXPECT_EQ(fs::path(qx::LinuxPath(path)).parent_path(), fs::path(qx::LinuxPath(temp)).parent_path());
    DeleteFileW(path);
}

} // namespace
