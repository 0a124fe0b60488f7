// The VDSL, G.fast, xDSL trace, statistics and SHDSL line-pair pages' decoders, converters and CSV
// exporters on arbitrary records: a body of any length under a chosen type,
// flagged or not, in a container of version 5 or 6. The record is an exact
// heap copy of its bytes, so a read past its end is caught; the readers must
// leave it unchanged. The byte-order converters run on a copy of their own.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "page_record_types.h"
#include "../results/adsl/adsltrace_data.h"
#include "../results/linequal/tonetable.h"
#include "echotest_data.h"
#include "graphtrace_data.h"
#include "modemfinder_data.h"
#include "null_output.h"
#include "pairresult_data.h"
#include "pairsum_data.h"
#include "record_input.h"
#include "run_folder.h"
#include "shdsl/shdslcaplist_data.h"
#include "shdsl/shdslexcaplist_data.h"
#include "shdsl/shdslolder_data.h"
#include "shdsl/shdslpair_data.h"
#include "statistics_data.h"
#include "vdsl02_data.h"
#include "vdsl92_data.h"
#include "vdslex2common_data.h"
#include "xdslconfig_data.h"
#include "xdslphys_data.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const auto& kTypes = kVdslPageTypes;

// The G.fast per-tone pages and the noise page.
const TonePage kTonePages[] = {TonePage::GfastBits, TonePage::GfastSnr, TonePage::GfastQln,
                               TonePage::GfastHlog, TonePage::VdslNoise};

// The per-tone decoders, readouts and tone-table columns (a table of 0 to
// 8415 lines, from the body's last byte), then the echo test's graph and
// its file, written into a folder of the process's own.
void TonePagesAndEcho(const FuzzRecord& r) {
    const CMpRecordReader reader(r.bytes.data(), r.version);
    const WORD stored = MpGetWord(r.bytes.data() + 2);
    const int lines = r.bytes.size() > 7 ? int(r.bytes.back()) * 33 : 3;
    for (TonePage page : kTonePages) {
        const ToneGraphData data = DecodeToneRecord(page, reader, stored);
        // No more tones than the record's areas hold, in groups.
        const ToneRecordLayout* layout = FindToneLayout(stored);
        if (data.tones > (layout ? kToneAreaValues * RecordToneGroup(*layout, reader) : 0)) std::abort();
        for (const ToneCurve& c : data.curves)
            if (c.points.size() != data.tones) std::abort();
        for (UINT n : {0u, data.tones / 2, data.tones ? data.tones - 1 : 0u, data.tones})
            ToneValueText(data, n);
        CMpToneTable table(lines);
        AppendRecordToneColumns(page, table, r.bytes.data(), r.version);
    }
    const EchoRecord echo = DecodeEchoRecord(reader, stored);
    const ToneGraphData graph = EchoGraph(echo);
    if (graph.tones != (echo.loaded ? kEchoPoints : 0)) std::abort();
    // In the run's folder, in memory where the system has a memory file
    // system: the save syncs its file, which on a disk costs more than the
    // rest of the input.
    static const std::filesystem::path folder = RunFolder("vdsl_pages_fuzz");
    const std::u16string path = (folder / "echo.csv").u16string();
    if (!WriteEchoCsvFile(path.c_str(), echo)) std::abort();
    for (UINT i : {0u, 10u, kEchoPoints - 1})
        if (echo.loaded) {
            EchoFrequencyText(i);
            EchoSampleText(echo.curves[1].samples[i]);
        }
    EchoCauseText(echo.curves[1].cause);
}

void Convert(const FuzzRecord& r) {
    std::vector<BYTE> copy = r.bytes;
    const WORD type = WORD(MpGetWord(copy.data() + 2) & MP_TYPE_MASK);
    MpByteOrderFn convert = nullptr;
    bool fromByte4 = false;
    if (!MpFindByteOrder(type, &convert, &fromByte4) || !convert) return;
    const size_t from = fromByte4 ? 4 : MpBodyOffset(r.version);
    if (copy.size() < from) return;
    CMpByteSwapper body(copy.data() + from, copy.size() - from);
    convert(body);
}

// The VDSL container's parts by the layout of the stored type, the two-pair
// common record's rows, and every head form on the same bytes.
void VdslCommonParts(const FuzzRecord& r, HANDLE file) {
    const CMpRecordReader reader(r.bytes.data(), r.version);
    const WORD stored = MpGetWord(r.bytes.data() + 2);
    int tones = 0;
    if (const VdslLayout* layout = FindVdslLayout(stored)) {
        DecodeVdslLineResult(reader, *layout, VdslOutput::Page);
        VdslLineStateRows(reader, *layout);
        VdslNetRateRows(reader, *layout);
        VdslVerdictRows(reader, layout->rated, layout->part + VdslResultOffsetsOf(layout->result).verdicts);
        WriteCsvVdslCommon(reader, *layout, file, &tones);
        WriteCsvVdslLineResult(reader, *layout, file);
    }
    if (const VdslEx2Layout* layout = FindVdslEx2Layout(stored)) {
        VdslParamRow row;
        VdslDiagnosticRow(reader, *layout, &row);
        VdslVerdictRows(reader, layout->rating, layout->rating + kVdslRatingVerdicts);
    }
    WriteCsvVdslEx2Common(reader, file);
    for (VdslHead head :
         {VdslHead::Sets, VdslHead::Mac, VdslHead::Vtu, VdslHead::FeatureSet, VdslHead::Firmware,
          VdslHead::Vtu00, VdslHead::Vtu01, VdslHead::Vtu02, VdslHead::Vtu03})
        VdslConfigItems(reader, 1, head);
    if (tones < 0 || tones > 8192) std::abort();
}

void DecodeAndExport(const FuzzRecord& r) {
    const BYTE* bytes = r.bytes.data();
    const CMpRecordReader reader(bytes, r.version);
    for (int block = 0; block < PAIR_SUM_BLOCKS; ++block)
        PairSumRows(reader, PairSumBlock(block));
    DecodePairResult(reader);
    DecodeGraphTrace(reader);
    DecodeVdsl92(reader);
    size_t length = 0;
    const BYTE* body = MpRecordBody(r.Record(), r.version, &length);
    DecodeAdslTrace(IsdnBytes{body, length}, kAdslTraceCapacity40, true);
    DecodeAdslTrace(IsdnBytes{body, length}, kAdslTraceCapacity80, false);
    StatisticsRows(IsdnBytes{body, length}, 51);
    StatisticsRows(IsdnBytes{body, length}, 62);
    ShdslResult shdsl;
    DecodeShdslResult(r.Record(), r.version, ShdslOutput::Page, &shdsl);
    DecodeShdslResult(r.Record(), r.version, ShdslOutput::Csv, &shdsl);
    std::vector<ShdslParamRow> eoc;
    DecodeShdslEoc(r.Record(), r.version, &eoc);
    const WORD type = WORD(MpGetWord(bytes + 2));
    DecodeShdslOlder(type, IsdnRecordBody(r.Record(), type == 118 ? r.version : BYTE(5)));
    const IsdnBytes whole = IsdnRecordBody(r.Record(), r.version);
    ShdslCapListRows(whole.Sub(1, 125), 125);
    ShdslCapListRows(whole.Sub(126, 125), 125);
    std::vector<ShdslExCapRow> caps;
    DecodeShdslExCapList(r.Record(), r.version, &caps);
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file == INVALID_HANDLE_VALUE) return;
    int tones = 0;
    WritePairSumCsv(file, r.Record(), r.version);
    WritePairResultCsv(file, r.Record(), r.version, &tones);
    WriteGraphTraceCsv(file, r.Record(), r.version);
    WriteAdslTraceCsv(file, r.Record(), r.version);
    WriteXdslConfigCsv(file, r.Record(), r.version);
    WriteShdslResultCsv(file, r.Record(), r.version);
    WriteShdslEocCsv(file, r.Record(), r.version);
    WriteShdslExCapListCsv(file, r.Record(), r.version);
    VdslCommonParts(r, file);
    buffered.Flush();
    CloseHandle(file);
    if (tones < 0 || tones > 8192) std::abort();
}

// The xDSL physical configuration rows for the grid and the CSV, and the
// modem finder's sets and lines.
void PhysConfigAndModemFinder(const FuzzRecord& r) {
    const IpBytes body = IpRecordBody(r.Record(), r.version);
    const WORD type = IpWholeType(r.Record());
    size_t rows = 0;
    for (IpOut out : {IpOut::Grid, IpOut::Csv})
        for (const XdslPhysSection& section : DecodeXdslPhysConfig(body, type, out))
            rows += section.items.Items().size();
    if (rows > 64) std::abort();
    for (const ModemFinderSet& set : DecodeModemFinder(body, type))
        if (set.found && type != 500) std::abort();
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file == INVALID_HANDLE_VALUE) return;
    WriteXdslPhysConfigCsv(file, r.Record(), r.version);
    WriteModemFinderCsv(file, r.Record(), r.version);
    buffered.Flush();
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, [](const FuzzRecord& r) {
        DecodeAndExport(r);
        TonePagesAndEcho(r);
        Convert(r);
        PhysConfigAndModemFinder(r);
    });
}
