#pragma once

// Moves every number of an XML document off its value, whatever the element or attribute is
// called: whole numbers go one up (0 to 1), decimals up by a quarter. A record read from the
// shifted document has each stored field away from its default without a test listing the fields.
// The document's versions stay, so that its reader takes it as before.

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace tarnex::test {

inline std::string ShiftedNumber(const char* text)
{
    const char* end = text + std::strlen(text);
    long long whole = 0;
    if (auto [p, ec] = std::from_chars(text, end, whole); ec == std::errc() && p == end && p != text)
        return std::to_string(whole + 1);
    double real = 0;
    if (auto [p, ec] = std::from_chars(text, end, real); ec == std::errc() && p == end && p != text) {
        char buffer[64];
        const auto [q, ec2] = std::to_chars(buffer, buffer + sizeof buffer, real + 0.25);
        return ec2 == std::errc() ? std::string(buffer, q) : std::string(text);
    }
    return text;
}

inline bool IsVersionName(const char* name)
{
    return std::strcmp(name, "Version") == 0 || std::strcmp(name, "Ver") == 0 || std::strcmp(name, "AppVersion") == 0;
}

inline void ShiftNumbers(pugi::xml_node node)
{
    for (pugi::xml_attribute a : node.attributes())
        if (!IsVersionName(a.name()))
            a.set_value(ShiftedNumber(a.value()).c_str());
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata && !IsVersionName(node.name()))
            child.set_value(ShiftedNumber(child.value()).c_str());
        else if (child.type() == pugi::node_element)
            ShiftNumbers(child);
    }
}

// The document `xml` with its numbers shifted; empty when it does not parse.
inline std::string ShiftedXml(const std::string& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration))
        return {};
    ShiftNumbers(doc);
    std::string out;
    struct Writer : pugi::xml_writer {
        std::string* out;
        void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
    } writer;
    writer.out = &out;
    doc.save(writer, "", pugi::format_raw);
    return out;
}

} // namespace tarnex::test
