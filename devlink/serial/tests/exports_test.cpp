// The built library through its exports: binding by name and by ordinal,
// the port list and names, opening and closing, tracing switch, options of
// the command line, and the private log files.
#include "link_fixture.h"

#include "serialwrapper.h"

#include "gdi/gdi_api.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

// The decimal digits are ASCII, so each char widens to one UTF-16 unit with the same value; the
// tests use it to build port names and command lines.
std::u16string Num(DWORD n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// An export's name and its ordinal must give the same address, so a host may bind either way. The
// table skips 11, and a lookup of that ordinal must find nothing rather than a neighbouring
// export.
TEST(SerialExports, BoundByNameAndByOrdinal) {
    SerialDll& dll = SerialDll::Get();
    ASSERT_NE(dll.module, nullptr);
    const std::pair<WORD, const char*> table[] = {
        {1, "Version"},        {2, "GetDevices"},   {3, "GetDevName"},      {4, "GetNameOfClass"},
        {5, "GetBitmap"},      {6, "CreateDevice"}, {7, "CloseDevice"},     {8, "EnableTracing"},
        {9, "ProcessDevData"}, {10, "QxDllInit"},   {12, "GetSavedSignal"}, {14, "SndSignal"},
        {15, "SignalsPending"},
    };
    for (const auto& [ordinal, name] : table) {
        FARPROC byName = GetProcAddress(dll.module, name);
        ASSERT_NE(byName, nullptr) << name;
        EXPECT_EQ(GetProcAddress(dll.module, MAKEINTRESOURCEA(ordinal)), byName) << name;
    }
    EXPECT_EQ(GetProcAddress(dll.module, MAKEINTRESOURCEA(11)), nullptr);
    auto version = reinterpret_cast<PFN_Version>(GetProcAddress(dll.module, MAKEINTRESOURCEA(1)));
    EXPECT_EQ(version(), 0x3002Cu);
    EXPECT_EQ(GetProcAddress(dll.module, "ParseOptions"), nullptr) << "only the exports are visible";
}

TEST(SerialExports, ClassNameBitmapAndTrivialCalls) {
    SerialDll& dll = SerialDll::Get();
    WCHAR buf[20];
    memset(buf, 0x55, sizeof buf);
    // The size counts bytes: 16 characters and the terminator make 17 * 2 = 34, so 33 is refused.
    // The 0x55 fill shows as 0x5555 in a WCHAR that was left alone.
    EXPECT_FALSE(dll.GetNameOfClass(buf, 33));
    EXPECT_EQ(buf[0], 0x5555) << "nothing written when it does not fit";
    EXPECT_TRUE(dll.GetNameOfClass(buf, 34));
    EXPECT_EQ(std::u16string(buf), u"Serial Interface");

    HBITMAP bmp = dll.GetBitmap();
    ASSERT_NE(bmp, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bmp, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 30);
    EXPECT_EQ(info.bmHeight, 15);
    EXPECT_TRUE(DeleteObject(bmp)) << "the caller owns it";

    EXPECT_TRUE(dll.QxDllInit(nullptr, 0));
    EXPECT_EQ(dll.ProcessDevData(), 0u);
    EXPECT_TRUE(dll.CloseDevice(0xFFFFFFFF)) << "closing every device with none open";
    // A single id must name an open device, while 0xFFFFFFFF above succeeds with none open. Byte 1
    // of the id is the port number: 0x25 here, so COM37.
    EXPECT_FALSE(dll.CloseDevice(0x01002511));
    EXPECT_FALSE(dll.EnableTracing(0x01002511, TRUE));
    EXPECT_FALSE(dll.SndSignal(nullptr));
    EXPECT_FALSE(dll.SignalsPending(0x01002511)) << "nothing pending on a port never opened";
    BYTE out[100];
    EXPECT_FALSE(dll.GetSavedSignal(0x01002511, STRACE_TRACE_INFO, out, sizeof out));
}

TEST(SerialOptions, PerPortValuesFromTheCommandLine) {
    struct Case {
        const char16_t* line;
        DWORD port;
        long baud, divisor, mask;
    } cases[] = {
        {u"ZodovMDI.exe /B3:57600 /T3:255", 3, 57600, -1, 255},
        {u"ZodovMDI.exe /B3:57600 /T3:255", 4, -1, -1, -1},
        {u"ZodovMDI.exe /c3:2", 3, -1, 2, -1},
        {u"ZodovMDI.exe /B3:9600 /b3:38400", 3, 38400, -1, -1}, // the later one wins
        {u"ZodovMDI.exe /B12:1200 /B1:2400", 1, 2400, -1, -1},
        {u"ZodovMDI.exe /X3:5 /T3", 3, -1, -1, -1},       // unknown letter; no colon
        {u"/B3:1200", 3, -1, -1, -1},                     // the first character is skipped
        {u"ZodovMDI.exe /B3:99999999999", 3, -1, -1, -1}, // does not fit
        {u"ZodovMDI.exe /T3 : 7", 3, -1, -1, 7},
        {u"", 3, -1, -1, -1},
    };
    // -1 stands for an option that was not given or not usable. The port number has to match as a
    // whole: for port 1, /B12:1200 is passed over and /B1:2400 gives 2400.
    for (const Case& c : cases) {
        SSerialOptions o = CSerialWrapper::ParseOptions(c.port, c.line);
        std::string line(c.line, c.line + std::char_traits<char16_t>::length(c.line));
        EXPECT_EQ(o.lBaud, c.baud) << line << " port " << c.port;
        EXPECT_EQ(o.lDivisor, c.divisor) << line;
        EXPECT_EQ(o.lMask, c.mask) << line;
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ExportsLinkTest : public LinkTest {};

TEST_F(ExportsLinkTest, PortIsListedWithItsName) {
    // A port of the copper test unit is never listed.
    testersim::TesterSim other;
    ASSERT_TRUE(other.OpenPty());
    DWORD otherCom = com + 100;
    ASSERT_TRUE(qx::AddComPort(otherCom, other.PortPath().c_str(), u"ZODOV Kelvane Port"));

    DEVICE_ENTRY list[64];
    // The fill makes words that GetDevices leaves alone recognisable: an untouched DWORD still
    // reads 0xABABABAB.
    memset(list, 0xAB, sizeof list);
    DWORD n = dll.GetDevices(list, 64);
    bool found = false;
    for (DWORD i = 0; i < n; ++i) {
        EXPECT_NE(DeviceIdByte(list[i].dwDevId, 1), BYTE(otherCom));
        if (list[i].dwDevId == devId) {
            found = true;
            EXPECT_EQ(list[i].dwParam1, 0xABABABABu) << "the other words stay as they were";
        }
    }
    EXPECT_TRUE(found);
    // The result is the number of entries written, so it is bounded by the capacity passed in and
    // not by the number of ports present.
    EXPECT_EQ(dll.GetDevices(list, 0), 0u);
    EXPECT_EQ(dll.GetDevices(list, 1), 1u);

    WCHAR name[64];
    ASSERT_TRUE(dll.GetDevName(devId, name, 64));
    const std::u16string head = u"COM" + Num(com) + u" [";
    EXPECT_EQ(std::u16string(name), head + u"Zodov Test Port]");
    // Here the size counts characters, unlike the bytes of GetNameOfClass. Below 12 the call is
    // refused; from 12 on it succeeds, and a description that does not fit is cut and marked with
    // a dot before the bracket.
    EXPECT_FALSE(dll.GetDevName(devId, name, 11));
    ASSERT_TRUE(dll.GetDevName(devId, name, 12));
    EXPECT_EQ(std::u16string(name), head + u".]") << "no character of the description fits";
    // For a two-digit port the head has 7 characters, which leaves 20 - 7 - 8 = 5 of the
    // description: "Zodov" and then ".]".
    ASSERT_TRUE(dll.GetDevName(devId, name, 20)); // 20 - length - 8 characters fit
    EXPECT_EQ(std::u16string(name),
              head + std::u16string(u"Zodov Test Port").substr(0, 20 - head.size() - 8) + u".]");
    // The description has 15 characters. It appears uncut once the buffer holds the head, those 15
    // and 7 more.
    ASSERT_TRUE(dll.GetDevName(devId, name, DWORD(head.size() + 15 + 7)));
    EXPECT_EQ(std::u16string(name), head + u"Zodov Test Port]") << "just fits";
    // Byte 1 is 0xFE, port 254. The call still succeeds, with the bare port name and no brackets.
    ASSERT_TRUE(dll.GetDevName(0x0100FE11, name, 64)) << "a port that is not there";
    EXPECT_EQ(std::u16string(name), u"COM254");

    // The list's log, in the private folder, readable by the user only.
    std::string folder = LogFolder();
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((folder + "/Quorix.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream f(folder + "/Quorix.log");
    std::stringstream ss;
    ss << f.rdbuf();
    // GetDevices ran three times above, yet the log must hold the lines of one run: they may not
    // pile up from call to call.
    EXPECT_EQ(ss.str(), "QXSerial::GetDevices Start\nQXSerial::GetDevices "
                        "Starting EnumSerialPorts\n"
                        "QXSerial::GetDevices EnumSerialPorts end\n");
    qx::RemoveComPort(otherCom);
}

TEST_F(ExportsLinkTest, CreateReportsTheLinkAndKeepsTheFirstCallbacks) {
    ASSERT_TRUE(Open());
    // The first status (2: port open, no link) before CreateDevice returned.
    std::vector<SeenRecord> first = rec.OfType(STRACE_LINK_STATUS);
    // Read without waiting: the status has to be there already when Open returns, and there must
    // be exactly one.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].LinkStatus(), 2u);
    EXPECT_EQ(first[0].LinkBaud(), 19200u);
    EXPECT_EQ(first[0].data.size(), 13u);
    EXPECT_EQ(first[0].data[0], 0xFF);
    EXPECT_EQ(first[0].head.bFlag, 0);
    EXPECT_EQ(first[0].head.dwDevId, devId);
    EXPECT_EQ(first[0].devIdArg, devId);
    EXPECT_EQ(first[0].ctx, rec.Ctx());
    EXPECT_EQ(sim.PeerBaud(), 19200u);

    Recorder& second = AnotherRecorder();
    // Creating a device that is already open answers with the port number like a first open, but
    // the new callbacks are not taken over. That is why second stays empty while rec receives the
    // record.
    EXPECT_EQ(dll.CreateDevice(devId, second.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(com));
    ASSERT_TRUE(sim.Connect());
    sim.SendRecord(0x50, {1, 2, 3});
    ASSERT_TRUE(rec.WaitData(1));
    EXPECT_EQ(rec.Statuses(), (std::vector<DWORD>{2, 1}));
    EXPECT_EQ(second.Count(), 0u);

    // Tracing on and off: a text and a status 3, and records keep flowing.
    EXPECT_TRUE(dll.EnableTracing(devId, FALSE));
    std::string expected = "COM " + std::to_string(com) + " is Disabled\r\n";
    EXPECT_TRUE(rec.HasText(expected));
    EXPECT_EQ(rec.Statuses().back(), 3u);
    EXPECT_TRUE(dll.EnableTracing(devId, TRUE));
    // Status 2 is the open port, 1 the link, and each EnableTracing call adds a 3, whether it
    // switches off or on.
    EXPECT_EQ(rec.Statuses(), (std::vector<DWORD>{2, 1, 3, 3})) << "sent even when unchanged";
    sim.SendRecord(0x50, {4});
    ASSERT_TRUE(rec.WaitData(2));
}

TEST_F(ExportsLinkTest, CloseSendsDiscAndEndsTheCallbacks) {
    OpenAndConnect();
    EXPECT_TRUE(dll.CloseDevice(devId));
    EXPECT_TRUE(sim.WaitFromPc(testersim::FrameKind::DISC, 1, 3000));
    // The count is taken after CloseDevice returned, so records delivered during the close do not
    // matter; what the tester sends from here on must not add to it.
    size_t seen = rec.Count();
    sim.SendRecord(0x50, {9});
    sim.SendDirectTrace(0x50, {9});
    EXPECT_FALSE(rec.WaitUntil([&] { return rec.Count() > seen; }, 300)) << "no callback after CloseDevice";
    EXPECT_FALSE(dll.CloseDevice(devId));
    EXPECT_EQ(sim.PeerBaud(), 9600u) << "the port is left at 9600 baud";

    // Closing every device frees the slots: the port opens again.
    ASSERT_TRUE(Open());
    // With a device open, 0xFFFFFFFF closes it without naming it. That the new recorder gets the
    // status and the data below proves that a fresh instance was made, since an open one would
    // have kept its first callbacks.
    EXPECT_TRUE(dll.CloseDevice(0xFFFFFFFF));
    Recorder& again = AnotherRecorder();
    EXPECT_EQ(dll.CreateDevice(devId, again.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(com));
    EXPECT_TRUE(again.WaitStatus(2));
    ASSERT_TRUE(sim.Connect());
    sim.SendRecord(0x50, {7});
    EXPECT_TRUE(again.WaitData(1));
}

TEST_F(ExportsLinkTest, OptionsSetTheRateAndTheTexts) {
    std::u16string c = u"ZodovMDI.exe /B" + Num(com) + u":57600 /T" + Num(com) + u":255";
    ASSERT_TRUE(Open(c.c_str()));
    EXPECT_EQ(rec.OfType(STRACE_LINK_STATUS)[0].LinkBaud(), 57600u);
    EXPECT_TRUE(sim.WaitPeerBaud(57600, 3000));
    ASSERT_TRUE(sim.Connect());
    // Every category is on: the reader thread tells of its events.
    EXPECT_TRUE(rec.WaitUntil([&] {
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        for (const SeenRecord& r : rec.OfType(STRACE_INFO_TEXT))
            if (r.Text().rfind("EVENT_IN [Readed ", 0) == 0) return true;
        return false;
    }));
    dll.CloseDevice(devId);

    // A rate given with /B is taken as it is; the divisor divides the
    // default rate (and later rate changes).
    struct Case {
        const char* options;
        DWORD baud;
    } cases[] = {{"/C%u:2", 9600}, {"/C%u:0", 19200}, {"/B%u:0", 19200}, {"/B%u:115200 /C%u:2", 115200}};
    // With the default of 19200, a divisor of 2 gives 9600, while a divisor or rate of 0 counts as
    // not given. In the last case 115200 stays whole although a divisor of 2 is present.
    for (const Case& k : cases) {
        char opts[64];
        // Formats with a single %u ignore the second com, which C permits for surplus arguments.
        snprintf(opts, sizeof opts, k.options, com, com);
        std::string line = std::string("ZodovMDI.exe ") + opts;
        std::u16string wline(line.begin(), line.end());
        Recorder& r = AnotherRecorder();
        // The line has to be in place before CreateDevice, which opens the port at the rate the
        // options give.
        qx::SetCommandLine(wline.c_str());
        ASSERT_EQ(dll.CreateDevice(devId, r.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(com))
            << line;
        EXPECT_TRUE(sim.WaitPeerBaud(k.baud, 3000)) << line << " gives " << sim.PeerBaud();
        // Without this close the next round's CreateDevice would find the port open and keep the
        // old instance with its old rate.
        EXPECT_TRUE(dll.CloseDevice(devId));
    }
}

TEST_F(ExportsLinkTest, PortLogIsPrivateAndHoldsTheBytes) {
    OpenAndConnect();
    ASSERT_TRUE(Send(0xFD, {0x0A, 0x42}));
    // The record must have reached the tester before the close, so that its frame is among the
    // bytes sent and logged.
    ASSERT_TRUE(sim.WaitRecords(1, 3000));
    dll.CloseDevice(devId);
    std::string path = LogFolder() + "/COM_" + std::to_string(com) + ".LOG";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
    std::ifstream f(path, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(raw.size() % 2, 0u);
    std::string text;
    // Each character takes two bytes, low byte first. The text is plain ASCII, so the high byte
    // must be 0 and the low bytes alone rebuild it.
    for (size_t i = 0; i < raw.size(); i += 2) {
        ASSERT_EQ(raw[i + 1], 0) << "UTF-16LE text";
        text += raw[i];
    }
    EXPECT_EQ(text.rfind("Tarvo GmbH VornelCom port log file\n\tCSerialThread "
                         "serial communication\n",
                         0),
              0u);
    // The tester's SABME block as received, and the PC's I-frame as sent.
    EXPECT_NE(text.find("\n0F 40 00 00 04 \n01 7F 3C 10 \n"), std::string::npos) << text;
    // Sent bytes stand in a right-hand column behind 51 blanks and a bar; received ones start at
    // the left margin. The record type FD comes directly before its data 0A 42.
    std::string txPrefix = std::string(51, ' ') + "|";
    EXPECT_NE(text.find(txPrefix + "0F 40 "), std::string::npos);
    EXPECT_NE(text.find("FD 0A 42 "), std::string::npos);
}


// What the first callback of CreateDevice saw of its own instance.
struct FirstCallback {
    // The state is static because the test passes 0 as context, so the callback gets no object to
    // store it in.
    static inline int calls = 0;
    static inline BOOL tracingAnswer = FALSE;
    static void WINAPI OnTrace(DWORD_PTR, DWORD id, const _STRACE*) {
        // EnableTracing reports a status through this same callback. The count is raised before
        // the call, so the nested callback sees 1 and does not call again without end.
        if (calls++ == 0) tracingAnswer = SerialDll::Get().EnableTracing(id, TRUE);
    }
};

TEST_F(ExportsLinkTest, TheFirstCallbackAlreadyReachesItsInstance) {
    // The port-open status comes while CreateDevice runs; an export called
    // from that callback finds the instance.
    ASSERT_EQ(dll.CreateDevice(devId, 0, FirstCallback::OnTrace, FirstCallback::OnTrace), int(com));
    EXPECT_GE(FirstCallback::calls, 1);
    EXPECT_TRUE(FirstCallback::tracingAnswer);
    EXPECT_TRUE(dll.CloseDevice(devId));
}

TEST_F(ExportsLinkTest, CloseWaitsForCallsUnderWayOnOtherThreads) {
    OpenAndConnect();
    // Another thread sends and reads while the device closes.
    std::atomic<bool> closed{false};
    std::atomic<int> sentBefore{0}, acceptedAfter{0}, callsAfter{0};
    std::thread caller([&] {
        BYTE saved[STRACE_HEADER_SIZE + STRACE_MAX_DATA];
        while (callsAfter < 200) {
            // Read before the send: a call begun while the device was open may still be accepted,
            // and must not count as one made after the close.
            bool after = closed;
            BOOL sent = Send(0x51, {1, 2});
            dll.GetSavedSignal(devId, STRACE_TRACE_INFO, saved, sizeof saved);
            if (!after) {
                sentBefore += sent ? 1 : 0;
            } else {
                ++callsAfter;
                acceptedAfter += sent ? 1 : 0;
            }
        }
    });
    // Waits up to 5 seconds for one accepted send, so that the close really meets traffic.
    for (DWORD start = GetTickCount(); sentBefore == 0 && GetTickCount() - start < 5000;)
        Sleep(1);
    // EXPECT and not ASSERT: leaving the test before join would destroy a joinable thread, which
    // ends the program.
    EXPECT_GT(sentBefore, 0);
    EXPECT_TRUE(dll.CloseDevice(devId));
    closed = true;
    caller.join();
    EXPECT_EQ(acceptedAfter, 0) << "no instance answers after CloseDevice";
}

} // namespace
