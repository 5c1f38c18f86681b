#pragma once

#include <cstdint>
#include <functional>

// The window's frame clock and pace. Each frame's time is the real time since the frame
// before (the first frame after a start or a return from the background one interval, a
// stall at most kMaxFrameSeconds), so the game keeps real time however fast frames come.
//
// Where the driver's vsync holds each swap until the display refreshes, the swap sets the
// pace and nothing else waits. Where it does not (no vsync, or a driver that accepts the
// swap interval and ignores it, as software GL on X11 does), the pacer sleeps after each
// frame until the next is due. Which of the two it is, a few unpaced frames tell: frames
// that come no faster than the display refreshes are held by vsync. Held frames are
// watched (a driver may stop holding them, say out of full screen), and paced ones judged
// again now and then (slow start-up frames may have looked held). It never spins.
class FramePacer {
public:
    // Seconds on a monotonic clock, and a sleep of so many seconds.
    using Clock = std::function<double()>;
    using Sleep = std::function<void(double)>;

    static constexpr double kMaxFrameSeconds = 0.25;
    // Unpaced frames that judge the pace, and held frames that check it.
    static constexpr int kProbeFrames = 12;
    static constexpr int kCheckFrames = 30;
    // Seconds of paced frames before the pace is judged again.
    static constexpr double kRejudgeSeconds = 10;

    // `interval`: seconds per frame aimed for; `refreshSeconds`: the display's refresh period
    // (the interval when unknown).
    FramePacer(double interval, double refreshSeconds, Clock clock = {}, Sleep sleep = {});

    // A frame starts now: its time step.
    double beginFrame();
    // The frame is on its way to the screen: waits until the next frame is due, where no
    // vsync does.
    void frameShown();
    // The frame showed nothing new and was not handed to the screen, so no swap held it:
    // it waits out its interval here, whatever the pace, and its time is left out of the
    // frames that judge the pace (a wait of ours would pass for vsync).
    void frameNotShown();
    // Frames stopped (the background); the next one counts one interval and the pace is
    // judged afresh.
    void restart();

    enum class Pace { Judging, Vsync, Sleeping };
    [[nodiscard]] Pace pace() const { return m_pace; }
    [[nodiscard]] uint64_t frames() const { return m_frames; }

private:
    double m_interval;
    double m_refresh;
    Clock m_clock;
    Sleep m_sleep;

    bool m_haveLast = false;
    double m_lastStart = 0;
    double m_due = 0;
    uint64_t m_frames = 0;

    void startJudging();
    void settle(Pace pace, double now);
    // The next frame falls due one interval after the last one was; sleeps until then.
    void sleepUntilDue(double now);

    Pace m_pace = Pace::Judging;
    double m_paceSince = 0;
    // Frames shown since `m_countStart` while judging or checking.
    int m_counted = -1;
    double m_countStart = 0;
};
