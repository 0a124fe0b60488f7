#include "accessviewpages.h"

#include "rubricpagecreator.h"

#include "ui/res_tables.h"

namespace {

// The unknown-block page's layout: caption line, "Content:", the view.
const qx::DialogItem kViewPageItems[] = {
    qx::LText(u"", CAccessViewPage::IDC_CAPTION, 4, 18, 247, 8),
    qx::LText(u"Content:", IDC_STATIC, 4, 35, 44, 8),
    qx::Control(u"", CAccessViewPage::IDC_HEXVIEW, HEXEDIT_CLASSNAME, WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0,
                47, 239, 122),
};
const qx::DialogTemplate kViewPage{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 264,
    .cy = 169,
    .items = kViewPageItems,
};

#define ACCESS_VIEW_PAGE(cls, templateId) QX_DIALOG(templateId, kViewPage);
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE

} // namespace

#define ACCESS_VIEW_PAGE(cls, templateId) HCFG_RUBRIC_PAGE(cls)
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE
