#include "app/CommandLine.h"

#include "app/Automation.h"
#include "app/AutomationMethods.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace tarnex::app {

namespace {

constexpr std::string_view kIndent = "       ";

// Words wrapped to 79 columns under the manual page's indent.
void AppendWrapped(std::string& out, std::string_view text, std::string_view indent = kIndent)
{
    std::string line(indent);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 79) {
            out += line + "\n";
            line = std::string(indent);
        }
        if (line.size() > indent.size())
            line += ' ';
        line += word;
        start = end + 1;
    }
    out += line + "\n";
}

std::string Placeholder(std::string_view name)
{
    std::string upper;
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

std::string_view CodeMeaning(int code)
{
    for (const ResultCodeSpec& r : ResultCodes())
        if (r.code == code)
            return r.meaning;
    return {};
}

void AppendCode(std::string& out, std::string_view code, std::string_view meaning)
{
    std::string line(kIndent);
    line += code;
    line.resize(std::max(line.size() + 1, kIndent.size() + 7), ' ');
    line += meaning;
    out += line + "\n";
}

void AppendFiles(std::string& out)
{
    out += "FILES\n";
    AppendWrapped(out, "$XDG_CONFIG_HOME/tarnex/settings.ini: the settings; \"Config Path\" names the "
                       "configuration folder (empty: the program's data folder's \"config\") and \"Last "
                       "Config\" the configuration loaded at start. They are never written.");
    AppendWrapped(out, "CONFIG-PATH/NAME.CFG: the machine configurations.");
    AppendWrapped(out, "$XDG_DOCUMENTS_DIR/Logs/OndrelYYYYMMDD.txt: the daily log, written only when the "
                       "\"Logs\" folder exists; the program never makes it.");
}

// The end of every page: the command line's own exit status, then FILES.
void AppendUsageCodeAndFiles(std::string& out)
{
    AppendCode(out, std::to_string(kExitUsage), "the command line was wrong");
    out += "\n";
    AppendFiles(out);
}

bool ParseInt(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

std::string CommandManPage(const MethodSpec& method)
{
    std::string out = "NAME\n";
    AppendWrapped(out, "tarnex " + CommandName(method) + " - " + std::string(method.summary));
    out += "\nSYNOPSIS\n";
    AppendWrapped(out, Synopsis(method));
    out += "\nDESCRIPTION\n";
    AppendWrapped(out, method.description);
    AppendWrapped(out, "The command makes the automation call " + std::string(method.name) +
                           " of the D-Bus service in this process; the daily log records it.");
    for (const ArgumentSpec& a : method.arguments) {
        out += "\n";
        AppendWrapped(out, Placeholder(a.name) + (a.type == ValueType::integer ? " (a whole number)" : ""));
        AppendWrapped(out, a.meaning, "           ");
    }
    out += "\nEXIT STATUS\n";
    if (method.result == ValueType::text) {
        AppendCode(out, "0", "the text was printed");
    } else {
        AppendWrapped(out, "The call's result is printed and is the exit status:");
        for (int code : method.codes)
            AppendCode(out, std::to_string(code), CodeMeaning(code));
        AppendCode(out, std::to_string(kExitLargeCode), "a result above 124 was printed");
    }
    AppendUsageCodeAndFiles(out);
    return out;
}

std::string ProgramManPage()
{
    std::string out = "NAME\n";
    AppendWrapped(out, "tarnex - sheet-metal laser cutting: automation calls, the D-Bus service and the daily log");
    out += "\nSYNOPSIS\n";
    AppendWrapped(out, "tarnex --embedding");
    AppendWrapped(out, "tarnex COMMAND [ARGUMENT...]");
    AppendWrapped(out, "tarnex [COMMAND] --help");
    out += "\nDESCRIPTION\n";
    AppendWrapped(out, "With --embedding the program serves the automation calls on the session bus as " +
                           std::string(kServiceName) + ", object " + std::string(kObjectPath) + ", interface " +
                           std::string(kInterfaceName) +
                           ", without a window; a second start ends when the name "
                           "is taken. The bus starts it on the first call. SIGTERM stops a running call at its "
                           "next progress step and ends the service.");
    AppendWrapped(out, "Each command makes one of these calls in this process:");
    for (const MethodSpec& m : AutomationMethods())
        AppendWrapped(out, Synopsis(m) + ": " + std::string(m.summary));
    out += "\nEXIT STATUS\n";
    AppendWrapped(out, "A command's integer result is its exit status:");
    for (const ResultCodeSpec& r : ResultCodes())
        AppendCode(out, std::to_string(r.code), r.meaning);
    AppendCode(out, std::to_string(kExitLargeCode), "a result above 124 was printed");
    AppendUsageCodeAndFiles(out);
    return out;
}

std::string UsageText()
{
    std::string out = "usage: tarnex --embedding\n";
    for (const MethodSpec& m : AutomationMethods())
        out += "       " + Synopsis(m) + "\n";
    out += "       tarnex [COMMAND] --help\n";
    return out;
}

bool IsHelpRequest(const std::vector<std::string>& args)
{
    return (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) ||
           (args.size() == 2 && args[1] == "--help" && FindCommand(args[0]));
}

bool NamesFiles(const std::vector<std::string>& args)
{
    if (args.empty() || args[0].empty())
        return false;
    // A file manager hands over what the user chose: an existing file is a file, whatever its name.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(args[0]), error))
        return true;
    return args[0][0] != '-' && !FindCommand(args[0]);
}

CommandOutput RunHelp(const std::vector<std::string>& args)
{
    CommandOutput r;
    r.out = args.size() == 2 ? CommandManPage(*FindCommand(args[0])) : ProgramManPage();
    return r;
}

CommandOutput RunCommand(CAutomation& automation, const std::vector<std::string>& args)
{
    CommandOutput r;
    const MethodSpec* method = args.empty() ? nullptr : FindCommand(args[0]);
    if (!method || args.size() != method->arguments.size() + 1) {
        if (method)
            r.err = "usage: " + Synopsis(*method) + "\n";
        else
            r.err = (args.empty() ? std::string() : "tarnex: no command \"" + args[0] + "\"\n") + UsageText();
        r.status = kExitUsage;
        return r;
    }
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
    if (const CString* text = std::get_if<CString>(&result)) {
        r.out = text->ToUtf8() + "\n";
        return r;
    }
    const int code = std::get<int32_t>(result);
    r.out = std::to_string(code) + "\n";
    r.status = code >= 0 && code <= 124 ? code : kExitLargeCode;
    return r;
}

} // namespace tarnex::app
