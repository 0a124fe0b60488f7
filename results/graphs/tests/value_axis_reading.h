// Reads a graph's value axis back from its drawing as a user reads it: the
// y axis (the longest black vertical line), its labels (the right-aligned
// texts that start left of it) with the grid line or tick each stands beside, and a
// check that every label stands once, in order, at the height of its value.
// Shared by the graphs' tests and the pages' tests.
#pragma once

#include "gdi/gdi_record.h"
#include "win/codepage.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace value_axis_reading {

using qx::gdi::DrawCall;
using qx::gdi::DrawOp;

struct ValueLabel {
    std::u16string text;
    double value = 0.0; // the text read as a number, times the divisor
    int y = 0;          // of the line drawn beside it
    int top = 0, bottom = 0;
    int right = 0; // where its text ends
};

struct ValueAxis {
    int x = 0;               // the y axis
    int top = 0, bottom = 0; // its ends
    std::vector<ValueLabel> labels;
};

inline bool BlackLine(const DrawCall& c) {
    return c.op == DrawOp::LineTo && c.points.size() == 2 && c.pen.lopnColor == RGB(0, 0, 0) &&
           c.pen.lopnStyle != PS_NULL;
}

inline ValueAxis ReadValueAxis(const std::vector<DrawCall>& calls, double divisor = 1.0) {
    ValueAxis axis;
    int longest = -1;
    for (const DrawCall& c : calls) {
        if (!BlackLine(c) || c.points[0].x != c.points[1].x) continue;
        const int length = std::abs((int)(c.points[0].y - c.points[1].y));
        if (length <= longest) continue;
        longest = length;
        axis.x = c.points[0].x;
        axis.top = std::min(c.points[0].y, c.points[1].y);
        axis.bottom = std::max(c.points[0].y, c.points[1].y);
    }
    bool lined = false;
    int lineY = 0;
    for (const DrawCall& c : calls) {
        if (BlackLine(c) && c.points[0].y == c.points[1].y &&
            std::min(c.points[0].x, c.points[1].x) < axis.x) {
            lined = true;
            lineY = c.points[0].y;
        }
        // A label starts left of the axis (a wide one may reach past it).
        if (c.op != DrawOp::TextInRect || !(c.flags & DT_RIGHT) || c.text.empty() || c.points.size() < 2 ||
            c.points[0].x >= axis.x || !lined)
            continue;
        ValueLabel l;
        l.text = c.text;
        l.value = std::strtod(qx::ToUtf8(c.text).c_str(), nullptr) * divisor;
        l.y = lineY;
        l.top = c.points[0].y;
        l.bottom = c.points[1].y;
        l.right = c.points[1].x;
        axis.labels.push_back(l);
    }
    return axis;
}

// What is wrong with the axis's labels, or "": every label once, in order
// from the bottom up, beside its line and at the height of its value (the
// axis spans 0 at the line of label "0" to `top` at the axis's upper end,
// within `tolerance`), covering the axis (its top label at least four
// fifths up, a span under 5 labelled at each whole value: span + 1 labels).
inline std::string CheckValueAxis(const ValueAxis& axis, double top, double tolerance) {
    std::ostringstream out;
    const auto& labels = axis.labels;
    if (labels.empty()) return "no value label";
    if (labels.front().value != 0.0) out << "first label " << qx::ToUtf8(labels.front().text) << "; ";
    std::set<std::u16string> seen;
    const int zero = labels.front().y;
    for (size_t i = 0; i < labels.size(); ++i) {
        const ValueLabel& l = labels[i];
        const std::string text = qx::ToUtf8(l.text);
        if (!seen.insert(l.text).second) out << "\"" << text << "\" twice; ";
        if (i > 0 && !(l.value > labels[i - 1].value && l.y < labels[i - 1].y))
            out << "\"" << text << "\" out of order; ";
        if (l.y < std::min(l.top, l.bottom) || l.y > std::max(l.top, l.bottom))
            out << "\"" << text << "\" not beside its line; ";
        const double expected = top > 0.0 ? zero - l.value / top * (zero - axis.top) : zero;
        if (std::fabs(l.y - expected) > tolerance)
            out << "\"" << text << "\" at y " << l.y << ", its value at " << expected << "; ";
    }
    const double last = labels.back().value;
    if (top < 5.0 && labels.size() != (size_t)std::floor(top) + 1)
        out << labels.size() << " labels for a span of " << top << "; ";
    if (top >= 5.0 && last < 0.8 * top - 1.0) out << "the top label " << last << " of " << top << "; ";
    return out.str();
}

// The labels whose text reaches past the axis (it stands over the axis
// line), with where each ends: "" when every label ends left of it.
inline std::string LabelsOverTheAxis(const ValueAxis& axis) {
    std::ostringstream out;
    for (const ValueLabel& l : axis.labels)
        if (l.right > axis.x) out << "\"" << qx::ToUtf8(l.text) << "\" ends at " << l.right << "; ";
    if (!out.str().empty()) out << "the axis at " << axis.x;
    return out.str();
}

} // namespace value_axis_reading
