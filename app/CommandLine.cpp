/*
 * Turns command-line arguments into a manual page, a usage text or one automation call, and hands
 * text and exit status back in a CommandOutput instead of printing them. The method table behind
 * AutomationMethods and FindCommand drives it: synopses, argument checks and the call itself are
 * derived from a MethodSpec, so a change to the table changes them together. RunHelp relies on
 * IsHelpRequest having accepted the same arguments. RunCommand checks the count and converts the
 * arguments before it touches the automation object. Nothing here keeps state between calls.
 */
#include "app/CommandLine.h"

#include "app/Automation.h"
#include "app/AutomationMethods.h"
#include "platform/ManPage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace tarnex::app {

namespace {

std::string Placeholder(std::string_view name)
{
    std::string upper;
    // std::toupper is undefined for a negative char, so the character passes through unsigned char
    // first; "name" becomes "NAME".
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Joins the command name and the upper-cased argument names in table order, the order in which
// RunCommand reads them. The manual pages, the usage text and the wrong-count message share this
// form.
std::string Synopsis(const MethodSpec& method)
{
    std::string s = "tarnex " + CommandName(method);
    for (const ArgumentSpec& a : method.arguments)
        s += " " + Placeholder(a.name);
    return s;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Searches the code table from the front; a code without an entry yields an empty view, and its
// item in the manual then has no explanation.
std::string_view CodeMeaning(int code)
{
    for (const ResultCodeSpec& r : ResultCodes())
        if (r.code == code)
            return r.meaning;
    return {};
}

void AppendFiles(CManPage& page)
{
    page.Section("FILES");
    page.Item("$XDG_CONFIG_HOME/tarnex/settings.ini",
              "the settings; \"Config Path\" names the configuration folder (empty: the program's data folder's "
              "\"config\") and \"Last Config\" the configuration loaded at start. The automation calls never "
              "write them.");
    page.Item("CONFIG-PATH/NAME.CFG", "the machine configurations.");
    page.Item("$XDG_DOCUMENTS_DIR/Logs/OndrelYYYYMMDD.txt",
              "the daily log, written only when the \"Logs\" folder exists; the program never makes it.");
}

// The end of every page: the command line's own exit status, then FILES.
void AppendUsageCodeAndFiles(CManPage& page)
{
    // This item belongs to the exit status list, so callers must still be in that section;
    // AppendFiles then opens the next one.
    page.Item(std::to_string(kExitUsage), "the command line was wrong");
    AppendFiles(page);
}

// Accepts the text only when from_chars consumes it to the end: "-12" passes, while "12x", "+5", "
// 7", an empty text and "3000000000", which overflows 32 bits, fail. For "12x" the value has
// already become 12 although the answer is false, so use it only after true.
bool ParseInt(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

CManPage CommandPage(const MethodSpec& method)
{
    CManPage page("tarnex " + CommandName(method), std::string(method.summary));
    page.Section("SYNOPSIS");
    page.Line(Synopsis(method));
    page.Section("DESCRIPTION");
    page.Paragraph(std::string(method.description));
    page.Paragraph("The command makes the automation call " + std::string(method.name) +
                   " of the D-Bus service in this process; the daily log records it.");
    for (const ArgumentSpec& a : method.arguments)
        page.Item(Placeholder(a.name) + (a.type == ValueType::integer ? " (a whole number)" : ""),
                  std::string(a.meaning));
    page.Section("EXIT STATUS");
    // A text result has no code of its own, so success is plain 0; an integer result doubles as
    // the exit status and needs its codes listed.
    if (method.result == ValueType::text) {
        page.Item("0", "the text was printed");
    } else {
        page.Paragraph("The call's result is printed and is the exit status:");
        for (int code : method.codes)
            page.Item(std::to_string(code), std::string(CodeMeaning(code)));
        page.Item(std::to_string(kExitLargeCode), "a result above 124 was printed");
    }
    AppendUsageCodeAndFiles(page);
    return page;
}

CManPage ProgramPage()
{
    CManPage page("tarnex", "the desktop program for sheet-metal laser cutting, and its automation calls");
    page.Section("SYNOPSIS");
    page.Line("tarnex [FILE...]");
    page.Line("tarnex --embedding");
    page.Line("tarnex COMMAND [ARGUMENT...]");
    page.Line("tarnex [COMMAND] --help");
    page.Section("DESCRIPTION");
    page.Paragraph("Without arguments tarnex opens its main window: a laser programmer turns drawings into parts "
                   "with their cutting technology, nests the parts onto sheets, writes the NC programs of the "
                   "machine, plots and times them, and prints the production reports. Help > Help Topics and F1 in "
                   "any window open the user guide.");
    page.Paragraph("Each FILE opens in its window: parts (.prt), nests, grid nests and fixture nests (.nst, .grd, "
                   ".fxt), groups (.grp), drawings (.dxf, .igs), NC programs (.cnc), process and material libraries "
                   "(.lib, .libx), custom lead-ins and lead-outs (.ldn, .ldt) and reports (.rpt, .xml). When a "
                   "Tarnex window runs already, the files are handed to it over the session bus and this start "
                   "ends.");
    page.Paragraph("A first start (no settings of the user's yet) copies the sample configuration to "
                   "$XDG_CONFIG_HOME/tarnex/config/ and says so in the status bar.");
    page.Paragraph("With --embedding the program serves the automation calls on the session bus as " +
                   std::string(kServiceName) + ", object " + std::string(kObjectPath) + ", interface " +
                   std::string(kInterfaceName) +
                   ", without a window; a second start ends when the name is taken. The bus starts it on the first "
                   "call. SIGTERM stops a running call at its next progress step and ends the service. A COMMAND "
                   "makes one of these calls in this process.");
    page.Section("OPTIONS");
    page.Item("--embedding", "serve the automation calls on the session bus, with no window");
    page.Item("--help", "print this manual; after a COMMAND, that command's");
    page.Section("COMMANDS");
    for (const MethodSpec& m : AutomationMethods())
        page.Item(Synopsis(m), std::string(m.summary));
    page.Section("EXIT STATUS");
    page.Paragraph("The windowed program exits 0. A command's integer result is its exit status:");
    // Lists the whole code table, whereas a command's page lists just the codes its method names.
    for (const ResultCodeSpec& r : ResultCodes())
        page.Item(std::to_string(r.code), std::string(r.meaning));
    page.Item(std::to_string(kExitLargeCode), "a result above 124 was printed");
    AppendUsageCodeAndFiles(page);
    page.Section("SEE ALSO");
    page.Paragraph("tarnex-tool(1), tarnex-nest(1), and the user guide behind the program's Help menu.");
    return page;
}

} // namespace

std::string CommandManPage(const MethodSpec& method) { return CommandPage(method).Text(); }

std::string ProgramManPage() { return ProgramPage().Text(); }

std::string UsageText()
{
    // The lines after the first are indented by seven spaces, the width of "usage: ", so that the
    // commands line up.
    std::string out = "usage: tarnex [FILE...]\n       tarnex --embedding\n";
    for (const MethodSpec& m : AutomationMethods())
        out += "       " + Synopsis(m) + "\n";
    out += "       tarnex [COMMAND] --help\n";
    return out;
}

bool IsHelpRequest(const std::vector<std::string>& args)
{
    // "-h" counts only on its own; after a command the long form is required. The FindCommand test
    // keeps out an unknown word followed by "--help", for which RunHelp would have no page.
    return (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) ||
           (args.size() == 2 && args[1] == "--help" && FindCommand(args[0]));
}

bool NamesFiles(const std::vector<std::string>& args)
{
    if (args.empty() || args[0].empty())
        return false;
    // A file manager hands over what the user chose: an existing file is a file, whatever its name.
    std::error_code error;
    // The error_code overload answers false on a failed lookup instead of throwing, so such a path
    // goes on to the test by name below.
    if (std::filesystem::is_regular_file(std::filesystem::path(args[0]), error))
        return true;
    // A path or a name with an extension is a file, even one that is missing (its window says so);
    // a bare word that is no command is a mistyped command, answered with the usage.
    const std::string& first = args[0];
    // Missing files "door.prt" and "parts/door" pass, the first for its dot and the second for its
    // slash; "--embedding" and a bare "door" do not.
    return first[0] != '-' && !FindCommand(first) && first.find_first_of("./") != std::string::npos;
}

CommandOutput RunHelp(const std::vector<std::string>& args)
{
    CommandOutput r;
    // Two arguments mean a command and its "--help", and the lookup must succeed, so call this
    // only after IsHelpRequest returned true. The status stays 0.
    r.out = HelpOutput(args.size() == 2 ? CommandPage(*FindCommand(args[0])) : ProgramPage());
    return r;
}

CommandOutput RunCommand(CAutomation& automation, const std::vector<std::string>& args)
{
    CommandOutput r;
    const MethodSpec* method = args.empty() ? nullptr : FindCommand(args[0]);
    // The count is one more than the method's arguments because args[0] is the command itself;
    // missing and surplus arguments are both refused.
    if (!method || args.size() != method->arguments.size() + 1) {
        // A known command gets its own synopsis, an unknown word is named before the full usage,
        // and an empty list gets the usage alone.
        if (method)
            r.err = "usage: " + Synopsis(*method) + "\n";
        else
            r.err = (args.empty() ? std::string() : "tarnex: no command \"" + args[0] + "\"\n") + UsageText();
        r.status = kExitUsage;
        return r;
    }
    // Filled in table order and completed before the call, so a bad last argument ends the run
    // with no automation call made.
    std::vector<CAutomation::Value> values;
    for (size_t i = 0; i < method->arguments.size(); ++i) {
        const ArgumentSpec& a = method->arguments[i];
        const std::string& text = args[i + 1];
        if (a.type == ValueType::text) {
            values.emplace_back(CString(text));
            continue;
        }
        int32_t number = 0;
        if (!ParseInt(text, number)) {
            r.err = "tarnex " + CommandName(*method) + ": " + Placeholder(a.name) + " is a whole number, not \"" +
                    text + "\"\n";
            r.status = kExitUsage;
            return r;
        }
        values.emplace_back(number);
    }
    const CAutomation::Value result = automation.Call(*method, values);
    // A text result leaves the status at its default 0; nothing in the text can turn it into a
    // failure.
    if (const CString* text = std::get_if<CString>(&result)) {
        r.out = text->ToUtf8() + "\n";
        return r;
    }
    // std::get throws when the variant holds another type, so a result that is not text must be an
    // int32_t.
    const int code = std::get<int32_t>(result);
    r.out = std::to_string(code) + "\n";
    // An exit status keeps just 8 bits, so 256 would look like success. 10 stays 10, while 200 and
    // -1 both become kExitLargeCode; the real number is still in the printed output.
    r.status = code >= 0 && code <= 124 ? code : kExitLargeCode;
    return r;
}

} // namespace tarnex::app
