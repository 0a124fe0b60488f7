#include "samplefiles.h"

#include "cfgselectionmap.h"
#include "hxcfgconfigwrap.h"
#include "simconfig.h"
#include "simremote.h"
#include "structfile.h"
#include "tracefile.h"

#include "win/codepage.h"
#include "win/paths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

namespace samples {

namespace {

using Bytes = std::vector<BYTE>;

// ---- the trace: one outgoing call on an S0 line, as the tester records it

constexpr DEVICE_ID kDevice = 0x01000100u; // the first serial tester, line 1
constexpr BYTE kLine = 1;                  // data byte 0 of a D-channel frame
constexpr BYTE kTei = 64;

// One D-channel frame and the milliseconds since the trace began.
struct Frame {
    bool fromNetwork;
    int atMs;
    Bytes octets; // LAPD address, control, layer 3
};

// The LAPD frames of the call, numbered as the two sides number them.
class CallBuilder {
public:
    std::vector<Frame> frames;

    void Unnumbered(bool fromNetwork, int atMs, Bytes octets) {
        frames.push_back({fromNetwork, atMs, octets});
    }
    // An I-frame (a command: C/R 0 from the user, 1 from the network)
    // carrying a Q.931 message of call reference 1, answered by the other
    // side's RR response.
    void Message(bool fromNetwork, int atMs, BYTE type, Bytes ies) {
        BYTE& sent = fromNetwork ? networkSent_ : userSent_;
        const BYTE received = fromNetwork ? userSent_ : networkSent_;
        Bytes octets = {BYTE(fromNetwork ? 0x02 : 0x00),
                        BYTE(kTei << 1 | 1),
                        BYTE(sent << 1),
                        BYTE(received << 1),
                        0x08,
                        0x01,
                        BYTE(fromNetwork ? 0x81 : 0x01),
                        type};
        octets.insert(octets.end(), ies.begin(), ies.end());
        frames.push_back({fromNetwork, atMs, octets});
        sent = BYTE((sent + 1) & 0x7F);
        frames.push_back({!fromNetwork,
                          atMs + 12,
                          {BYTE(fromNetwork ? 0x02 : 0x00), BYTE(kTei << 1 | 1), 0x01, BYTE(sent << 1)}});
    }

private:
    BYTE userSent_ = 0, networkSent_ = 0;
};

std::vector<Frame> CallFrames() {
    CallBuilder call;
    // TEI assignment (SAPI 63, broadcast TEI), then the multiple-frame set-up.
    call.Unnumbered(false, 0, {0xFC, 0xFF, 0x03, 0x0F, 0x4E, 0x21, 0x01, 0xFF});
    call.Unnumbered(true, 35, {0xFE, 0xFF, 0x03, 0x0F, 0x4E, 0x21, 0x02, BYTE(kTei << 1 | 1)});
    call.Unnumbered(false, 60, {0x00, BYTE(kTei << 1 | 1), 0x7F});
    call.Unnumbered(true, 84, {0x00, BYTE(kTei << 1 | 1), 0x73});
    // SETUP: speech, any B channel, called number 45678, telephony.
    call.Message(false, 120, 0x05, {0x04, 0x03, 0x80, 0x90, 0xA3, 0x18, 0x01, 0x83, 0x70, 0x06,
                                    0x81, '4',  '5',  '6',  '7',  '8',  0x7D, 0x02, 0x91, 0x81});
    call.Message(true, 310, 0x02, {0x18, 0x01, 0x89});                          // CALL PROCEEDING, B1
    call.Message(true, 1450, 0x01, {0x1E, 0x02, 0x82, 0x88});                   // ALERTING, in-band tones
    call.Message(true, 6820, 0x07, {0x29, 0x05, 0x18, 0x05, 0x06, 0x09, 0x30}); // CONNECT, date and time
    call.Message(false, 6870, 0x0F, {});                                        // CONNECT ACKNOWLEDGE
    call.Message(false, 48200, 0x45, {0x08, 0x02, 0x80, 0x90});                 // DISCONNECT, cause 16
    call.Message(true, 48330, 0x4D, {});                                        // RELEASE
    call.Message(false, 48390, 0x5A, {});                                       // RELEASE COMPLETE
    return call.frames;
}

bool WriteTrace(const std::string& path, std::string* why) {
    _STraceDevice device{};
    device.dwDevId = kDevice;
    std::strcpy(device.szName, "Zodov");
    std::strcpy(device.szLine, "Line 1");
    _STraceDevice* devices[] = {&device};
    int count = 1;
    auto file = std::make_unique<CTraceFile>();
    if (!file->Open(qx::WinPath(path).c_str(), devices, &count, FALSE, FALSE, FALSE)) {
        *why = "cannot create " + path;
        return false;
    }
    const SYSTEMTIME start{2024, 5, 1, 6, 9, 29, 58, 0};
    BYTE buffer[STRACE_BUFFER_SIZE] = {};
    auto* record = reinterpret_cast<_STRACE*>(buffer);
    for (const Frame& frame : CallFrames()) {
        std::memset(buffer, 0, sizeof buffer);
        record->dwDevId = kDevice;
        record->bType = frame.fromNetwork ? STRACE_DCH_NT : STRACE_DCH_TN;
        SYSTEMTIME at = start;
        const int ms = 58000 + frame.atMs;
        at.wSecond = WORD(ms / 1000 % 60);
        at.wMinute = WORD(29 + ms / 60000);
        at.wMilliseconds = WORD(ms % 1000);
        PackTraceTime(&record->stTime, at);
        record->abData[0] = kLine;
        std::memcpy(record->abData + 1, frame.octets.data(), frame.octets.size());
        record->wLen = WORD(1 + frame.octets.size());
        if (!file->AppendRecord(record)) {
            *why = "cannot write " + path;
            return false;
        }
    }
    if (!file->Close()) {
        *why = "cannot close " + path;
        return false;
    }
    return true;
}

// ---- the measurement protocols: containers of version 6

class CProtocolFile : public CStructFile {
public:
    LPCSTR GetFileType() const override { return "Tarvo GmbH Vorn.- Meas. Protocol V6"; }
};

// A version-6 record: length, type, line (0: the tester's only one), body (the body begins with the
// type byte, as the tester writes it).
Bytes Record(WORD type, Bytes body) {
    body.insert(body.begin(), BYTE(type));
    const WORD length = WORD(6 + body.size());
    Bytes r = {BYTE(length), BYTE(length >> 8), BYTE(type), BYTE(type >> 8), 0, 0};
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// The service table: per service a state and a cause (200: not tested).
Bytes Services(size_t entries, std::initializer_list<std::array<BYTE, 3>> tested) {
    Bytes b(1 + 2 * entries, 0);
    for (size_t i = 0; i < entries; ++i)
        b[1 + 2 * i] = 200;
    for (const auto& [index, state, cause] : tested) {
        b[1 + 2 * size_t(index)] = state;
        b[2 + 2 * size_t(index)] = cause;
    }
    return b;
}

// The X.31 result: status, TEI count, number, then entries of five bytes.
Bytes X31(std::initializer_list<std::array<BYTE, 5>> teis) {
    Bytes b(48, 0);
    b[0] = 0;
    b[1] = BYTE(teis.size());
    size_t at = 28;
    for (const auto& tei : teis) {
        std::copy(tei.begin(), tei.end(), b.begin() + std::ptrdiff_t(at));
        at += 5;
    }
    return b;
}

const Bytes kS0Access = {0, 2, 1, 1}; // S0, point to multipoint, DSS1, as a terminal

struct ProtocolContent {
    SampleProtocol protocol;
    std::vector<Bytes> records;
};

const std::vector<ProtocolContent>& ProtocolContents() {
    static const std::vector<ProtocolContent> contents = {
        {{"s0_line_check.hmp"},
         {Record(3, kS0Access), Record(5, {3, '3', '9', '.', '5', '0', 1, '4', '0', '.', '2', '0'}),
          Record(13, {3})}},
        {{"s0_services.hmp"},
         {Record(3, kS0Access),
          Record(32, Services(19, {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 1, 17}, {7, 3, 4}, {18, 0, 0}}))}},
        {{"s0_x31.hmp"}, {Record(3, kS0Access), Record(10, X31({{64, 1, 1, 0, 0}, {65, 1, 0, 0, 0}}))}},
    };
    return contents;
}

bool WriteProtocol(const std::string& path, const std::vector<Bytes>& records, std::string* why) {
    CProtocolFile file;
    for (const Bytes& r : records)
        if (!file.AddRecords(r.data(), 1)) {
            *why = "cannot build " + path;
            return false;
        }
    if (!file.Save(qx::WinPath(path).c_str())) {
        *why = "cannot write " + path;
        return false;
    }
    return true;
}

// ---- the selection map and the tester's configuration

// "default.cmf": a map that leaves nothing out, as the selection dialog
// makes a new one; the first start copies it into the configuration folder.
bool WriteSelectionMap(const std::string& path, std::string* why) {
    CHxcfgSelection map;
    map.SetText("-");
    if (!map.Save(qx::WinPath(path).c_str())) {
        *why = "cannot write " + path;
        return false;
    }
    return true;
}

// The configuration of the simulated tester: the settings a tester of its
// type (13) keeps and the PC writes (not the trace mode, which a write
// leaves out), each block of the size and with values its editor page
// reads, and, as its device information, the simulator's own identity, so
// that the PC writes it back without a conversion. The simulator's firmware
// is older than any the tester type's options need, so the editor offers
// no option gated by them: the settings chosen are those whose pages offer
// their values whatever the options (the language page offers the
// languages the block lists).
//
// A settings block keeps its value from block offset 4 on (where a profile
// block keeps its index): in the record's terms the instance byte, then the
// payload.
Bytes Setting(uint16_t id, Bytes value) {
    const BYTE first = value.empty() ? 0 : value.front();
    if (!value.empty()) value.erase(value.begin());
    return testersim::MakeConfigRecord(id, first, value);
}

// A text field of width bytes, zero-filled.
Bytes Field(const char* text, size_t width) {
    Bytes field(width, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), width - 1));
    return field;
}

std::vector<Bytes> TesterSettings() {
    // Call numbers: the tester's own and destination 1 (the one its auto
    // test calls, the call of the sample trace), eight more of 25 bytes.
    Bytes numbers;
    for (const char* n : {"0301234567", "45678", "", "", "", "", "", "", "", ""}) {
        const Bytes f = Field(n, 25);
        numbers.insert(numbers.end(), f.begin(), f.end());
    }
    // Printer: HP; sequence 1 resets it (ESC E), the other eight are empty.
    Bytes printer = {0, 2, 27, 'E'};
    printer.resize(1 + 9 * 9, 0);
    return {
        Setting(0xc2, {8}),               // display contrast 8 of 0 to 15
        Setting(0xc3, {24, 5, 1, 9, 30}), // date and time: 01.05.24 09:30
        Setting(0xc4, {0}),               // handset: intern
        Setting(0xc5, printer),           // printer
        Setting(0xc6, {5}),               // baud rate 115200
        Setting(0xc7, {0}),               // alarm bell on
        Setting(0xc8, {1}),               // battery type: accu
        Setting(0xca, {0}),               // voice coding: A law
        Setting(0xcb, numbers),           // call numbers
        Setting(0xce, {1, 0, 1, 3}),      // language English of German, English, French
        Setting(0xcf, {1, 1}),            // shutdown after 10 minutes, lighting off after 1
        Setting(0xd2, {40}),              // DC threshold from POTS to ISDN: 40 V
        Setting(0xd3, {1, 4}),            // ring volume: step 2 to step 5
    };
}

bool WriteTesterConfig(const std::string& path, std::string* why) {
    const Bytes identity = testersim::MakeIdentity(testersim::SimIdentity{});
    CHxcfgConfigWrap file;
    for (const Bytes& r : TesterSettings())
        if (!file.AddRecords(r.data(), 1)) {
            *why = "cannot build " + path;
            return false;
        }
    if (!file.SetData(identity.data(), int(identity.size())) ||
        !file.SetText("Sample: the simulated tester") || !file.Save(qx::WinPath(path).c_str())) {
        *why = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

const std::vector<SampleProtocol>& SampleProtocols() {
    static const std::vector<SampleProtocol> protocols = [] {
        std::vector<SampleProtocol> list;
        for (const ProtocolContent& c : ProtocolContents())
            list.push_back(c.protocol);
        return list;
    }();
    return protocols;
}

int SampleTraceFrames() {
    return int(CallFrames().size());
}

bool WriteSampleFiles(const std::string& productFolder, std::string* why) {
    namespace fs = std::filesystem;
    const fs::path root(productFolder);
    std::error_code ec;
    for (const char* sub : {"Qtf", "Hmp", "Hcn"}) {
        fs::create_directories(root / sub, ec);
        if (ec) {
            *why = "cannot create " + (root / sub).string() + ": " + ec.message();
            return false;
        }
    }
    if (!WriteTrace((root / kTraceFile).string(), why)) return false;
    for (const ProtocolContent& c : ProtocolContents())
        if (!WriteProtocol((root / kProtocolFolder / c.protocol.file).string(), c.records, why)) return false;
    return WriteSelectionMap((root / kSelectionMapFile).string(), why) &&
           WriteTesterConfig((root / kTesterConfigFile).string(), why);
}

} // namespace samples
