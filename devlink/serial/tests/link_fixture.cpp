/*
 * Loads the serial library once per program and puts a simulated tester behind a registered COM
 * port for a test. SetUp fixes the port number and device id, Open sets the command line before
 * creating the device, and OpenAndConnect then brings the link up. Outgoing records are packed as
 * header plus data for SndSignal, while the callbacks fill the fixture's recorder.
 */
#include "link_fixture.h"

#include "seriallog.h"
#include "testkit/test_environment.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace {

// Every test program run gets its own registry store, temporary folder and
// COM numbers, and finds the library in the build's bin folder.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(
    new qx::testkit::PrivateFoldersEnvironment("qxserial_test", QX_TEST_BIN_DIR));

std::atomic<DWORD> g_nextCom{40};

// An export that is not found leaves fn null, so a missing name shows only when it is called or
// checked.
template <class T> void Bind(HMODULE h, const char* name, T& fn) {
    fn = reinterpret_cast<T>(GetProcAddress(h, name));
}

} // namespace

SerialDll& SerialDll::Get() {
    static SerialDll dll = [] {
        SerialDll d;
        d.module = LoadLibraryW(u"QXSerial.dll");
        if (!d.module) return d;
        Bind(d.module, "Version", d.Version);
        Bind(d.module, "GetDevices", d.GetDevices);
        Bind(d.module, "GetDevName", d.GetDevName);
        Bind(d.module, "GetNameOfClass", d.GetNameOfClass);
        Bind(d.module, "GetBitmap", d.GetBitmap);
        Bind(d.module, "CreateDevice", d.CreateDevice);
        Bind(d.module, "CloseDevice", d.CloseDevice);
        Bind(d.module, "EnableTracing", d.EnableTracing);
        Bind(d.module, "ProcessDevData", d.ProcessDevData);
        Bind(d.module, "QxDllInit", d.QxDllInit);
        Bind(d.module, "GetSavedSignal", d.GetSavedSignal);
        Bind(d.module, "SndSignal", d.SndSignal);
        Bind(d.module, "SignalsPending", d.SignalsPending);
        return d;
    }();
    return dll;
}

void LinkTest::SetUp() {
    ASSERT_NE(dll.module, nullptr) << "QXSerial.dll not found";
    ASSERT_TRUE(sim.OpenPty());
    com = g_nextCom++;
    ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
    // The COM number sits above the low byte: com 40 (0x28) gives 0x01002811.
    devId = 0x01000011u | com << 8;
}

void LinkTest::TearDown() {
    // TearDown also runs when SetUp failed, so the pointer may be null. The device closes first,
    // while the recorder its callbacks point to still exists.
    if (dll.CloseDevice) dll.CloseDevice(devId);
    qx::RemoveComPort(com);
    sim.Close();
    qx::SetCommandLine(u"ZodovMDI.exe");
}

bool LinkTest::Open(const char16_t* commandLine) {
    qx::SetCommandLine(commandLine);
    return dll.CreateDevice(devId, rec.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt) == int(com);
}

void LinkTest::OpenAndConnect(const char16_t* commandLine) {
    ASSERT_TRUE(Open(commandLine));
    ASSERT_TRUE(sim.Connect());
    // The status follows received X.75 blocks: the next one shows the link up.
    sim.SendRecord(0x66, {});
    ASSERT_TRUE(rec.WaitStatus(1));
    ASSERT_TRUE(rec.WaitUntil([&] { return !rec.OfType(0x66).empty(); }));
}

std::vector<BYTE> MakeSendRecord(DWORD id, BYTE type, const Bytes& data) {
    std::vector<BYTE> buf(STRACE_HEADER_SIZE + data.size());
    _STRACE head{};
    head.dwDevId = id;
    head.dwNr = 0xFFFFFFFF;
    head.stTime.dw[0] = head.stTime.dw[1] = 0xFFFFFFFF;
    head.bType = type;
    head.bFlag = 0;
    // The length counts the data without the header and must fit 16 bits.
    head.wLen = WORD(data.size());
    memcpy(buf.data(), &head, STRACE_HEADER_SIZE);
    if (!data.empty()) memcpy(buf.data() + STRACE_HEADER_SIZE, data.data(), data.size());
    return buf;
}

BOOL LinkTest::Send(BYTE type, const Bytes& data) {
    std::vector<BYTE> buf = MakeSendRecord(devId, type, data);
    return dll.SndSignal(reinterpret_cast<const _STRACE*>(buf.data()));
}

std::string LogFolder() {
    return CSerialLogFile::Folder();
}
