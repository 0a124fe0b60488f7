// MFC's collections: arrays, lists and maps, their fixed-type forms and the
// typed pointer forms.
#pragma once

#include "mfc/coll_array.h"
#include "mfc/coll_list.h"
#include "mfc/coll_map.h"
#include "mfc/coll_string.h"
