// PESQ test pages: the older one-setting blocks, and the configuration
// block whose mask byte picks its rows, the parties named from the last
// call-number list and the last destination table of the configuration.
#include "mediapages.h"

namespace {

const HcfgOption kPesqModes[] = {{u"Zodov loop", 0}, {u"Send", 1}};

const HcfgRow kPesqModeRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"PESQ mode:", .nOffset = 4, .options = kPesqModes}};
// The limit of 24 characters is one below the field width of 25, so even a full-length number
// leaves one byte of the field over.
const HcfgRow kAnalogRows[] = {{.kind = HcfgRowKind::Text,
                                .pszLabel = u"Call number POTS:",
                                .nOffset = 4,
                                .nWidth = 25,
                                .text = HcfgText::ZeroFilled,
                                .nMaxChars = 24}};
const HcfgRow kBriRows[] = {{.kind = HcfgRowKind::Text,
                             .pszLabel = u"Call number ISDN:",
                             .nOffset = 4,
                             .nWidth = 25,
                             .text = HcfgText::ZeroFilled,
                             .nMaxChars = 24}};
const HcfgRow kVoipNoRows[] = {{.kind = HcfgRowKind::Text,
                                .pszLabel = u"VoIP destination:",
                                .nOffset = 4,
                                .nWidth = 50,
                                .nMaxChars = 49}};
const HcfgLength kVoipNoLength[] = {{u"VoIP destination:", 49}};

const WORD kCallNumberIds[] = {0xCB};
// Entry k starts at 4 + 25 * k, so the tenth one starts at 229 and ends before 254. A name may
// fill its whole entry, which is why the size and the name width are equal.
const HcfgNameList kCallNumbers{.ids = kCallNumberIds,
                                .bLastRecord = true,
                                .nFirstEntry = 4,
                                .nEntrySize = 25,
                                .nNameWidth = 25,
                                .nEntries = 10,
                                .pszNumbered = u"ZODOV No. %d"};
const WORD kPesqDestinationIds[] = {0xB0, 0x125, 0x153};

} // namespace

CPesqMode::CPesqMode(CWnd* pParent) : CHcfgRowTablePage(pParent, kPesqModeRows) {}
CPesqVoipNo::CPesqVoipNo(CWnd* pParent) : CHcfgRowTablePage(pParent, kVoipNoRows, {}, kVoipNoLength) {}

CPesqCallNumberPage::CPesqCallNumberPage(CWnd* pParent, std::span<const HcfgRow> rows)
    : CHcfgRowTablePage(pParent, rows) {}

void CPesqCallNumberPage::OnEndEditCell(int nRow, int nCol) {
    // Only the digits of the edited number stay; a longer number is cut by the save.
    MediaKeepDigits(m_Grid, nRow, false);
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CPesqAnalogNo::CPesqAnalogNo(CWnd* pParent) : CPesqCallNumberPage(pParent, kAnalogRows) {}
CPesqBriNo::CPesqBriNo(CWnd* pParent) : CPesqCallNumberPage(pParent, kBriRows) {}

// The rows live in the object, not in a static table, because the last one points at this page's
// own m_Destinations.list. Each row is tied to one bit of the mask byte at offset 4: a mask of
// 0x0A, for example, picks the POTS number and the VoIP destination, whose values stay at 6 and 8
// whichever other rows are shown.
CPesq::CPesq(CWnd* pParent)
    : CHcfgRowTablePage(pParent, {}), m_PesqRows{
                                          {.kind = HcfgRowKind::Choice,
                                           .pszLabel = u"PESQ mode:",
                                           .nOffset = 5,
                                           .options = kPesqModes,
                                           .show = {.nOffset = 4, .bMask = 0x01}},
                                          {.kind = HcfgRowKind::NameList,
                                           .pszLabel = u"Call number POTS:",
                                           .nOffset = 6,
                                           .show = {.nOffset = 4, .bMask = 0x02},
                                           .pNames = &kCallNumbers},
                                          {.kind = HcfgRowKind::NameList,
                                           .pszLabel = u"Call number ISDN:",
                                           .nOffset = 7,
                                           .show = {.nOffset = 4, .bMask = 0x04},
                                           .pNames = &kCallNumbers},
                                          {.kind = HcfgRowKind::NameList,
                                           .pszLabel = u"VoIP destination:",
                                           .nOffset = 8,
                                           .show = {.nOffset = 4, .bMask = 0x08},
                                           .pNames = &m_Destinations.list},
                                      } {
    // Set in the body, since m_PesqRows does not exist yet while the base class is being
    // constructed.
    m_Rows = m_PesqRows;
}

void MediaDestinations::Find(const CHxcfgConfigWrap* pConfig, bool bLast, const char16_t* pszNumbered,
                             int nWithout) {
    // The table's id decides the layout: 0xb0 entries from offset 5, the
    // others from 4; 100 entries in 0x153.
    const auto found = HcfgFindNameListRecord(pConfig, {.ids = kPesqDestinationIds, .bLastRecord = bLast});
    // Has to come before the list is built: list.ids points at this member and the layout depends
    // on its value. Because of that pointer, a copy of the object would still refer to the wId of
    // the original.
    wId = found ? HcfgRecordId(found->first, found->second) : WORD(0);
    // A record with id 0x125 gives 10 entries from offset 4. Without a table the id span is empty
    // and the caller's nWithout becomes the entry count.
    list = {.ids = std::span<const WORD>(&wId, found ? 1 : 0),
            .bLastRecord = bLast,
            .nFirstEntry = wId == 0xB0 ? 5 : 4,
            .nEntrySize = 50,
            .nNameWidth = 50,
            .nEntries = !found         ? nWithout
                        : wId == 0x153 ? 100
                                       : 10,
            .pszNumbered = pszNumbered};
}

void CPesq::FindDestinations() {
    m_Destinations.Find(m_pConfig, true, u"VoIP No. %d", 10);
}

void CPesq::FillGrid() {
    // The VoIP row reads its names through a pointer to m_Destinations.list, so the list has to be
    // current before the base walks the rows.
    FindDestinations();
    CHcfgRowTablePage::FillGrid();
}

void CPesq::SaveGrid() {
    // Looked up again, so the save matches names against the table the configuration holds at that
    // moment, not the one seen by the last fill.
    FindDestinations();
    CHcfgRowTablePage::SaveGrid();
}
