/*
 * Has qx::gdi write drawing calls straight into a recorder's own vector, and filters such lists by
 * operation or by text.
 */
#include "testkit/drawrecorder.h"

#include "gdi/gdi.h"
#include "ui/ui.h"
#include "win/threads.h"

namespace qx::testkit {

DrawRecorder::DrawRecorder() {
    qx::gdi::RecordDrawCalls(&calls_);
}

DrawRecorder::~DrawRecorder() {
    Stop();
}

// The flag makes a second call do nothing, so the destructor, after an explicit Stop, does not cut
// off a recorder started since.
void DrawRecorder::Stop() {
    if (recording_) qx::gdi::RecordDrawCalls(nullptr);
    recording_ = false;
}

std::vector<DrawCall> RecordPaint(HWND hwnd) {
    if (!IsWindow(hwnd)) return {};
    // Has to run before the recorder exists, or painting already pending would mix into the
    // result.
    UpdateWindow(hwnd);
    DrawRecorder rec;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_NOCHILDREN);
    rec.Stop();
    return rec.Calls();
}

std::vector<DrawCall> CallsOf(const std::vector<DrawCall>& calls, DrawOp op) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::vector<std::u16string> TextsDrawn(const std::vector<DrawCall>& calls) {
    std::vector<std::u16string> out;
    for (const DrawCall& c : calls)
        if (c.op == DrawOp::Text || c.op == DrawOp::TextInRect) out.push_back(c.text);
    return out;
}

DWORD GdiObjectCount() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

} // namespace qx::testkit
