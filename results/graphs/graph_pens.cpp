/*
 * Builds the series pens in two parallel vectors, matched by position.
 */
#include "graph_pens.h"

#include "graph_dc.h"

GraphPenTable::GraphPenTable(std::initializer_list<GraphPenEntry> entries) {
    for (const GraphPenEntry& e : entries) {
        attributes_.push_back(e.attribute);
        pens_.push_back(std::make_unique<CPen>());
        MakeSeriesPen(*pens_.back(), e.colour, e.width);
    }
}

// The first of duplicate attributes wins; the table keeps ownership of the pen.
CPen* GraphPenTable::For(DWORD attribute) {
    for (size_t i = 0; i < attributes_.size(); ++i)
        if (attributes_[i] == attribute) return pens_[i].get();
    return nullptr;
}
