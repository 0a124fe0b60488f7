#include "accessviewpages.h"

#include "rubricpagecreator.h"

#include "ui/res_tables.h"

namespace {

// Every page shows its block as the unknown-block page does.
#define ACCESS_VIEW_PAGE(cls, templateId) QX_DIALOG(templateId, kBlockBytesPage);
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE

} // namespace

#define ACCESS_VIEW_PAGE(cls, templateId) HCFG_RUBRIC_PAGE(cls)
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE
