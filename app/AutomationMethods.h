#pragma once

#include <span>
#include <string>
#include <string_view>

// The one table of the automation calls. The D-Bus interface, its introspection text, the
// commands of the `tarnex` command line and their manual pages are all made from it, so a method
// cannot be served one way and missing or different the other.
namespace tarnex::app {

inline constexpr std::string_view kServiceName = "org.tarnex.Tarnex";
inline constexpr std::string_view kObjectPath = "/org/tarnex/Automation";
inline constexpr std::string_view kInterfaceName = "org.tarnex.Automation";

enum class ValueType { text, integer };

struct ArgumentSpec {
    std::string_view name;
    ValueType type;
    std::string_view meaning;
};

struct MethodSpec {
    int dispatchId;
    std::string_view name;
    std::span<const ArgumentSpec> arguments;
    ValueType result;
    std::string_view summary;     // one line, for NAME
    std::string_view description; // for DESCRIPTION
    std::span<const int> codes;   // the results an integer method can give, for EXIT STATUS
};

struct ResultCodeSpec {
    int code;
    std::string_view meaning;
};

// The eight methods in dispatch order.
std::span<const MethodSpec> AutomationMethods();
const MethodSpec* FindMethod(std::string_view name);
// The command of a method: "ConfigList" is "config-list", "CreateNC" "create-nc".
std::string CommandName(const MethodSpec& method);
const MethodSpec* FindCommand(std::string_view command);

// What the integer methods answer, and what the command line adds as its own exit codes.
std::span<const ResultCodeSpec> ResultCodes();
inline constexpr int kResultBusy = 21;
inline constexpr int kResultBadUnits = 22; // CreatePart's units are neither 0 nor 1
// The command line's own exit statuses, outside the methods' codes.
inline constexpr int kExitLargeCode = 125; // a code above 124 was answered; it is printed
inline constexpr int kExitUsage = 64;

// The D-Bus type signature of a value: "s" or "i".
char DBusType(ValueType type);
// The D-Bus signature of a method's arguments, in order.
std::string InputSignature(const MethodSpec& method);

// The interface element of the introspection text, indented for a node.
std::string InterfaceElement();
// The whole introspection text, as the repository's interface file holds it.
std::string InterfaceXml();

} // namespace tarnex::app
