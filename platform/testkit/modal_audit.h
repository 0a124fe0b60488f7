// Included by a GoogleTest program whose tests open modal dialogs and boxes:
// each one that ran without an owner while another window of the thread
// took input, or whose owner took input while it was up
// (TakeModalFaults), fails the test that opened it.
#pragma once

#include "testkit/modal_faults.h"

#include <gtest/gtest.h>

namespace qx::testkit {

class ModalOwnerAudit : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& fault : TakeModalFaults())
            ADD_FAILURE() << fault;
    }
};

inline const bool kModalOwnerAuditInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalOwnerAudit);
    return true;
}();

} // namespace qx::testkit
