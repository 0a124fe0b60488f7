// Cursor steps of the graph pages inside the line-result container. A graph
// page family registers its step under its class name; the container finds
// the class of a page by its record type (or, for the combined graph page,
// by its run-time class "CGraphs").
#pragma once

#include "measprotview.h"

#pragma GCC visibility push(default)

void MpRegisterPageCursorStep(const char* pageClass, MpCursorStepFn step);
// Null while no family has registered the class.
MpCursorStepFn MpFindPageCursorStep(const char* pageClass);
// The graph page class of a record type, or null for a type without one.
const char* MpCursorPageClassOfType(WORD type);

// Test aid: registers a step for the object's lifetime.
class MpScopedPageCursorStep {
public:
    MpScopedPageCursorStep(const char* pageClass, MpCursorStepFn step);
    ~MpScopedPageCursorStep();
    MpScopedPageCursorStep(const MpScopedPageCursorStep&) = delete;
    MpScopedPageCursorStep& operator=(const MpScopedPageCursorStep&) = delete;

private:
    const char* m_pszClass;
    MpCursorStepFn m_pfnSaved;
};

#define MP_PAGE_CURSOR_STEP(cls, step)                                                                       \
    static const bool MP_BO_CONCAT(mp_cursorStep_, __COUNTER__) = (MpRegisterPageCursorStep(#cls, step), true)

#pragma GCC visibility pop
