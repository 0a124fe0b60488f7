// The root and group pages and the copy-profile dialog belong to the
// editor's dialogs, which are not built yet: until they are, roots and
// groups show an empty pane and the profile copy ends as if cancelled.
#include "hcfgtreenode.h"
#include "profilecopy.h"

CHcfgNodeDialog* HcfgCreateConfigPage(CWnd* /*pParent*/, CHxcfgConfigWrap* /*pConfig*/) {
    return nullptr;
}

CHcfgNodeDialog* HcfgCreateGroupPage(CWnd* /*pParent*/, const CString& /*name*/,
                                     CHcfgNodeList* /*pChildren*/) {
    return nullptr;
}

namespace {
INT_PTR NoCopyProfileDialog(CWnd*, WORD&, int&, int&, const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>&) {
    return IDCANCEL;
}
} // namespace

HcfgCopyProfileDialogFn HcfgCopyProfileDialog = &NoCopyProfileDialog;
