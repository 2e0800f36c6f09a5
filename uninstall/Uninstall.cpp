#include "uninstall/Uninstall.h"
#include "core/DateTime.h"
#include "records/RecordPath.h"
#include "records/UninstallMessages.h"
#include "system/FileOperations.h"
#include "system/Path.h"
#include "system/SystemPaths.h"
#include "ui/ProgramExit.h"
#include "ui/ProgramWindows.h"
#include "uninstall/Uninstaller.h"

namespace {

// The procedure: the steps in the order they undo the installation. A paced step stays
// on screen for half a second outside automatic mode, so that the person can see what
// happens.
struct ProcedureStep {
    UninstallStep run;
    bool paced;
};

const ProcedureStep kProcedure[] = {
    { OpenRecord, false },
    { ConfirmUninstall, false },
    { RunFirstBatch, false },
    { RestoreAssociations, true },
    { RemoveFonts, true },
    { RemoveFiles, true },
    { RewriteRecord, false },
    { RemoveStartMenuFolder, false },
    { ReleaseSharedFiles, true },
    { RemoveProductKeys, true },
    { RemoveInstallTree, false },
    { FinishRecord, false },
};

// The heading of the notes, in the closing message and in the log.
constexpr const char* kLeftInPlace = "Left in place:\r\n";

// The notes, kept where the person can read them after a silent uninstallation too: a
// log named after the product in the temporary folder.
void WriteNotes(const Uninstaller& u)
{
    String text;
    DateTime now;
    now.SetNow();
    text.Format("Uninstall log for: %s\r\nUninstall date: %s\r\n\r\n%s%s", u.entry.displayName.Text(),
                now.FormatFigures(DateTime::kDefaultPattern).Text(), kLeftInPlace, u.notes.Text());
    String name = FolderNameFor(u.name) + " Uninstall.LOG";
    (void)WriteWholeFile(JoinPath(TemporaryDirectory(), name).Text(), text);
}

}

RunOutcome Uninstall(const String& name, AutomaticQuestions& questions, ProductPlace& place)
{
    // This program's own current directory, wherever it was started from, must not keep
    // a directory of the product from being removed.
    (void)SetCurrentDirectoryA(WindowsDirectory().Text());

    Uninstaller u(name, questions);
    for (const ProcedureStep& step : kProcedure) {
        if (!step.run(u))
            return u.declined ? RunOutcome::Declined : RunOutcome::Failed;
        if (step.paced)
            u.Pace();
    }

    u.key.CloseAll();
    u.progress.Destroy();
    TheProgramWindows().progress = nullptr;
    String left;
    if (!u.notes.IsEmpty()) {
        WriteNotes(u);
        left = "\r\n\r\n";
        left += kLeftInPlace;
        left += u.notes;
    }
    if (!u.errors.IsEmpty()) {
        questions.ShowError(FillInMessage(u.Message(10), u.errors) + left, u.Message(20), BoxIcon::Exclamation);
        return RunOutcome::Failed;
    }
    // An automatic run's report has the same file name as the notes' log and replaces it
    // when the program ends; it must keep what was left in place.
    if (!left.IsEmpty())
        NoteForRunReport(left.Mid(2));
    questions.Tell(u.Message(34) + left, u.Message(15), BoxIcon::Information);
    place.installDir = u.InstallDir();
    if (!u.entry.uninstallSubdir.IsEmpty())
        place.uninstallDir = u.uninstallDir;
    place.uninstaller = u.uninstaller;
    place.folders = static_cast<Vector<String>&&>(u.laterFolders);
    return RunOutcome::Succeeded;
}
