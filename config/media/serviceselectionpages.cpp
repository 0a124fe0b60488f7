// The service selections of an access profile: the virtual-line profile
// that carries each service, and the access's VoIP profile, by name.
#include "iptvpages.h"

#include "blocklookups.h"

#include <algorithm>

namespace {

const ServiceNameRules kFirstLayout{0xf9, 0x0f, 0x11, 20, false, false, false};
const ServiceNameRules kSecondLayout{0xf9, 0x0f, 0x11, 20, true, false, true};
const ServiceNameRules kSecondLayoutVod{0xf9, 0x0f, 0x11, 20, true, true, true};
const ServiceNameRules kVoipProfiles{0xa0, 0x12, 0x23, 10, true, false, true};

const char16_t kNotDedicatedText[] = u"Not dedicated";
// Pair k of the block sits at 7 + 2 * k: first the profile index, then a byte that is 0 when the
// pair is unused.
constexpr int kPairAt = 7;
constexpr int kIptvRows = 4;

} // namespace

ServiceNames FindServiceNames(const CHxcfgConfigWrap* pConfig, const ServiceNameRules& rules) {
    const int slots = rules.nSlots;
    // An empty optional means that no record named the slot, which is not the same as a record
    // with an empty name; the first gets a placeholder at the end, the second stays empty.
    std::vector<std::optional<CString>> taken(size_t(std::max(slots, 0)));
    int seen = 0, next = 0;
    bool any = false;
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        if (HcfgRecordId(record, length) != rules.wContainer) return true;
        const WORD sub = HcfgRecordSubId(record, length);
        const bool isShort = sub == rules.wShortId;
        if (!isShort && sub != rules.wLongId) return true;
        any = true;
        const int width = isShort ? 15 : 24;
        // The name is cut at the end of the record: a short record of 12 bytes gives at most 5
        // bytes of name instead of 15. With 7 bytes or fewer the name is empty, yet the record can
        // still take a slot.
        const CString name = length > 7 ? HcfgFromAnsi(record + 7, std::min(width, length - 7)) : CString();
        int slot = -1;
        if (!rules.bLongByIndex) {
            slot = next < slots ? next++ : -1; // the next free slot
        } else if (isShort) {
            // A short record is placed by the running count of records, a long one by the index in
            // its byte 4; a place past the last slot becomes -1 and the name is dropped.
            slot = seen < slots ? seen : -1;
        } else if (rules.bCountShortOnly || seen < slots) {
            slot = record[4] < slots ? record[4] : -1;
        }
        // With bCountShortOnly, long records do not move the count, so a short record after one
        // long record takes slot 0; without it, slot 1.
        if (isShort || !rules.bCountShortOnly) ++seen;
        if (slot >= 0) taken[size_t(slot)] = name;
        return true;
    });
    ServiceNames out;
    // Depending on the rules, one matching record is enough, or slot 0 must have been named. The
    // names below are filled in either way, so callers test bFound before using them.
    out.bFound = rules.bFoundByAny ? any : !taken.empty() && taken.front().has_value();
    for (int i = 0; i < slots; ++i) {
        CString placeholder;
        placeholder.Format(u"[%d]", i + 1);
        out.names.push_back(taken[size_t(i)] ? *taken[size_t(i)] : placeholder);
    }
    return out;
}

CServiceSelectionPage::CServiceSelectionPage(CWnd* pParent, const ServiceNameRules& rules, int nProfiles,
                                             bool bIptv)
    : CHcfgFillSavePage(pParent), m_Rules(rules), m_nProfiles(nProfiles), m_bIptv(bIptv) {}

std::vector<CString> CServiceSelectionPage::Options(const ServiceNames& names) const {
    std::vector<CString> options;
    for (int i = 0; i < m_nProfiles; ++i) {
        CString text;
        text.Format(u"Virtual profile %d", i + 1);
        options.push_back(names.bFound && size_t(i) < names.names.size() ? names.names[size_t(i)] : text);
    }
    options.push_back(kNotDedicatedText);
    return options;
}

void CServiceSelectionPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::vector<CString> options = Options(FindServiceNames(m_pConfig, m_Rules));
    const int rows = m_bIptv ? kIptvRows : 1;
    HcfgSetRowCount(m_Grid, 1 + rows);
    for (int row = 1; row <= rows; ++row) {
        CString label(u"Virtual line:");
        if (m_bIptv && row == 1) label = u"IGMP VL:";
        if (m_bIptv && row > 1) label.Format(u"MVL %d:", row - 1);
        HcfgSetLabel(m_Grid, row, label);
        const int at = kPairAt + 2 * (row - 1);
        if (!bytes.Has(at, 2)) {
            HcfgAbsentCell(m_Grid, row);
            continue;
        }
        const int index = bytes.pData[at];
        // With 10 profiles the pair 3, 1 selects entry 3, the pair 3, 0 selects Not dedicated at
        // 10, and an index of 12 selects nothing, used or not.
        const int selected = index < m_nProfiles ? (bytes.pData[at + 1] ? index : m_nProfiles) : -1;
        HcfgFillListCell(m_Grid, row, options, selected);
    }
}

// Returns false just when Not dedicated was picked, which tells the single-row save to leave the
// remaining pairs alone; an untouched cell or an unknown text counts as true.
bool CServiceSelectionPage::SavePair(int row, int offset, const ServiceNames& names) {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // An untouched cell (or an empty one) keeps the pair.
    if (!bytes.Has(offset, 2) || !HcfgCellEdited(m_Grid, row)) return true;
    BYTE& index = bytes.pData[offset];
    BYTE& used = bytes.pData[offset + 1];
    const CString text = HcfgCellText(m_Grid, row);
    HcfgRememberCell(m_Grid, row);
    if (text == kNotDedicatedText) {
        used = 0;
        return false;
    }
    if (text.IsEmpty()) return true;
    // The picked entry: equal names are told apart by their place.
    const int found = HcfgFindCellText(m_Grid, row, Options(names));
    if (found < 0 || found >= m_nProfiles || (names.bFound && size_t(found) >= names.names.size()))
        return true;
    index = BYTE(found);
    used = 1;
    return true;
}

void CServiceSelectionPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const ServiceNames names = FindServiceNames(m_pConfig, m_Rules);
    // The pairs are put in order only when a selection was edited.
    if (!HcfgAnyCellEdited(m_Grid, 1, m_Grid.GetRowCount())) return;
    if (!m_bIptv) {
        if (!SavePair(1, kPairAt, names) || !bytes.Has(kPairAt, 1)) return;
        // The profiles not chosen, in ascending order, as unused pairs.
        const int chosen = bytes.pData[kPairAt];
        int index = 0;
        for (int pair = 0; pair < m_nProfiles - 1; ++pair, ++index) {
            // Skips the chosen profile: with 10 profiles and index 3 chosen, the nine pairs after
            // the first get 0, 1, 2, 4 and so on up to 9, so each index occurs once in the block.
            if (index == chosen) ++index;
            HcfgSetField(bytes, kPairAt + 2 + 2 * pair, 1, DWORD(index));
            HcfgSetField(bytes, kPairAt + 3 + 2 * pair, 1, 0);
        }
        return;
    }
    for (int row = 1; row <= kIptvRows; ++row)
        SavePair(row, kPairAt + 2 * (row - 1), names);
    // Unused pairs get the indices no other pair has, in ascending order.
    std::vector<int> unused(static_cast<size_t>(m_nProfiles));
    for (int i = 0; i < m_nProfiles; ++i)
        unused[size_t(i)] = i;
    // Goes front to back and takes an index out of the list when it reaches the used pair holding
    // it. With 10 profiles and the used pairs 2 and 0 in front, the remaining pairs get 1, 3, 4
    // and so on up to 9.
    for (int pair = 0; pair < m_nProfiles; ++pair) {
        const int at = kPairAt + 2 * pair;
        if (!bytes.Has(at, 2)) break;
        if (bytes.pData[at + 1] == 0) {
            if (unused.empty()) continue;
            bytes.pData[at] = BYTE(unused.front());
            unused.erase(unused.begin());
        } else {
            std::erase(unused, int(bytes.pData[at]));
        }
    }
}

void CServiceSelectionPage::OnEndEditCell(int, int) {
    if (m_bIptv) {
        // Ranks the cells before the save, so the pairs are stored in the order the ranking leaves
        // in the grid.
        HcfgApplyRankedList(
            m_Grid, {.nFirstRow = 1, .nRows = kIptvRows, .pszNone = kNotDedicatedText, .nGapFrom = 1});
        m_Grid.Invalidate();
    }
    SaveGrid();
}

// The first-layout pages offer 10 profiles while their rules collect 20 slots, so Options uses the
// first ten names and drops the rest.
CServiceData::CServiceData(CWnd* pParent) : CServiceSelectionPage(pParent, kFirstLayout, 10, false) {}
CServiceVoIP::CServiceVoIP(CWnd* pParent) : CServiceSelectionPage(pParent, kFirstLayout, 10, false) {}
CServiceVoD::CServiceVoD(CWnd* pParent) : CServiceSelectionPage(pParent, kFirstLayout, 10, false) {}
CServiceIPTV::CServiceIPTV(CWnd* pParent) : CServiceSelectionPage(pParent, kFirstLayout, 10, true) {}
CServiceData02::CServiceData02(CWnd* pParent) : CServiceSelectionPage(pParent, kSecondLayout, 20, false) {}
CServiceVoIP02::CServiceVoIP02(CWnd* pParent) : CServiceSelectionPage(pParent, kSecondLayout, 20, false) {}
CServiceVoD02::CServiceVoD02(CWnd* pParent) : CServiceSelectionPage(pParent, kSecondLayoutVod, 20, false) {}
CServiceIPTV02::CServiceIPTV02(CWnd* pParent) : CServiceSelectionPage(pParent, kSecondLayout, 20, true) {}

CAdslVoIPSel::CAdslVoIPSel(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CAdslVoIPSel::FillGrid() {
    HcfgSetRowCount(m_Grid, 2);
    HcfgSetLabel(m_Grid, 1, u"VoIP profile:");
    const ServiceNames names = FindServiceNames(m_pConfig, kVoipProfiles);
    HcfgFillListChoiceRow(m_Grid, 1, HcfgBlockBytes(m_pBlock), kPairAt, 1,
                          names.bFound ? &names.names : nullptr);
}

void CAdslVoIPSel::SaveGrid() {
    const ServiceNames names = FindServiceNames(m_pConfig, kVoipProfiles);
    // Without names the typed number's low 8 bits minus 1; no range check.
    HcfgSaveListChoiceRow(m_Grid, 1, HcfgBlockBytes(m_pBlock), kPairAt, 1,
                          names.bFound ? &names.names : nullptr, false, true);
}

void CAdslVoIPSel::OnEndEditCell(int, int) {
    SaveGrid();
}
