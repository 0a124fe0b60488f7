#include "cardtypes.h"

namespace {

// Type 24 is a variant of the type-22 model: its name carries an apostrophe.
const CARD_TYPE kCardTypes[] = {
    {20, 28, u"CardTrace"},
    {22, 29, u"CardTrace 2"},
    {24, 29, u"CardTrace 2'"},
};

} // namespace

const CARD_TYPE* FindCardType(DWORD dwType) {
    for (const CARD_TYPE& t : kCardTypes)
        if (t.dwType == dwType) return &t;
    return nullptr;
}
