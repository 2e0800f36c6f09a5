#pragma once
#include <cstdint>
#include <cstdio>

// The progress bar of `quox build` on a terminal: bytes compressed, rate and time left,
// redrawn in place on one line. It appears only once a build has run for a second, so a
// quick build shows nothing but its summary, and it wipes itself before the summary is
// printed. The caller says whether the stream is a terminal and how long the build has
// run, so the drawing is the same under test as on a terminal.
class ProgressBar {
public:
    static constexpr double kDelaySeconds = 1.0;
    // Time left is promised only once the rate has been measured this long: the first
    // moments of compressing run ahead of its pace (the encoders start on what is read
    // while the reading is still cheap), and an estimate from them is far too short.
    static constexpr double kSettleSeconds = 3.0;
    // The recent rate is measured over about this long.
    static constexpr double kWindowSeconds = 2.0;

    ProgressBar(FILE* out, bool terminal) : m_out(out), m_terminal(terminal) {}

    // `elapsed`: seconds since the build started.
    void Update(uint64_t done, uint64_t total, double elapsed);
    // Wipes the bar, when one was drawn.
    void Finish();

private:
    FILE* m_out;
    bool m_terminal;
    bool m_started = false;
    bool m_shown = false;
    // The rate is measured from the first report, not from the start of the build: the
    // files were being collected before that.
    double m_firstElapsed = 0;
    uint64_t m_firstDone = 0;
    // Where the recent window began; the time left takes the slower of the rate since the
    // first report and the recent one, so that a slowing build is not promised too soon.
    double m_windowElapsed = 0;
    uint64_t m_windowDone = 0;
    double m_nextWindowElapsed = 0;
    uint64_t m_nextWindowDone = 0;
};
