#include "TTemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

TTemporaryFolder::TTemporaryFolder()
{
    // mkdtemp, because tests of this program run side by side and must not share a folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "brevane-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TTemporaryFolder::~TTemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
