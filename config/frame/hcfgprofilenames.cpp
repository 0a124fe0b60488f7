/*
 * Finds the name a configuration block holds for its profile and falls back to a numbered title.
 * HcfgRenamedProfile asks NameField where a block of that kind keeps the name, then
 * HcfgProfileName reads it through HcfgNameFromBlock and judges whether it can be shown. A width
 * of 0 means "no name here" all the way through.
 */
#include "hcfgprofilenames.h"

#include "hcfgframeresource.h"
#include "hcfgpagehelpers.h"

#include <algorithm>

namespace {

// Where a block of that kind names its profile: {offset, width}, or {0, 0}.
std::pair<int, int> NameField(HcfgProfileKind kind, const tagSTF_RUBRIC* pBlock) {
    const WORD id = pBlock->wBlockId;
    const WORD subId = RubricBlockWord(pBlock, 5);
    // The kind decides which block ids count, so a block of another kind ends at {0, 0} even if it
    // holds a name. The same sub-id can mean different widths: 0x11 is a name only for virtual
    // lines.
    switch (kind) {
    case HcfgProfileKind::Access:
        if (id != RUBRIC_ACCESS_PROFILE) break;
        if (subId == 0x01) return {9, 15};
        if (subId == 0x80) return {9, 24};
        break;
    case HcfgProfileKind::Voip:
        if (id == 0xae) return {98, 15};
        if (id == 0xbb) return {148, 15};
        if (id == 0xc0) return {150, 15};
        if (id != RUBRIC_VOIP_PROFILE) break;
        if (subId == 0x12) return {7, 15};
        if (subId == 0x23) return {7, 24};
        break;
    case HcfgProfileKind::VirtualLine:
        if (id != RUBRIC_VIRTUAL_LINE) break;
        if (subId == 0x0f) return {7, 15};
        if (subId == 0x11) return {7, 24};
        break;
    case HcfgProfileKind::Rfc2544:
        if (id == RUBRIC_RFC2544_PROFILE && subId == 0x05) return {7, 24};
        break;
    }
    return {0, 0};
}

} // namespace

CString HcfgNameFromBlock(const tagSTF_RUBRIC* pBlock, int offset, int width) {
    // The name is cut at the block's end: a wLength of 20 with offset 9 and width 15 leaves 11
    // bytes. An offset past the end leaves 0. The block must not be null; HcfgProfileName checks
    // that first.
    const int avail = std::clamp((int)pBlock->wLength - offset, 0, width);
    const char* text = reinterpret_cast<const char*>(pBlock) + offset;
    const int length = (int)(std::find(text, text + avail, '\0') - text);
    WCHAR wide[64] = {};
    // At most 63 characters are converted, so the last element of the buffer stays zero. A
    // conversion that fails gives 0 and thus an empty name.
    const int n = length ? MultiByteToWideChar(CP_ACP, 0, text, length, wide, 63) : 0;
    CString name(wide, std::clamp(n, 0, 63));
    name.TrimRight();
    return name;
}

CString HcfgProfileName(const tagSTF_RUBRIC* pBlock, int offset, int width, const CString& fallback) {
    if (!pBlock || width <= 0) return fallback;
    const CString name = HcfgNameFromBlock(pBlock, offset, width);
    // One such character is enough to keep the whole name. The range 0x7f to 0xa0 also rules out
    // the no-break space.
    const auto readable = [](WCHAR c) { return c > u' ' && !(c >= 0x7f && c <= 0xa0); };
    const LPCWSTR chars = name;
    return std::any_of(chars, chars + name.GetLength(), readable) ? name : fallback;
}

std::optional<CString> HcfgRenamedProfile(HcfgProfileKind kind, int index, const tagSTF_RUBRIC* pBlock) {
    // A null block gets width 0 like a block without a name, so Access keeps its text and the
    // other kinds get their numbered title: index 0 becomes "Voip Profile 1".
    const auto [offset, width] = pBlock ? NameField(kind, pBlock) : std::pair<int, int>{0, 0};
    switch (kind) {
    case HcfgProfileKind::Access:
        // Without a name block the group keeps its text.
        if (!width) return std::nullopt;
        return HcfgProfileName(pBlock, offset, width,
                               FormatNumbered(Loaded(IDS_HCFG_ACCESS_PROFILE_N), index + 1));
    case HcfgProfileKind::Voip:
        return HcfgProfileName(pBlock, offset, width, FormatNumbered(u"Voip Profile %d", index + 1));
    case HcfgProfileKind::VirtualLine:
        return HcfgProfileName(pBlock, offset, width, FormatNumbered(u"VL Profile %d", index + 1));
    case HcfgProfileKind::Rfc2544:
        return HcfgProfileName(pBlock, offset, width, FormatNumbered(u"Rfc Profile %d", index + 1));
    }
    return std::nullopt;
}
