// A console text made of fixed parts and file names. A name stays a part of its own until it
// is written, so that each system can write it in its own form: a Windows console takes its
// characters, a file or a pipe its bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ConsoleMessage {
public:
    struct Part {
        std::string Text;  // a fixed part: bytes in the console's character set; a name: as the program holds it
        bool IsName = false;
    };

    ConsoleMessage() = default;
    explicit ConsoleMessage(std::string_view fixed);

    // format with its first "%s" replaced by name ("%%" is not special here: the formats that
    // carry a name hold no other directive).
    static ConsoleMessage Naming(std::string_view format, std::string_view name);

    const std::vector<Part>& Parts() const { return PartList; }

    // The whole text with every name as the program holds it.
    std::string Bytes() const;

private:
    void Add(std::string_view text, bool isName);

    std::vector<Part> PartList;
};
