/*
 * Draws the build's progress line from the byte counts and elapsed time the caller passes in.
 * Update takes its first call as the baseline for the overall rate and slides a recent-rate window
 * along. After a delay it redraws one line with a bar, megabytes, rate and, once settled, the time
 * left. Finish erases the line if one was drawn. The window logic expects `elapsed` never to
 * decrease between calls.
 */
#include "builder/ProgressBar.h"
#include <algorithm>

namespace {

// Units per second between two samples. It is 0 when time has not advanced or nothing more was
// done, so callers never divide by zero. E.g. 10e6 bytes at 1 s and 30e6 at 3 s give 10e6.
double Rate(uint64_t doneFrom, double from, uint64_t doneTo, double to)
{
    return to > from && doneTo > doneFrom ? static_cast<double>(doneTo - doneFrom) / (to - from) : 0;
}

}

void ProgressBar::Update(uint64_t done, uint64_t total, double elapsed)
{
    if (!m_terminal)
        return;
    // The first call sets the baseline for both the overall rate and the windows.
    if (!m_started) {
        m_started = true;
        m_firstElapsed = m_windowElapsed = m_nextWindowElapsed = elapsed;
        m_firstDone = m_windowDone = m_nextWindowDone = done;
    }
    // Two overlapping windows: the recent rate always covers between one and two window
    // lengths.
    if (elapsed - m_nextWindowElapsed >= kWindowSeconds) {
        // Once the next window has aged a full window length, it becomes the current one and a new
        // next window starts here. E.g. with windows begun at 0 s and 2 s, a call at 4 s moves
        // them to 2 s and 4 s.
        m_windowElapsed = m_nextWindowElapsed;
        m_windowDone = m_nextWindowDone;
        m_nextWindowElapsed = elapsed;
        m_nextWindowDone = done;
    }
    // The window bookkeeping above runs even before the delay, so a recent rate is ready once
    // drawing starts. A total of 0 draws nothing.
    if (elapsed < kDelaySeconds || total == 0)
        return;
    // Clamped so the bar never overfills and `total - done` cannot wrap.
    if (done > total)
        done = total;
    double rate = Rate(m_firstDone, m_firstElapsed, done, elapsed);
    double recent = Rate(m_windowDone, m_windowElapsed, done, elapsed);
    constexpr int kWidth = 24;
    // E.g. 30 of 120 MB fills 24 * 0.25 = 6 cells.
    int filled = static_cast<int>(kWidth * static_cast<double>(done) / static_cast<double>(total));
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    char left[32] = "";
    // Takes the slower of the overall and recent rates, so a slowing build gets the longer
    // estimate. Without a recent rate yet, the overall one is used.
    double pace = recent > 0 ? std::min(rate, recent) : rate;
    if (pace > 0 && elapsed - m_firstElapsed >= kSettleSeconds)
        snprintf(left, sizeof left, ", %.0f s left", static_cast<double>(total - done) / pace);
    // "\033[K" clears what a longer earlier line left to the right.
    fprintf(m_out, "\rcompressing [%s] %.1f of %.1f MB, %.1f MB/s%s\033[K", bar, static_cast<double>(done) / 1e6,
            static_cast<double>(total) / 1e6, rate / 1e6, left);
    fflush(m_out);
    // Lets Finish know there is a line to wipe.
    m_shown = true;
}

void ProgressBar::Finish()
{
    if (!m_shown)
        return;
    // A carriage return and a clear-to-end wipe the bar in place, so the next output starts on an
    // empty line.
    fputs("\r\033[K", m_out);
    fflush(m_out);
    m_shown = false;
}
