// The drawing calls' side of call recording (internal): each recorded call
// opens a scope with what it was asked; the scope adds the call to the
// thread's list when one is set and the call is not made from inside
// another recorded call.
#pragma once

#include "gdi/gdi_internal.h"
#include "gdi/gdi_record.h"

#include <initializer_list>

namespace qx::gdi {

class RecordScope {
public:
    RecordScope(DrawOp op, HDC dc, std::initializer_list<POINT> points = {});
    ~RecordScope();
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;

    // The call being recorded, or null when it is not.
    DrawCall* Call() { return call_; }
    void AddPoints(const POINT* pts, size_t count);
    void SetText(const char16_t* text, size_t count);

private:
    DrawCall* call_ = nullptr;
};

// Describes an object as LOGPEN, LOGBRUSH or LOGFONTW would.
LOGPEN DescribePen(const Pen& pen);
LOGBRUSH DescribeBrush(const Brush& brush);

} // namespace qx::gdi
