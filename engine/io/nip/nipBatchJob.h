#pragma once

// What the batch runner learns from a job file's path and, for a parameter job, from its header:
// which kind of job the extension names, the job's name for its result files, and the four
// folder lines a parameter job opens with.

#include <istream>
#include <string>
#include <string_view>

namespace zorafit {

enum class nipJobKind {
    noExtension,    // no "." in the file's name
    wrongExtension, // neither ".NIP" nor ".PRM"
    nestInput,      // ".NIP", any case
    parameters,     // ".PRM", any case
};

// The extension is the text from the file name's last ".", compared without case.
nipJobKind nipJobKindOf(const std::string& path);

// The file name without its folder and its 4-character extension, cut to 1023 characters; empty
// when the name is no longer than the extension.
std::string nipJobName(const std::string& path);

// The folders and error file a parameter job names, each the first word of its line after the
// 12 lines the header starts with.
struct prmJobHeader {
    std::string dataDirectory;
    std::string temporaryDirectory;
    std::string resultDirectory;
    std::string errorFile;
};

// 1 when the file opened and all four words were found, else 0.
int prmReadHeader(const std::string& path, prmJobHeader& header);
// The same over a header's text or an open stream.
int prmReadHeaderText(std::string_view text, prmJobHeader& header);
int prmReadHeaderFrom(std::istream& in, prmJobHeader& header);

} // namespace zorafit
