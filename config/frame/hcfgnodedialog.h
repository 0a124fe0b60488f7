// The page bases as the block-type registry sees them: CHcfgNodeDialog is
// any page of the editor's right pane; CHcfgRbrcNodeDialog is a page bound
// to one configuration block, holding the three references its creator sets
// after construction and before the window exists. A page reads them from
// its dialog initialisation on and never frees them.
#pragma once

#include <afxwin.h>

#include "mfc/dialog.h"

struct tagSTF_RUBRIC;
class CHxcfgConfigWrap;
struct CONFIG_FEATURE_FLAGS;

class CHcfgNodeDialog : public CDialog {
public:
    CHcfgNodeDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}
};

class CHcfgRbrcNodeDialog : public CHcfgNodeDialog {
public:
    using CHcfgNodeDialog::CHcfgNodeDialog;

    tagSTF_RUBRIC* m_pBlock = nullptr;        // the block, inside the working copy
    CHxcfgConfigWrap* m_pConfig = nullptr;    // that working copy
    CONFIG_FEATURE_FLAGS* m_pFlags = nullptr; // the tree's feature flags
};
