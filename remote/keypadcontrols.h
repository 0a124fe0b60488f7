// The keypad button and the LED of the remote windows. A button flashes its
// pressed look for a while, so that a key typed on the PC or clicked on the
// display shows on the keypad. An LED shows the states the tester reports:
// -1 grey, 0 dark, 1 to 15 lit, and a state with high nibble A and low
// nibble B blinks A ticks lit and B ticks dark (B 0: 256 ticks); the owning
// window calls Tick on its blink timer while an LED blinks.
#pragma once

#include "buttonst2.h"

#include <Led.h>

#define KEYPAD_FLASH_TIMER 1

class CAButtonST : public CButtonST2 {
public:
    // Shows the pressed look for the milliseconds given; FALSE while a
    // flash runs already (it is not extended).
    BOOL Flash(UINT milliseconds);
    BOOL IsFlashing() const { return m_nFlashTimer != 0; }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR m_nFlashTimer = 0;
};

#define LED_STATE_DISABLED (-1)
#define LED_MAX_STEPS 8

class CALed : public CLed {
public:
    struct Step {
        BYTE nTicksLeft;
        BYTE nTicks;
        UINT nMode;
    };

    void SetState(int state);
    // One tick of the blink sequence.
    void Tick();
    // FALSE when the sequence holds its 8 steps.
    BOOL AddStep(int ticks, int mode);

    UINT m_nStepCount = 0;
    UINT m_nStep = 0;
    Step m_steps[LED_MAX_STEPS] = {};
    BOOL m_bBlinking = FALSE;
};
