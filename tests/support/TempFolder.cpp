/*
 * Makes the folder with mkdtemp and removes it in the destructor.
 */
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <stdlib.h>
#include <system_error>

namespace tarnex::test {

TempFolder::TempFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the real name over the X's, so pattern is the path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // With an error_code remove_all reports failures without throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace tarnex::test
