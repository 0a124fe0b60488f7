// The Ethernet result pages' fills and CSV exporters on arbitrary records:
// a body of any length under a chosen type of the family, flagged or not,
// in the layout of container version 5 or 6. The fills run on grids without
// windows; every run must leave the record as it was.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7, modulo the table); the rest is the body.
#include "page_record_types.h"
#include "bargraph.h"
#include "input_file.h"
#include "lacp_data.h"
#include "lldp_data.h"
#include "mprecord.h"
#include "pointlinegraph.h"
#include "record_input.h"
#include "rfcconfig_data.h"
#include "rfcdatarate_data.h"
#include "rfcframeloss_data.h"
#include "rfclatency_data.h"
#include "rfcsummary_data.h"
#include "rfcthroughput_data.h"
#include "spreadsheet.h"
#include "trafficgen_data.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const auto& kTypes = kEthernetPageTypes;

void Grid(CSpreadSheet& grid, int columns) {
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(columns);
}

void ShowAndExport(const tagMpRecord* record, BYTE version) {
    CSpreadSheet a, b, c, d, e, f, g, h;
    for (CSpreadSheet* grid : {&a, &b, &c, &e, &f, &h})
        Grid(*grid, 2);
    Grid(d, 7);
    Grid(g, 3);
    bool hide = false;
    FillRfcCommonCfg(record, version, a, b, &hide);
    RfcVerdictLabel verdict;
    CString runtime;
    FillRfcSummary(record, version, c, &verdict, &runtime);
    FillRfcDataRates(record, version, d);
    FillTrafficGen(record, version, e, f, g, h);
    CSpreadSheet lacp, neighbours, capabilities;
    Grid(lacp, 2);
    Grid(neighbours, 6);
    Grid(capabilities, 1);
    FillLacp(record, version, lacp);
    FillLldp(record, version, neighbours, capabilities);
    // The graph pages; frame loss through both button paths, every frame
    // size (and one past them) after the summary and again after a steps view.
    CSpreadSheet setup, result, lossSetup, lossResult;
    for (CSpreadSheet* grid : {&setup, &result, &lossSetup, &lossResult})
        Grid(*grid, 2);
    CBarGraph bars;
    CPointLineGraph points;
    bool hideGraph = false;
    FillRfcThroughput(record, version, setup, result, bars, RECT{0, 0, 600, 120}, nullptr, &hideGraph);
    CSpreadSheet setup2, result2;
    Grid(setup2, 2);
    Grid(result2, 2);
    CBarGraph bars2;
    FillRfcLatency(record, version, setup2, result2, bars2, RECT{0, 0, 600, 120}, nullptr, &hideGraph);
    FillRfcFrameLossSetup(record, version, lossSetup);
    RfcFrameLossButtonTexts(record, version);
    for (int frame = 0; frame <= 8; ++frame) {
        ShowRfcLossSummary(record, version, lossResult);
        ShowRfcLossSteps(record, version, frame, lossResult, points, RECT{0, 0, 600, 120}, nullptr);
        RfcFindLossSummaryStep(record, version, frame);
    }

    const FuzzInputFile output("ethernet_pages_fuzz", ".csv", nullptr, 0);
    if (output.WinPath().empty()) return;
    HANDLE file = CreateFileW(output.WinPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    ExportRfcCommonCfgCsv(file, record, version);
    ExportRfcSummaryCsv(file, record, version);
    ExportTrafficGenCsv(file, record, version);
    ExportLacpCsv(file, record, version);
    ExportLldpCsv(file, record, version);
    ExportRfcThroughputCsv(file, record, version);
    ExportRfcLatencyCsv(file, record, version);
    ExportRfcFrameLossCsv(file, record, version);
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes,
                           [](const FuzzRecord& r) { ShowAndExport(r.Record(), r.version); });
}
