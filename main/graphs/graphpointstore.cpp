// The shared point store of a family's samples.
#include "graphpointstore.h"

#include <algorithm>
#include <atomic>

uint64_t NextGraphStamp() {
    // One counter for every list and column, so that no two share a number.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

void CGraphPointStore::Renew(std::shared_ptr<CGraphPointStore>& store) {
    if (store && store.use_count() == 1)
        store->Clear();
    else
        store = std::make_shared<CGraphPointStore>();
}

void CGraphPointStore::Clear() {
    times_.clear();
    xs_.clear();
    records_.clear();
    // Columns keep their memory for the next list, under a new lineage.
    for (Column_& c : columns_) {
        c.values.clear();
        c.largest = 0;
        c.lineage = NextGraphStamp();
    }
}

int CGraphPointStore::FindColumn(int key) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].key == key) return (int)i;
    return -1;
}

int CGraphPointStore::Column(int key, bool isSigned) {
    int at = FindColumn(key);
    if (at < 0) {
        at = (int)columns_.size();
        columns_.push_back({key, isSigned, NextGraphStamp(), 0, {}});
    } else if (columns_[(size_t)at].values.empty()) {
        // A column kept from an earlier list takes this one's kind.
        columns_[(size_t)at].isSigned = isSigned;
    }
    return at;
}

size_t CGraphPointStore::NextNonZero(int column, size_t from, size_t end) const {
    const GraphUnsetVector<uint32_t>& values = columns_[(size_t)column].values;
    end = std::min(end, values.size());
    const uint32_t* v = values.data();
    size_t i = from;
    // Eight values at a time, which the compiler can test together.
    for (; i + 8 <= end; i += 8) {
        uint32_t any = 0;
        for (size_t k = 0; k < 8; ++k)
            any |= v[i + k];
        if (any != 0) break;
    }
    for (; i < end; ++i)
        if (v[i] != 0) return i;
    return end;
}
