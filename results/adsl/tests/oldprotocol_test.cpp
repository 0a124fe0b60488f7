// An older protocol file with typed blocks: it becomes a version-5
// container whose records hold each block from record byte 4, and the line
// result page reads them there.
#include "adsl_host.h"

#include "adslpage.h"
#include "adslresource.h"

#include <gtest/gtest.h>

namespace oldprotocol_test {
namespace {

using viewerhost::Bytes;
using viewerhost::OldBlock;

class AdslOldProtocol : public viewerhost::ResultPages {};

TEST_F(AdslOldProtocol, Type25AndType63BlocksEachShowTheirPage) {
    // Block bytes from 1 on (byte 0 is the type): header at 1, status at 28
    // (25) or 30 (63).
    Bytes rest25(197, 0);
    rest25[0] = 3; // configured mode: G.Lite
    rest25[1] = 2; // own number "47"
    rest25[2] = '4';
    rest25[3] = '7';
    rest25[27] = 1;  // synchronised
    rest25[29] = 12; // activation seconds
    rest25[30] = 2;  // detected mode: ANSI T1.413
    Bytes rest63(425, 0);
    rest63[0] = 13;
    rest63[1] = 255; // no target margin
    rest63[2] = 1;
    rest63[29] = 0;  // not synchronised
    rest63[30] = 40; // forced silence
    ASSERT_NE(
        OpenFile(viewerhost::OldBlockProtocolFile({OldBlock(25, 198, rest25), OldBlock(63, 426, rest63)})),
        nullptr);
    ASSERT_NE(doc->m_pContainer, nullptr);
    EXPECT_EQ(doc->m_pContainer->GetVersion(), 5);

    auto* first = dynamic_cast<CADSL*>(SelectInGroup(u"Line Result", 25));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strConfiguredMode, CString(u"G.Lite"));
    EXPECT_EQ(first->m_strOwnNumber, CString(u"47"));
    EXPECT_EQ(first->m_strSync, CString(u"Ok"));
    EXPECT_EQ(first->m_strActivation, CString(u"12 Sec."));
    EXPECT_EQ(first->m_strDetectedMode, CString(u"ANSI T1.413"));
    EXPECT_EQ(first->m_strTargetMargin, CString(u"-"));
    EXPECT_FALSE(PageVisible(first, IDC_ADSL_EVALUATION_GRID));
    EXPECT_FALSE(PageVisible(first, IDC_ADSL_CAUSE_LABEL));

    auto* second = dynamic_cast<CADSL*>(SelectInGroup(u"Line Result", 63));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_strConfiguredMode, CString(u"ADSL ITU-T G.992.1 Annex A"));
    EXPECT_EQ(second->m_strShutdown, CString(u"Orderly"));
    EXPECT_FALSE(PageVisible(second, IDC_ADSL_TARGET_MARGIN_LABEL));
    EXPECT_EQ(second->m_strSync, CString(u"Failed"));
    EXPECT_EQ(second->m_strCause, CString(u"Forced silence"));
    EXPECT_FALSE(PageVisible(second, IDC_ADSL_EVALUATION_GRID));
}

} // namespace
} // namespace oldprotocol_test
