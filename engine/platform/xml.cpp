#include "engine/platform/xml.h"

#include <pugixml.hpp>

namespace eng {
namespace {

// Fills `out` from `node`; returns why the tree is refused, or an empty string.
std::string Convert(const pugi::xml_node& node, int depth, XmlElement& out) {
    if (depth > kMaxXmlDepth) return "elements nested deeper than " + std::to_string(kMaxXmlDepth);
    out.name = node.name();
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        // The parser lets repeated attributes through; which one wins would be a guess.
        if (!out.attributes.emplace(attribute.name(), attribute.value()).second) {
            return "attribute \"" + std::string(attribute.name()) + "\" repeated on <" + out.name +
                   ">";
        }
    }
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_element: {
                out.children.emplace_back();
                std::string error = Convert(child, depth + 1, out.children.back());
                if (!error.empty()) return error;
                break;
            }
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out.text += child.value();
                break;
            default:  // comments, processing instructions, doctype
                break;
        }
    }
    return "";
}

}  // namespace

const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& child : children) {
        if (child.name == childName) return &child;
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view childName) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children) {
        if (child.name == childName) found.push_back(&child);
    }
    return found;
}

std::string XmlElement::Attr(std::string_view attributeName, std::string_view def) const {
    const auto it = attributes.find(std::string(attributeName));
    return it == attributes.end() ? std::string(def) : it->second;
}

std::optional<XmlElement> ParseXml(std::string_view text, std::string* error) {
    pugi::xml_document document;
    // load_buffer copies the bytes, so the input needs no terminator and may hold anything.
    // Fragment mode keeps text beside the root visible, so it can be refused below.
    const pugi::xml_parse_result result = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        if (error != nullptr) {
            *error =
                std::string(result.description()) + " at offset " + std::to_string(result.offset);
        }
        return std::nullopt;
    }
    // A game file has exactly one root element and no text beside it.
    pugi::xml_node root;
    std::string problem;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            problem = "text outside the root element";
        } else if (node.type() == pugi::node_element) {
            if (root) problem = "more than one root element";
            root = node;
        }
        if (!problem.empty()) break;
    }
    if (problem.empty() && !root) problem = "no root element";
    XmlElement element;
    if (problem.empty()) problem = Convert(root, 1, element);
    if (!problem.empty()) {
        if (error != nullptr) *error = problem;
        return std::nullopt;
    }
    return element;
}

}  // namespace eng
