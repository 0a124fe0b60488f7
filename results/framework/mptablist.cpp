// The result view's tab list: tabs from a container through the record-type
// table and the group table, the older layout's tabs, and the lookups of the
// overview record.
#include "hmp5.h"
#include "measprot.h"
#include "measprotdoc.h"
#include "measprotview.h"
#include "mpentry.h"
#include "mpoverviewnames.h"
#include "mppaircontainers.h"
#include "mpstrings.h"
#include "mptitles.h"

#include <algorithm>
#include <cstring>

namespace {

// The overview body is a grid of boxes. The line search covers the first 8 boxes of a row,
// although a row takes up 30 bytes.
constexpr int kOverviewRows = 4, kOverviewCells = 10, kOverviewSearched = 8;
// A box starts at 5 + row * 30 + column * 3, counted from the body and not from the record. Row 1,
// column 2 is at 5 + 30 + 6 = 41. Bytes 0 and 1 of a box are the line number, byte 2 is its state.
constexpr int kOverviewFirstCell = 5, kOverviewRowBytes = 30, kOverviewCellBytes = 3;

WORD LineOf(const tagMpRecord* record) {
    return record->wLength >= 6 ? record->wLine : 0;
}

// Record byte at, or -1 when the record is shorter.
int RecordByte(const tagMpRecord* record, int at) {
    // The offset counts from the start of the record, header included. Bytes are unsigned, so -1
    // cannot be mistaken for a stored value.
    return at < record->wLength ? reinterpret_cast<const BYTE*>(record)[at] : -1;
}

// Texts of the tab list that the factory's titles do not hold.
CString ListText(UINT id) {
    static const struct {
        UINT id;
        LPCWSTR text;
    } kTexts[] = {
        {5799, u"Result"},
        {5800, u"Bits/Tone"},
        {5801, u"SNR/Tone"},
        {7354, u"Noise/Tone"},
        {5802, u"QLN/Tone"},
        {5803, u"HLOG/Tone"},
        {59338, u"Text"},
        {6623, u"Text Pair %d"},
        {6111, u"Graphic Pair %d"},
        {5902, u"RFC2544"},
        {5903, u"RFC Port2>1"},
        {61777, u"FAIL"},
        {5519, u"Test"},
        {59369, u"Results"},
        {59149, u"Bits/Tone"},
        {59490, u"!!! Unknown value !!!"},
    };
    // The local texts win over the factory's titles. An id missing here goes to MpLoadTitle, which
    // returns an empty text for an id it does not hold either.
    for (const auto& t : kTexts)
        if (t.id == id) return t.text;
    return MpLoadTitle(id);
}

// A box label for a tab title: the table's name, "?" for the unnamed
// indexes below room, the fallback text beyond (or without the byte).
CString OverviewLabel(LPCWSTR (*table)(int), int index, int room, UINT fallback) {
    // A negative index is usually RecordByte's -1 for a short record. The range test must come
    // before the table call, which gets no limit of its own.
    if (index < 0 || index >= room) return ListText(fallback);
    LPCWSTR name = table(index);
    return name ? CString(name) : CString(u"?");
}

// Direction 1 has its text in the factory's titles, the other two in ListText's own table.
// Anything else, including the -1 of a missing byte, gives an empty text, which GetPartTitle later
// trims away.
CString RfcPortText(int direction) {
    switch (direction) {
    case 0:
        return ListText(5902);
    case 1:
        return ListText(5867);
    case 2:
        return ListText(5903);
    default:
        return CString();
    }
}

// The u16 at body offset, or -1 outside the body.
int BodyWord(const BYTE* body, int length, long offset) {
    // Both bytes must lie inside the body. The low byte comes first: 0x00 followed by 0x02 gives
    // 512.
    if (offset < 0 || offset + 2 > length) return -1;
    return body[offset] | (body[offset + 1] << 8);
}

// The pages of an older-layout protocol, in tab order, by class and title.
struct OlderPage {
    const char* className;
    UINT title;
};
// The row order is the tab order. The title is also the key by which CreateOlderPage finds the
// class again, so a new row needs a title that no other row uses.
const OlderPage kOlderPages[] = {
    {"CAccess", 7021},
    {"CBChannelDlg", 7022},
    {"CMSNInter", 59306},
    {"CVoltDlg", 7183},
    {"CCfStateDlg4", 7027},
    {"CErrDlg", 7023},
    {"CServiceDlg4", 7024},
    {"CSupplServiceDlg4", 7025},
    {"CBertDlg4", 7026},
    {"CBertDlgG821", 7315},
    {"CBertDlgG826", 59145},
    {"CBert01", 59387},
    {"CX31Dlg", 7028},
    {"CX31Enl", 59761},
    {"CAdslConfig", 59552},
    {"CAdslDynConf", 59797},
    {"CPing", 59436},
    {"CPing02", 59564},
    {"CADSL", 59148},
    {"CADSLRes", 59369},
    {"CADSLTab", 59149},
    {"CADSLTrace", 59338},
    {"CTraceRoute", 59575},
    {"CDownload", 59583},
    {"CUpload", 59853},
    {"CVpiVciScan", 59654},
    {"CAtmPing", 59677},
    {"CAtmBert", 59868},
    {"CStatistics", 59696},
    {"CSHDSL", 59525},
    {"CMPDiagnosticDlg", 59168},
};

} // namespace

int CMeasProtView::RfcDirection(const tagMpRecord* record) const {
    // The port direction is the first body byte of the two-port RFC 2544
    // records, wherever the container version puts the body.
    const CMeasProtDoc* doc = GetDocument();
    // Without a document or container the body is placed as in version 6, the same fallback
    // TabText and GetPartTitle use.
    const CHmp5* c = doc ? doc->m_pContainer : nullptr;
    return RecordByte(record, int(MpBodyOffset(c ? c->GetVersion() : 6)));
}

// Builds the text of a tab from its title id and, for some ids, from bytes of the record. Ids
// without a special case, and the three box titles when there is no overview or no record, get
// their fixed text from ListText.
CString CMeasProtView::TabText(UINT title, const tagMpRecord* record) const {
    // These three titles are replaced by a name looked up through a record byte: byte 4 for
    // interface and virtual line, byte 6 for the service. The numbers 48, 15 and 30 are the table
    // sizes, so index 15 of the services already gives the fallback text.
    if (m_pOverview && record) {
        if (title == 363) return OverviewLabel(MpInterfaceName, RecordByte(record, 4), 48, 59490);
        if (title == 5039) return OverviewLabel(MpServiceName, RecordByte(record, 6), 15, 61777);
        if (title == 5080) return OverviewLabel(MpVirtualLineName, RecordByte(record, 4), 30, 61777);
    }
    if (title == 5867) return RfcPortText(record ? RfcDirection(record) : -1);
    if (title == 6911) {
        // The cable's name: the 26-byte field at the start of the body.
        if (!record || (record->wType & MP_TYPE_MASK) != 455) return CString();
        const CMeasProtDoc* doc = GetDocument();
        const CHmp5* c = doc ? doc->m_pContainer : nullptr;
        size_t bodySize = 0;
        const BYTE* body = MpRecordBody(record, c ? c->GetVersion() : 6, &bodySize);
        // The smaller of the two sizes keeps the read inside a body shorter than the name field.
        return MpAnsiText(body, std::min<size_t>(bodySize, 26));
    }
    if (title == 5678) {
        const WORD type = record ? (record->wType & MP_TYPE_MASK) : 0;
        // Byte 8 counts parts from 0 while the tab shows them from 1, so a stored 0 is shown as 1.
        // A wrong type or a record too short for that byte gives an empty title.
        const int part = record ? RecordByte(record, 8) : -1;
        if ((type != 196 && type != 218) || part < 0) return CString();
        CString text;
        text.Format(ListText(5678), part + 1);
        return text;
    }
    return ListText(title);
}

// Position -1 appends. The title id travels as the item's parameter. Callers in the container
// build push the matching m_aTabs entry right after this call, which keeps both lists in the same
// order; keep the two steps together.
int CMeasProtView::AddTab(UINT title, tagMpRecord* record, int position) {
    const CString text = TabText(title, record);
    if (position == -1) position = m_nTabCount;
    ++m_nTabCount;
    return m_wndTabs.InsertItem(TCIF_TEXT | TCIF_PARAM, position, text, 0, static_cast<LPARAM>(title));
}

// Searches the boxes row by row and returns the first one holding the line. Either output pointer
// may be null, and both stay untouched when nothing is found.
BOOL CMeasProtView::FindLineInOverview(WORD line, int* row, int* column) const {
    if (!m_pOverview) return FALSE;
    for (int r = 0; r < kOverviewRows; ++r)
        for (int c = 0; c < kOverviewSearched; ++c) {
            const int at = kOverviewFirstCell + r * kOverviewRowBytes + c * kOverviewCellBytes;
            // Offsets only grow during the scan, so the first box that does not fit ends the
            // search: no later one can fit.
            if (at + kOverviewCellBytes > m_nOverviewLength) return FALSE;
            WORD box = 0;
            // Boxes are 3 bytes apart, so the line number can sit at an odd address; memcpy reads
            // it without needing alignment.
            std::memcpy(&box, m_pOverview + at, sizeof box);
            if (box == line) {
                if (row) *row = r;
                if (column) *column = c;
                return TRUE;
            }
        }
    return FALSE;
}

bool CMeasProtView::IsLineHidden(WORD line) const {
    int row = 0, col = 0;
    if (!FindLineInOverview(line, &row, &col)) return false;
    // The state byte follows the two bytes of the line number. For row 1, column 2 it is at 41 + 2
    // = 43. The value 1 means hidden; a line without a box counts as visible.
    const int at = kOverviewFirstCell + row * kOverviewRowBytes + col * kOverviewCellBytes + 2;
    return at < m_nOverviewLength && m_pOverview[at] == 1;
}

// Files a record under a group tab, adding the tab when needed. The record ends up in
// m_aGroupPages under its group and tab index, so one tab can gather pages of many records. The
// tab shows the group's title, while the page entry keeps the title and creator of the record's
// own type row.
void CMeasProtView::GroupTab(const tagMpTypeEntry& row, tagMpRecord* record, CHmp5* container) {
    const BYTE g = static_cast<BYTE>(row.nGroup);
    if (g >= MP_GROUP_COUNT) return;
    // This is a reference into the shared group table: bUsed and dwLine are working marks of the
    // current build, which RebuildFromContainer clears beforehand.
    tagMpGroupEntry& group = MpGroupTable()[g];
    const WORD line = LineOf(record);
    int index = 0;
    GroupTabIndex& known = m_aGroupTabIndex[g];
    auto addGroupTab = [&](int i) {
        AddTab(group.nTitle, record, -1);
        m_aTabs.push_back({group.nTitle, record, group.pfnCreate, g, static_cast<BYTE>(i), nullptr});
        // emplace leaves an existing key alone, so a line or direction stays tied to the first tab
        // that was made for it.
        known.byLine.emplace(line, static_cast<BYTE>(i));
        known.byDirection.emplace(RecordByte(record, 6), static_cast<BYTE>(i));
        known.largest = std::max(known.largest, i);
    };
    // Version 5 gets a single tab per group, whatever the line. Its entry carries no record, and
    // the pages all go under index 0.
    if (container->GetVersion() == 5) {
        if (!group.bUsed) {
            AddTab(group.nTitle, record, -1);
            m_aTabs.push_back({group.nTitle, nullptr, group.pfnCreate, g, 0, nullptr});
            group.bUsed = TRUE;
        }
    } else if (!group.bUsed) {
        addGroupTab(0);
        group.bUsed = TRUE;
        // The line of the group's first record is remembered as the owner of tab 0. Later records
        // of that line skip the lookup by line below.
        group.dwLine = line;
    } else {
        if (g == 7) {
            // One tab per port direction (record byte 6).
            auto it = known.byDirection.find(RecordByte(record, 6));
            if (it != known.byDirection.end()) {
                index = it->second;
            } else {
                index = std::max(1, known.largest + 1);
                // The index is stored in one byte. Past 255 the record is left out altogether,
                // since the return also skips the page entry below.
                if (index > 255) return; // no room left in the index byte
                addGroupTab(index);
            }
        }
        if (line != group.dwLine) {
            auto it = known.byLine.find(line);
            if (it != known.byLine.end()) {
                index = it->second;
            } else {
                index = std::max(index, known.largest) + 1;
                if (index > 255) return;
                addGroupTab(index);
            }
        }
    }
    m_aGroupPages[{g, static_cast<BYTE>(index)}].push_back(
        {row.nTitle, record, row.pfnCreate, g, static_cast<BYTE>(index), row.pfnCsv});
}

// Copies bit, SNR and mode values out of the records passing through the rebuild. A body too short
// for its type changes nothing, so earlier values stay; when several records supply the same
// value, the last one wins.
void CMeasProtView::TakeAdslPrintData(const tagMpRecord* record, const BYTE* b, int n) {
    switch (record->wType & MP_TYPE_MASK) {
    case 115:
        // 260 is the 4 leading bytes plus 256 bytes of bits. The SNR cases work the same way: 2 +
        // 1024 = 1026 and 3 + 1024 = 1027.
        if (n >= 260) {
            m_adslPrint.bBitsPresent = 1;
            m_adslPrint.abBitsInfo[0] = b[2];
            m_adslPrint.abBitsInfo[1] = b[3];
            std::memcpy(m_adslPrint.abBits, b + 4, 256);
        }
        break;
    case 91:
        if (n >= 1026) std::memcpy(m_adslPrint.abSnr, b + 2, 1024);
        break;
    case 121:
        if (n >= 1027) std::memcpy(m_adslPrint.abSnr, b + 3, 1024);
        break;
    case 114:
    case 129:
    case 134:
    case 139:
    case 165:
    case 169:
    case 192:
    case 282:
    case 293:
    case 317:
    case 366:
        if (n >= 1) m_adslPrint.nMode = b[0];
        break;
    case 380:
    case 386:
    case 406:
    case 512:
        // In these types the mode is the second body byte, not the first, hence the longer minimum
        // length.
        if (n >= 2) m_adslPrint.nMode = b[1];
        break;
    default:
        break;
    }
}

// Rebuilds the tabs in three passes: collect the records and find the overview, walk the type
// table to make tabs, then give a warning tab to what is left. FALSE means there was no container.
// An empty one shows the "no data" window, leaves the existing tabs alone and still returns TRUE.
BOOL CMeasProtView::RebuildFromContainer(CHmp5* c, LPARAM hint) {
    if (!c) return FALSE;
    if (!c->NextRecord(nullptr)) {
        m_wndCreated.ShowWindow(SW_HIDE);
        m_wndNoData.ShowWindow(SW_SHOW);
        return TRUE;
    }
    m_vecWork.clear();
    // Hint 2 keeps the first tab entry and, further down, leaves out the overview record and the
    // header. Other hints rebuild the lot.
    if (hint == 2 && !m_aTabs.empty()) {
        m_aTabs.resize(1);
    } else {
        // A full build starts from an empty tab control.
        m_aTabs.clear();
        m_wndTabs.DeleteAllItems();
        m_nTabCount = 0;
    }
    m_aGroupPages.clear();
    for (GroupTabIndex& known : m_aGroupTabIndex)
        known = GroupTabIndex();
    // The group table outlives a build. With an old bUsed still set, GroupTab would take a group's
    // first record for a later one and not make tab 0.
    for (UINT g = 0; g < MP_GROUP_COUNT; ++g) {
        MpGroupTable()[g].bUsed = FALSE;
        MpGroupTable()[g].dwLine = 0;
    }
    // The pointer leads into the container's own record memory, so it must not outlive that
    // container. It is cleared first because the new records may hold no overview.
    m_pOverview = nullptr;
    m_nOverviewLength = 0;
    for (BYTE* p = c->NextRecord(nullptr); p; p = c->NextRecord(p)) {
        auto* record = reinterpret_cast<tagMpRecord*>(p);
        // This has to be finished before the type table is walked: tab titles and the test for
        // hidden lines both read the overview. The body follows 6 header bytes, so a record of 6
        // bytes or fewer counts as having none.
        if ((record->wType & MP_TYPE_MASK) == MP_OVERVIEW_TYPE) {
            m_pOverview = record->wLength > 6 ? p + 6 : nullptr;
            m_nOverviewLength = record->wLength > 6 ? static_cast<WORD>(record->wLength - 6) : 0;
            if (hint == 2) continue;
        }
        m_vecWork.push_back(record);
    }
    UpdateData(FALSE);

    MpWalkTypeTable(m_vecWork, c, [&](const tagMpTypeEntry& row, tagMpRecord* r) {
        const WORD line = LineOf(r);
        // Leaving here drops the record entirely: it gets no tab and no page, and its values do
        // not reach the ADSL print data.
        if (c->GetVersion() == 6 && m_pOverview && line != 0 && IsLineHidden(line)) return;
        if ((row.dwType & MP_TYPE_MASK) == MP_INTEROP_TYPE && g_nMPSWOptions == 0) return;
        if (row.nTitle == MP_TITLE_HEADER) {
            // Creating the page takes the header record in; it shows no tab.
            if (row.pfnCreate) delete row.pfnCreate(this, r, nullptr, nullptr);
            return;
        }
        if (row.nGroup == MP_GROUP_OWN_TAB) {
            AddTab(row.nTitle, r, -1);
            m_aTabs.push_back({row.nTitle, r, row.pfnCreate, MP_GROUP_OWN_TAB, 0, row.pfnCsv});
        } else {
            GroupTab(row, r, c);
        }
        size_t n = 0;
        const BYTE* body = MpRecordBody(r, c->GetVersion(), &n);
        TakeAdslPrintData(r, body, static_cast<int>(n));
    });
    // Records still in the work list after the walk are shown with the diagnostic page under the
    // warning title, so they are not lost silently.
    const MpCreatePageFn diagnostic = MpFindCreator("CMPDiagnosticDlg");
    for (tagMpRecord* r : m_vecWork) {
        AddTab(MP_TITLE_WARNING, r, -1);
        m_aTabs.push_back({MP_TITLE_WARNING, r, diagnostic, MP_GROUP_OWN_TAB, 0, nullptr});
    }
    m_vecWork.clear();
    if (hint != 2) HeaderFromContainer(c);
    return TRUE;
}

// Fills the tabs for the older layout. A protocol that is not complete returns FALSE; one without
// a header shows the "no data" window and counts as handled.
BOOL CMeasProtView::RebuildFromProtocol(CMeasureProtocol* p) {
    if (!p || p->GetState() != CMeasureProtocol::STATE_COMPLETE) return FALSE;
    if (!p->HasHeader()) {
        m_wndCreated.ShowWindow(SW_HIDE);
        m_wndNoData.ShowWindow(SW_SHOW);
        return TRUE;
    }
    HeaderFromProtocol(p);
    for (const OlderPage& row : kOlderPages) {
        const MpCreatePageFn create = MpFindClassCreator(row.className);
        if (!create) continue; // its page family is not in this build
        // A page is created just to ask whether it has data, then deleted. It gets four null
        // arguments, so a class listed in kOlderPages must be able to be built without parent or
        // record.
        CMDlgView* page = create(nullptr, nullptr, nullptr, nullptr);
        const BOOL hasData = page && page->HasData(p);
        delete page;
        if (!hasData) continue;
        // The title id stored with the tab is the value CreateOlderPage takes to build the page.
        // No m_aTabs entry is made here.
        m_wndTabs.InsertItem(TCIF_TEXT | TCIF_PARAM, m_nTabCount++, ListText(row.title), 0,
                             static_cast<LPARAM>(row.title));
    }
    return TRUE;
}

// Returns a new page that the caller must take over, or null when the title is not listed or its
// class has no creator.
CMDlgView* CMeasProtView::CreateOlderPage(UINT title) {
    for (const OlderPage& row : kOlderPages)
        if (row.title == title) {
            const MpCreatePageFn create = MpFindClassCreator(row.className);
            return create ? create(nullptr, nullptr, nullptr, nullptr) : nullptr;
        }
    return nullptr;
}

// The first record on the line decides the title. A type missing from the table gives "Test" and
// still returns TRUE; only a line without a record gives "FAIL" and FALSE.
BOOL CMeasProtView::GetLineTitle(CString& title, WORD line) const {
    static const struct {
        WORD type;
        LPCWSTR text;
    } kTitles[] = {
        {257, u"Ping"},         {258, u"Trace- route"}, {259, u"Down- load"},   {263, u"Up- load"},
        {260, u"IPTV"},         {95, u"IPTV- Scan"},    {262, u"IPTV"},         {261, u"MDI"},
        {127, u"VoIP call"},    {274, u"VoIP"},         {268, u"VoIP call"},    {49, u"VPI/VCI Scan"},
        {50, u"ATM Ping"},      {60, u"ATM BERT"},      {174, u"Eth Loop"},     {285, u"Eth Loop"},
        {158, u"PESQ"},         {281, u"IPTV- Scan"},   {297, u"IPTV"},         {296, u"Ping"},
        {299, u"Trace- route"}, {291, u"IPTV- Scan"},   {292, u"VoIP"},         {295, u"IPTV"},
        {304, u"VoD"},          {323, u"Down- load"},   {324, u"VoIP"},         {326, u"Down- load"},
        {327, u"Up- load"},     {328, u"IPTV- Scan"},   {330, u"VoIP call"},    {331, u"VoIP"},
        {358, u"VoIP"},         {359, u"VoIP call"},    {334, u"RFC2544"},      {357, u"RFC 2544"},
        {360, u"RFC 2544"},     {361, u"RFC 2544"},     {373, u"RFC 2544"},     {389, u"Down- load"},
        {390, u"Up- load"},     {388, u"VoIP call"},    {387, u"VoIP"},         {401, u"RFC 2544"},
        {393, u"Down- load"},   {400, u"Up- load"},     {398, u"LTE scan"},     {333, u"Eth Loop"},
        {354, u"Eth Loop"},     {384, u"Eth Loop"},     {409, u"Eth Loop"},     {289, u"Traffic Gen."},
        {332, u"Traffic Gen."}, {355, u"Traffic Gen."}, {383, u"Traffic Gen."}, {405, u"Traffic Gen."},
        {410, u"Traffic Gen."}, {514, u"VoIP"},         {522, u"LTE scan"},     {523, u"Traffic Gen."},
        {524, u"RFC 2544"},     {525, u"VoIP"},         {526, u"Text brows."},  {422, u"Net- scan"},
        {440, u"Eth Loop"},     {441, u"Traffic Gen."}, {446, u"RFC 2544"},     {533, u"IPTV"},
        {534, u"IPTV"},         {454, u"VoIP call"},    {459, u"Eth Loop"},     {460, u"Traffic Gen."},
        {461, u"RFC 2544"},     {468, u"WLAN spec."},   {469, u"Down- load"},   {470, u"Up- load"},
        {473, u"Eth Loop"},     {474, u"Traffic Gen."}, {475, u"RFC 2544"},     {476, u"Down- load"},
        {477, u"Up- load"},     {490, u"Path MTU"},     {498, u"OFF"},          {271, u"VPI/VCI Scan"},
        {270, u"ATM Ping"},     {488, u"Down- load"},   {489, u"Up- load"},     {547, u"Down- load"},
        {543, u"Up- load"},     {548, u"Up- load"},     {503, u"RFC 2544"},     {553, u"Speed- test"},
        {555, u"iPerf Client"}, {577, u"iPerf Client"}, {578, u"TP Formal"},    {597, u"iPerf Client"},
        {600, u"Port- check"},  {604, u"TP Direct"},
    };
    // Adding or removing a title means changing this count too, or the build stops.
    static_assert(std::size(kTitles) == 98);
    CMeasProtDoc* doc = GetDocument();
    CHmp5* c = doc ? doc->m_pContainer : nullptr;
    for (BYTE* p = c ? c->NextRecord(nullptr) : nullptr; p; p = c->NextRecord(p)) {
        auto* record = reinterpret_cast<const tagMpRecord*>(p);
        if (LineOf(record) != line) continue;
        const WORD type = record->wType & MP_TYPE_MASK;
        title = u"Test";
        for (const auto& t : kTitles)
            if (t.type == type) title = t.text;
        return TRUE;
    }
    title = u"FAIL";
    return FALSE;
}

// Builds a part's title in stages: the plain text, a prefix taken from the overview, a rebuild for
// certain ids, then the frame size and the interface name. The rebuild assigns the title afresh,
// so the prefix remains only for ids without a branch of their own.
void CMeasProtView::GetPartTitle(CString& title, UINT id, int* counter, tagMpRecord* r, BYTE group,
                                 int part) {
    title = ListText(id);
    const WORD type = r ? (r->wType & MP_TYPE_MASK) : 0;
    if (m_pOverview && r) {
        CString prefix;
        bool prefixed = true;
        if (group == 4)
            prefix = OverviewLabel(MpVirtualLineName, RecordByte(r, 4), 30, 61777);
        else if (id == 5039)
            prefix = OverviewLabel(MpServiceName, RecordByte(r, 6), 15, 61777);
        else if (group == 7)
            prefix = RfcPortText(RfcDirection(r));
        else
            prefixed = false;
        if (prefixed) {
            title = prefix + u" " + title;
            // The port text can be empty, which would leave a space at the front.
            title.Trim();
        }
    }
    CMeasProtDoc* doc = GetDocument();
    const CHmp5* c = doc ? doc->m_pContainer : nullptr;
    size_t bodySize = 0;
    const BYTE* body = MpRecordBody(r, c ? c->GetVersion() : 6, &bodySize);
    const int bodyLength = static_cast<int>(bodySize);

    // Without a counter from the caller the numbering starts at a local 1. The next branch always
    // starts that way and ignores the counter.
    if (id == 7537) {
        int next = 1;
        title.Format(ListText(7537), MpPairTabNumber(id, r, c, counter ? *counter : next));
    } else if (id == 5557 && r) {
        int next = 1;
        title.Format(ListText(5557), MpPairTabNumber(id, r, c, next));
        // Picks the kind of curve by record type: 339 adds "Bits/Tone", 479 adds "Noise/Tone". Ids
        // 513 and 812 are not among the local texts, so ListText takes them from the factory's
        // titles.
        UINT sub = 0;
        switch (type) {
        case 343:
        case 367:
        case 385:
        case 407:
        case 408:
        case 509:
        case 587:
            sub = 5799;
            break;
        case 339:
        case 428:
        case 429:
        case 436:
        case 494:
        case 519:
            sub = 5800;
            break;
        case 340:
        case 430:
        case 431:
        case 437:
        case 486:
        case 487:
        case 495:
        case 520:
            sub = 5801;
            break;
        case 479:
            sub = 7354;
            break;
        case 341:
        case 432:
            sub = 5802;
            break;
        case 342:
        case 433:
            sub = 5803;
            break;
        case 438:
        case 496:
            sub = 513;
            break;
        case 439:
        case 497:
            sub = 812;
            break;
        case 348:
            sub = 59338;
            break;
        default:
            break;
        }
        // The G.fast pages name their direction on their tabs, and so here.
        if (const UINT tab = MpLinePairDirectionTitle(r))
            title += u" " + MpLoadString(tab);
        else
            title += u" " + (sub ? ListText(sub) : CString());
    } else if (id == 60215 || id == 5106) {
        title = ListText(5031) + u" " + ListText(id);
    } else if (id == 6622) {
        CString detail = ListText(6622);
        // Pair numbers are stored from 0 and shown from 1: a first byte of 0 gives "Text Pair 1",
        // and a second byte of 2 gives "Graphic Pair 3". The length tests come before the bytes
        // are read.
        if (type == 348 && bodyLength >= 1)
            detail.Format(ListText(6623), body[0] + 1);
        else if (type == 36 || type == 74)
            detail = ListText(59338);
        else if ((type == 372 || type == 399 || type == 472) && bodyLength >= 2)
            detail.Format(ListText(6111), body[1] + 1);
        title = ListText(6622) + u" " + detail;
    } else if (id == 6911 || id == 5678) {
        // The cable's name, the echo test's part number: as on the record's tab.
        title = TabText(id, r);
    }

    // RFC 2544 results of several frame sizes: the frame size of the part.
    struct FrameSizes {
        WORD type;
        long first, stride;
    };
    // Each row gives the body offset of part 0's frame size and the distance to the next part's.
    // For type 337, part 2 is read at 41 + 2 * 1400 = 2841.
    static const FrameSizes kFrameSizes[] = {{337, 0x29, 1400}, {353, 0x2A, 1400}, {364, 0x2C, 1500},
                                             {404, 0x6E, 1800}, {507, 0x21, 1800}, {620, 0x22, 2800}};
    if (type == 337) title = ListText(5772);
    for (const FrameSizes& f : kFrameSizes) {
        if (f.type != type) continue;
        // Part -1 stands for what the parts share. For a real part whose size lies beyond the
        // body, BodyWord returns -1 and the title stays without a number.
        if (part == -1) {
            title += u" Common";
        } else if (const int size = BodyWord(body, bodyLength, f.first + static_cast<long>(part) * f.stride);
                   part >= 0 && size >= 0) {
            CString text;
            text.Format(u" %d", size);
            title += text;
        }
    }
    // Unlike the prefixes above, this one does not depend on an overview. It comes last, so the
    // interface name stands in front of the finished title.
    if (type == 287) title = OverviewLabel(MpInterfaceName, RecordByte(r, 4), 48, 59490) + u" " + title;
}
