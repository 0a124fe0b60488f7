// The controls of the graph families, made by name for the tests that run
// one case per family.
#pragma once

#include "graphviewiptv.h"
#include "graphviewl1.h"
#include "graphviewsr.h"

#include <memory>

namespace graphtest {

enum class Family { Base, Sarnic, L1, IpTv };

inline std::unique_ptr<CGraphCtrl> MakeControl(Family f) {
    switch (f) {
    case Family::Sarnic:
        return std::make_unique<CGraphCtrlSR>();
    case Family::L1:
        return std::make_unique<CGraphCtrlL1>();
    case Family::IpTv:
        return std::make_unique<CGraphCtrlIpTv>();
    default:
        return std::make_unique<CGraphCtrl>();
    }
}

} // namespace graphtest
