// The root and group pages belong to the editor's dialogs, which are not
// built yet: until they are, roots and groups show an empty pane.
#include "hcfgtreenode.h"

CHcfgNodeDialog* HcfgCreateConfigPage(CWnd* /*pParent*/, CHxcfgConfigWrap* /*pConfig*/) {
    return nullptr;
}

CHcfgNodeDialog* HcfgCreateGroupPage(CWnd* /*pParent*/, const CString& /*name*/,
                                     CHcfgNodeList* /*pChildren*/) {
    return nullptr;
}
