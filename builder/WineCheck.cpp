/*
 * Helpers for quox test on Linux: finding the Wine driver script, running a program and waiting
 * for its exit status, and making a scratch folder. They share no state.
 */
#include "builder/WineCheck.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

std::filesystem::path WineDriverPath(const char* argv0)
{
    std::error_code error;
    // /proc/self/exe names the running binary even when it was started through PATH; argv0 is only
    // the fallback. When both fail, self stays empty and the check below skips a path that would
    // be relative to the current folder.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error && argv0)
        self = std::filesystem::absolute(argv0, error);
    std::filesystem::path beside = self.parent_path() / "winedrive" / "quoxtest.py";
    if (!self.empty() && std::filesystem::is_regular_file(beside, error))
        return beside;
#ifdef QUOX_SOURCE_WINEDRIVE
    std::filesystem::path source = std::filesystem::path(QUOX_SOURCE_WINEDRIVE) / "quoxtest.py";
    if (std::filesystem::is_regular_file(source, error))
        return source;
#endif
    return {};
}

int RunAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Flushed before fork so that text quox has buffered is written before the child's output.
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        execv(program.c_str(), argv.data());
        // Status 127 marks an exec failure, so a program that itself exits with 127 is also
        // reported as -1.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

std::filesystem::path MakeTemporaryFolder(const char* stem)
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}
