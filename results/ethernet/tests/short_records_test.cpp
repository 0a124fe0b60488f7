// Every page's fill and CSV on records cut short and on flagged records:
// fields the record does not hold show nothing made up, nothing is read
// outside the record, and the record stays as it was.
#include "eth_records.h"
#include "lacp_data.h"
#include "lldp_data.h"
#include "rfcconfig_data.h"
#include "rfcdatarate_data.h"
#include "rfcframeloss_data.h"
#include "rfclatency_data.h"
#include "rfcsummary_data.h"
#include "rfcthroughput_data.h"
#include "trafficgen_data.h"

#include "bargraph.h"
#include "pointlinegraph.h"

#include <gtest/gtest.h>

namespace short_records_test {

using namespace ethtest;

const WORD kTypes[] = {334, 356, 350, 361, 373, 401, 524, 446, 461, 475, 503, 623, 357, 360, 504,
                       625, 523, 441, 460, 474, 624, 447, 448, 335, 351, 362, 402, 527, 499, 505,
                       510, 618, 336, 352, 363, 403, 483, 506, 619, 337, 353, 364, 404, 507, 620};

struct Shown {
    std::u16string csv;
    std::vector<std::vector<std::vector<std::u16string>>> grids;
};

// The page's fill into fresh grids and its CSV.
Shown Show(const Bytes& record, int version) {
    const tagMpRecord* r = AsRecord(record);
    const BYTE v = BYTE(version);
    Shown shown;
    TestGrid a({u"Parameter", u"Value"}), b({u"Parameter", u"Value"}), c({u"Statistics", u"Tx", u"Rx"}),
        d({u"Connection", u"Value"});
    bool hide = false;
    RfcVerdictLabel verdict;
    CString runtime;
    FillRfcCommonCfg(r, v, a.grid, b.grid, &hide);
    FillRfcSummary(r, v, c.grid, &verdict, &runtime);
    FillRfcDataRates(r, v, d.grid);
    TestGrid e({u"Parameter", u"Value"}), f({u"Common", u"Value"}), g({u"Statistics", u"Tx", u"Rx"}),
        h({u"Connection", u"Value"}), i({u"Parameter", u"Value"}), j({u"1", u"2", u"3", u"4", u"5", u"6"}),
        k({u"Capabilities"});
    FillTrafficGen(r, v, e.grid, f.grid, g.grid, h.grid);
    FillLacp(r, v, i.grid);
    FillLldp(r, v, j.grid, k.grid);
    // The graph pages: throughput and latency, then frame loss in its
    // summary and in the steps of every frame size.
    TestGrid l({u"Parameter", u"Value"}), m({u"", u""}), n({u"Parameter", u"Value"}), o({u"", u""}),
        p({u"Parameter", u"Value"}), q({});
    CBarGraph throughput, latency;
    CPointLineGraph loss;
    hide = false;
    FillRfcThroughput(r, v, l.grid, m.grid, throughput, RECT{}, nullptr, &hide);
    FillRfcLatency(r, v, n.grid, o.grid, latency, RECT{}, nullptr, &hide);
    FillRfcFrameLossSetup(r, v, p.grid);
    ShowRfcLossSummary(r, v, q.grid);
    for (int frame = 0; frame < 8; ++frame)
        ShowRfcLossSteps(r, v, frame, q.grid, loss, RECT{}, nullptr);
    for (TestGrid* t : {&a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, &l, &m, &n, &o, &p, &q})
        shown.grids.push_back(t->Texts());
    for (auto exporter : {ExportRfcCommonCfgCsv, ExportRfcSummaryCsv, ExportTrafficGenCsv, ExportLacpCsv,
                          ExportLldpCsv, ExportRfcThroughputCsv, ExportRfcLatencyCsv, ExportRfcFrameLossCsv})
        shown.csv += CsvOf([&](HANDLE file) { return exporter(file, r, v); });
    return shown;
}

bool MadeUp(const std::u16string& text) {
    return text.find(u"Not received (n/r)") != std::u16string::npos;
}

TEST(ShortRecords, ShowOnlyWhatTheRecordHolds) {
    for (WORD type : kTypes) {
        for (int version : {5, 6}) {
            // Every byte 0xFF would show the reserved codes' texts where a
            // field is read; a cut body must never show them for a field it
            // lost, so the bytes are 0x11 here.
            Bytes body(BodyLength(type) + (type == 448 ? 2 * 143 : 0), 0x11);
            if (type == 448) body[0] = 2;
            for (size_t cut :
                 {size_t(0), size_t(1), size_t(3), body.size() / 3, body.size() / 2, body.size() - 1}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " v" << version << " cut " << cut);
                const Bytes record =
                    RecordBytes(version, type, Bytes(body.begin(), body.begin() + long(cut)));
                const Bytes before = record;
                const Shown shown = Show(record, version);
                EXPECT_FALSE(MadeUp(shown.csv));
                for (const auto& grid : shown.grids)
                    for (const auto& row : grid)
                        for (const auto& cell : row)
                            EXPECT_FALSE(MadeUp(cell)) << std::string(cell.begin(), cell.end());
                EXPECT_EQ(record, before);
            }
        }
    }
}

TEST(ShortRecords, FlaggedRecordsShowHeadersAndExportAtMostTheirTitle) {
    for (WORD type : kTypes) {
        SCOPED_TRACE(type);
        const Bytes record = RecordBytes(6, WORD(0x8000 | type), ZeroBody(type));
        const Shown shown = Show(record, 6);
        for (const auto& grid : shown.grids)
            EXPECT_EQ(grid.size(), 1u);
        EXPECT_EQ(shown.csv, u"RFC2544 Summary;\nTraffic gen.;\nLACP;\nLLDP;\n");
    }
}

} // namespace short_records_test
