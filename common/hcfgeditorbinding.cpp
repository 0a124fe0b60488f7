/*
 * Loads the editor library, checks its version and fills the five export pointers in one chain, so
 * a failing step leaves later pointers unbound.
 */
#include "hcfgeditorbinding.h"

static_assert(HCFG_INTERFACE_VERSION == QX_SUITE_VERSION, "the editor speaks the suite's interface version");

BOOL CHxCfgDLL::Load() {
    return LoadLibrary(u"hcfg.dll") && CheckVersion(QX_SUITE_VERSION) && BindExport(Version, "Version") &&
           BindExport(HcfgCreateDlg, "HcfgCreateDlg") && BindExport(HcfgDestroyDlg, "HcfgDestroyDlg") &&
           BindExport(HcfgDoModal, "HcfgDoModal") && BindExport(HcfgSetCurrentConfig, "HcfgSetCurrentConfig");
}
