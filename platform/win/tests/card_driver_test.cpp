// The simulated PC-card driver, driven as the card link drives it.
#include <algorithm>
#include <windows.h>

#include "win/card_driver.h"
#include "win/card_sim_parse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace card = qx::card;
using Bytes = std::vector<BYTE>;

// Copied with memcpy because record fields lie at odd offsets such as 7, where reading through a
// uint32_t pointer would be misaligned.
uint32_t U32(const BYTE* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
uint16_t U16(const BYTE* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

// Fixture that starts and ends each test with the simulation variable unset and the driver reset,
// so no card carries over from one test to the next. Handles from Open and Keep are collected in
// handles_ and closed before the final reset.
class CardDriver : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("QX_CARD_SIM");
        card::Reset();
    }
    void TearDown() override {
        for (HANDLE h : handles_)
            CloseHandle(h);
        card::Reset();
        unsetenv("QX_CARD_SIM");
    }
    HANDLE Open(const std::u16string& name = u"\\\\.\\NIHALYX") {
        HANDLE h = CreateFileW(name.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // A failed open is not kept, and its last error stays in place for the test to check.
        if (h != INVALID_HANDLE_VALUE) handles_.push_back(h);
        return h;
    }
    // Hands a semaphore or event made by a test to TearDown for closing, and returns it so the
    // call can wrap the creation.
    HANDLE Keep(HANDLE h) {
        handles_.push_back(h);
        return h;
    }
    // One control call; returns the error (0 on success) and the byte count.
    static DWORD Control(HANDLE h, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                         DWORD* returned = nullptr) {
        // Starts at 0, so a call that writes no count reports 0 bytes.
        DWORD n = 0;
        BOOL ok = DeviceIoControl(h, code, in, inSize, out, outSize, &n, nullptr);
        if (returned) *returned = n;
        return ok ? 0 : GetLastError();
    }
    static DWORD Register(HANDLE h, HANDLE wake) {
        // The wake handle travels as a 32-bit number in the first of two words, so its value must
        // fit in 32 bits. The same 8 bytes serve as input and output.
        uint32_t in[2] = {uint32_t(reinterpret_cast<uintptr_t>(wake)), 0};
        return Control(h, IOCTL_CARD_REGISTER_EVENT, in, 8, in, 8);
    }
    static DWORD SetTrace(HANDLE h, int index, uint32_t mode, uint32_t word2 = card::kTraceWord2) {
        // The request holds eight entries of 24 bytes, one per resource slot, with the mode at the
        // start of the entry and the second word behind it: slot 2 is written at offsets 48 and
        // 52. The index is the slot from 0 to 7, not the line id that the Push functions take.
        BYTE req[192] = {};
        memcpy(req + 24 * index, &mode, 4);
        memcpy(req + 24 * index + 4, &word2, 4);
        return Control(h, IOCTL_CARD_SET_TRACE, req, sizeof req, req, sizeof req);
    }
    static Bytes ReadRecord(HANDLE h, DWORD* error = nullptr) {
        Bytes buf(card::kRecordMax);
        DWORD n = 0;
        DWORD e = Control(h, IOCTL_CARD_READ_RECORD, nullptr, 0, buf.data(), DWORD(buf.size()), &n);
        if (error) *error = e;
        // An error gives an empty result, so callers can test empty() and need the error only when
        // they check which one it was.
        buf.resize(e ? 0 : n);
        return buf;
    }
    // Reads records until count have come, giving up after a generous time.
    static std::vector<Bytes> ReadRecords(HANDLE h, size_t count) {
        std::vector<Bytes> out;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // At the deadline the result may hold fewer than count records, so callers assert its size
        // before they index into it.
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            Bytes r = ReadRecord(h);
            if (r.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            else
                out.push_back(r);
        }
        return out;
    }
    // A type-22 card with two resources (ids 1, 2), a type-20 resource (id 3)
    // that refuses tracing, and one socket.
    static card::Setup TwoCards() {
        card::Setup s;
        // The arguments are type, number of resources, first id, socket, interrupt, I/O base and,
        // for the first card, pairing. The result is the first slot taken: the type-22 card fills
        // slots 0 and 1, so the next card starts at slot 2.
        EXPECT_EQ(card::AddCard(s, 22, 2, 1, 0x0102, 5, 0x300, 1), 0);
        EXPECT_EQ(card::AddCard(s, 20, 1, 3, 0x0304, 7, 0x200), 2);
        // Indexed by slot: slot 2 is the resource with id 3.
        s.refuseTrace[2] = true;
        s.sockets.push_back({0x01, 0x02, 5, 0x300, 0x10, 0, 0});
        return s;
    }
    std::vector<HANDLE> handles_;
};

TEST_F(CardDriver, WithoutSetUpThereIsNoDevice) {
    for (const char16_t* name : {u"\\\\.\\NIHALYX", u"\\\\.\\VPCCRD.VXD"}) {
        EXPECT_EQ(Open(name), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    }
    // An empty setup still installs the driver, so its device opens and all resources read as
    // empty. The card services device needs at least one socket.
    card::Install(card::Setup{});
    EXPECT_EQ(Open(u"\\\\.\\VPCCRD.VXD"), INVALID_HANDLE_VALUE); // no sockets, no card services
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BYTE res[224];
    // Filled with a non-zero pattern, so the zeros checked below must have been written by the
    // call. 224 bytes are eight resources of 28 bytes.
    memset(res, 0xAA, sizeof res);
    ASSERT_EQ(Control(h, IOCTL_CARD_GET_RESOURCES, res, sizeof res, res, sizeof res), 0u);
    EXPECT_TRUE(std::all_of(res, res + sizeof res, [](BYTE b) { return b == 0; })); // a driver with no card

    // A handle opened before the removal stays valid as a handle, but its control calls fail with
    // ERROR_DEV_NOT_EXIST, while a new open finds no device.
    card::Remove();
    EXPECT_EQ(Control(h, IOCTL_CARD_GET_RESOURCES, res, sizeof res, res, sizeof res),
              DWORD(ERROR_DEV_NOT_EXIST));
    EXPECT_EQ(Open(), INVALID_HANDLE_VALUE);
}

TEST_F(CardDriver, VersionResourcesAndTraceSwitching) {
    card::Install(TwoCards());
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    BYTE v[20];
    DWORD n = 0;
    // The output size selects the answer: 4 bytes get the version alone, 20 bytes get further
    // words behind it, and 3 bytes are too few for either use.
    ASSERT_EQ(Control(h, IOCTL_CARD_VERSION, nullptr, 0, v, 4, &n), 0u);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(U32(v), 0x0003002Eu);
    ASSERT_EQ(Control(h, IOCTL_CARD_VERSION, nullptr, 0, v, 20, &n), 0u);
    EXPECT_EQ(n, 20u);
    EXPECT_EQ(U32(v + 4), 150607u);
    EXPECT_EQ(Control(h, IOCTL_CARD_VERSION, nullptr, 0, v, 3), DWORD(ERROR_INSUFFICIENT_BUFFER));

    card::Resource res[8];
    memset(res, 0, sizeof res);
    ASSERT_EQ(Control(h, IOCTL_CARD_GET_RESOURCES, res, sizeof res, res, sizeof res, &n), 0u);
    EXPECT_EQ(n, 224u);
    // Each row is one resource as seven 32-bit words, compared as raw bytes to pin the layout: id,
    // socket, type, interrupt, I/O base, pairing and a zero word. The second resource of the
    // type-22 card lies 8 ports above the first, 0x300 + 8 = 0x308.
    const uint32_t want[3][7] = {
        {1, 0x0102, 22, 5, 0x300, 1, 0}, {2, 0x0102, 22, 5, 0x308, 1, 0}, {3, 0x0304, 20, 7, 0x200, 0, 0}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(memcmp(&res[i], want[i], 28), 0) << i;
    EXPECT_EQ(res[3].type, 0u);
    EXPECT_EQ(Control(h, IOCTL_CARD_GET_RESOURCES, res, 100, res, 100), DWORD(ERROR_INSUFFICIENT_BUFFER));

    // Tracing: on and off per resource; a refused or malformed request changes nothing.
    EXPECT_EQ(SetTrace(h, 0, card::kTraceOn), 0u);
    EXPECT_TRUE(card::IsTracing(0));
    EXPECT_FALSE(card::IsTracing(1));
    // Slot 2 holds a resource that refuses tracing, which gives ERROR_NOT_READY; the empty slot 5
    // gives ERROR_INVALID_PARAMETER instead.
    EXPECT_EQ(SetTrace(h, 2, card::kTraceOn), DWORD(ERROR_NOT_READY));
    EXPECT_EQ(SetTrace(h, 5, card::kTraceOn), DWORD(ERROR_INVALID_PARAMETER)); // empty resource
    // An unknown mode and a wrong second word are both rejected. Slot 0 was switched on above, so
    // the IsTracing check after these calls shows that the rejected switch-off had no effect.
    EXPECT_EQ(SetTrace(h, 0, card::kTraceOn + 1), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetTrace(h, 0, card::kTraceOff, 0), DWORD(ERROR_INVALID_PARAMETER));
    BYTE shortReq[100] = {};
    EXPECT_EQ(Control(h, IOCTL_CARD_SET_TRACE, shortReq, 100, nullptr, 0), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(card::IsTracing(0));
    EXPECT_EQ(SetTrace(h, 0, card::kTraceOff), 0u);
    EXPECT_FALSE(card::IsTracing(0));

    // A control code the driver does not know and a plain ReadFile fail alike; records are fetched
    // with IOCTL_CARD_READ_RECORD.
    EXPECT_EQ(Control(h, 0x222010, nullptr, 0, nullptr, 0), DWORD(ERROR_INVALID_FUNCTION));
    DWORD got = 0;
    EXPECT_FALSE(ReadFile(h, v, 4, &got, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FUNCTION));
}

TEST_F(CardDriver, RecordsWakeTheRegisteredSemaphore) {
    card::Install(TwoCards());
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    HANDLE sem = Keep(CreateSemaphoreW(nullptr, 0, 4096, nullptr));
    HANDLE event = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // A number that is no open handle is refused at registration and leaves the place free for the
    // semaphore registered next.
    EXPECT_EQ(Register(h, reinterpret_cast<HANDLE>(uintptr_t(0x7FFFFFF0))), DWORD(ERROR_INVALID_HANDLE));
    ASSERT_EQ(Register(h, sem), 0u);
    EXPECT_TRUE(card::IsRegistered());
    // The second attempt comes through its own device handle, so the limit holds for the whole
    // driver and not per handle.
    EXPECT_EQ(Register(Open(), event), DWORD(ERROR_BUSY)); // one registration at a time

    DWORD error = 0;
    EXPECT_TRUE(ReadRecord(h, &error).empty());
    EXPECT_EQ(error, DWORD(CARD_ERROR_NO_RECORD));

    const BYTE frame[] = {0x02, 0x01, 0x01, 0x7F};
    EXPECT_FALSE(card::PushFrame(1, true, frame, sizeof frame)); // tracing is off
    EXPECT_FALSE(card::PushFrame(9, true, frame, sizeof frame)); // no such line
    EXPECT_EQ(card::PendingRecords(), 0u);
    ASSERT_EQ(SetTrace(h, 0, card::kTraceOn), 0u);

    // Taken before the push, as the lower bound for the time stamp decoded below.
    time_t before = time(nullptr);
    ASSERT_TRUE(card::PushFrame(1, true, frame, sizeof frame, true));
    // The length 3 includes the terminating NUL, which is therefore carried as data.
    ASSERT_TRUE(card::PushRecord(1, 0x51, "hi", 3, 0));
    ASSERT_TRUE(card::PushLayer1(1, false));
    ASSERT_TRUE(card::PushTraceSwitch(2, true)); // sent although line 2 does not trace
    // One byte more than the 1007 data bytes a record can hold, so the frame is refused although
    // its line is tracing.
    Bytes tooLong(1008);
    EXPECT_FALSE(card::PushFrame(1, false, tooLong.data(), tooLong.size()));

    // The semaphore is released once per queued record: four pushes satisfy four waits, and the
    // refused frame adds no fifth.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(WaitForSingleObject(sem, 10000), WAIT_OBJECT_0) << i;
    EXPECT_EQ(WaitForSingleObject(sem, 0), DWORD(WAIT_TIMEOUT));

    Bytes r = ReadRecord(h);
    // 17 header bytes, the line key, four frame bytes and a trailing flag make 23. The 16-bit
    // length at offset 3 counts 12 bytes plus the line key and the data, without the flag: 12 + 1
    // + 4 = 17.
    ASSERT_EQ(r.size(), 23u);
    EXPECT_EQ(r[1], 0x60);
    EXPECT_EQ(U16(&r[3]), 5 + 12); // the line key and the four frame bytes
    EXPECT_EQ(r[17], 1);           // the line key
    EXPECT_EQ(Bytes(r.begin() + 18, r.begin() + 22), Bytes(frame, frame + 4));
    EXPECT_EQ(r.back(), 1); // the CRC error flag
    // The WDM time stamp: UTC, packed.
    struct tm tm {};
    // The 16-bit word holds the year in its low 12 bits and the month in the top 4, so March 2024
    // is 0x37E8. The 32-bit word packs, from the lowest bit, the day (5 bits), hour (5), minute
    // (6), second (6) and millisecond (10).
    uint16_t ym = U16(&r[5]);
    uint32_t rest = U32(&r[7]);
    tm.tm_year = (ym & 0xFFF) - 1900;
    tm.tm_mon = (ym >> 12) - 1;
    tm.tm_mday = rest & 0x1F;
    tm.tm_hour = (rest >> 5) & 0x1F;
    tm.tm_min = (rest >> 10) & 0x3F;
    tm.tm_sec = (rest >> 16) & 0x3F;
    // timegm reads the fields as UTC, where mktime would apply the local time zone. A second of
    // slack on each side covers rounding.
    time_t stamped = timegm(&tm);
    EXPECT_GE(stamped, before - 1);
    EXPECT_LE(stamped, time(nullptr) + 1);
    EXPECT_LT(rest >> 22, 1000u);

    r = ReadRecord(h);
    // The same layout with three data bytes: 17 + 1 + 3 + 1 = 22. The type byte is the one given
    // to PushRecord.
    ASSERT_EQ(r.size(), 22u);
    EXPECT_EQ(r[1], 0x51);
    EXPECT_EQ(U16(&r[3]), 3 + 12);
    EXPECT_EQ(r[17], 1);
    EXPECT_EQ(std::string(r.begin() + 18, r.begin() + 21), std::string("hi\0", 3)); // behind the line key

    r = ReadRecord(h);
    // A layer 1 change carries no data, which leaves the header, the line key and the flag: 17 + 1
    // + 1 = 19.
    ASSERT_EQ(r.size(), 19u);
    EXPECT_EQ(r[1], 0x67);
    EXPECT_EQ(U16(&r[3]), 1 + 12);

    // A record that does not fit stays queued.
    BYTE small[10];
    EXPECT_EQ(Control(h, IOCTL_CARD_READ_RECORD, nullptr, 0, small, sizeof small),
              DWORD(ERROR_INSUFFICIENT_BUFFER));
    r = ReadRecord(h);
    ASSERT_EQ(r.size(), 19u);
    EXPECT_EQ(r[1], 0xF8);
    EXPECT_EQ(r[17], 2);
    EXPECT_TRUE(ReadRecord(h, &error).empty());
    EXPECT_EQ(error, DWORD(CARD_ERROR_NO_RECORD));

    // A successful unregister frees the registration, so a second one finds nothing to end.
    EXPECT_EQ(Control(h, IOCTL_CARD_UNREGISTER_EVENT, nullptr, 0, nullptr, 0), 0u);
    EXPECT_FALSE(card::IsRegistered());
    EXPECT_EQ(Control(h, IOCTL_CARD_UNREGISTER_EVENT, nullptr, 0, nullptr, 0), DWORD(ERROR_NOT_FOUND));
}

TEST_F(CardDriver, RegistrationSignalsWaitingRecordsAndEndsWithItsHandle) {
    card::Install(TwoCards());
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_EQ(SetTrace(h, 1, card::kTraceOn), 0u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(card::PushLayer1(2, i % 2 == 0));
    // Registered only after the records were queued. The driver must then release the semaphore
    // once for each of the three, or a reader that waits before each read would miss them.
    HANDLE sem = Keep(CreateSemaphoreW(nullptr, 0, 4096, nullptr));
    ASSERT_EQ(Register(h, sem), 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(sem, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sem, 0), DWORD(WAIT_TIMEOUT));
    // Closing the device handle without unregistering ends the registration too. The handle then
    // leaves handles_, so that TearDown does not close it a second time.
    CloseHandle(h);
    handles_.erase(std::find(handles_.begin(), handles_.end(), h));
    EXPECT_FALSE(card::IsRegistered());
}

TEST_F(CardDriver, VxdDeviceAndCardServices) {
    card::Install(TwoCards());
    WCHAR system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    // Opening the driver by its path below the system directory selects the VxD interface, which
    // reports its own version and stamps its records differently. Another file name in the same
    // directory is refused.
    HANDLE h = Open(u"\\\\.\\" + std::u16string(system) + u"\\ISDN\\VIHALYX.VXD");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(u"\\\\.\\" + std::u16string(system) + u"\\ISDN\\OTHER.VXD"), INVALID_HANDLE_VALUE);
    BYTE v[4];
    ASSERT_EQ(Control(h, IOCTL_CARD_VERSION, nullptr, 0, v, 4), 0u);
    EXPECT_EQ(U32(v), 0x00020023u);

    // The VxD's event stays set; the reader reads until "no record".
    HANDLE event = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_EQ(Register(h, event), 0u);
    ASSERT_EQ(SetTrace(h, 0, card::kTraceOn), 0u);
    ASSERT_TRUE(card::PushLayer1(1, true));
    ASSERT_TRUE(card::PushLayer1(1, false));
    ASSERT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
    // The VxD stamp is local time: whole days since 1970 at offset 9 and the milliseconds of the
    // day at offset 13. The UTC offset is added before dividing, so 23:00 UTC on day 0 at two
    // hours east gives (82800 + 7200) / 86400 = day 1.
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    Bytes r = ReadRecord(h);
    ASSERT_EQ(r.size(), 19u);
    EXPECT_EQ(r[1], 0x66);
    EXPECT_EQ(U32(&r[9]), uint32_t((now + local.tm_gmtoff) / 86400));
    EXPECT_LT(U32(&r[13]), 86400000u);
    EXPECT_EQ(ReadRecord(h)[1], 0x67);
    DWORD error = 0;
    // With a manual-reset event there is no count of records; this error is what tells a reader to
    // stop.
    ReadRecord(h, &error);
    EXPECT_EQ(error, DWORD(CARD_ERROR_NO_RECORD));

    HANDLE cs = Open(u"\\\\.\\VPCCRD.VXD");
    ASSERT_NE(cs, INVALID_HANDLE_VALUE);
    // Pre-filled with a non-zero pattern, so the empty socket checked below must have been cleared
    // by the driver.
    Bytes answer(3080, 0xAA);
    BYTE one = 0;
    DWORD n = 0;
    ASSERT_EQ(Control(cs, CARD_SERVICES_QUERY, &one, 1, answer.data(), 3080, &n), 0u);
    EXPECT_EQ(n, 3080u);
    EXPECT_EQ(U32(&answer[0]), 1u);
    // The words of the socket that TwoCards adds. Socket entries start at offset 268 and are 352
    // bytes apart, so socket 1 starts at 620 and its third word, the interrupt, is at 628.
    const uint32_t socket0[7] = {0x01, 0x02, 5, 0x300, 0x10, 0, 0};
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(U32(&answer[268 + 4 * f]), socket0[f]) << f;
    EXPECT_EQ(U32(&answer[268 + 352 + 8]), 0u); // socket 1 is empty
    EXPECT_EQ(Control(cs, CARD_SERVICES_QUERY, &one, 1, answer.data(), 3000),
              DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(Control(cs, 5, &one, 1, answer.data(), 3080), DWORD(ERROR_INVALID_FUNCTION));
}

// Fixture for a driver set up from a text file in a temporary directory of its own. The file is
// written first, then QX_CARD_SIM is set to its path and the driver reset, and the next open sets
// up the card; a feed then plays the traffic lines, including lines appended later.
class CardSimFile : public CardDriver {
protected:
    void SetUp() override {
        CardDriver::SetUp();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and tmpl afterwards
        // holds the real directory name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxcard-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = dir_ + "/card.sim";
    }
    void TearDown() override {
        CardDriver::TearDown(); // stops the feed
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& text, bool append = false) {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before the test goes on.
        std::ofstream(file_, append ? std::ios::app : std::ios::trunc) << text;
    }
    // Sets the card up from the file, the standard error captured from
    // then on, and switches tracing of its first line on.
    HANDLE StartTracing() {
        setenv("QX_CARD_SIM", file_.c_str(), 1);
        card::Reset();
        // Capturing starts before the open, because the open can already report bad set-up lines.
        // The caller must end the capture with GetCapturedStderr.
        testing::internal::CaptureStderr();
        HANDLE h = Open();
        // A failed open is returned as it is, for the caller to assert.
        if (h != INVALID_HANDLE_VALUE) EXPECT_EQ(SetTrace(h, 0, card::kTraceOn), 0u);
        return h;
    }
    std::string dir_, file_;
};

TEST_F(CardSimFile, SetsUpTheCardAndFeedsItsTraffic) {
    Write("# a type-22 card on one socket\n"
          "version 0x0003002F\n"
          "card 22 2 id=1 socket=0x0102 irq=5 io=0x300 pairing=1\n"
          "resource 4 id=9 type=24 socket=7 refuse-trace\n"
          "socket 0 a=1 b=2 irq=5 io1=0x300:16\n"
          "wait-trace 1\n"
          "frame 1 nt 0201 01 7F crc\n"
          "l1 1 on\n"
          "record 1 0x51 0 6869 00\n"
          "frame 1 xx 00\n"); // a bad traffic line is skipped
    setenv("QX_CARD_SIM", file_.c_str(), 1);
    card::Reset();
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(Open(u"\\\\.\\VPCCRD.VXD"), INVALID_HANDLE_VALUE);
    BYTE v[4];
    ASSERT_EQ(Control(h, IOCTL_CARD_VERSION, nullptr, 0, v, 4), 0u);
    EXPECT_EQ(U32(v), 0x0003002Fu);
    card::Resource res[8];
    ASSERT_EQ(Control(h, IOCTL_CARD_GET_RESOURCES, res, sizeof res, res, sizeof res), 0u);
    // The card line gives one I/O base for its two resources; the second follows at 0x300 + 8. The
    // resource line names its slot itself, which leaves slot 3 empty.
    EXPECT_EQ(res[1].ioBase, 0x308u);
    EXPECT_EQ(res[4].type, 24u);
    EXPECT_EQ(SetTrace(h, 4, card::kTraceOn), DWORD(ERROR_NOT_READY));

    // The traffic waits for tracing of line 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The pause gives the feed time to run on, so an empty queue shows that wait-trace holds the
    // traffic back.
    EXPECT_EQ(card::PendingRecords(), 0u);
    // Slot 0 has id 1, the line that wait-trace names, so this call releases the traffic.
    ASSERT_EQ(SetTrace(h, 0, card::kTraceOn), 0u);
    std::vector<Bytes> got = ReadRecords(h, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0][1], 0x60);
    // From the line key on: key 1, the four bytes written as "0201 01 7F" with spaces at will, and
    // the flag 1 set by "crc".
    EXPECT_EQ(Bytes(got[0].begin() + 17, got[0].end()), (Bytes{1, 0x02, 0x01, 0x01, 0x7F, 1}));
    EXPECT_EQ(got[1][1], 0x66);
    EXPECT_EQ(got[2][1], 0x51);
    // The 0 before the data in the record line is the trailing flag; 6869 00 are the data bytes
    // 'h', 'i' and NUL.
    EXPECT_EQ(Bytes(got[2].begin() + 17, got[2].end()), (Bytes{1, 'h', 'i', 0, 0}));

    // Lines added later are fed as well: another process can drive the card.
    Write("trace 2 on\n", true);
    got = ReadRecords(h, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], 0xF8);
    EXPECT_EQ(got[0][17], 2);
}

// A mistyped line is told with the file, its line number and its text: a
// bad set-up line when the first open finds no card, a bad traffic line
// when the feed comes to it (and the lines after it are fed).
TEST_F(CardSimFile, BadLinesAreTold) {
    Write("card 20 1 id=5\nwait-trace 5\nframe 5 nt 02 01 7Z\nframe 5 tn 0201\n");
    HANDLE h = StartTracing();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<Bytes> got = ReadRecords(h, 1);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], 0x50) << "the line after the bad one";
    EXPECT_NE(err.find(file_ + " line 3: bad traffic line skipped: \"frame 5 nt 02 01 7Z\""),
              std::string::npos)
        << err;
    // A line added later is told too.
    testing::internal::CaptureStderr();
    Write("l1 5 maybe\nl1 5 on\n", true);
    // The file had four lines, so the appended ones count on as 5 and 6.
    got = ReadRecords(h, 1);
    err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], 0x66);
    EXPECT_NE(err.find(file_ + " line 5: bad traffic line skipped: \"l1 5 maybe\""), std::string::npos)
        << err;

}

// A bad or over-long line at the first open costs no good line: every good
// set-up line is set up and every good traffic line fed, each bad one told
// with its number in the file's order, wherever it stands.
TEST_F(CardSimFile, BadLinesAtStartCostNoGoodLine) {
    // 16 characters of text and 10000 hexadecimal digits, 10016 in all, exceed the limit of 8192
    // characters for a line.
    const std::string longRecord = "record 5 0x51 0 " + std::string(5000, '5') + std::string(5000, 'A');
    struct Case {
        const char* where;
        std::vector<std::string> lines;
        std::vector<int> told; // line numbers told, in order
    };
    const std::vector<Case> cases = {
        {"first", {longRecord, "card 20 1 id=5", "wait-trace 5", "l1 5 on", "trace 5 off"}, {1}},
        {"among good lines",
         {"card 20 1 id=5", "resource 1 id=6 typ=20", "wait-trace 5", "l1 5 on", longRecord, "frame 5 nt 0201",
          "cards 22 1 id=1", "trace 5 off"},
         {2, 5, 7}},
        {"last", {"card 20 1 id=5", "wait-trace 5", "l1 5 on", "frame 5 nt 0201", "trace 5 off", longRecord}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string text;
        for (const std::string& line : c.lines)
            text += line + "\n";
        Write(text);
        // Each case resets the driver and starts a new capture, so the capture of the case before
        // must have ended.
        HANDLE h = StartTracing();
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << "the card is set up";
        // "l1 5 on" and "trace 5 off" give two records; the other two cases also have a frame.
        const size_t good = c.where == std::string("first") ? 2 : 3;
        std::vector<Bytes> got = ReadRecords(h, good);
        // The last line is told once the feed has come to it.
        const std::string last = file_ + " line " + std::to_string(c.told.back()) + ":";
        std::string err;
        // In the last case the bad line follows all good ones, so the records can arrive before it
        // is told. The loop looks up to 300 times, 10 ms apart; reading the captured text ends the
        // capture, so each pass starts another and adds its part to err.
        for (int i = 0; i < 300 && err.find(last) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            err += testing::internal::GetCapturedStderr();
            testing::internal::CaptureStderr();
        }
        err += testing::internal::GetCapturedStderr();
        ASSERT_EQ(got.size(), good);
        EXPECT_EQ(got[0][1], 0x66);
        EXPECT_EQ(got.back()[1], 0xF9) << "the last good line";
        // Each search starts behind the previous find, so messages in the wrong order fail the
        // test, not just missing ones.
        size_t at = 0;
        for (int number : c.told) {
            const size_t found = err.find(file_ + " line " + std::to_string(number) + ":", at);
            EXPECT_NE(found, std::string::npos) << number << "\n" << err.substr(0, 2000);
            if (found != std::string::npos) at = found + 1;
        }
        EXPECT_EQ(err.find("no card"), std::string::npos) << err.substr(0, 2000);
        if (c.told.size() > 1)
            EXPECT_NE(err.find(file_ + " line 2: bad set-up line skipped: \"resource 1 id=6 typ=20\""),
                      std::string::npos)
                << err.substr(0, 2000);
        CloseHandle(h);
    }
}

// Lines the driver cannot carry: a frame or record with more data than one
// record holds, and a line too long to read. Each is told with its number
// in the file's order, also among lines added later behind a wait, and the
// lines after it are fed.
TEST_F(CardSimFile, LinesTheDriverCannotCarryAreToldInOrder) {
    // Gives n bytes as 2n digits. Even 1008 bytes make 2016 digits, well below the line limit, so
    // such a line is rejected for its data and not for its length.
    auto hex = [](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += "5A";
        return text;
    };
    const size_t most = card::kDataMax;
    // Pinned because the messages expected below spell out the number.
    ASSERT_EQ(most, 1007u);
    Write("card 20 1 id=5\nwait-trace 5\n"
          "record 5 0x51 0 " +
          hex(most) + "\n" +                          // 3: the longest record
          "record 5 0x51 0 " + hex(most + 1) + "\n" + // 4
          "frame 5 nt " + hex(most + 1) + " crc\n" +  // 5
          "l1 5 on\n");                               // 6
    HANDLE h = StartTracing();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<Bytes> got = ReadRecords(h, 2);
    ASSERT_EQ(got.size(), 2u);
    // The 19 bytes of a record without data plus 1007 data bytes make 1026. The last data byte
    // stands just before the trailing flag, at kRecordMax - 2.
    EXPECT_EQ(got[0].size(), size_t(card::kRecordMax)) << "the longest record fills the driver's buffer";
    EXPECT_EQ(got[0][card::kRecordMax - 2], 0x5A);
    EXPECT_EQ(got[1][1], 0x66);

    // Added later: a bad line behind a wait and an over-long record is told
    // after them, not when it is read.
    Write("wait 300\n" // 7
          "record 5 0x51 0 " +
              hex(most + 1) + "\n" +            // 8
              "bogus line\n" +                  // 9
              "l1 5 " + std::string(9000, 'x'), // 10, ends below
          true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Write("\nl1 5 off\n", true); // 11
    got = ReadRecords(h, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], 0x67);
    EXPECT_EQ(card::PendingRecords(), 0u) << "nothing of the skipped lines";
    const std::string lines[] = {
        " line 4: more data than one record of the driver carries (at most 1007 bytes), skipped: \"record 5 ",
        " line 5: more data than one record of the driver carries (at most 1007 bytes), skipped: \"frame 5 ",
        " line 8: more data than one record of the driver carries (at most 1007 bytes), skipped: \"record 5 ",
        " line 9: not a traffic line, skipped: \"bogus line\"",
        " line 10: line longer than 8192 characters skipped",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = err.find(file_ + line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << err.substr(0, 2000);
        if (found != std::string::npos) at = found;
    }
}

TEST_F(CardSimFile, AFileThatCannotBeReadSetsUpNoCard) {
    std::string error;
    // Calls the loader directly, without an open. The error text must name the path, and no driver
    // may be left installed.
    EXPECT_FALSE(card::LoadSimFile(dir_ + "/missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(card::IsInstalled());
}

// The set-up lines that are not good ones, each told and set up nothing.
TEST_F(CardSimFile, BadSetupLinesSetUpNothing) {
    // Among these are a slot beyond the last one, 7, a resource without an id, a card with more
    // resources than the eight slots, and an I/O range without the size that "0x300:16" gives.
    const char* bad[] = {"resource 8 id=1 type=22", "resource 0 type=22", "card 22 9 id=1",
                         "socket 0 io1=0x300",      "version x",          "cards 22 1 id=1",
                         "card 22 1 id=0xFFFFFFFF"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // A new setup for each line, so that nothing an earlier line left behind can affect the
        // check.
        card::Setup setup;
        // The reader stores good set-up lines in the setup it points to and reports others through
        // lines, so this test needs no driver and no file.
        card::SimLineReader reader(&setup);
        std::vector<card::SimLine> lines;
        reader.Take(std::string(line) + "\n", &lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].kind, card::SimLine::Kind::BadSetup);
        EXPECT_EQ(lines[0].number, 1);
        EXPECT_EQ(lines[0].text, line);
        // The setup must still be as constructed: all slots empty, no sockets and the default
        // version, even where the line began with valid parts.
        for (const card::Resource& r : setup.resources)
            EXPECT_EQ(r.type, 0u);
        EXPECT_TRUE(setup.sockets.empty());
        EXPECT_EQ(setup.wdmVersion, card::kWdmVersion);
    }
}

} // namespace
