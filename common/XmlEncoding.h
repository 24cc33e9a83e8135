#pragma once

#include <string>
#include <string_view>

namespace tarnex {

// True when the text opens with an XML declaration that names UTF-8 as its encoding, in any
// letter case.
inline bool XmlDeclaresUtf8(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "<?xml")
        return false;
    const size_t end = bytes.find("?>");
    std::string decl(bytes.substr(0, end == std::string_view::npos ? 0 : end));
    for (char& c : decl)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const size_t enc = decl.find("encoding");
    return enc != std::string::npos && decl.find("utf-8", enc) != std::string::npos;
}

} // namespace tarnex
