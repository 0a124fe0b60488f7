// String ids of the graph engine.
#pragma once

#define IDS_GRAPH_TOO_MANY_PRINT 1019
#define IDS_GRAPH_TOO_MANY_SCREEN 40057

// Referenced by the graph control so that the linker keeps the graph
// resources whenever the engine is linked.
void GraphResourcesLinked();
