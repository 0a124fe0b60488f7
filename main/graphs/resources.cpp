// Resources of the main program's graphs: the messages of the engine.
#include "graphstrings.h"

#include <windows.h>

void GraphResourcesLinked() {}

namespace {

const qx::StringTableEntry kGraphStrings[] = {
    {IDS_GRAPH_TOO_MANY_PRINT, u"Vous avez trop de graphes sélectionnés, plus de place pour l'impression!"},
    {IDS_GRAPH_TOO_MANY_SCREEN,
     u"You have chosen to many graphs and/or signals for the current size of this window!"},
};
QX_STRING_TABLE(kGraphStrings);

} // namespace
