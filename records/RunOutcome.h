#pragma once
#include <cstdint>

// How a run of the installer or of its uninstaller ended, and the exit code that tells
// whoever started it. Packages built with `[product] exit_codes = "standard"` (the
// product flag StandardExitCodes) end with the codes that deployment tools and package
// managers know from Windows Installer; all others end with exit code 1 whatever
// happened, as callers of older installers rely on.
enum class RunOutcome : uint8_t {
    Succeeded,      // everything done
    RestartNeeded,  // done; files wait for a restart of Windows that was not made
    RestartStarted, // done; Windows is restarting to finish
    Declined,       // the person cancelled or declined
    Failed,         // an error report, a fatal message, a damaged package or record
    BadCommandLine, // the usage error
};

constexpr uint32_t kClassicExitCode = 1;

constexpr uint32_t StandardExitCode(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Succeeded: return 0;
    case RunOutcome::RestartNeeded: return 3010;  // ERROR_SUCCESS_REBOOT_REQUIRED
    case RunOutcome::RestartStarted: return 1641; // ERROR_SUCCESS_REBOOT_INITIATED
    case RunOutcome::Declined: return 1602;       // ERROR_INSTALL_USEREXIT
    case RunOutcome::BadCommandLine: return 1639; // ERROR_INVALID_COMMAND_LINE
    default: return 1603;                         // ERROR_INSTALL_FAILURE
    }
}

constexpr uint32_t ExitCodeFor(RunOutcome outcome, bool standardCodes)
{
    return standardCodes ? StandardExitCode(outcome) : kClassicExitCode;
}
