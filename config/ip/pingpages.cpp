// The IP ping and trace route pages as row tables, and the creators of their
// classes.
#include "pingpages.h"

#include "configarray.h"
#include "rubricpagecreator.h"

#include <climits>

namespace {

constexpr int kFragmentationRowsFeature = 109; // offered: no delay, size and fragmentation rows
constexpr int kTraceRoutePortFeature = 86;     // offered: the port row

// Block id, start, count and entry size agree with the layouts of the address table pages and must
// change together with them.
const HcfgIpTableSource kPingTable[] = {{0xA7, 5, -1, 55}};
// The first of these in list order.
const HcfgIpTableSource kAnyTable[] = {
    {0x124, 4, 10, 55}, {0xA7, 5, -1, 55}, {0x123, 4, 10, 71}, {0xD5, 5, -1, 71}, {0x14D, 4, 15, 71},
};

// The entry number sits at byte 7, right in front of the first number field at 8.
constexpr HcfgRow Target(std::span<const HcfgIpTableSource> tables) {
    return {.kind = HcfgRowKind::IpTable, .pszLabel = u"IP table entry:", .nOffset = 7, .ipTables = tables};
}
// Rows count from 1, as row 0 is the header: row 2 is the second row of a table.
constexpr HcfgLimit RowLimit(int row, long long min, long long max, const char16_t* unit = u"") {
    return {HcfgLimitMatch::Row, row, nullptr, min, max, unit};
}

const HcfgOption kFragmentation[] = {{u"On", 0}, {u"Off", 1}, {u"Auto", 2}};

// The numbers lie at 8 to 11, 12 to 13 and 14 to 15, which leaves 16 for the fragmentation choice
// of the later page.
#define PING_ROWS(table)                                                                                     \
    Target(table), HcfgRowAt(HcfgRowKind::Number, u"Number of pings:", 8, 4),                                \
        HcfgRowAt(HcfgRowKind::Number, u"Delay:", 12, 2, u"%d ms"),                                          \
        HcfgRowAt(HcfgRowKind::Number, u"Packet size:", 14, 2, u"%d Byte")

const HcfgRow kPingRows[] = {PING_ROWS(kPingTable)};
const HcfgRow kPing01Rows[] = {PING_ROWS(kAnyTable), HcfgChoiceAt(u"Fragmentation:", 16, kFragmentation)};

#undef PING_ROWS

// The first page's number of pings is not limited.
const HcfgLimit kPingLimits[] = {RowLimit(2, 0, 99999), RowLimit(3, 100, 9999, u" ms"),
                                 RowLimit(4, 36, 65535, u" Byte")};
// A span, so that the first page can drop the leading limit with subspan.
const std::span<const HcfgLimit> kAllPingLimits(kPingLimits);

const HcfgRow kTraceRouteRows[] = {
    Target(kAnyTable),
    HcfgRowAt(HcfgRowKind::Number, u"Maximum hops:", 8, 2),
    HcfgRowAt(HcfgRowKind::Number, u"Probes:", 10, 2),
    HcfgRowAt(HcfgRowKind::Number, u"Timeout:", 12, 2, u"%d ms"),
    HcfgRowAt(HcfgRowKind::Number, u"Port:", 14, 2),
};
// The port has no upper limit: a larger one keeps its low 16 bits.
const HcfgLimit kTraceRouteLimits[] = {RowLimit(2, 1, 25), RowLimit(3, 1, 10), RowLimit(4, 50, 9999, u" ms"),
                                       RowLimit(5, 1, INT_MAX)};

} // namespace

// The full list is kept beside the base's rows, because PickRows narrows the base's rows and must
// be able to widen them again.
CFeatureRowsPage::CFeatureRowsPage(CWnd* pParent, std::span<const HcfgRow> rows,
                                   std::span<const HcfgLimit> limits, int nAlways, int nFeature,
                                   bool bWithFeature)
    : CHcfgRowTablePage(pParent, rows, limits), m_AllRows(rows), m_nAlways(nAlways), m_nFeature(nFeature),
      m_bWithFeature(bWithFeature) {}

// Missing flags or a feature number beyond the flags count as not offered. CAdslPing01 passes
// false: without feature 109 it shows all five rows, with it only the first two. CAdslTraceRoute
// passes true: with feature 86 it shows five rows, without it the first four.
void CFeatureRowsPage::PickRows() {
    const bool offered = m_pFlags && m_nFeature < CONFIG_FEATURE_COUNT && (*m_pFlags)[m_nFeature];
    m_Rows = offered == m_bWithFeature ? m_AllRows : m_AllRows.first(size_t(m_nAlways));
}

// The rows must be picked before the base fills, as the base works on m_Rows.
void CFeatureRowsPage::FillGrid() {
    PickRows();
    CHcfgRowTablePage::FillGrid();
}

// Picks again, so the save follows the flags as they are now and not as they were at the last
// fill.
void CFeatureRowsPage::SaveGrid() {
    PickRows();
    CHcfgRowTablePage::SaveGrid();
}

// subspan(1) skips the limit of row 2 and keeps those for delay and packet size.
CAdslPing::CAdslPing(CWnd* pParent) : CHcfgRowTablePage(pParent, kPingRows, kAllPingLimits.subspan(1)) {}
CAdslPing01::CAdslPing01(CWnd* pParent)
    : CFeatureRowsPage(pParent, kPing01Rows, kPingLimits, 2, kFragmentationRowsFeature, false) {}
// Four rows stay in any case; the fifth, the port, depends on the feature.
CAdslTraceRoute::CAdslTraceRoute(CWnd* pParent)
    : CFeatureRowsPage(pParent, kTraceRouteRows, kTraceRouteLimits, 4, kTraceRoutePortFeature, true) {}

#define IP_PING_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "pingpagelist.inc"
#undef IP_PING_PAGE
