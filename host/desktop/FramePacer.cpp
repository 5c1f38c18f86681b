#include "FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// Shown frames held by vsync come about one refresh apart; unheld ones as fast as the
// machine draws. Frames slower than this share of a refresh count as held.
constexpr double kHeldShare = 0.8;
// Further behind than this many intervals, the pace starts afresh instead of rushing.
constexpr int kMaxBehind = 4;

} // namespace

FramePacer::FramePacer(double interval, double refreshSeconds, Clock clock, Sleep sleep)
    : m_interval(interval), m_refresh(refreshSeconds > 0 ? refreshSeconds : interval),
      m_clock(clock ? std::move(clock) : Clock(steadySeconds)),
      m_sleep(sleep ? std::move(sleep) : Sleep(sleepSeconds)) {}

double FramePacer::beginFrame() {
    double now = m_clock();
    double dt = m_haveLast ? std::clamp(now - m_lastStart, 0.0, kMaxFrameSeconds) : m_interval;
    if (!m_haveLast) {
        m_due = now;
    }
    m_haveLast = true;
    m_lastStart = now;
    ++m_frames;
    return dt;
}

void FramePacer::frameShown() {
    double now = m_clock();
    if (m_counted < 0) {
        m_counted = 0;
        m_countStart = now;
    } else {
        ++m_counted;
    }
    double perFrame = m_counted > 0 ? (now - m_countStart) / m_counted : 0;
    switch (m_pace) {
    case Pace::Judging:
        // Unpaced: only then does the rate say whether vsync holds the frames.
        if (m_counted == kProbeFrames) {
            settle(perFrame >= m_refresh * kHeldShare ? Pace::Vsync : Pace::Sleeping, now);
        }
        if (m_pace != Pace::Sleeping) {
            return;
        }
        break;
    case Pace::Vsync:
        if (m_counted == kCheckFrames) {
            settle(perFrame >= m_refresh * kHeldShare ? Pace::Vsync : Pace::Sleeping, now);
        }
        if (m_pace == Pace::Vsync) {
            return;
        }
        break;
    case Pace::Sleeping:
        if (now - m_paceSince >= kRejudgeSeconds) {
            startJudging();
            return;
        }
        break;
    }
    sleepUntilDue(now);
}

void FramePacer::frameNotShown() {
    double now = m_clock();
    if (m_pace == Pace::Sleeping) {
        sleepUntilDue(now);
    } else if (m_lastStart + m_interval > now) {
        m_sleep(m_lastStart + m_interval - now);
    }
    // Its time was no shown frame's: left out of those that judge the pace.
    if (m_counted >= 0) {
        m_countStart += m_clock() - m_lastStart;
    }
}

void FramePacer::sleepUntilDue(double now) {
    m_due += m_interval;
    if (now > m_due + m_interval * kMaxBehind) {
        m_due = now;
    }
    if (m_due > now) {
        m_sleep(m_due - now);
    }
}

void FramePacer::settle(Pace pace, double now) {
    if (pace != m_pace) {
        m_paceSince = now;
        // The next frame is due one interval after this one began.
        m_due = m_lastStart;
    }
    m_pace = pace;
    m_counted = 0;
    m_countStart = now;
}

void FramePacer::startJudging() {
    m_pace = Pace::Judging;
    m_counted = -1;
}

void FramePacer::restart() {
    m_haveLast = false;
    startJudging();
}
