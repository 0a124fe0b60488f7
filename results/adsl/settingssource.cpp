/*
 * Locates the settings bytes for a page and their type word. A static older protocol, when set,
 * decides alone, with no fallback to the page's record.
 */
#include "settingssource.h"

#include "hmp5.h"
#include "mdlgview.h"

#include <algorithm>

bool AdslSettingsSource(const CMDlgView& page, std::initializer_list<WORD> oldTypes,
                        std::initializer_list<WORD> versionedTypes, IpBytes& body, WORD& wholeType) {
    if (const CMeasureProtocol* old = CMDlgView::s_pMeasureProtocol) {
        for (WORD type : oldTypes) {
            // The order of oldTypes is the priority, since the first block with data ends the
            // search.
            body = IpOldBlock(old, type);
            if (body.data) {
                wholeType = type;
                return true;
            }
        }
        return false;
    }
    if (!page.m_pContainer || !page.m_pRecord) return false;
    wholeType = IpWholeType(page.m_pRecord);
    const bool versioned =
        std::find(versionedTypes.begin(), versionedTypes.end(), wholeType) != versionedTypes.end();
    body = versioned ? IpRecordBody(page.m_pRecord, page.m_pContainer->GetVersion())
                     : IpRecordData4(page.m_pRecord);
    return true;
}
