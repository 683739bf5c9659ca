// Version block lookup: a bounded walk down the node tree.
#include "platform/VersionBlock.h"

#include <cstdint>

namespace {

constexpr std::size_t HeaderBytes = 6;
constexpr std::uint16_t TextType = 1;

// Where one node's parts lie, as offsets from the start of the block. The parser only ever
// builds a Node whose parts all lie within its parent, so later reads need no further checks.
struct Node {
    std::size_t NameStart;
    std::size_t NameEnd;      // at the NUL unit that ends the name
    std::size_t ValueStart;
    std::size_t ValueBytes;   // cut to what the node holds
    std::size_t ChildrenStart;
    std::size_t End;
    std::uint16_t Type;
};

std::uint16_t LoadLittleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Nodes are aligned from the start of the block, as they are inside the resource.
std::size_t AlignUp4(std::size_t offset) { return (offset + 3) & ~static_cast<std::size_t>(3); }

// The node at start, which must lie wholly before limit; none when it does not.
std::optional<Node> ParseNode(const unsigned char* block, std::size_t start, std::size_t limit) {
    if (start > limit || limit - start < HeaderBytes) return std::nullopt;
    const std::size_t length = LoadLittleEndian16(block + start);
    const std::size_t valueLength = LoadLittleEndian16(block + start + 2);
    const std::uint16_t type = LoadLittleEndian16(block + start + 4);
    if (length < HeaderBytes || length > limit - start) return std::nullopt;

    Node node{};
    node.End = start + length;
    node.Type = type;
    node.NameStart = start + HeaderBytes;
    std::size_t cursor = node.NameStart;
    while (true) {
        if (node.End - cursor < 2) return std::nullopt;  // the name runs past the node
        if (LoadLittleEndian16(block + cursor) == 0) break;
        cursor += 2;
    }
    node.NameEnd = cursor;

    // A node may end right after its name: then it has neither value nor children.
    node.ValueStart = AlignUp4(node.NameEnd + 2);
    if (node.ValueStart > node.End) node.ValueStart = node.End;
    const std::size_t claimed = type == TextType ? valueLength * 2 : valueLength;
    node.ValueBytes = claimed < node.End - node.ValueStart ? claimed : node.End - node.ValueStart;
    node.ChildrenStart = AlignUp4(node.ValueStart + node.ValueBytes);
    if (node.ChildrenStart > node.End) node.ChildrenStart = node.End;
    return node;
}

char FoldAscii(std::uint16_t unit) {
    return static_cast<char>(unit >= 'a' && unit <= 'z' ? unit - 'a' + 'A' : unit);
}

bool NameMatches(const unsigned char* block, const Node& node, std::string_view name) {
    if ((node.NameEnd - node.NameStart) / 2 != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint16_t unit = LoadLittleEndian16(block + node.NameStart + 2 * i);
        const auto byte = static_cast<unsigned char>(name[i]);
        if (unit >= 0x80 || byte >= 0x80) return false;
        if (FoldAscii(unit) != FoldAscii(byte)) return false;
    }
    return true;
}

// The first child of parent with that name. A malformed child ends the search: nothing after
// it can be placed with any confidence.
std::optional<Node> FindChild(const unsigned char* block, const Node& parent, std::string_view name) {
    std::size_t offset = parent.ChildrenStart;
    while (offset < parent.End) {
        const auto child = ParseNode(block, offset, parent.End);
        if (!child) return std::nullopt;
        if (NameMatches(block, *child, name)) return child;
        offset = AlignUp4(child->End);  // each child is at least a header long, so this ends
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindVersionBlockText(const unsigned char* block, std::size_t size,
                                                std::string_view queryPath) {
    auto node = ParseNode(block, 0, size);
    while (node && !queryPath.empty()) {
        const std::size_t separator = queryPath.find('\\');
        const std::string_view name = queryPath.substr(0, separator);
        queryPath = separator == std::string_view::npos ? std::string_view() : queryPath.substr(separator + 1);
        if (!name.empty()) node = FindChild(block, *node, name);
    }
    if (!node || node->Type != TextType) return std::nullopt;

    std::string text;
    text.reserve(node->ValueBytes / 2);
    for (std::size_t i = 0; i + 1 < node->ValueBytes; i += 2) {
        const std::uint16_t unit = LoadLittleEndian16(block + node->ValueStart + i);
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}
