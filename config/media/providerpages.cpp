// VoIP provider lists (main-table blocks in four layouts) and the provider
// page of a VoIP profile, which offers the providers the image's list marks
// as selectable. Each list layout has its own offer marks.
#include "mediapages.h"

#include <optional>
#include <vector>

namespace {

constexpr const char16_t* kManually = u"Manually";
constexpr DWORD kNoProvider = 255;
// A list entry is a pair of bytes: the provider value at 4 + 2 * k and one of these states at 5 +
// 2 * k.
constexpr BYTE kStateEndsList = 0, kStateChosen = 1, kStateHidden = 2, kStateOffered = 4;

// Here and in the tables below each value equals its row index, apart from the closing Not used
// row, and ProviderText and the list pages index by value on that ground. A new provider therefore
// goes just before the last row with the next number. The last row must stay last, as FillGrid
// leaves it out by position.
const HcfgOption kProviders1[] = {
    {kManually, 0}, {u"DTAG", 1},    {u"DTAG BNG", 2}, {u"Telekom Austria", 3}, {u"Vodafone", 4},
    {u"1&1", 5},    {u"Sipgate", 6}, {u"tarvo", 7},    {u"tarvo (extern)", 8},  {kHcfgNotUsed, kNoProvider},
};
const HcfgOption kProviders2[] = {
    {kManually, 0},
    {u"DTAG", 1},
    {u"DTAG BNG", 2},
    {u"Telekom Austria", 3},
    {u"Vodafone", 4},
    {u"1&1", 5},
    {u"Sipgate", 6},
    {u"tarvo", 7},
    {u"tarvo (extern)", 8},
    {u"DTAG SIP trunk", 9},
    {kHcfgNotUsed, kNoProvider},
};
#define HCFG_PROVIDERS_3                                                                                     \
    {kManually, 0}, {u"DTAG", 1}, {u"DTAG BNG", 2}, {u"A1 B-VoIP", 3}, {u"Vodafone", 4}, {u"1&1", 5},        \
        {u"Sipgate", 6}, {u"tarvo", 7}, {u"tarvo (extern)", 8}, {u"DTAG SIP trunk", 9},                      \
        {u"A1 Siptrunk", 10}, {u"Versatel WIA-Gate", 11}, {u"AgfeoTel", 12}, {                               \
        u"EWE", 13                                                                                           \
    }
const HcfgOption kProviders3[] = {HCFG_PROVIDERS_3, {kHcfgNotUsed, kNoProvider}};
const HcfgOption kProviders4[] = {HCFG_PROVIDERS_3, {u"DTAG Company Flex", 14}, {kHcfgNotUsed, kNoProvider}};
#undef HCFG_PROVIDERS_3

// Row 0 and the last row ("Not used") are offered from the start.
HcfgOfferMarks g_Marks1(kProviders1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
// One flag per table row, so a longer table needs a longer list. The object lives as long as the
// program, and FillGrid sets marks without clearing them, so providers marked for one block are
// still offered at the next fill.
HcfgOfferMarks g_Marks2(kProviders2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
HcfgOfferMarks g_Marks3(kProviders3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
HcfgOfferMarks g_Marks4(kProviders4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});

// The text of a provider value: the value is the table's row index.
std::optional<CString> ProviderText(std::span<const HcfgOption> table, DWORD value) {
    // The value 255 of Not used lies past the end of each table and gives no text, although the
    // table has a row for it.
    if (value >= table.size()) return std::nullopt;
    return CString(table[value].pszText);
}

struct ListLayout {
    WORD wId;
    int nEntries;
};
// The order matters: the plain form of the provider page passes just the first element, 0x11D. The
// entry counts are the same as those given to the four list pages.
const ListLayout kProviderListLayouts[] = {{0x11D, 9}, {0x12B, 10}, {0x13E, 14}, {0x14C, 15}};

// The provider list the provider page reads: the first record of the ids,
// its entries that lie inside it.
struct FoundList {
    const BYTE* pRecord = nullptr;
    int nLength = 0;
    int nEntries = 0;
};
FoundList FindList(const CHxcfgConfigWrap* pConfig, std::span<const ListLayout> layouts) {
    FoundList found;
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        for (const ListLayout& layout : layouts)
            if (layout.wId == id) {
                // The layout's count is cut to the pairs that fit: a 0x12B record of 14 bytes has
                // (14 - 4) / 2 = 5 entries, not 10. An odd byte at the end is dropped, and a
                // record too short for a pair gives 0 or less, which ends the loops over the
                // entries at once.
                found = {record, length, std::min(layout.nEntries, (length - 4) / 2)};
                return false;
            }
        return true;
    });
    return found;
}

// The options of the provider row: entries offered (state 1 or 4), as texts and values.
std::vector<std::pair<CString, DWORD>> OfferedProviders(const FoundList& list,
                                                        std::span<const HcfgOption> table) {
    std::vector<std::pair<CString, DWORD>> offered;
    for (int k = 0; k < list.nEntries; ++k) {
        const BYTE state = list.pRecord[5 + 2 * k];
        const auto text = ProviderText(table, list.pRecord[4 + 2 * k]);
        // The text must be there before the table is indexed with the same byte, since a missing
        // text is the sign of a value past the end. Offers keep the order of the list, and a
        // provider listed twice appears twice.
        if ((state == kStateChosen || state == kStateOffered) && text)
            offered.emplace_back(*text, table[list.pRecord[4 + 2 * k]].dwValue);
    }
    return offered;
}

const HcfgRow kSwitchRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Account data query:", .nOffset = 8, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Use TR-069 Data:", .nOffset = 9, .options = kHcfgOffOn},
};

} // namespace

// ---- provider lists ------------------------------------------------------------------------------

CVoipProviderListPage::CVoipProviderListPage(CWnd* pParent, int nEntries, HcfgOfferMarks& marks,
                                             bool bByPosition)
    : CHcfgFillSavePage(pParent), m_nEntries(nEntries), m_Marks(marks), m_bByPosition(bByPosition) {}

void CVoipProviderListPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::span<const HcfgOption> table = m_Marks.Options();
    auto has = [&](int k) { return bytes.Has(4 + 2 * k, 2); };
    for (int k = 0; k < m_nEntries && has(k); ++k) {
        if (bytes.pData[5 + 2 * k] == kStateHidden) continue;
        // The first list layout marks the table row at the entry's own position, whatever value is
        // stored; the others mark the stored value, and the size test skips 255.
        if (m_bByPosition)
            m_Marks.MarkPosition(k, true);
        else if (bytes.pData[4 + 2 * k] < table.size())
            m_Marks.MarkValue(table[bytes.pData[4 + 2 * k]].dwValue, true);
    }
    // The options: the marked providers, then "Not used".
    std::vector<CString> options;
    std::vector<DWORD> values;
    // Row 0, Manually, is left out because it belongs to the fixed first grid row, and the last
    // table row because Not used is added separately below.
    for (size_t i = 1; i + 1 < table.size() && int(i) < m_nEntries; ++i)
        if (m_Marks.Offered(i)) {
            options.emplace_back(table[i].pszText);
            values.push_back(table[i].dwValue);
        }
    if (!m_bByPosition || m_Marks.Offered(table.size() - 1)) {
        options.emplace_back(kHcfgNotUsed);
        values.push_back(kNoProvider);
    }

    m_Grid.SetRowCount(2);
    // m_RowEntries[r] is the list entry shown in grid row r + 1. The two part ways once an entry
    // is hidden: with entry 1 hidden, entry 2 stands in grid row 2. SaveGrid finds its way back
    // through this map.
    m_RowEntries.assign(1, 0);
    HcfgSetLabel(m_Grid, 1, u"1. VoIP Provider:");
    HcfgPlainCell(m_Grid, 1);
    HcfgShowText(m_Grid, 1, kManually);
    HcfgSetReadOnly(m_Grid, 1);
    for (int k = 1; k < m_nEntries && has(k); ++k) {
        const BYTE state = bytes.pData[5 + 2 * k];
        if (m_bByPosition ? !m_Marks.Offered(size_t(k)) : state == kStateHidden) continue;
        const int row = m_Grid.GetRowCount();
        m_Grid.SetRowCount(row + 1);
        m_RowEntries.push_back(k);
        CString label;
        label.Format(u"%d. VoIP Provider:", row);
        HcfgSetLabel(m_Grid, row, label);
        int selected = -1;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == bytes.pData[4 + 2 * k]) selected = int(i);
        HcfgFillListCell(m_Grid, row, options, selected);
        // The entry that ends the list is still shown, as Not used, which leaves one free row for
        // adding a provider; nothing after it is drawn.
        if (state == kStateEndsList) {
            HcfgShowText(m_Grid, row, kHcfgNotUsed);
            break;
        }
    }
}

void CVoipProviderListPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::span<const HcfgOption> table = m_Marks.Options();
    // Each edited row goes back into the entry the fill showed in it;
    // hidden entries and untouched rows keep their bytes.
    for (size_t r = 0; r < m_RowEntries.size() && int(r) + 1 < m_Grid.GetRowCount(); ++r) {
        const int k = m_RowEntries[r];
        if (!bytes.Has(4 + 2 * k, 2)) return;
        BYTE& value = bytes.pData[4 + 2 * k];
        BYTE& state = bytes.pData[5 + 2 * k];
        if (!HcfgCellEdited(m_Grid, int(r) + 1)) continue;
        HcfgRememberCell(m_Grid, int(r) + 1);
        const CString text = HcfgCellText(m_Grid, int(r) + 1);
        for (const HcfgOption& option : table)
            if (!text.IsEmpty() && text == option.pszText) {
                value = BYTE(option.dwValue);
                if (state == kStateEndsList) state = kStateChosen;
            }
        // When Not used was picked, the lines above have stored 255 and may have raised the state
        // from 0 to 1. The loop below begins at k itself, so it sets that state back to 0 as well.
        if (value != kNoProvider) continue;
        // "Not used" ends the list: chosen entries from here on are cleared.
        for (int later = k; later < m_nEntries && bytes.Has(5 + 2 * later, 1); ++later)
            if (bytes.pData[5 + 2 * later] == kStateChosen) bytes.pData[5 + 2 * later] = kStateEndsList;
        return;
    }
}

void CVoipProviderListPage::OnEndEditCell(int nRow, int) {
    if (nRow >= 1 && nRow < m_Grid.GetRowCount())
        HcfgApplyRankedList(m_Grid, {.nFirstRow = 1, .nRows = m_nEntries, .pszNone = kHcfgNotUsed});
    HcfgApplyRankedList(m_Grid,
                        {.nFirstRow = 1, .nRows = 1, .pszNone = kHcfgNotUsed, .pszDefault = kManually});
    // The save must come first: it needs the row map of the last fill, and the refill draws from
    // the block, where an unsaved edit would be lost. The refill is needed because an edit can end
    // the list or open another row.
    SaveGrid();
    Refill();
}

CVoipProviderList::CVoipProviderList(CWnd* pParent) : CVoipProviderListPage(pParent, 9, g_Marks1, true) {}
CVoipProviderList02::CVoipProviderList02(CWnd* pParent)
    : CVoipProviderListPage(pParent, 10, g_Marks2, false) {}
CVoipProviderList03::CVoipProviderList03(CWnd* pParent)
    : CVoipProviderListPage(pParent, 14, g_Marks3, false) {}
CVoipProviderList04::CVoipProviderList04(CWnd* pParent)
    : CVoipProviderListPage(pParent, 15, g_Marks4, false) {}

// ---- the provider of a VoIP profile ------------------------------------------------------------

CVoipProviderCfg::CVoipProviderCfg(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// The first list of the page's layouts and the table its texts come from.
bool CVoipProviderCfg::Extended() {
    return HcfgGetField(HcfgBlockBytes(m_pBlock), 5, 2) != 0x2F;
}

void CVoipProviderCfg::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const bool extended = Extended();
    const bool tr069 = HcfgGetField(bytes, 5, 2) == 0x3E;
    // Counted with row 0: 0x2F has the provider alone (2), 0x3E adds both switches (4), and other
    // values add one (3).
    HcfgSetRowCount(m_Grid, !extended ? 2 : tr069 ? 4 : 3);
    const FoundList list =
        extended ? FindList(m_pConfig, kProviderListLayouts) : FindList(m_pConfig, {kProviderListLayouts, 1});
    // Table 4 serves each of the four layouts, as its values 0 to 14 cover theirs; a 0x11D list
    // read here shows value 3 with the text of table 4.
    const auto offered = OfferedProviders(list, extended ? std::span<const HcfgOption>(kProviders4)
                                                         : std::span<const HcfgOption>(kProviders1));
    HcfgSetLabel(m_Grid, 1, u"Provider:");
    if (!bytes.Has(7, 1)) {
        HcfgAbsentCell(m_Grid, 1);
    } else {
        std::vector<CString> texts;
        int selected = -1;
        for (const auto& [text, value] : offered) {
            if (value == bytes.pData[7]) selected = int(texts.size());
            texts.push_back(text);
        }
        HcfgFillListCell(m_Grid, 1, texts, selected);
    }
    if (!extended) return;
    int row = 2;
    HcfgFillRows({m_Grid, bytes, m_pConfig, CString(), m_pFlags}, std::span(kSwitchRows, tr069 ? 2 : 1),
                 &row);
}

void CVoipProviderCfg::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const bool extended = Extended();
    const bool tr069 = HcfgGetField(bytes, 5, 2) == 0x3E;
    const FoundList list =
        extended ? FindList(m_pConfig, kProviderListLayouts) : FindList(m_pConfig, {kProviderListLayouts, 1});
    const std::span<const HcfgOption> table =
        extended ? std::span<const HcfgOption>(kProviders4) : std::span<const HcfgOption>(kProviders1);
    const CString text = HcfgCellText(m_Grid, 1);
    // An untouched cell, an empty one, or one still showing the stored provider, keeps it.
    if (bytes.Has(7, 1) && !text.IsEmpty() && HcfgCellEdited(m_Grid, 1) &&
        ProviderText(table, bytes.pData[7]) != std::optional<CString>(text))
        for (int k = 0; k < list.nEntries; ++k) {
            // The text is looked for among the list's own entries, whatever their state, and a
            // text found in none leaves the byte unchanged. A match also proves that the value is
            // inside the table, so it may serve as index.
            const BYTE value = list.pRecord[4 + 2 * k];
            if (ProviderText(table, value) == std::optional<CString>(text))
                bytes.pData[7] = BYTE(table[value].dwValue);
        }
    if (!extended) return;
    int row = 2;
    HcfgSaveRows({m_Grid, bytes, m_pConfig, CString(), m_pFlags}, std::span(kSwitchRows, tr069 ? 2 : 1),
                 &row);
}

void CVoipProviderCfg::OnEndEditCell(int, int) {
    SaveGrid();
}
