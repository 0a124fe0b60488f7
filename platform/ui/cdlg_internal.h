// Shared by the common dialogs' sources: the extended error, and the control
// messages they send from the controls' own headers.
#pragma once

#include "ui/commdlg.h"
#include "ui/controls.h"

namespace qx::cdlg {

void SetExtendedError(DWORD code);

} // namespace qx::cdlg

