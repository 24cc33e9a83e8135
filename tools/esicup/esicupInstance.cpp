/*
 * Turns the JSON text of a strip-packing instance into an instance, or into one sentence saying
 * why it was refused. Small checked readers take single values and throw formError through refuse
 * at the first fault; readItem combines them for an item, and readInstance catches the error and
 * empties the output. A file is loaded whole and then takes the same path as text.
 */
#include "tools/esicup/esicupInstance.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tarnex::esicup {

namespace {

using json = nlohmann::json;

// Thrown with the reason the text is refused; caught at the entry points.
struct formError {
    std::string what;
};

[[noreturn]] void refuse(const std::string& what) { throw formError{what}; }

// Returns a reference into the document, so the result is valid as long as the parsed document
// lives. `where` is the start of the message, such as "item 0".
const json& field(const json& object, const char* name, const std::string& where)
{
    auto it = object.find(name);
    if (it == object.end())
        refuse(where + ": \"" + name + "\" is missing");
    return *it;
}

// Integers pass as well, so an angle written 90 becomes 90.0.
double number(const json& value, const std::string& where)
{
    if (!value.is_number())
        refuse(where + " is not a number");
    double x = value.get<double>();
    if (!std::isfinite(x))
        refuse(where + " is not a finite number");
    return x;
}

int wholeNumber(const json& value, const std::string& where)
{
    if (!value.is_number_integer())
        refuse(where + " is not a whole number");
    // The range is tested at 64 bits, in the signedness the parser stored, before narrowing.
    // Without it 4294967297 could end up as 1.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                         value.get<std::int64_t>() > std::numeric_limits<int>::max())
        refuse(where + " is out of range");
    return value.get<int>();
}

// `index` is the position in the list and serves the messages, since the id may itself be missing
// or wrong.
item readItem(const json& value, std::size_t index)
{
    std::string where = "item " + std::to_string(index);
    if (!value.is_object())
        refuse(where + " is not an object");
    item out;
    out.id = wholeNumber(field(value, "id", where), where + " id");
    out.demand = wholeNumber(field(value, "demand", where), where + " demand");
    if (out.demand < 0)
        refuse(where + " has a negative demand");
    const json& orientations = field(value, "allowed_orientations", where);
    if (!orientations.is_array() || orientations.empty())
        refuse(where + ": the allowed orientations are not a list of angles");
    for (const json& angle : orientations)
        out.orientations.push_back(number(angle, where + " orientation"));
    const json& shape = field(value, "shape", where);
    if (!shape.is_object())
        refuse(where + ": the shape is not an object");
    const json& type = field(shape, "type", where + " shape");
    if (!type.is_string() || type.get<std::string>() != "simple_polygon")
        refuse(where + ": the shape is not a simple polygon");
    const json& data = field(shape, "data", where + " shape");
    if (!data.is_array())
        refuse(where + ": the polygon has fewer than three points");
    for (const json& point : data) {
        if (!point.is_array() || point.size() != 2)
            refuse(where + ": a polygon point is not a pair of coordinates");
        // Braces evaluate from left to right, so a fault in x is reported before one in y.
        const std::pair<double, double> p{number(point[0], where + " x"), number(point[1], where + " y")};
        // The instances close some polygons by repeating the first point; a repeated point would
        // be an edge of no length.
        if (out.polygon.empty() || out.polygon.back() != p)
            out.polygon.push_back(p);
    }
    // The size test keeps front and back off an empty list, and leaves a single point, which
    // equals itself, for the count below to refuse.
    if (out.polygon.size() > 1 && out.polygon.back() == out.polygon.front())
        out.polygon.pop_back();
    // Counted after the repeats are gone: a triangle closed by its first point has four entries
    // and passes with three.
    if (out.polygon.size() < 3)
        refuse(where + ": the polygon has fewer than three points");
    return out;
}

} // namespace

int instance::itemCount() const
{
    // Demands go up to the int maximum, so two of them can overflow an int; the sum is kept wider
    // and capped at that maximum.
    long long total = 0;
    for (const item& i : items)
        total += i.demand;
    return total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(total);
}

bool readInstance(std::string_view text, instance& out, std::string& error)
{
    out = instance{};
    // The last argument turns exceptions off: bad syntax gives a discarded value, tested next,
    // instead of a throw.
    json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        error = "The instance is not valid JSON.";
        return false;
    }
    try {
        if (!document.is_object())
            refuse("the instance is not an object");
        // The name is optional: if it is missing or not a string it stays empty and the read goes
        // on.
        if (auto name = document.find("name"); name != document.end() && name->is_string())
            out.name = name->get<std::string>();
        out.stripHeight = number(field(document, "strip_height", "the instance"), "the strip height");
        if (out.stripHeight <= 0.0)
            refuse("the strip height is not positive");
        const json& items = field(document, "items", "the instance");
        if (!items.is_array())
            refuse("the items are not a list");
        for (std::size_t i = 0; i < items.size(); ++i)
            out.items.push_back(readItem(items[i], i));
    } catch (const formError& e) {
        // Name, height and earlier items may already be filled in when a later item is refused, so
        // the output is emptied again.
        out = instance{};
        error = "The instance cannot be read: " + e.what + ".";
        return false;
    }
    return true;
}

bool readInstanceFile(const std::string& path, instance& out, std::string& error)
{
    // Binary mode hands the bytes to the parser unchanged. An empty file opens normally and is
    // then refused as invalid JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The instance file " + path + " cannot be opened.";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return readInstance(text.str(), out, error);
}

} // namespace tarnex::esicup
