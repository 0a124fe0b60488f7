// What the VDSL tests share beside the result-page fixture: the nested
// containers reached as a user reaches them.
#pragma once

#include "result_pages.h"
#include "tabcontainers.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vdsltest {

// The whole CSV export of a version-6 protocol of the records, written to
// file as the view's command writes it, read back as text.
std::u16string ExportProtocolCsv(const std::vector<viewerhost::Bytes>& records, const std::filesystem::path& file);

// The texts of a tab control's tabs.
std::vector<std::u16string> TabTitles(CTabCtrl& tabs);

// The container's tab of that title clicked as a user does; the page then
// shown, or null.
CMDlgView* ClickTab(CMpTabContainer* container, const std::u16string& title, int nth = 0);

// The process's time zone is UTC while it lives, so that local times are
// the same on every machine.
class UtcTimeZone {
public:
    UtcTimeZone();
    ~UtcTimeZone();
    UtcTimeZone(const UtcTimeZone&) = delete;
    UtcTimeZone& operator=(const UtcTimeZone&) = delete;

private:
    std::string m_saved;
    bool m_hadZone;
};

class VdslPages : public viewerhost::ResultPages {
protected:
    // "Line Result", then its tab of that title (e.g. "Line Pair1", "Trace");
    // the container shown, or null.
    CXdslTabContainer* SelectContainer(const std::u16string& title, int nth = 0);
    // The container's tab of that title clicked; the page shown, or null.
    CMDlgView* SelectSubTab(CXdslTabContainer* container, const std::u16string& title, int nth = 0);
    // Both steps.
    CMDlgView* SelectPage(const std::u16string& container, const std::u16string& tab, int nth = 0);
};

} // namespace vdsltest
