/*
 * Turns a signing command into a shell command line by putting the quoted installer path in place
 * of every "{file}", then runs that line with std::system and turns how it ended into a message;
 * SignCommandLine builds the line that RunSignCommand runs.
 */
#include "builder/Signing.h"
#include <cstdlib>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

constexpr char kPlaceholder[] = "{file}";

std::string Quoted(const std::string& path)
{
#ifdef _WIN32
    return "\"" + path + "\"";
#else
    // Single quotes keep everything literal; a single quote itself ends the quoting,
    // comes escaped, and starts it again.
    std::string out = "'";
    // Example: the path it's becomes 'it'\''s'.
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
#endif
}

}

std::string SignCommandLine(const std::string& command, const std::filesystem::path& path)
{
    std::string quoted = Quoted(path.string());
    std::string line;
    size_t at = 0;
    // sizeof counts the terminating null, hence the - 1; the search resumes past each placeholder,
    // so the inserted path itself is never searched.
    for (size_t found; (found = command.find(kPlaceholder, at)) != std::string::npos; at = found + sizeof kPlaceholder - 1)
        line += command.substr(at, found - at) + quoted;
    // A command without {file} comes back unchanged, with no path added.
    return line + command.substr(at);
}

bool RunSignCommand(const std::string& commandLine, std::string& problem)
{
    int status = std::system(commandLine.c_str());
    if (status == -1) {
        problem = "the signing command could not be started";
        return false;
    }
#ifdef _WIN32
    if (status != 0) {
        problem = "the signing command ended with status " + std::to_string(status);
        return false;
    }
#else
    // A signal is checked first, since the exit status means nothing then; 127 is the shell's
    // status for a command it could not find.
    if (WIFSIGNALED(status)) {
        problem = "the signing command was ended by signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "the signing command ended with status " + std::to_string(WEXITSTATUS(status)) +
                  (WEXITSTATUS(status) == 127 ? " (command not found)" : "");
        return false;
    }
#endif
    return true;
}
