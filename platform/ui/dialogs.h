// Resources, dialogs, menus and message boxes (included by windows.h).
#pragma once

#include "ui/res_tables.h"
#include "ui/res_api.h"
#include "ui/res_menu.h"
#include "ui/dlg_api.h"
#include "ui/dlg_msgbox.h"
#include "display/clipboard.h"
