#include "forms/HintTiming.h"

namespace forms {

HintHistory& HintHistory::ofProgram() {
    static HintHistory history;
    return history;
}

bool HintHistory::justShowing(std::uint32_t now) const {
    // Unsigned difference: right across the tick's wrap.
    return m_showing || (m_everGone && now - m_lastGone < kHintJustShowing);
}

void HintHistory::gone(std::uint32_t now) {
    m_showing = false;
    m_everGone = true;
    m_lastGone = now;
}

int HintTiming::pause(std::uint32_t now) const {
    return m_history.justShowing(now) ? kHintShortPause : kHintPause;
}

int HintTiming::entered(std::uint32_t now) {
    if (m_state == State::Showing) {
        return 0;
    }
    m_state = State::Resting;
    return pause(now);
}

int HintTiming::moved(std::uint32_t now) {
    if (m_state == State::Showing || m_state == State::Done) {
        return 0;
    }
    m_state = State::Resting;
    return pause(now);
}

bool HintTiming::rested(bool canShow) {
    if (m_state != State::Resting) {
        return false;
    }
    if (!canShow) {
        m_state = State::Idle;
        return false;
    }
    m_state = State::Showing;
    m_history.shown();
    return true;
}

bool HintTiming::end(std::uint32_t now, State next) {
    const bool wasShowing = m_state == State::Showing;
    if (wasShowing) {
        m_history.gone(now);
    }
    m_state = next;
    return wasShowing;
}

bool HintTiming::cancel(std::uint32_t now) {
    return end(now, State::Idle);
}

bool HintTiming::timeUp(std::uint32_t now) {
    return end(now, State::Done);
}

} // namespace forms
