// A recording of the simulated card that numbered records reach as a
// link's thread delivers them, with the message boxes kept with the window
// in front of which they stood.
#pragma once

#include "recovery_fixture.h"

#include <thread>

namespace trace_test {

// The numbers of the numbered records among records (record k carries k in
// its two data bytes).
inline std::vector<int> Numbers(const std::vector<trace_files::Rec>& records) {
    std::vector<int> out;
    for (const auto& r : records)
        if (r.type == STRACE_DCH_TN && r.data.size() == 2) out.push_back(r.data[0] | r.data[1] << 8);
    return out;
}

// from, from + 1, ..., to - 1.
inline std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int k = from; k < to; ++k)
        out.push_back(k);
    return out;
}

inline bool Has(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

class NumberedRecordingFixture : public AnsweredFixture {
protected:
    static constexpr DEVICE_ID kNumberedCard = CardId(0, 0, 1);

    void SetUp() override {
        AnsweredFixture::SetUp();
        OwnedBoxes().clear();
        qx::SetMessageBoxHandler(RecordOwnedBox);
    }
    // The numbered records 'from' to 'to' - 1 (record k carries k in its
    // two data bytes) as a link's thread delivers them.
    void Send(int from, int to) {
        std::thread link([&] {
            for (int k = from; k < to; ++k)
                Deliver(Record(kNumberedCard, STRACE_DCH_TN, {BYTE(k), BYTE(k >> 8)}));
        });
        link.join();
        qx::testkit::Pump();
    }
    // A recording of the card whose automatic-save folder is folder.
    CTraceMDIDoc* StartRecordingIn(const fs::path& folder) {
        PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(folder) + u"\\");
        return StartRecordingCard();
    }
};

} // namespace trace_test
