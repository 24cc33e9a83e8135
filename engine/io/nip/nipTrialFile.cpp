/*
 * Turns trial request text into trials and lays the closed ones out again as text. The first three
 * words of a line decide its role: a first word holding the trial mark begins a trial, a lone word
 * holding END closes it, and other lines give target, option and value to the trial begun last. A
 * key is sorted into a group when it is part of an option name, and the add method then asks for
 * the whole name, so it must pass both tests. Fields still at "$" or -9999 give no line on output.
 */
#include "engine/io/nip/nipTrialFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/io/nip/nipFields.h"

namespace zorafit {

namespace {

constexpr std::string_view trialMark = "UDT--TRIAL--";
// A word longer than a value may be keeps its first characters.
constexpr std::size_t valueLimit = 1023;

const char* const partOptions[] = {"OPT_FIT_TYPE", "OPT_PART_PRIORITY", "OPT_PART_COM_EDGE", "OPT_PART_FREE_ROT",
                                   "OPT_STEP_ANGLE"};
const char* const sheetOptions[] = {"OPT_NEST_CORNER", "OPT_MULTI_CORNER_NEST", "OPT_NEST_DIRN"};
const char* const parameterOptions[] = {"OPT_PART_SEQ_TYPE", "OPT_EXACT_NEST", "OPT_ACCURATE_NEST",
                                        "OPT_VORTAXEL_NEST"};

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The test runs the opposite way to the add methods: here the option name must hold the key.
// "OPT_NEST" counts as a sheet option because OPT_NEST_CORNER holds it, though addSheetChange then
// refuses it, and an empty key fits the first name tried.
template <std::size_t N> bool partOfAny(std::string_view key, const char* const (&names)[N])
{
    for (const char* name : names)
        if (has(name, key)) return true;
    return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The first three words of a line; missing ones are empty.
void splitWords(std::string_view line, std::string (&words)[3])
{
    std::size_t at = 0;
    for (std::string& word : words) {
        while (at < line.size() && isBlank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        // The limit cuts the copy while the position has already passed the whole word, so a word
        // of 2000 characters gives its first 1023 and the other 977 do not turn into the next
        // word.
        word = std::string(line.substr(start, std::min(at - start, valueLimit)));
    }
}

std::string fixedSix(double value)
{
    // The longest finite double takes 317 characters in this form (sign, 309 digits, point, six
    // decimals), so the buffer holds it and the error code needs no test. A value of 0.5 gives
    // 0.500000 whatever the locale.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
    return std::string(buffer, end);
}

// A change whose option holds the unset value has no line: its target alone would run into the
// next line.
void writeChange(std::string& out, const std::string& target, const std::string& lines)
{
    if (!lines.empty()) out += target + lines;
}

} // namespace

// The change is appended after a name has matched; on the false return it is freed with its
// pointer. One call sets one option, so two options for the same part become two entries, and a
// repeated option stands beside the earlier one instead of replacing it.
bool UserDefinedTrial::addPartChange(const std::string& target, const std::string& key, const std::string& value)
{
    auto change = std::make_unique<ChangedPartAttributes>();
    change->target = target;
    if (has(key, "OPT_FIT_TYPE")) change->fitType = value;
    else if (has(key, "OPT_PART_PRIORITY")) change->partPriority = nipLeadingInt(value);
    else if (has(key, "OPT_PART_COM_EDGE")) change->partComEdge = value;
    else if (has(key, "OPT_PART_FREE_ROT")) change->partFreeRot = value;
    else if (has(key, "OPT_STEP_ANGLE")) change->stepAngle = nipLeadingReal(value);
    else return false;
    partChanges.push_back(std::move(change));
    return true;
}

// A new option needs both a branch here and an entry in sheetOptions: with the entry alone the
// change is refused, and with the branch alone readRequestText does not call this method for it.
bool UserDefinedTrial::addSheetChange(const std::string& target, const std::string& key, const std::string& value)
{
    auto change = std::make_unique<ChangedSheetAttributes>();
    change->target = target;
    if (has(key, "OPT_NEST_DIRN")) change->nestDirn = value;
    else if (has(key, "OPT_NEST_CORNER")) change->nestCorner = value;
    else if (has(key, "OPT_MULTI_CORNER_NEST")) change->multiCornerNest = value;
    else return false;
    sheetChanges.push_back(std::move(change));
    return true;
}

bool UserDefinedTrial::addParameterChange(const std::string& target, const std::string& key, const std::string& value)
{
    auto change = std::make_unique<ChangedParameters>();
    change->target = target;
    if (has(key, "OPT_PART_SEQ_TYPE")) change->partSeqType = value;
    else if (has(key, "OPT_EXACT_NEST")) change->exactNest = value;
    else if (has(key, "OPT_ACCURATE_NEST")) change->accurateNest = value;
    else if (has(key, "OPT_VORTAXEL_NEST")) change->vortaxelNest = value;
    else return false;
    parameterChanges.push_back(std::move(change));
    return true;
}

bool UDTReqHandler::isPartOption(std::string_view key) { return partOfAny(key, partOptions); }
bool UDTReqHandler::isSheetOption(std::string_view key) { return partOfAny(key, sheetOptions); }
bool UDTReqHandler::isParameterOption(std::string_view key) { return partOfAny(key, parameterOptions); }

int UDTReqHandler::readRequestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    readRequestText(text.str());
    return 1;
}

void UDTReqHandler::readRequestText(std::string_view text)
{
    // The trial being read: owned here until an END line puts it in the list, and still the one
    // that later option lines go to.
    std::unique_ptr<UserDefinedTrial> open;
    UserDefinedTrial* current = nullptr;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        std::string words[3];
        splitWords(line, words);
        const std::string& first = words[0];
        const std::string& key = words[1];
        if (first.empty()) continue;
        const std::size_t mark = first.find(trialMark);
        if (mark != std::string::npos) {
            // Replacing the pointer destroys a trial that had no END line, so its changes are
            // lost; current is set again at once and does not keep the old address.
            open = std::make_unique<UserDefinedTrial>();
            open->trialName = first.substr(mark);
            current = open.get();
        }
        // Only a line without a key is a section line: a part named BENDER is an option's target.
        if (key.empty() && has(first, "END")) {
            // The move hands over ownership while the trial stays at its address, so current
            // remains valid, even when the list grows later. A second END finds no open trial and
            // adds nothing.
            if (open) trials.push_back(std::move(open));
            continue;
        }
        if (mark != std::string::npos || (key.empty() && has(first, "BEGIN")) || !current) continue;
        const std::string& value = words[2];
        if (isPartOption(key)) current->addPartChange(first, key, value);
        else if (isSheetOption(key)) current->addSheetChange(first, key, value);
        else if (isParameterOption(key)) current->addParameterChange(first, key, value);
    }
}

// A change read from a request has one option and so gives at most one line: target P1 with fit
// type 2 becomes P1, two tabs, OPT_FIT_TYPE, four tabs, 2. The tab counts are layout, as
// splitWords skips runs of blanks.
void UDTReqHandler::writePartChange(std::string& out, const ChangedPartAttributes& c)
{
    if (c.target == "$") return;
    std::string lines;
    if (c.fitType != "$") lines += "OPT_FIT_TYPE\t\t\t\t" + c.fitType + "\n";
    if (c.partPriority != -9999) lines += "OPT_PART_PRIORITY\t\t\t\t" + std::to_string(c.partPriority) + "\n";
    if (c.partComEdge != "$") lines += "OPT_PART_COM_EDGE\t\t\t\t" + c.partComEdge + "\n";
    if (c.partFreeRot != "$") lines += "OPT_PART_FREE_ROT\t\t\t\t" + c.partFreeRot + "\n";
    if (c.stepAngle != -9999.0) lines += "OPT_STEP_ANGLE\t\t\t\t" + fixedSix(c.stepAngle) + "\n";
    writeChange(out, c.target + "\t\t", lines);
}

void UDTReqHandler::writeSheetChange(std::string& out, const ChangedSheetAttributes& c)
{
    if (c.target == "$") return;
    std::string lines;
    if (c.nestDirn != "$") lines += "OPT_NEST_DIRN\t\t" + c.nestDirn + "\n";
    if (c.nestCorner != "$") lines += "OPT_NEST_CORNER\t\t" + c.nestCorner + "\n";
    if (c.multiCornerNest != "$") lines += "OPT_MULTI_CORNER_NEST\t\t" + c.multiCornerNest + "\n";
    writeChange(out, c.target + "\t\t\t", lines);
}

void UDTReqHandler::writeParameterChange(std::string& out, const ChangedParameters& c)
{
    if (c.target == "$") return;
    std::string lines;
    if (c.partSeqType != "$") lines += "OPT_PART_SEQ_TYPE\t\t" + c.partSeqType + "\n";
    if (c.exactNest != "$") lines += "OPT_EXACT_NEST\t\t" + c.exactNest + "\n";
    if (c.accurateNest != "$") lines += "OPT_ACCURATE_NEST\t\t" + c.accurateNest + "\n";
    if (c.vortaxelNest != "$") lines += "OPT_VORTAXEL_NEST\t\t" + c.vortaxelNest + "\n";
    writeChange(out, c.target + "\t\t\t", lines);
}

void UDTReqHandler::writeTrial(std::string& out, const UserDefinedTrial& trial)
{
    out += trial.trialName + "\nSECTION_BEGINS\n";
    // Lines of different kinds that were mixed in the request come out sorted by kind, keeping
    // their order within a kind.
    for (const auto& c : trial.partChanges) writePartChange(out, *c);
    for (const auto& c : trial.sheetChanges) writeSheetChange(out, *c);
    for (const auto& c : trial.parameterChanges) writeParameterChange(out, *c);
    out += "SECTION_ENDS\n";
}

std::string UDTReqHandler::resultsText() const
{
    std::string out;
    for (const auto& trial : trials) writeTrial(out, *trial);
    return out;
}

int UDTReqHandler::writeResultsFile(const std::string& path)
{
    // Returning before the open leaves an existing results file as it was; past this point the
    // open empties it.
    if (trials.empty()) return 0;
    std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (out) out << resultsText();
    return 0;
}

int nipProcessTrialFiles(const char* requestPath, const char* resultsPath)
{
    UDTReqHandler handler;
    if (requestPath) handler.readRequestFile(requestPath);
    if (resultsPath) handler.writeResultsFile(resultsPath);
    return 0;
}

} // namespace zorafit
