// The IP service result pages' decoders and CSV exporters on arbitrary
// records: a body of any length under a chosen type of the family, flagged
// or not, in a container of version 5 or 6; the JSON listing of the TR-069
// check on the same bytes.
//
// Input: the version, the flag and the type as record_choice.h reads them;
// the rest is the body.
#include "page_record_types.h"
#include "hmp5.h"
#include "iptestcommon.h"
#include "netscan_data.h"
#include "null_output.h"
#include "record_choice.h"
#include "servicetests_data.h"
#include "speedtests_data.h"
#include "tr069_data.h"
#include "traceroute_data.h"
#include "updown_data.h"
#include "vlassign_data.h"
#include "vlbgp_data.h"

#include <cstdint>
#include <vector>

namespace {

// A reference to the table, not a pointer, so that sizeof kTypes / sizeof kTypes[0] below still
// gives the number of entries.
const auto& kTypes = kIpServicePageTypes;

// Builds one received record: a length word that counts the header as well, the type word, in
// version 6 two more zero bytes, then the body. Both words go low byte first, so 10 body bytes in
// version 5 give length 14, stored as 0E 00.
std::vector<BYTE> Stream(int version, WORD type, const uint8_t* body, size_t size) {
    const size_t head = version == 6 ? 6 : 4;
    // The length word holds at most 65535, so version 6 keeps up to 65529 body bytes and version 5
    // up to 65531. Without the cut the word would wrap and state less than the stream holds.
    size = std::min(size, size_t(0xFFFF - head));
    const WORD length = WORD(head + size);
    const BYTE header[6] = {BYTE(length), BYTE(length >> 8), BYTE(type), BYTE(type >> 8), 0, 0};
    std::vector<BYTE> stream(header, header + head);
    stream.insert(stream.end(), body, body + size);
    return stream;
}

// Runs every decoder whatever the type is, so each one also meets bodies that were not meant for
// it. The results are dropped.
void DecodeEverything(IpBytes body, WORD type) {
    for (IpOut out : {IpOut::Grid, IpOut::Csv}) {
        IpItems a(out), b(out);
        DecodeVlBras(body, type, a);
        DecodeVlIpv6(body, type, a);
        DecodeVlBgpSettingsCsv(body, a);
        DecodeVlBgpResult(body, a);
        DecodePathMtu(body, type, a, b);
        DecodeTextBrowser(body, type, a, b);
        DecodePortCheck(body, type, a, b);
        DecodeTraceRoute(body, type, {}, out);
        DecodeNetscanSettings(body, a);
        DecodeNetscanDhcp(body, type, a);
        AddNetscanTestError(body, a);
        DecodeTr069Config(body, type, a);
        DecodeTr069Result(body, type, b);
        DecodeTr069JsonCheck(body, type, b);
        DecodeIperfSettings(body, type, a);
        DecodeIperfResults(body, type, out);
        DecodeIperfAfterResults(body, type, b);
        DecodeTruepaceFormalSettings(body, type, a);
        DecodeTruepaceFormalResult(body, type, b);
        DecodeTruepaceDirect(body, type, a, b);
        DecodeOokla(body, type, a, b);
        DecodeUpDown(body, type, a, b);
    }
    // From here on the calls take no output form, so one run outside the loop is enough.
    DecodeTruepaceFormalDirections(body, type);
    RateGraph graph;
    DecodeRateGraph(body, type, graph);
    DecodeVlBgpRoutes(body);
    PortCheckPorts(body);
    DecodeNetscanProgress(body);
    DecodeNetscanClients(body);
    DecodeNetscanServices(body);
    // The listing gets the raw body first, then only what Tr069JsonResponse takes out of it.
    ListTr069JsonResponse(body);
    ListTr069JsonResponse(Tr069JsonResponse(body, type));
}

void ExportEverything(HANDLE file, IpBytes body, WORD type) {
    WriteVlBrasCsv(file, body, type);
    WriteVlIpv6Csv(file, body, type);
    WriteVlBgpCsv(file, body, type);
    WritePathMtuCsv(file, body, type);
    WriteTextBrowserCsv(file, body, type);
    WritePortCheckCsv(file, body, type);
    WriteTraceRouteCsv(file, body, type, {});
    WriteNetscanInfoCsv(file, body, type);
    WriteNetscanDhcpCsv(file, body, type);
    WriteNetscanClientsCsv(file, body, type);
    WriteNetscanServicesCsv(file, body, type);
    WriteTr069Csv(file, body, type);
    WriteIperfCsv(file, body, type);
    WriteTruepaceFormalCsv(file, body, type);
    WriteTruepaceDirectCsv(file, body, type);
    WriteOoklaCsv(file, body, type);
    WriteUpDownCsv(file, body, type);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto [version, flagged, typeIndex, body, bodySize] =
        ChooseFuzzRecord(data, size, sizeof kTypes / sizeof kTypes[0]);
    // The flag is the top bit of the stored type word: type 100 becomes 0x8064. The direct run
    // below gets the plain type.
    const WORD type = WORD(flagged ? 0x8000 | kTypes[typeIndex] : kTypes[typeIndex]);
    DecodeEverything({body, bodySize}, kTypes[typeIndex]);

    std::vector<BYTE> stream = Stream(version, type, body, bodySize);
    CHmp5 container;
    // The call has to match the header size Stream chose for this version. The version set
    // afterwards is the one GetVersion passes to IpRecordBody.
    if (version == 6)
        container.AddReceivedV6(stream.data(), int(stream.size()));
    else
        container.AddReceivedV5(stream.data(), int(stream.size()));
    container.SetVersion(BYTE(version));
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    // The container may hold no record; record then stays null, and decoding and export are both
    // skipped.
    BYTE* record = container.GetRecordCount() > 0 ? container.NextRecord(nullptr) : nullptr;
    if (record) {
        const IpBytes recordBody = IpRecordBody(record, container.GetVersion());
        DecodeEverything(recordBody, IpWholeType(record));
        if (file != INVALID_HANDLE_VALUE) ExportEverything(file, recordBody, IpWholeType(record));
    }
    // The buffer object outlives the handle, so what it holds must be written before CloseHandle.
    buffered.Flush();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    qx::TakeRecordedBeeps();
    return 0;
}
