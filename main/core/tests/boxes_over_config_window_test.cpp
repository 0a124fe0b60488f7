// The tester's configuration window ("Gestión de Configuración"), which the
// frame owns and which locks nothing, with a box from every route while the
// user works in it (see boxes_over_modeless_walk.h).
#include "boxes_over_modeless_walk.h"
#include "mplist_fixture.h"

#include <gtest/gtest.h>

namespace boxes_over_config_window_test {
namespace {

class BoxesOverConfigWindowTest : public mplist_fixture::MpListFixture {};

TEST_F(BoxesOverConfigWindowTest, ABoxFromEveryRouteStaysInFrontOfTheConfigurationWindow) {
    ASSERT_NE(StartTester(), nullptr);
    const HWND frame = Frame()->GetSafeHwnd();
    const boxes_over_modeless::ModelessWindow window{
        "Gestión de Configuración", [&] {
            // Chosen again, an open window comes back in front.
            doc_->RefreshConfigurationDialog(doc_->Devices()[0]->Id(), 1);
            HWND config = nullptr;
            WaitUntil([&] {
                return (config = qx::testkit::FindDialog(273)) != nullptr && ::IsWindowVisible(config);
            });
            return config;
        }};
    boxes_over_modeless::WalkBoxesOver(frame, window);
}

} // namespace
} // namespace boxes_over_config_window_test
