// MFC with windows.
#pragma once

#if __has_include("afx.h")
#include "afx.h"
#endif
#if __has_include("mfc/sync.h")
#include "mfc/sync.h"
#endif
#if __has_include("mfc/afxres.h")
#include "mfc/afxres.h"
#endif
#if __has_include("mfc/geometry.h")
#include "mfc/geometry.h"
#endif
#if __has_include("mfc/cmdtarget.h")
#include "mfc/cmdtarget.h"
#endif
#if __has_include("mfc/wnd.h")
#include "mfc/wnd.h"
#endif
#if __has_include("mfc/gdiobj.h")
#include "mfc/gdiobj.h"
#endif
#if __has_include("mfc/menu.h")
#include "mfc/menu.h"
#endif
#if __has_include("mfc/cmdline.h")
#include "mfc/cmdline.h"
#endif
#if __has_include("mfc/winapp.h")
#include "mfc/winapp.h"
#endif
#if __has_include("mfc/dialog.h")
#include "mfc/dialog.h"
#endif
#if __has_include("mfc/ddx.h")
#include "mfc/ddx.h"
#endif
#if __has_include("mfc/ctrl_button.h")
#include "mfc/ctrl_button.h"
#endif
#if __has_include("mfc/ctrl_static.h")
#include "mfc/ctrl_static.h"
#endif
#if __has_include("mfc/ctrl_edit.h")
#include "mfc/ctrl_edit.h"
#endif
#if __has_include("mfc/ctrl_listbox.h")
#include "mfc/ctrl_listbox.h"
#endif
#if __has_include("mfc/ctrl_checklist.h")
#include "mfc/ctrl_checklist.h"
#endif
#if __has_include("mfc/ctrl_combo.h")
#include "mfc/ctrl_combo.h"
#endif
#if __has_include("mfc/ctrl_scrollbar.h")
#include "mfc/ctrl_scrollbar.h"
#endif
#if __has_include("mfc/doc_document.h")
#include "mfc/doc_document.h"
#endif
#if __has_include("mfc/doc_template.h")
#include "mfc/doc_template.h"
#endif
#if __has_include("mfc/doc_manager.h")
#include "mfc/doc_manager.h"
#endif
#if __has_include("mfc/view_view.h")
#include "mfc/view_view.h"
#endif
#if __has_include("mfc/frame_wnd.h")
#include "mfc/frame_wnd.h"
#endif
#if __has_include("mfc/frame_mdi.h")
#include "mfc/frame_mdi.h"
#endif
#if __has_include("mfc/view_scroll.h")
#include "mfc/view_scroll.h"
#endif
#if __has_include("mfc/dll_modules.h")
#include "mfc/dll_modules.h"
#endif
