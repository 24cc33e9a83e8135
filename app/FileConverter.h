#pragma once

#include "platform/CString.h"

#include <functional>
#include <vector>

namespace tarnex::nest {
struct CNestServices;
}

namespace tarnex::app {

// Rewrites the part or nest files of one folder in the current XML form, file by file, with a log
// line for each: what File Conversion shows.
class CFileConverter {
public:
    enum class Kind { parts = 0, nests = 1 };

    // The nest services find a nest's parts and sheets and answer its questions.
    CFileConverter(const CString& folder, Kind kind, const nest::CNestServices& services);

    // The folder's ".prt" or ".nst" files, the extension in any case, sorted by name: the file
    // system gives no order of its own.
    std::vector<CString> Files() const;

    // Converts one file and answers its result line ("Converted to XML" and the like); `written`
    // tells whether the file was saved.
    CString ConvertOne(const CString& path, bool& written) const;

    // The whole run: each piece of the log handed on as it comes, `stop` asked before each file.
    // The log pieces use "\r\n" as the dialog's log does.
    struct Counts {
        int Found = 0;
        int Converted = 0;
    };
    Counts Run(const std::function<void(const CString&)>& log, const std::function<bool()>& stop = {}) const;

private:
    CString folder_;
    Kind kind_;
    const nest::CNestServices& services_;
};

} // namespace tarnex::app
