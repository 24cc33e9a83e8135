/*
 * Holds the fixed table of automation methods and derives the other forms from it: command names,
 * D-Bus signatures and the introspection XML. The table's spans point to the argument and code
 * arrays above it, which have static storage, so pointers and spans handed out stay valid for the
 * whole run. FindMethod and FindCommand search the table in order, by method name and by derived
 * command name. InterfaceElement walks the same entries to write XML, and InterfaceXml wraps its
 * result in a node.
 */
#include "app/AutomationMethods.h"

#include <array>
#include <cctype>

namespace tarnex::app {

namespace {

constexpr ArgumentSpec kChangeConfigArgs[] = {
    {"configName", ValueType::text, "the configuration's name, without \".CFG\"; found without regard to case"},
};
constexpr ArgumentSpec kCreateNcArgs[] = {
    {"nestName", ValueType::text, "the nest file, saved back with the program's name when the program was written"},
    {"cncName", ValueType::text, "the NC program file to write"},
};
constexpr ArgumentSpec kCreateNestArgs[] = {
    {"nestName", ValueType::text, "the nest file to nest and save back"},
};
constexpr ArgumentSpec kCreatePartArgs[] = {
    {"drawingName", ValueType::text, "the drawing: \".igs\" is read as IGES, anything else as DXF or DWG"},
    {"partName", ValueType::text, "the part file to write"},
    {"material", ValueType::text, "the material of the configuration's process entry"},
    {"process", ValueType::integer, "the process index of that entry"},
    {"units", ValueType::integer, "the drawing's units: 0 millimetres, 1 inches"},
};

// These are the four ways out of CAutomation::ChangeConfig: loaded, not loaded, exception caught,
// refused while busy. Keep such a list in step with its method.
constexpr int kChangeConfigCodes[] = {0, 14, 16, 21};
constexpr int kCreateNcCodes[] = {0, 1, 10, 11, 15, 16, 21, 751};
constexpr int kCreateNestCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 21, 751};
constexpr int kCreatePartCodes[] = {0, 16, 18, 19, 20, 21, 22};

// An entry's dispatchId must match a case in CAutomation::Call, and its name must match the
// literal that an integer method passes to FindMethod, whose result is used there without a null
// check. The order and types of the arguments form the D-Bus signature and must agree with the
// indexes that Call reads. Text methods have no codes.
constexpr std::array kMethods = {
    MethodSpec{1,
               "ConfigList",
               {},
               ValueType::text,
               "list the machine configurations",
               "Prints the names of the configuration files (\".CFG\" in any case) of the configuration folder, "
               "without the extension, in capitals, sorted without regard to case and joined with \";\". "
               "No file gives an empty line.",
               {}},
    MethodSpec{2, "ChangeConfig", kChangeConfigArgs, ValueType::integer, "make another configuration the active one",
               "Loads the named configuration as the active one for the rest of the run. The name is not "
               "stored as \"Last Config\". The loader's message, when it fails, goes to the daily log.",
               kChangeConfigCodes},
    MethodSpec{3, "CreateNC", kCreateNcArgs, ValueType::integer, "write the NC program of a nest file",
               "Loads the nest file with its parts and sheets and writes the NC program of its nesting to "
               "CNCNAME; then saves the nest file back, so that it records the program. A nest saved "
               "without a finished nesting is left untouched.",
               kCreateNcCodes},
    MethodSpec{4,
               "CurrentConfig",
               {},
               ValueType::text,
               "print the active configuration's name",
               "Prints the active configuration's name in capitals.",
               {}},
    MethodSpec{5, "CreateNest", kCreateNestArgs, ValueType::integer, "nest a nest file",
               "Loads the nest file, nests its parts on its sheets without asking anything and saves the "
               "nest file back when the run made a layout.",
               kCreateNestCodes},
    MethodSpec{6, "Version", {}, ValueType::text, "print the program's version", "Prints the program's version.", {}},
    MethodSpec{7,
               "LastError",
               {},
               ValueType::text,
               "print the last error",
               "Prints the text of the last message or exception of the automation calls of this run, which "
               "is kept also when the daily log is off. CreateNC and CreateNest empty it when they start.",
               {}},
    MethodSpec{8, "CreatePart", kCreatePartArgs, ValueType::integer, "make a part file from a drawing",
               "Reads the drawing and converts it into the part file with the part properties of the "
               "configuration's process entry of that material and process index: feature avoidance, "
               "joined broken segments and cleaned-up short elements on, an end-point tolerance of 0.001 "
               "inch, no open paths, no text.",
               kCreatePartCodes},
};

// 751 does not fit the 8 bits of a process exit status, where it would show as 239; codes above
// 124 have kExitLargeCode on the command line.
constexpr ResultCodeSpec kResultCodes[] = {
    {0, "success"},
    {1, "the nest file cannot be loaded"},
    {2, "the nest has no parts"},
    {3, "the nest has no sheets"},
    {4, "a part or group file cannot be loaded"},
    {5, "a sheet outline cannot be built"},
    {6, "a part failed the check before the run"},
    {7, "the grain notice was not answered with OK"},
    {8, "a sheet exceeds the machine's travel limits"},
    {9, "no layout was produced"},
    {10, "the nest cannot be sequenced"},
    {11, "the NC program could not be written"},
    {14, "the configuration cannot be loaded"},
    {15, "the nest has no valid nesting"},
    {16, "an exception was caught"},
    {17, "parts that fit on no sheet were not nested"},
    {18, "the drawing cannot be read"},
    {19, "the conversion into a part failed"},
    {20, "no process entry of that material and index"},
    {21, "another call is running; nothing was done"},
    {22, "the units are neither 0 nor 1; nothing was done"},
    {751, "the nest file could not be written back; the old file stays"},
};

// Covers what would break a double-quoted XML attribute: a<b comes out as a&lt;b. Single quotes
// can stay as they are, because the attributes written here use double quotes.
void AppendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// The name is escaped, but direction is written as it is, so pass only the plain words "in" or
// "out". The indentation fits an argument inside a method element.
void AppendArg(std::string& out, std::string_view name, ValueType type, const char* direction)
{
    out += "      <arg name=\"";
    AppendEscaped(out, name);
    out += "\" type=\"";
    out += DBusType(type);
    out += "\" direction=\"";
    out += direction;
    out += "\"/>\n";
}

} // namespace

std::span<const MethodSpec> AutomationMethods() { return kMethods; }

// The comparison is exact, including case: "createnc" finds nothing and gives null.
const MethodSpec* FindMethod(std::string_view name)
{
    for (const MethodSpec& m : kMethods)
        if (m.name == name)
            return &m;
    return nullptr;
}

// Builds the name letter by letter, putting a hyphen before a capital that follows a small letter.
// In "LastError" the E follows t, which gives "last-error"; the V of "Version" is the first letter
// and gets none.
std::string CommandName(const MethodSpec& method)
{
    std::string out;
    const std::string_view name = method.name;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The cast matters because the cctype functions are undefined for negative char values.
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        // A new word starts at a capital after a small letter ("CreateNC": create-nc, not c-r-e...).
        if (upper && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])))
            out += '-';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Derives each method's command name anew and compares it, so a command cannot differ from what
// CommandName gives. Two methods with the same derived name would leave the second unreachable.
const MethodSpec* FindCommand(std::string_view command)
{
    for (const MethodSpec& m : kMethods)
        if (CommandName(m) == command)
            return &m;
    return nullptr;
}

std::span<const ResultCodeSpec> ResultCodes() { return kResultCodes; }

char DBusType(ValueType type) { return type == ValueType::text ? 's' : 'i'; }

// One letter per argument in table order: CreateNC gives "ss", CreatePart "sssii", and a method
// without arguments the empty string. The bus compares this with the signature of the incoming
// message.
std::string InputSignature(const MethodSpec& method)
{
    std::string sig;
    for (const ArgumentSpec& a : method.arguments)
        sig += DBusType(a.type);
    return sig;
}

// Writes the methods in table order, each with its help annotation, its inputs and then one output
// named "result". The inputs keep the table's order because D-Bus arguments go by position; their
// names only inform the reader.
std::string InterfaceElement()
{
    std::string out = "  <interface name=\"";
    out += kInterfaceName;
    out += "\">\n";
    for (const MethodSpec& m : kMethods) {
        out += "    <method name=\"";
        out += m.name;
        out += "\">\n";
        // The help string of each method, as the clients' type browsers show it.
        out += "      <annotation name=\"org.tarnex.Automation.Help\" value=\"method ";
        out += m.name;
        out += "\"/>\n";
        for (const ArgumentSpec& a : m.arguments)
            AppendArg(out, a.name, a.type, "in");
        AppendArg(out, "result", m.result, "out");
        out += "    </method>\n";
    }
    out += "  </interface>\n";
    return out;
}

// Adds the document type and the node with the object path around InterfaceElement, giving a
// complete document, whereas the bus object returns the bare element.
std::string InterfaceXml()
{
    std::string out = "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node name=\"";
    out += kObjectPath;
    out += "\">\n";
    out += InterfaceElement();
    out += "</node>\n";
    return out;
}

} // namespace tarnex::app
