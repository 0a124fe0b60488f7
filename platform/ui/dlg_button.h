// The layer's own push button and static text classes, used by the
// windows it builds itself (message boxes). Buttons answer WM_GETDLGCODE,
// BM_CLICK, BM_SETSTYLE and BM_GETSTATE and send BN_CLICKED.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

namespace qx::ui {

constexpr const char16_t* kPushButtonClass = u"QxPushButton";
constexpr const char16_t* kStaticTextClass = u"QxStaticText";

// Registers both classes once.
void EnsureOwnControlClasses();

} // namespace qx::ui

#pragma GCC visibility pop
