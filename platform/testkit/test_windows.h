// Included by a GoogleTest program whose tests make windows: after each test
// the windows it left are destroyed, so that none outlives the objects and
// handlers of its test (and none is left to leak at exit), and a modal
// window the test saw without an owner it locks fails the test
// (modal_audit.h).
#pragma once

#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace qx::testkit {

class LeftWindowsSweeper : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { DestroyThreadWindows(); }
};

inline const bool kLeftWindowsSweeperInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftWindowsSweeper);
    return true;
}();

} // namespace qx::testkit
