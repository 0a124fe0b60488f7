/*
 * Helpers that let the VDSL tests drive the viewer as a user would and read back what it writes.
 * The page selectors all end in ClickTab, which finds a tab by title, clicks it and returns the
 * page then active; a step that fails yields null, which the next step passes on. The CSV export
 * runs without any page, from records packed into a container in memory.
 */
#include "vdsl_host.h"

#include "hmp5.h"
#include "mpcsvexport.h"

#include <testkit/testkit.h>

#include <cstdlib>
#include <ctime>

namespace vdsltest {

// A failure comes back as a short text instead of an error, so a caller looking for a table in it
// finds none.
std::u16string ExportProtocolCsv(const std::vector<viewerhost::Bytes>& records, const std::filesystem::path& file) {
    const viewerhost::Bytes hmp = viewerhost::HmpFile(6, records);
    CHmp5 container;
    if (!container.LoadFromMemory(hmp.data(), hmp.size())) return u"not loaded";
    if (!MpExportProtocolCsvFile(CString(file.u16string().c_str()), &container, MpCsvHeader{}, {}))
        return u"not written";
    const viewerhost::Bytes bytes = viewerhost::ReadFile(file);
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

// The old value is copied before setenv, which may invalidate the pointer getenv returned.
UtcTimeZone::UtcTimeZone() : m_hadZone(std::getenv("TZ") != nullptr) {
    if (m_hadZone) m_saved = std::getenv("TZ");
    setenv("TZ", "UTC", 1);
    tzset();
}

UtcTimeZone::~UtcTimeZone() {
    if (m_hadZone)
        setenv("TZ", m_saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

std::vector<std::u16string> TabTitles(CTabCtrl& tabs) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        WCHAR text[128] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // One element fewer than the zeroed buffer, so the text stays terminated.
        item.cchTextMax = 127;
        tabs.GetItem(i, &item);
        texts.emplace_back(reinterpret_cast<const char16_t*>(text));
    }
    return texts;
}

CMDlgView* ClickTab(CMpTabContainer* container, const std::u16string& title, int nth) {
    if (!container) return nullptr;
    const std::vector<std::u16string> texts = TabTitles(container->m_wndTabs);
    for (size_t i = 0; i < texts.size(); ++i) {
        // nth counts from zero and drops only on matching titles: with 1, the first match is
        // skipped and the second clicked.
        if (texts[i] != title || nth-- > 0) continue;
        CRect item;
        if (!container->m_wndTabs.GetItemRect(int(i), &item)) return nullptr;
        qx::testkit::ClickAt(container->m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
        qx::testkit::Pump();
        return container->m_pActivePage;
    }
    return nullptr;
}

CXdslTabContainer* VdslPages::SelectContainer(const std::u16string& title, int nth) {
    auto* group = dynamic_cast<CMpTabContainer*>(SelectTab(u"Line Result"));
    return dynamic_cast<CXdslTabContainer*>(ClickTab(group, title, nth));
}

CMDlgView* VdslPages::SelectSubTab(CXdslTabContainer* container, const std::u16string& title, int nth) {
    return ClickTab(container, title, nth);
}

// nth picks among equal sub tabs, not among containers.
CMDlgView* VdslPages::SelectPage(const std::u16string& container, const std::u16string& tab, int nth) {
    return SelectSubTab(SelectContainer(container), tab, nth);
}

} // namespace vdsltest
