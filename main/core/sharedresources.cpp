// Resources of the strings in sharedstrings.h.
#include "sharedstrings.h"

#include <win/resources.h>

namespace {

const qx::StringTableEntry kSharedStrings[] = {
    {IDS_FILE_NOT_WRITABLE, u"Le fichier ne peut etre ouvert, il est probablement protege en ecriture."},
};
QX_STRING_TABLE(kSharedStrings);

} // namespace
