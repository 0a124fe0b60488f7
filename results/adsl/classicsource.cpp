/*
 * Picks the data and type word that a classic page decodes. While an older protocol is set, the
 * page's own record is not consulted, even if that protocol holds none of the six types.
 */
#include "classicsource.h"

#include "../isdn/isdnpage.h"

AdslClassicSource AdslClassicPageSource(const CMDlgView& page) {
    AdslClassicSource source;
    if (const CMeasureProtocol* old = CMDlgView::s_pMeasureProtocol) {
        for (WORD type : {23, 25, 29, 35, 41, 63}) {
            source.data = IsdnOldTypeData(old, type);
            if (source.data.data) {
                source.type = type;
                return source;
            }
        }
        return {};
    }
    if (!page.m_pContainer || !page.m_pRecord) return source;
    source.type = IsdnWholeType(page.m_pRecord);
    source.data = source.type <= 87 ? IsdnRecordBody(page.m_pRecord, 5) : IsdnPageRecordBody(page);
    return source;
}
