#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

// Runs `save` with `folder` read-only and returns its status. Root writes into read-only folders,
// so under root the save runs in a child process that has given up root first.
inline int SaveIntoReadOnlyFolder(const std::filesystem::path& folder, const std::function<int()>& save)
{
    chmod(folder.c_str(), 0555);
    int status = -1;
    if (geteuid() != 0) {
        status = save();
    } else {
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(255);
            _exit(save() & 0xFF); // status ids fit only partly; compared modulo 256
        }
        int wstatus = 0;
        if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus))
            status = WEXITSTATUS(wstatus);
    }
    chmod(folder.c_str(), 0755);
    return status;
}
