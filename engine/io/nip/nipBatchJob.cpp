/*
 * Takes a job's kind and name from its path, and four words from the header of a parameter job.
 * The two path functions work on the last part of the path and open no file; the header readers
 * all end in prmReadHeaderFrom, so a path, a text and a stream follow the same rules.
 */
#include "engine/io/nip/nipBatchJob.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace zorafit {

namespace {

std::string upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::size_t kExtensionLength = 4;
constexpr std::size_t kJobNameLimit = 1023;
constexpr int kHeaderSkip = 12;

} // namespace

nipJobKind nipJobKindOf(const std::string& path)
{
    // A dot in a folder's name ("../jobs/plate", "/tmp/run.1/plate") is no extension.
    const std::string file = fileNameOf(path);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) return nipJobKind::noExtension;
    const std::string extension = upper(file.substr(dot));
    if (extension == ".NIP") return nipJobKind::nestInput;
    if (extension == ".PRM") return nipJobKind::parameters;
    return nipJobKind::wrongExtension;
}

std::string nipJobName(const std::string& path)
{
    const std::string file = fileNameOf(path);
    if (file.size() <= kExtensionLength) return {};
    // The last four characters go whatever they are, so the name makes sense only for an extension
    // nipJobKindOf recognises: "plate.nip" gives "plate".
    return file.substr(0, std::min(file.size() - kExtensionLength, kJobNameLimit));
}

int prmReadHeader(const std::string& path, prmJobHeader& header)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    return prmReadHeaderFrom(in, header);
}

int prmReadHeaderText(std::string_view text, prmJobHeader& header)
{
    std::istringstream in{std::string(text)};
    return prmReadHeaderFrom(in, header);
}

int prmReadHeaderFrom(std::istream& in, prmJobHeader& header)
{
    std::string line;
    for (int i = 0; i < kHeaderSkip; ++i)
        if (!std::getline(in, line)) return 0;
    for (std::string* word :
         {&header.dataDirectory, &header.temporaryDirectory, &header.resultDirectory, &header.errorFile}) {
        if (!std::getline(in, line)) return 0;
        // Taking a word rather than the whole line drops the "\r" a binary read leaves; a blank
        // line fails, and words stored before it stay in header.
        std::istringstream words(line);
        if (!(words >> *word)) return 0;
    }
    return 1;
}

} // namespace zorafit
