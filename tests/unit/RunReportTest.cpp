/*
 * Checks the text of a run report: RunReportTitle makes a title that is usable as a file name,
 * ExitCodeFor maps an outcome to its exit code, and RunReportText puts both on a first line,
 * followed by the notes collected with AppendRunReportNote.
 */
#include "records/RunReport.h"
#include <gtest/gtest.h>

namespace {

struct ReportCase {
    const char* name;
    RunOutcome outcome;
    bool standardCodes;
    const char* firstLine;
};

class RunReportLine : public testing::TestWithParam<ReportCase> {};

// The first line is what a deployment tool's log shows: the outcome and the exit code
// the program ended with.
TEST_P(RunReportLine, NamesTheOutcomeAndTheExitCode)
{
    const ReportCase& c = GetParam();
    // With standard codes, the outcomes map to 0, 3010, 1641, 1602, 1603 and 1639; without them,
    // every outcome shown gives 1. The notes are empty, so the text is the first line alone.
    String text = RunReportText(RunReportTitle("Hello", false), c.outcome, ExitCodeFor(c.outcome, c.standardCodes),
                                String());
    EXPECT_STREQ(text.Text(), c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RunReportLine,
    testing::Values(
        ReportCase{ "Succeeded", RunOutcome::Succeeded, true, "Hello Setup: completed (exit code 0)\r\n" },
        ReportCase{ "RestartNeeded", RunOutcome::RestartNeeded, true,
                    "Hello Setup: completed; restart Windows to finish (exit code 3010)\r\n" },
        ReportCase{ "RestartStarted", RunOutcome::RestartStarted, true,
                    "Hello Setup: completed; Windows is restarting to finish (exit code 1641)\r\n" },
        ReportCase{ "Declined", RunOutcome::Declined, true, "Hello Setup: cancelled (exit code 1602)\r\n" },
        ReportCase{ "Failed", RunOutcome::Failed, true, "Hello Setup: failed (exit code 1603)\r\n" },
        ReportCase{ "BadCommandLine", RunOutcome::BadCommandLine, true,
                    "Hello Setup: refused its command line (exit code 1639)\r\n" },
        ReportCase{ "ClassicSucceeded", RunOutcome::Succeeded, false, "Hello Setup: completed (exit code 1)\r\n" },
        ReportCase{ "ClassicFailed", RunOutcome::Failed, false, "Hello Setup: failed (exit code 1)\r\n" },
        ReportCase{ "ClassicBadCommandLine", RunOutcome::BadCommandLine, false,
                    "Hello Setup: refused its command line (exit code 1)\r\n" }),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

TEST(RunReport, TitleIsAFileName)
{
    struct Row {
        const char* name;
        const char* product;
        bool uninstall;
        const char* title;
    } rows[] = {
        { "plain", "Hello Notes", false, "Hello Notes Setup" },
        { "uninstaller", "Hello Notes", true, "Hello Notes Uninstall" },
        { "characters no file name holds", "A\\B/C:D*E?F\"G<H>I|J", false, "A_B_C_D_E_F_G_H_I_J Setup" },
        { "control characters", "Tab\there\r\n", true, "Tab_here__ Uninstall" },
        { "code page letters stay", "Caf\xE9", false, "Caf\xE9 Setup" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The title is the product name plus " Setup" or " Uninstall"; characters a file name
        // cannot hold and control characters each become '_', while a byte above 0x7F, such as
        // 0xE9, stays.
        EXPECT_STREQ(RunReportTitle(row.product, row.uninstall).Text(), row.title);
    }
}

TEST(RunReport, NotesFollowOnLinesOfTheirOwn)
{
    String notes;
    // A note without a final line break gets one, a note already ending in "\r\n" is not given a
    // second, and an empty note adds nothing.
    AppendRunReportNote(notes, "Disk 3 in C please\r\nC:\\test\\setup3.QOX");
    AppendRunReportNote(notes, String());
    AppendRunReportNote(notes, "Error writing a.txt\r\n");
    String text = RunReportText("X Setup", RunOutcome::Failed, 1603, notes);
    EXPECT_STREQ(text.Text(), "X Setup: failed (exit code 1603)\r\n"
                              "Disk 3 in C please\r\nC:\\test\\setup3.QOX\r\n"
                              "Error writing a.txt\r\n");
}

} // namespace
