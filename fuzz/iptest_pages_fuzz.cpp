// The IP test result pages' decoders, converters and CSV exporters on
// arbitrary records: a body of any length under a chosen IP test type,
// flagged or not, in a container of version 5 or 6 (behind it a hop record
// and before it a trace route record made of the same bytes), the byte-order
// converters on a copy, and older protocol blocks of any length.
//
// Input: the version, the flag and the type as record_choice.h reads them
// (more than 64 types: byte 1 reaches those from index 63 on); the rest is
// the body. The whole input is also the older protocol image.
#include "page_record_types.h"
#include "download_data.h"
#include "ethernet_data.h"
#include "ethlink_data.h"
#include "ethloop_data.h"
#include "hmp5.h"
#include "ifstats_data.h"
#include "interop_data.h"
#include "iptestcommon.h"
#include "iptv_data.h"
#include "iptvscan_data.h"
#include "mdi_data.h"
#include "measprot.h"
#include "null_output.h"
#include "pesq_data.h"
#include "ping_data.h"
#include "ppptrace_data.h"
#include "record_choice.h"
#include "serviceend_data.h"
#include "traceroute_data.h"
#include "trafficgen_data.h"
#include "transferblocks.h"
#include "upload_data.h"
#include "vpivci_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const auto& kTypes = kIpTestPageTypes;

// A received record stream: a trace route record, the record, a hop record,
// all of the same bytes.
std::vector<BYTE> Stream(int version, WORD type, const uint8_t* body, size_t size) {
    const size_t head = version == 6 ? 6 : 4;
    size = std::min(size, size_t(0xFFFF - head));
    const WORD length = WORD(head + size);
    std::vector<BYTE> stream;
    for (WORD t : {WORD(44), type, WORD(45)}) {
        const BYTE header[6] = {BYTE(length), BYTE(length >> 8), BYTE(t), BYTE(t >> 8), 0, 0};
        stream.insert(stream.end(), header, header + head);
        stream.insert(stream.end(), body, body + size);
    }
    return stream;
}

void DecodeEverything(IpBytes body, WORD type, const std::vector<IpBytes>& hops) {
    for (IpOut out : {IpOut::Grid, IpOut::Csv}) {
        IpItems config(out), result(out);
        DecodeDownload(body, type, config, result);
        DecodeUpload(body, type, config, result);
        DecodePing02(body, type, config, result);
        DecodeTraceRoute(body, type, hops, out);
        DecodeVpiVciScan(body, type, config, result);
        AddDownloadConfigV2Items(config, body, 0);
        DecodeEthernetLink(body, type, out, config, result);
        DecodeOlderEthernet(body, type, config, result);
        DecodePesq(body, type, result);
        DecodeServiceEnd(body, type, result);
        DecodeEthLoop(body, type, config, result);
        TrafficGenRows traffic(out);
        DecodeTrafficGen(body, type, traffic);
        IpTvTotals totals;
        DecodeIpTvTest(body, type, config, result, &totals);
        DecodeIpTvBasic(body, type, result);
        DecodeIpTvStreamErrors(body, type, result);
        DecodeIpTvInfo(body, type, result);
        DecodeIpTvPackets(body, type, result);
    }
    DecodePppTrace(body, type);
    DecodeIpTvStreams(body, type);
    DecodeIpTvScan(body, type);
    DecodeMdi(body, type);
    DecodeInteropBits(body, type);
    DecodeIfStatistics(body, type);
    IpItems config;
    DecodePing38(body, config);
    const int width = body.Has(0, 2) ? body.Word(0) - 0x8000 : 0;
    VpiVciColumnWidths(width, int(body.ByteOr(2, 0)) * 3);
    // The converters, on a copy, and the block converters at offsets the
    // input chooses.
    std::vector<BYTE> copy(body.data, body.data + body.size);
    CMpByteSwapper swapper(copy.data(), copy.size());
    for (auto convert : {SwapDownloadRecord46, SwapDownloadRecord66, SwapUploadRecord59, SwapPingRecord43,
                         SwapTraceRouteRecord44, SwapTraceRouteHop, SwapVpiVciRecord49, SwapEthernetRecord85,
                         SwapPesqRecord103, SwapIpTvRecord68, SwapIpTvRecord82, SwapIpTvStreamRecord69,
                         SwapIpTvStreamRecord81, SwapIpTvInfoRecord70, SwapIpTvPacketsRecord71,
                         SwapIpTvScanRecord95, SwapMdiRecord96, SwapMdiRecord104})
        convert(swapper);
    const size_t offset = body.size ? body.data[0] : 0;
    for (auto convert : {SwapTransferSummary, SwapExitStatusBlock, SwapUploadSettings1}) {
        convert(swapper, offset);
        convert(swapper, size_t(-1) - offset);
    }
}

void ExportEverything(HANDLE file, const void* record, CHmp5& container) {
    const BYTE version = container.GetVersion();
    const WORD type = IpWholeType(record);
    const std::vector<IpBytes> hops = TraceRouteHopsBehind(container, record);
    WriteDownloadCsv(file, DownloadRecordData(record, version), type);
    WriteUploadCsv(file, UploadRecordData(record, version), type);
    const IpBytes body = IpRecordBody(record, version);
    WritePing02Csv(file, body, type);
    WriteTraceRouteCsv(file, body, type, hops);
    WriteVpiVciScanCsv(file, body, type);
    WriteCsvExitStatus(body, file);
    WriteEthernetLinkCsv(file, body, type);
    WritePppTraceCsv(file, body, type);
    WriteIfStatisticsCsv(file, body, type);
    WriteOlderEthernetCsv(file, body, type);
    WritePesqCsv(file, body, type);
    WriteServiceEndCsv(file, body, type);
    WriteEthLoopCsv(file, body, type);
    WriteTrafficGenCsv(file, body, type);
    WriteIpTvTestCsv(file, IpTvRecordData(record, version), type);
    WriteIpTvBasicCsv(file, body, type);
    WriteIpTvStreamCsv(file, body, type);
    WriteIpTvInfoCsv(file, body, type);
    WriteIpTvPacketsCsv(file, body, type);
    WriteIpTvScanCsv(file, body, type);
    WriteMdiCsv(file, MdiRecordData(record, version), type);
    DecodeEverything(body, type, hops);
    DecodeEverything(IpRecordData4(record), type, hops);
}

// An older protocol of typed blocks, its blocks and hop table read as the
// pages read them.
void OlderProtocol(const uint8_t* data, size_t size) {
    if (size == 0) return;
    std::vector<BYTE> image(data, data + size);
    image[0] = 4;
    CMeasureProtocol protocol;
    protocol.SetFirstBlock(image.data(), int(image.size()));
    protocol.AddSecondBlock(image.data(), int(image.size() / 2));
    const std::vector<IpBytes> hops = TraceRouteOldHops(&protocol);
    for (WORD type : {38, 43, 44, 46, 49, 59})
        DecodeEverything(IpOldBlock(&protocol, type), type, hops);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto [version, flagged, typeIndex, body, bodySize] =
        ChooseFuzzRecord(data, size, sizeof kTypes / sizeof kTypes[0]);
    const WORD type = kTypes[typeIndex];
    DecodeEverything({body, bodySize}, type, {IpBytes{body, bodySize}});

    std::vector<BYTE> stream = Stream(version, WORD(flagged ? 0x8000 | type : type), body, bodySize);
    CHmp5 container;
    if (version == 6)
        container.AddReceivedV6(stream.data(), int(stream.size()));
    else
        container.AddReceivedV5(stream.data(), int(stream.size()));
    container.SetVersion(BYTE(version));
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    BYTE* record = nullptr;
    for (int i = 0, n = container.GetRecordCount(); i < n; ++i) {
        record = container.NextRecord(record);
        if (!record) break;
        if (file != INVALID_HANDLE_VALUE) ExportEverything(file, record, container);
    }
    buffered.Flush();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    OlderProtocol(data, size);
    qx::TakeRecordedBeeps();
    return 0;
}
