// The ADSL result pages' decoders, converters and CSV exporters on
// arbitrary records: a body of any length under a chosen ADSL type, flagged
// or not, in a container of version 5 or 6; and the same bytes as an older
// protocol's typed blocks of any length. The record is an exact heap copy
// of its bytes, so a read past its end is caught; it must come out
// unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7), under which every reader runs; the rest is the body, whose
// last byte also chooses the result block's layout version (modulo 8).
#include "page_record_types.h"
#include "adsl2_data.h"
#include "adslconfig_data.h"
#include "adslmac.h"
#include "adslres_data.h"
#include "atmbert_data.h"
#include "atmping_data.h"
#include "atmstats_data.h"
#include "bandplan.h"
#include "bits_data.h"
#include "classichead_data.h"
#include "classicswap.h"
#include "common_data.h"
#include "commonres_data.h"
#include "curves_data.h"
#include "dmtscope_data.h"
#include "dynconf_data.h"
#include "evaluation_data.h"
#include "measprot.h"
#include "mptonetable.h"
#include "null_output.h"
#include "pertone_data.h"
#include "record_input.h"
#include "resultblock_data.h"
#include "tonecontents_data.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

const auto& kTypes = kAdslPageTypes;
static_assert(std::size(kTypes) <= 64, "the type is chosen by six bits");

// Every decoder on a view under the chosen type: each must stay inside the
// view whatever it holds.
// The result block's layout version (0 to 7) the rows and the export read
// it under: the body's last byte chooses, so that one input is not read
// eight times over.
unsigned ResultVersion(IsdnBytes view) {
    return view.size ? view.data[view.size - 1] % 8u : 0u;
}

void DecodeEverything(IsdnBytes view, WORD type) {
    const int mode = view.Byte(0);
    DecodeAdslClassicHead(view, type);
    AdslEvaluationGrid(BuildAdslEvaluation(view, type));
    BuildAdslCommonGrids(view, type);
    BuildAdslResultGrids(view, type);
    BuildAdslLineFigureResults(view, type);
    BuildAdslChipsetResults(view, type);
    AdslLineFiguresSynchronised(view, type);
    Adsl2CounterGrid(view);
    for (bool reserved : {false, true})
        BuildAdslResultRows(view, ResultVersion(view), reserved, mode,
                            reserved ? AdslResultStyle::Grid : AdslResultStyle::Csv);
}

void ExportEverything(IsdnBytes view, WORD typeWord) {
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file == INVALID_HANDLE_VALUE) return;
    int tones = 0;
    ExportAdslCommonCsv(view, WORD(typeWord & 0x7FFF), file, &tones);
    ExportAdslCommonCsv(view, typeWord, file, &tones);
    ExportAdslResultBlock(view, ResultVersion(view), view.Byte(1), file);
    if (view.Has(0, 7)) ExportAdslMacAddress(view.data, file);
    buffered.Flush();
    CloseHandle(file);
}

// The configuration and ATM readers on a view under the chosen type, for
// the grid and for CSV; their exporters on the record itself.
void SettingsAndAtm(IsdnBytes view, const FuzzRecord& r, WORD type) {
    for (IpOut out : {IpOut::Grid, IpOut::Csv}) {
        IpItems items(out), more(out);
        DecodeAdslConfig(view, type, items);
        DecodeAdslDynConf(view, type, items);
        DecodeAtmPing(view, type, items, more);
    }
    DecodeAtmBert(view);
    AtmStatisticsGrid(view, 272);
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file == INVALID_HANDLE_VALUE) return;
    WriteAdslDynConfCsv(file, r.Record(), r.version);
    WriteAtmBertCsv(file, r.Record(), r.version);
    WriteAtmPingCsv(file, r.Record(), r.version);
    WriteAtmStatisticsCsv(file, r.Record(), r.version);
    buffered.Flush();
    CloseHandle(file);
}

// The per-tone readers under the chosen type: the values of its layout,
// the tone-table columns in tables shorter and longer than the record, the
// band plans and tone counts of the mode bytes the body holds.
void PerTone(IsdnBytes view, WORD typeWord) {
    const WORD type = WORD(typeWord & 0x7FFF);
    if (const AdslToneLayout* layout = FindAdslToneLayout(type))
        for (size_t i = 0; i < 520; ++i)
            AdslRawTone(view, *layout, i);
    for (int tones : {0, 256, 512}) {
        CMpToneTable table(tones);
        AppendAdslToneColumn(table, view, typeWord);
        AppendAdslCurveColumns(table, view, typeWord);
    }
    const int configured = view.Byte(0), detected = view.Byte(2), split = view.Byte(3);
    for (AdslModeDerivation how : {AdslModeDerivation::FromConfigured,
                                   AdslModeDerivation::FromConfiguredGraphs, AdslModeDerivation::AsOne}) {
        const int mode = DeriveAdslBandMode(configured, detected, how);
        AdslBandPlanOf(mode, split < 0 ? 0 : split);
        AdslBandModeName(mode);
    }
    AdslBitsToneCount(configured, detected);
    BuildAdslBits(view, typeWord);
    BuildAdslBitsTable(view, typeWord);
    BuildAdslBitsCurves(view, typeWord);
    BuildAdslSnrCurves(view, typeWord);
    AdslBitsWithPlan(view.Sub(4), configured, detected, split, AdslModeDerivation::FromConfiguredGraphs);
    for (AdslToneKind kind : {AdslToneKind::Hlog, AdslToneKind::Qln, AdslToneKind::Snr})
        BuildAdslToneContents(view, typeWord, kind);
}

// The DMT capture under the chosen type: decoded, every point's level
// texts, and the CSV section.
void DmtScope(IsdnBytes view, WORD typeWord) {
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    const DmtScopeData data = DecodeDmtScope(view, typeWord);
    for (int i = -1; i <= data.points; ++i)
        for (int k = -1; k <= 3; ++k)
            DmtLevelText(data, k, i);
    if (file != INVALID_HANDLE_VALUE) {
        WriteDmtScopeCsv(file, view, typeWord);
        buffered.Flush();
        CloseHandle(file);
    }
}

// The converters on a copy of the body, each bounded by the copy.
void ConvertCopies(IsdnBytes view) {
    for (auto convert :
         {SwapAdslRecord63, SwapAdslRecord76, SwapAdslRecord87, SwapAdslRecord112, SwapAdsl2Record67,
          SwapAdslSnmRecord91, SwapAdslConfig56, SwapAdslConfig90, SwapAdslConfig94, SwapAdslDynConf55,
          SwapAdslDynConf100, SwapAtmPing50, SwapAtmBert60}) {
        std::vector<BYTE> copy(view.data, view.data + view.size);
        CMpByteSwapper swapper(copy.data(), copy.size());
        convert(swapper);
    }
}

// The bytes as the blocks of a version-4 image: each ADSL block the parser
// finds is read through the older protocol.
void OlderProtocol(const BYTE* body, size_t size) {
    std::vector<BYTE> image = {4, 5, 1, 2};
    image.insert(image.end(), body, body + size);
    CMeasureProtocol protocol;
    protocol.ParseFile(image.data(), int(image.size()));
    for (WORD type : {23, 25, 29, 35, 41, 63}) {
        const BYTE* block = protocol.GetBlock(type);
        if (!block) continue;
        const IsdnBytes view{block, protocol.m_aTypes[type].wSize};
        DecodeAdslClassicHead(view, type);
        BuildAdslEvaluation(view, type);
        BuildAdslLineFigureResults(view, type);
        AdslLineFiguresSynchronised(view, type);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, [&](const FuzzRecord& r) {
        const tagMpRecord* record = r.Record();
        const WORD typeWord = IsdnWholeType(record);
        const WORD type = WORD(typeWord & 0x7FFF);
        const IsdnBytes body = IsdnRecordBody(record, r.version);
        const IsdnBytes from4 = IsdnRecordBody(record, 5);
        DecodeEverything(body, type);
        DecodeEverything(from4, type);
        ExportEverything(body, typeWord);
        ConvertCopies(body);
        PerTone(body, typeWord);
        DmtScope(body, typeWord);
        OlderProtocol(body.data, body.size);
        SettingsAndAtm(body, r, type);
        SettingsAndAtm(from4, r, type);
    });
}
