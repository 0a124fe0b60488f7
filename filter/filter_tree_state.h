// FILTER_TREE_STATE: what the host keeps of the filter editor's tree between
// two openings: an array of kFilterTreeStates entries, one per node in
// pre-order, handed to EditQxFilter. The host starts every entry with an
// empty text, checked 0 and expanded 1.
#pragma once

#include "win/types.h"

#include <cstddef>

#pragma pack(push, 1)
struct FILTER_TREE_STATE {
    WCHAR text[128]; // node text, NUL-terminated
    DWORD checked;   // 1 when the node was marked
    DWORD expanded;  // nonzero when the node was expanded
};
#pragma pack(pop)
static_assert(sizeof(FILTER_TREE_STATE) == 264);
static_assert(offsetof(FILTER_TREE_STATE, checked) == 256 && offsetof(FILTER_TREE_STATE, expanded) == 260);

constexpr int kFilterTreeStates = 128;
