// The pages of roots and groups, as the tree's nodes create them.
#include "hcfgnodeconfigdialog.h"
#include "hcfgnodegroupdialog.h"
#include "hcfgtreenode.h"

namespace {

// Creates the page's window; a page whose window cannot be made is deleted.
template <class TPage> CHcfgNodeDialog* CreatedOrNull(TPage* page, CWnd* pParent) {
    if (page->Create(TPage::IDD, pParent)) return page;
    delete page;
    return nullptr;
}

} // namespace

CHcfgNodeDialog* HcfgCreateConfigPage(CWnd* pParent, CHxcfgConfigWrap* pConfig) {
    auto* page = new CHcfgNodeConfigDialog(pParent);
    page->m_pConfig = pConfig;
    return CreatedOrNull(page, pParent);
}

CHcfgNodeDialog* HcfgCreateGroupPage(CWnd* pParent, const CString& name, CHcfgNodeList* pChildren) {
    auto* page = new CHcfgNodeGroupDialog(pParent, name);
    page->m_pChildren = pChildren;
    return CreatedOrNull(page, pParent);
}
