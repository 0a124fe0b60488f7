// The positions of a grid's rows or columns: prefix sums of their sizes,
// extended lazily from the first size that changed, and their total, which
// a change of one size updates in place. Setting the height of each row in
// turn therefore never walks all rows again.
#pragma once

#include <algorithm>
#include <vector>

class CGridAxis {
public:
    // Any size may have changed (items inserted, removed, reordered).
    void Invalidate() {
        m_nValid = 0;
        m_bTotalKnown = false;
    }
    // The size of item nIndex went from nOld to nNew.
    void Changed(int nIndex, int nOld, int nNew) { ChangedFrom(nIndex, long(nNew) - nOld); }
    // Sizes from item nIndex on changed, by nDelta in sum.
    void ChangedFrom(int nIndex, long nDelta) {
        m_nValid = std::min(m_nValid, std::max(nIndex, 0));
        if (m_bTotalKnown) m_nTotal += nDelta;
    }
    // Where item n starts (n clamped to 0..count; count gives the total).
    long Offset(const std::vector<int>& sizes, int n) {
        Fit(sizes);
        const int count = int(sizes.size());
        n = std::clamp(n, 0, count);
        if (n == count && m_bTotalKnown) return m_nTotal;
        Extend(sizes, n);
        return m_pos[n];
    }
    // The last item that starts at or before pos, clamped to 0..count.
    int IndexAt(const std::vector<int>& sizes, long pos) {
        Fit(sizes);
        const int count = int(sizes.size());
        Extend(sizes, count);
        auto it = std::upper_bound(m_pos.begin(), m_pos.begin() + count + 1, pos);
        return std::clamp(int(it - m_pos.begin()) - 1, 0, count);
    }

private:
    // A count that changed without Invalidate leaves no position or total
    // known.
    void Fit(const std::vector<int>& sizes) {
        if (m_pos.size() == sizes.size() + 1) return;
        m_pos.resize(sizes.size() + 1);
        Invalidate();
    }
    // Makes m_pos[0..n] current (n at most the count).
    void Extend(const std::vector<int>& sizes, int n) {
        const int count = int(sizes.size());
        for (; m_nValid < n; ++m_nValid)
            m_pos[m_nValid + 1] = m_pos[m_nValid] + sizes[m_nValid];
        if (m_nValid == count) {
            m_nTotal = m_pos[count];
            m_bTotalKnown = true;
        }
    }

    std::vector<long> m_pos{0}; // m_pos[0] is 0; m_pos[0..m_nValid] are current
    int m_nValid = 0;
    long m_nTotal = 0;
    bool m_bTotalKnown = false;
};
