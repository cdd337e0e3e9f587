// When a control's hint comes up and goes, the same in every front end: the
// front end tells the timing what the pointer and the user do, runs the two
// timers it asks for and shows or hides the hint as told.
#pragma once

#include <cstdint>

namespace forms {

// How long the pointer must rest on the control before its hint comes up,
// the shorter rest when another hint was just showing, and how long the hint
// stays, in milliseconds.
constexpr int kHintPause = 500;
constexpr int kHintShortPause = 50;
constexpr int kHintHidePause = 2500;
// A hint that went less than this long ago counts as just showing.
constexpr std::uint32_t kHintJustShowing = 250;

// What all the hints of the program share: whether one is on screen, and
// when the last one went. Times are a millisecond tick that wraps modulo
// 2^32 (rtl::GetTickCount).
class HintHistory {
public:
    // The one of the program, which every control's timing uses unless told
    // otherwise.
    static HintHistory& ofProgram();

    bool justShowing(std::uint32_t now) const;
    void shown() { m_showing = true; }
    void gone(std::uint32_t now);

private:
    bool m_showing = false;
    bool m_everGone = false;
    std::uint32_t m_lastGone = 0;
};

class HintTiming {
public:
    enum class State {
        Idle,    // no timer runs; the next move starts the rest
        Resting, // the rest timer runs
        Showing, // the hint is on screen and the hide timer runs
        Done,    // the hint went by itself; it comes back on the next entry
    };

    explicit HintTiming(HintHistory& history = HintHistory::ofProgram()) : m_history(history) {}

    State state() const { return m_state; }
    bool showing() const { return m_state == State::Showing; }

    // The pointer came onto the control, or moved on it: the rest timer is
    // (re)started with the returned pause, or left alone when it is 0. The
    // pause counts from the last move: the pointer has to rest.
    int entered(std::uint32_t now);
    int moved(std::uint32_t now);

    // The rest timer ran out. When canShow (the window is shown and the
    // program is the active one) the hint comes up: true, and the front end
    // shows it and starts the hide timer with kHintHidePause.
    bool rested(bool canShow);

    // The pointer left, a click or a key press, or the program is no longer
    // the active one: the front end stops both timers. True when the hint
    // was on screen and is to be hidden; the next move starts the rest again.
    bool cancel(std::uint32_t now);

    // The hide timer ran out: as cancel, but the hint comes back only when
    // the pointer enters again.
    bool timeUp(std::uint32_t now);

private:
    int pause(std::uint32_t now) const;
    bool end(std::uint32_t now, State next);

    HintHistory& m_history;
    State m_state = State::Idle;
};

} // namespace forms
