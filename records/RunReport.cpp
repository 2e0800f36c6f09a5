/*
 * Builds the unattended run's report. RunReportTitle makes a title fit for a file name,
 * AppendRunReportNote collects notes line by line, and RunReportText puts the outcome line before
 * them.
 */
#include "records/RunReport.h"
#include <cstring>

namespace {

const char* OutcomeText(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Succeeded: return "completed";
    case RunOutcome::RestartNeeded: return "completed; restart Windows to finish";
    case RunOutcome::RestartStarted: return "completed; Windows is restarting to finish";
    case RunOutcome::Declined: return "cancelled";
    case RunOutcome::BadCommandLine: return "refused its command line";
    default: return "failed";
    }
}

}

String RunReportTitle(const String& name, bool uninstall)
{
    String title = name;
    for (int32_t i = 0; i < title.Length(); ++i) {
        char& c = title.At(i);
        // Control characters and the characters a file name refuses become '_': "A/B" gives "A_B
        // Setup".
        if (static_cast<unsigned char>(c) < ' ' || strchr("\\/:*?\"<>|", c))
            c = '_';
    }
    title += uninstall ? " Uninstall" : " Setup";
    return title;
}

String RunReportText(const String& title, RunOutcome outcome, uint32_t exitCode, const String& notes)
{
    String text = title;
    text.AppendFormat(": %s (exit code %u)\r\n", OutcomeText(outcome), static_cast<unsigned>(exitCode));
    text += notes;
    return text;
}

void AppendRunReportNote(String& notes, const String& text)
{
    if (text.IsEmpty())
        return;
    notes += text;
    // A break is added only when the text lacks one, so a text ending in LF keeps its own break.
    if (text.Last() != '\n')
        notes += "\r\n";
}
