// Drawing calls for tests: what a window drew during one paint, with the
// arguments and the pen, brush and font in effect, so that a test checks
// axis labels and pens without comparing pixels; and the number of GDI
// objects the process holds, so that a test proves painting and printing
// leave none behind.
//
//   auto calls = qx::testkit::RecordPaint(graph);
//   EXPECT_EQ(qx::testkit::TextsDrawn(calls), (std::vector<std::u16string>{u"0", u"10 ms"}));
//   for (const auto& c : qx::testkit::CallsOf(calls, qx::gdi::DrawOp::LineTo))
//       EXPECT_EQ(c.pen.lopnColor, RGB(255, 0, 0));
//
//   DWORD before = qx::testkit::GdiObjectCount();
//   qx::testkit::RecordPaint(grid);
//   EXPECT_EQ(qx::testkit::GdiObjectCount(), before);
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_record.h"
#include "ui/messages.h"

#include <string>
#include <vector>

namespace qx::testkit {

using qx::gdi::DrawCall;
using qx::gdi::DrawOp;

// Records the drawing calls this thread makes while the object lives (or
// until Stop). Recorders do not nest: a new one takes over.
class DrawRecorder {
public:
    DrawRecorder();
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;
    void Stop();
    const std::vector<DrawCall>& Calls() const { return calls_; }

private:
    std::vector<DrawCall> calls_;
    bool recording_ = true;
};

// Paints the window now as if all of it had been invalidated (background
// erase included; its child windows are not painted) and returns the
// drawing calls made meanwhile, in order. What was waiting to be painted is
// painted first, unrecorded.
std::vector<DrawCall> RecordPaint(HWND hwnd);

// The calls of one operation.
std::vector<DrawCall> CallsOf(const std::vector<DrawCall>& calls, DrawOp op);
// The texts of TextOut, ExtTextOut and DrawText calls, in order.
std::vector<std::u16string> TextsDrawn(const std::vector<DrawCall>& calls);

// GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS).
DWORD GdiObjectCount();

} // namespace qx::testkit

#pragma GCC visibility pop
