// A recording of the simulated card that numbered records reach as a
// link's thread delivers them, with the message boxes kept with the window
// in front of which they stood.
#pragma once

#include "recovery_fixture.h"

#include <thread>

namespace trace_test {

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
