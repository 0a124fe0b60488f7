// The simulator program in its remote demonstration mode, as a person tries
// the remote program with it: a separate testersim process on a
// pseudo-terminal under its own COM number, reached through the real
// QXSerial. It identifies itself, takes remote mode and answers every key
// with another display.
#include "remote_fixture.h"
#include "remotepanel.h"

#include "simprocess.h"
#include "win/comm_map.h"

#include <string>

namespace simdemo_test {
namespace {

// The band events of one key's picture, their payloads joined.
Bytes PictureAfter(EventRecorder& events, size_t doneBefore) {
    Bytes picture;
    size_t done = 0;
    for (const SeenEvent& e : events.All()) {
        if (e.event == LINK_EV_MONO_DONE && ++done > doneBefore) break;
        if (e.event == LINK_EV_MONO_BAND && done == doneBefore)
            picture.insert(picture.end(), e.payload.begin(), e.payload.end());
    }
    return picture;
}

TEST(SimulatorDemo, RemoteDemoIdentifiesItselfAndAnswersEveryKeyWithAnotherDisplay) {
    const struct {
        const char* display;
        const char* type;
        DWORD pictureDone; // the event that ends one key's answer
    } cases[] = {
        {"led", "0x24", LINK_EV_MONO_DONE},
        {"text", "0x25", LINK_EV_MONO_DONE},
        {"color", "0x3B", LINK_EV_COLOR_DATA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const DWORD com = NextTestComPort();
        testersim::SimProcess demo;
        ASSERT_TRUE(demo.Start({std::string(QX_TEST_BIN_DIR) + "/testersim", "--remote", "--type", c.type,
                                "--display", c.display, "--com", std::to_string(com)}));
        EXPECT_EQ(demo.Line().rfind("port /dev/", 0), 0u);
        ASSERT_EQ(demo.Line(), "COM" + std::to_string(com));

        EventRecorder events;
        auto link = std::make_unique<CZodovComm>(int(com), nullptr, 0, nullptr, 3);
        link->SetEventCallback(EventRecorder::OnEvent, events.User());
        // The tester comes up by itself, identifies itself and takes remote mode.
        ASSERT_TRUE(events.WaitEvent(LINK_EV_REMOTE, 1, 10000));
        ASSERT_TRUE(events.WaitEvent(LINK_EV_IDENTITY));
        EXPECT_TRUE(link->IsRemoteOn());
        const Bytes identity = events.OfEvent(LINK_EV_IDENTITY).front().payload;
        ASSERT_EQ(identity.size(), size_t(LINK_IDENTITY_SIZE));
        EXPECT_EQ(DeviceTypeOfIdentity(identity.data()), int(strtoul(c.type, nullptr, 0)));

        for (BYTE key : {0x31, 0x32}) {
            const size_t before = events.OfEvent(c.pictureDone).size();
            const BYTE press[] = {0, 5, key};
            ASSERT_TRUE(link->SendRecord(0xFD, press, 3));
            ASSERT_TRUE(events.WaitEvent(c.pictureDone, before + 1, 10000)) << int(key);
        }
        if (c.pictureDone == LINK_EV_MONO_DONE) {
            // A text line and a LED for each key, and two pictures that differ.
            EXPECT_EQ(events.OfEvent(LINK_EV_TEXT_LINES).size(), 2u);
            EXPECT_EQ(events.OfEvent(LINK_EV_LEDS).size(), 2u);
            const Bytes first = PictureAfter(events, 0), second = PictureAfter(events, 1);
            EXPECT_FALSE(first.empty());
            EXPECT_NE(first, second);
        }
        link.reset();
        EXPECT_EQ(demo.Stop(), 0);
        // The simulator took its COM number away again.
        EXPECT_FALSE(qx::RemoveComPort(com));
    }
}

} // namespace
} // namespace simdemo_test
