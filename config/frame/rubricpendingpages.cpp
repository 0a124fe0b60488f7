// Creators of the page classes that are not built yet: no page.
#include "rubricpagecreator.h"

#include <algorithm>
#include <iterator>

// The list is expanded twice. Here each class gets a creator that returns null, so table rows
// naming it still link. A class that gains a real page must leave the list, or its creator would
// be defined twice.
#define RUBRIC_PENDING_PAGE(cls)                                                                             \
    HCFG_DECLARE_RUBRIC_CREATOR(cls);                                                                        \
    CHcfgRbrcNodeDialog* HCFG_RUBRIC_CREATOR(cls)(CWnd*, tagSTF_RUBRIC*, CHxcfgConfigWrap*,                  \
                                                  CONFIG_FEATURE_FLAGS*) {                                   \
        return nullptr;                                                                                      \
    }
#include "rubricpendingpages.inc"
#undef RUBRIC_PENDING_PAGE

namespace {
// The second expansion collects the addresses of those same creators.
#define RUBRIC_PENDING_PAGE(cls) &HCFG_RUBRIC_CREATOR(cls),
const RubricCreatePageFn kPending[] = {
#include "rubricpendingpages.inc"
};
#undef RUBRIC_PENDING_PAGE
} // namespace

const RubricCreatePageFn* const RubricPendingCreators = kPending;
const int RubricPendingCreatorCount = (int)std::size(kPending);

// Compares addresses only and creates no page; a null pointer is never found.
bool IsRubricPagePending(RubricCreatePageFn fn) {
    return std::find(std::begin(kPending), std::end(kPending), fn) != std::end(kPending);
}
