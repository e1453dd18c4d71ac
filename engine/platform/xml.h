#pragma once

// Reads the small XML files the game ships (menus, credits, vehicle tables) into plain
// structs, so game code never touches the XML library itself.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the element's own character data and CDATA, joined in document order
    std::vector<XmlElement> children;

    // First child element called `name`, or null.
    const XmlElement* Child(std::string_view name) const;
    // Every child element called `name`, in document order.
    std::vector<const XmlElement*> Children(std::string_view name) const;
    // Attribute value, or `def` when the attribute is absent.
    std::string Attr(std::string_view name, std::string_view def = "") const;
};

// Elements nested deeper than this are refused, which keeps hostile files from exhausting
// the stack while converting.
inline constexpr int kMaxXmlDepth = 64;

// Parses UTF-8 text and returns its root element. Malformed input, no root or more than one,
// text beside the root, a repeated attribute or nesting past kMaxXmlDepth give nullopt and,
// when `error` is not null, a short reason (with the byte offset for syntax errors).
std::optional<XmlElement> ParseXml(std::string_view text, std::string* error);

}  // namespace eng
