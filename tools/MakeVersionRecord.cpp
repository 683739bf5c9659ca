// Build step: writes the program's version record as a binary version block, laid out byte for
// byte as the resource compiler lays out the VERSIONINFO resource made from the same values, so
// the Linux program file carries what the Windows one does.
//
//   MakeVersionRecord OUTPUT --file-version A.B.C.D --product-version A.B.C.D
//       --flags-mask N --flags N --os N --type N --subtype N
//       --table NAME --translation LANGUAGE CODEPAGE  Key=Value ...
//
// Numbers may be decimal or 0x-prefixed hexadecimal. Keys and values must be printable ASCII;
// anything else stops the build with a message on standard error and status 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct RecordValues {
    std::uint16_t FileVersion[4] = {};
    std::uint16_t ProductVersion[4] = {};
    std::uint32_t FlagsMask = 0, Flags = 0, OperatingSystem = 0, FileType = 0, FileSubtype = 0;
    std::string Table;
    std::uint16_t Language = 0, CodePage = 0;
    std::vector<std::pair<std::string, std::string>> Strings;
};

std::uint32_t ParseNumber(const std::string& text, std::uint32_t limit) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || value > limit) throw std::runtime_error("bad number: " + text);
    return static_cast<std::uint32_t>(value);
}

void ParseVersion(const std::string& text, std::uint16_t (&parts)[4]) {
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.', start);
        if ((i < 3) != (dot != std::string::npos)) throw std::runtime_error("bad version: " + text);
        parts[i] = static_cast<std::uint16_t>(ParseNumber(text.substr(start, dot - start), 0xFFFF));
        start = dot + 1;
    }
}

void RequirePrintableAscii(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) throw std::runtime_error("not printable ASCII: " + std::string(text));
    }
}

// The block grows node by node; a node's length and value length are filled in when it ends.
class BlockWriter {
public:
    std::size_t BeginNode(std::string_view name, std::uint16_t type) {
        Align();
        const std::size_t start = Bytes.size();
        Put16(0);
        Put16(0);
        Put16(type);
        PutText(name);
        Align();
        return start;
    }

    // The node's length runs to here: padding after its last child belongs to no one.
    void EndNode(std::size_t start, std::size_t valueLength) {
        const std::size_t length = Bytes.size() - start;
        if (length > 0xFFFF || valueLength > 0xFFFF) throw std::runtime_error("record too large");
        Patch16(start, static_cast<std::uint16_t>(length));
        Patch16(start + 2, static_cast<std::uint16_t>(valueLength));
    }

    // UTF-16LE with its NUL unit; the caller has made sure the text is ASCII.
    void PutText(std::string_view text) {
        for (const char c : text) Put16(static_cast<unsigned char>(c));
        Put16(0);
    }
    void Put16(std::uint16_t value) {
        Bytes.push_back(static_cast<unsigned char>(value));
        Bytes.push_back(static_cast<unsigned char>(value >> 8));
    }
    void Put32(std::uint32_t value) {
        Put16(static_cast<std::uint16_t>(value));
        Put16(static_cast<std::uint16_t>(value >> 16));
    }

    std::vector<unsigned char> Bytes;

private:
    void Align() {
        while (Bytes.size() % 4 != 0) Bytes.push_back(0);
    }
    void Patch16(std::size_t at, std::uint16_t value) {
        Bytes[at] = static_cast<unsigned char>(value);
        Bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    }
};

constexpr std::uint16_t Binary = 0;
constexpr std::uint16_t Text = 1;
constexpr std::uint32_t FixedSignature = 0xFEEF04BD;
constexpr std::uint32_t FixedStructureVersion = 0x00010000;
constexpr std::size_t FixedBytes = 52;

std::vector<unsigned char> BuildBlock(const RecordValues& values) {
    BlockWriter writer;
    const std::size_t root = writer.BeginNode("VS_VERSION_INFO", Binary);
    writer.Put32(FixedSignature);
    writer.Put32(FixedStructureVersion);
    for (const auto* version : {values.FileVersion, values.ProductVersion}) {
        writer.Put32(static_cast<std::uint32_t>(version[0]) << 16 | version[1]);
        writer.Put32(static_cast<std::uint32_t>(version[2]) << 16 | version[3]);
    }
    writer.Put32(values.FlagsMask);
    writer.Put32(values.Flags);
    writer.Put32(values.OperatingSystem);
    writer.Put32(values.FileType);
    writer.Put32(values.FileSubtype);
    writer.Put32(0);  // file date, never set by the resource compiler
    writer.Put32(0);

    const std::size_t stringInfo = writer.BeginNode("StringFileInfo", Text);
    const std::size_t table = writer.BeginNode(values.Table, Text);
    for (const auto& [key, value] : values.Strings) {
        const std::size_t entry = writer.BeginNode(key, Text);
        writer.PutText(value);
        writer.EndNode(entry, value.size() + 1);  // in UTF-16 units, the NUL included
    }
    writer.EndNode(table, 0);
    writer.EndNode(stringInfo, 0);

    const std::size_t varInfo = writer.BeginNode("VarFileInfo", Text);
    const std::size_t translation = writer.BeginNode("Translation", Binary);
    writer.Put16(values.Language);
    writer.Put16(values.CodePage);
    writer.EndNode(translation, 4);
    writer.EndNode(varInfo, 0);

    writer.EndNode(root, FixedBytes);
    return std::move(writer.Bytes);
}

RecordValues ParseArguments(int argc, char** argv) {
    RecordValues values;
    bool haveTable = false, haveTranslation = false;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + argument);
            return argv[++i];
        };
        if (argument == "--file-version") {
            ParseVersion(next(), values.FileVersion);
        } else if (argument == "--product-version") {
            ParseVersion(next(), values.ProductVersion);
        } else if (argument == "--flags-mask") {
            values.FlagsMask = ParseNumber(next(), 0xFFFFFFFF);
        } else if (argument == "--flags") {
            values.Flags = ParseNumber(next(), 0xFFFFFFFF);
        } else if (argument == "--os") {
            values.OperatingSystem = ParseNumber(next(), 0xFFFFFFFF);
        } else if (argument == "--type") {
            values.FileType = ParseNumber(next(), 0xFFFFFFFF);
        } else if (argument == "--subtype") {
            values.FileSubtype = ParseNumber(next(), 0xFFFFFFFF);
        } else if (argument == "--table") {
            values.Table = next();
            haveTable = true;
        } else if (argument == "--translation") {
            values.Language = static_cast<std::uint16_t>(ParseNumber(next(), 0xFFFF));
            values.CodePage = static_cast<std::uint16_t>(ParseNumber(next(), 0xFFFF));
            haveTranslation = true;
        } else if (const std::size_t equals = argument.find('='); equals != std::string::npos && equals > 0) {
            values.Strings.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
            RequirePrintableAscii(argument);
        } else {
            throw std::runtime_error("unknown argument: " + argument);
        }
    }
    if (!haveTable || !haveTranslation) throw std::runtime_error("--table and --translation are needed");

    // The table is named after the translation it holds; a mismatch would hide every value
    // from a lookup that goes by the translation list.
    char expected[9];
    std::snprintf(expected, sizeof expected, "%04X%04X", values.Language, values.CodePage);
    if (values.Table != expected) {
        throw std::runtime_error("table " + values.Table + " does not name translation " + expected);
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) throw std::runtime_error("usage: MakeVersionRecord OUTPUT [options] Key=Value...");
        const std::vector<unsigned char> block = BuildBlock(ParseArguments(argc, argv));
        std::FILE* output = std::fopen(argv[1], "wb");
        if (output == nullptr) throw std::runtime_error(std::string("cannot create ") + argv[1]);
        const bool written = std::fwrite(block.data(), 1, block.size(), output) == block.size();
        if (std::fclose(output) != 0 || !written) throw std::runtime_error(std::string("cannot write ") + argv[1]);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "MakeVersionRecord: %s\n", failure.what());
        return 1;
    }
}
