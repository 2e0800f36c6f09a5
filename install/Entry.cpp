// The program's entry: start-up, command line, and one hand-off to either the
// uninstaller or the install sequence. Nothing returns here; every path ends in
// ExitProgram, whose exit code tells how the run went (always 1 unless the package asked
// for standard exit codes).
#include "core/Fatal.h"
#include "install/CommandLine.h"
#include "install/InstallSequence.h"
#include "install/InstallerState.h"
#include "system/Path.h"
#include "system/RegistryKey.h"
#include "system/RuntimeLoader.h"
#include "system/SystemError.h"
#include "system/SystemPaths.h"
#include "ui/ProgramExit.h"
#include "ui/ProgramWindows.h"
#include "ui/Questions.h"
#include "uninstall/Uninstall.h"
#include <ole2.h>
#include <windows.h>

// Named by the registry's required-key message.
static const char kApplicationTitle[] = "QUOX Installer";

static void StopOnFatal(const char* text)
{
    StopProgram(text, RunOutcome::Failed);
}

// The usage box: the complaint, then the switches this program understands. Fatal. It
// ends before anything is done, yet with the exit code the package asks for: its flags
// are read for that alone.
[[noreturn]] static void ShowUsageError(const CommandLine& line, const String& complaint)
{
    SetRunStyle(line.automaticMode, (PeekProductFlags() & kFlagStandardExitCodes) != 0);
    String text;
    text.Format("%s\n\nUsage:\n%s [/a] [/d:\"dir\"] [/n:\"name\"] [/u:\"name\"] [/r:\"program\"]\n\n"
                "/a                  \tAutomatic mode\n"
                "/d:\"dir\"        \tOverride installation directory\n"
                "/n:\"name\"\tOverride product name\n"
                "/u:\"name\"\tUninstall product by name\r\n"
                "/r:\"program\"\tRun the specified program after a successful installation",
                complaint.Text(), ProgramName().Text());
    StopProgram(text.Text(), RunOutcome::BadCommandLine);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLineText, int)
{
    // Before anything loads a library: where Windows lets it, a library named without a
    // folder comes from the system folder from here on, never from the folder the
    // installer (or the uninstaller, in the product's folder) was started from.
    (void)RestrictLibrarySearch();

    FatalHooks hooks;
    hooks.stop = StopOnFatal;
    SetFatalHooks(hooks);
    SetSystemErrorDisplay(ShowSystemErrorBox);

    RegistryKey::SetApplicationTitle(kApplicationTitle);
    InitSystemPaths();
    // Without OLE the shortcuts fail one by one later, each with its own report.
    OleInitialize(nullptr);

    CommandLine line = ParseCommandLine(commandLineText);
    // Until the product's name is known, the report goes by the program's.
    String reportName = ProgramName();
    (void)StripExtension(reportName);
    if (line.uninstallMode && !line.uninstallName.IsEmpty())
        reportName = line.uninstallName;
    SetRunReportName(reportName, line.uninstallMode);
    SetRunStyle(line.automaticMode, false);
    if (!line.complaint.IsEmpty())
        ShowUsageError(line, line.complaint);

    if (line.uninstallMode) {
        if (line.uninstallName.IsEmpty())
            ShowUsageError(line, "Product name required");
        BoxQuestions boxes;
        AutomaticQuestions questions(boxes, NoteForRunReport);
        questions.SetMode(line.automaticMode, AutomaticAnswers());
        // Only a complete removal removes the uninstaller: otherwise it stays with the
        // record for a later run.
        ProductPlace place;
        RunOutcome outcome = Uninstall(line.uninstallName, questions, place);
        if (outcome == RunOutcome::Succeeded)
            (void)RemoveSelf(place);
        ExitProgram(outcome);
    }
    InstallerState state(line);
    RunInstallSequence(state);
}
