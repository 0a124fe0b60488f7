// Resources, dialogs, menus, message boxes and the clipboard (included by
// windows.h).
#pragma once
#pragma GCC visibility push(default)

#include "ui/res_tables.h"
#include "ui/res_api.h"
#include "ui/res_menu.h"
#include "ui/dlg_api.h"
#include "ui/dlg_msgbox.h"
#include "display/clipboard.h"

#pragma GCC visibility pop
