// CLed: an LED indicator drawn from a sheet of 3 x 3 cells of 30 x 30
// pixels: rows red, green, yellow; columns lit, dark, grey. Magenta is
// transparent, so the parent's background shows around the LED. Blinking is
// the caller's business: it calls SetLed with another mode on its own timer.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_static.h"
#include "mfc/gdiobj.h"

// Colours: the top row of the colour's cells in the sheet.
#define ID_LED_RED 0
#define ID_LED_GREEN 30
#define ID_LED_YELLOW 60
// Modes: the column of the cell.
#define ID_SHAPE_ROUND 0
#define ID_LED_ON 0
#define ID_LED_OFF 1
#define ID_LED_DISABLED 2

class CLed : public CStatic {
    DECLARE_DYNAMIC(CLed)

public:
    static constexpr int kCell = 30;

    CLed();
    ~CLed() override;

    // Stores colour, mode and shape and draws the LED at once. Values
    // outside the sheet are kept but draw nothing.
    void SetLed(UINT nLEDColor, UINT nMode, UINT nShape);
    UINT GetLedColor() const { return m_nLedColor; }
    UINT GetLedMode() const { return m_nLedMode; }
    UINT GetLedShape() const { return m_nLedShape; }

protected:
    UINT m_nLedColor;
    UINT m_nLedMode;
    UINT m_nLedShape;
    CBitmap m_LedBitmap; // the sheet, 90 x 90

    void DrawLed(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
