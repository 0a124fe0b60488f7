// The access profile's choice of its IPTV full, scan and video-on-demand
// profile among the profiles of the configuration, by their names.
#include "iptvpages.h"

#include "blocklookups.h"

#include <array>

namespace {

// Offers three profile slots by name and stores the choice in the access profile's block.
// Options() collects the names from the configuration's records, and filling and saving both call
// it, so a cell's text is compared with the names as they stand at that moment. The pages at the
// end differ only in their label and in the record kinds they pass.
constexpr int kSlots = 3;

const IptvProfileKind kFullKinds[] = {{0xfd, 47, 15, true}, {0xda, 47, 24, false}};
// Each entry holds the record id, the offset and width of the name, and whether slots are counted
// in record order. The kind that carries its own slot number stands last, so a counted kind's name
// wins the same slot.
const IptvProfileKind kScanKinds[] = {
    {0xbd, 27, 15, true}, {0xfc, 207, 15, true}, {0xd6, 507, 15, true}, {0xdb, 507, 24, false}};
const IptvProfileKind kVodKinds[] = {{0xf5, 163, 15, true}, {0xfe, 156, 15, true}, {0xd9, 156, 24, false}};

} // namespace

CIptvSelectionPage::CIptvSelectionPage(CWnd* pParent, const char16_t* pszLabel,
                                       std::span<const IptvProfileKind> kinds)
    : CHcfgFillSavePage(pParent), m_pszLabel(pszLabel), m_Kinds(kinds) {}

std::optional<std::vector<CString>> CIptvSelectionPage::Options() {
    bool found = false;
    int running = 0;
    // The name in each slot of each kind; none where no record took it.
    std::vector<std::array<std::optional<CString>, kSlots>> names(m_Kinds.size());
    HcfgForEachRecord(m_pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        for (size_t k = 0; k < m_Kinds.size(); ++k) {
            const IptvProfileKind& kind = m_Kinds[k];
            if (kind.wId != id) continue;
            found = true;
            // Counted kinds share one counter: a 0xbd record followed by a 0xfc record takes slots
            // 0 and 1. The others give their slot in byte 4; a record too short for that gets
            // kSlots, which the next test drops.
            const int slot = kind.bRunning ? running++ : length > 4 ? record[4] : kSlots;
            if (slot < kSlots && kind.nNameAt < length)
                names[k][size_t(slot)] =
                    HcfgFromAnsi(record + kind.nNameAt, std::min(kind.nNameWidth, length - kind.nNameAt));
            break;
        }
        return true;
    });
    if (!found) return std::nullopt;
    std::vector<CString> options;
    for (int slot = 0; slot < kSlots; ++slot) {
        CString text;
        // This text stays where no kind filled the slot, so the list keeps three entries and an
        // option's position equals its slot number.
        text.Format(u"[%d]", slot + 1);
        for (size_t k = 0; k < m_Kinds.size(); ++k)
            if (names[k][size_t(slot)]) {
                text = *names[k][size_t(slot)];
                break;
            }
        options.push_back(text);
    }
    return options;
}

void CIptvSelectionPage::FillGrid() {
    HcfgSetRowCount(m_Grid, 2);
    HcfgSetLabel(m_Grid, 1, m_pszLabel);
    const auto options = Options();
    HcfgFillListChoiceRow(m_Grid, 1, HcfgBlockBytes(m_pBlock), 7, 1, options ? &*options : nullptr);
}

void CIptvSelectionPage::SaveGrid() {
    const auto options = Options();
    // A cell still showing the stored slot keeps it; the first equal name wins.
    HcfgSaveListChoiceRow(m_Grid, 1, HcfgBlockBytes(m_pBlock), 7, 1, options ? &*options : nullptr, false,
                          true);
}

void CIptvSelectionPage::OnEndEditCell(int, int) {
    SaveGrid();
}

CAdslIPTVFull::CAdslIPTVFull(CWnd* pParent) : CIptvSelectionPage(pParent, u"IPTV profile:", kFullKinds) {}
CAdslIPTVScanSel::CAdslIPTVScanSel(CWnd* pParent)
    : CIptvSelectionPage(pParent, u"IPTV scan profile:", kScanKinds) {}
CAdslIPTVSel::CAdslIPTVSel(CWnd* pParent) : CIptvSelectionPage(pParent, u"IPTV profile:", kVodKinds) {}
