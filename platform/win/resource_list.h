// The resources of one type that a module registered (win/resources.h), for
// code that walks them all, such as the test kit's template checks.
#pragma once
#pragma GCC visibility push(default)

#include "win/resources.h"

#include <string>
#include <vector>

namespace qx {

struct ModuleResource {
    WORD number;         // 0 for a named resource
    std::u16string name; // empty for a numbered one (upper case otherwise)
    const void* data;
    size_t size;
};
// Numbered ids first in ascending order, then named ones in order.
std::vector<ModuleResource> ModuleResources(HMODULE module, ResourceId type);
// The type and id ("type 5, id 7563") of each resource the module registered
// twice with other contents; a lookup finds whichever came last.
std::vector<std::u16string> ModuleResourceClashes(HMODULE module);

} // namespace qx

#pragma GCC visibility pop
