/*
 * Lays tones out down the rows of one column pair before moving to the next, and maps between
 * tones, cells and graph clicks. All the mappings rest on the same row count, tones / pairs, so
 * callers must pass the same two numbers that built the grid. Cell indexes start at 0 with the
 * heading in row 0, while tones start at 1.
 */
#include "tonegrid_data.h"

#include "adslgraphic.h"
#include "graph_scaling.h"
#include "mppagearea.h"

IsdnGrid AdslToneGrid(int tones, int pairs, const char16_t* valueHead,
                      const std::function<CString(size_t index)>& value) {
    IsdnGrid grid;
    grid.columns = 2 * pairs;
    auto& heading = grid.AddRow();
    for (int c = 0; c < grid.columns; ++c) {
        heading[size_t(c)].text = c % 2 == 0 ? u"Tone" : valueHead;
        heading[size_t(c)].centred = true;
    }
    const int rows = pairs > 0 ? tones / pairs : 0;
    for (int r = 0; r < rows; ++r) {
        auto& cells = grid.AddRow();
        for (IsdnCell& cell : cells)
            cell.centred = true;
    }
    for (int i = 0; rows > 0 && i < tones; ++i) {
        // With 64 rows, index 64 (tone 65) lands in row 1, column 2. The tones must divide evenly
        // by the pairs to keep the column in range.
        const size_t row = size_t(i % rows) + 1, column = size_t(2 * (i / rows));
        grid.rows[row][column].text.Format(u"%d", i + 1);
        if (value) grid.rows[row][column + 1].text = value(size_t(i));
    }
    return grid;
}

AdslToneCell AdslToneValueCell(int tone, int tones, int pairs) {
    const int rows = pairs > 0 ? tones / pairs : 0;
    if (rows == 0) return {0, 0};
    const int q = tone / rows, r = tone % rows;
    // The last tone of a pair leaves no remainder: of 64 rows, tone 64 gives row 64, column 1, and
    // tone 65 gives row 1, column 3.
    return r == 0 ? AdslToneCell{rows, 2 * q - 1} : AdslToneCell{r, 2 * q + 1};
}

int AdslToneOfCell(int row, int column, int tones, int pairs) {
    const int rows = pairs > 0 ? tones / pairs : 0;
    // Halving the column lets either cell of a pair name the tone.
    return rows * (column / 2) + (row == 0 ? 1 : row);
}

int AdslToneAtX(int x, int plotLeft, float xStep, int barWidth, int tones) {
    return tones > 0 ? int(PointAtX(x, plotLeft, xStep, unsigned(tones), barWidth) + 1) : 0;
}

int AdslToneUnderClick(CWnd& page, CADSLGraphic& graph, int x, int tones) {
    if (!page.GetSafeHwnd() || !graph.GetSafeHwnd()) return 0;
    // The graph draws in its own client area.
    return AdslToneAtX(x - MpChildRect(graph, &page).left, graph.m_nPlotLeft, graph.m_fXStep,
                       graph.m_nBarWidth, tones);
}
