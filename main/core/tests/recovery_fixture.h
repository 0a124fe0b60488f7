// The started program with message boxes answered from a queue, and the
// temporary trace files that a recording leaves when the program ends
// without closing it.
#pragma once

#include "trace_fixture.h"

#include <deque>
#include <fstream>

namespace trace_test {

// Message boxes answered from a queue (IDOK when it is empty); each text is
// kept in startup_test::Boxes().
inline std::deque<int>& Answers() {
    static std::deque<int> answers;
    return answers;
}
inline int AnswerFromQueue(HWND, LPCWSTR text, LPCWSTR, UINT) {
    startup_test::Boxes().push_back(text ? text : u"");
    if (Answers().empty()) return IDOK;
    const int a = Answers().front();
    Answers().pop_front();
    return a;
}

// Message boxes kept with the window that owns them (so the one in front),
// answered from the same queue.
struct OwnedBox {
    HWND owner;
    std::u16string text;
};
inline std::vector<OwnedBox>& OwnedBoxes() {
    static std::vector<OwnedBox> boxes;
    return boxes;
}
inline int RecordOwnedBox(HWND owner, LPCWSTR text, LPCWSTR, UINT) {
    OwnedBoxes().push_back({owner, text ? text : u""});
    if (Answers().empty()) return IDOK;
    const int a = Answers().front();
    Answers().pop_front();
    return a;
}

class AnsweredFixture : public TraceFixture {
protected:
    void SetUp() override {
        TraceFixture::SetUp();
        Answers().clear();
        qx::SetMessageBoxHandler(AnswerFromQueue);
    }
};

// A recording left by a crash: its header says "not closed" (no marker
// table offset, no record count).
inline fs::path LeaveRecording(const fs::path& dir, const char* name, int records) {
    const fs::path path = dir / name;
    std::vector<trace_files::Rec> recs;
    for (int i = 0; i < records; ++i)
        recs.push_back({STRACE_DCH_TN, {BYTE(i), BYTE(i >> 8)}});
    if (!trace_files::Write(path, recs)) return {};
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const char zeros[8] = {};
    f.seekp(offsetof(STraceFileHeader, qwMarkers));
    f.write(zeros, 8);
    f.seekp(offsetof(STraceFileHeader, dwRecords));
    f.write(zeros, 4);
    return path;
}

} // namespace trace_test
