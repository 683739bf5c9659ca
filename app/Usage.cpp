// The usage banner and the version record lookup behind it.
#include "app/Usage.h"

#include "platform/Console.h"
#include "platform/Text.h"
#include "platform/VersionRecord.h"

#include <vector>

namespace {

// The table's name in the case the program has always asked for; the record holds
// "041103A4", which the case rule of the lookup reaches.
constexpr std::string_view StringTablePath = "StringFileInfo\\041103a4\\";

constexpr std::string_view UsageLines[] = {
    "- How to use",
    " Interactive : kelvorn",
    " Encryption  : kelvorn e [input] [output] [key] [-ts]",
    " Decryption  : kelvorn d [input] [output] [key] [-ts]",
};

}  // namespace

std::string GetVersionString(std::string_view key) {
    std::string result;
    const std::string path = ProgramFilePath();
    const std::size_t size = VersionBlockSize(path);
    if (size == 0) return result;

    std::vector<unsigned char> block(size);  // zero-filled: a failed read leaves nothing to find
    ReadVersionBlock(path, block.data(), block.size());
    for (const std::string_view entry : VersionKeys) {
        if (!SameText(entry, key)) continue;
        // The query names the entry as the table spells it, not as the caller wrote it.
        std::string query(StringTablePath);
        query += entry;
        if (const auto value = QueryVersionValue(block.data(), block.size(), query)) {
            result = value->substr(0, value->find('\0'));
        }
    }
    return result;
}

namespace {

// "<product>: Release <version>" and "<copyright> <web address>", each with its line end.
std::string ReleaseLines() {
    const std::string productName = GetVersionString("ProductName");
    const std::string productVersion = GetVersionString("ProductVersion");
    const std::string legalCopyright = GetVersionString("LegalCopyright");
    const std::string comments = GetVersionString("Comments");
    return FormatText("%s: Release %s\r\n%s %s\r\n", {productName, productVersion, legalCopyright, comments});
}

}  // namespace

void ShowVersion() { WriteConsoleBytes(ReleaseLines()); }

void ShowUsage() {
    WriteConsoleLine("\r\n" + ReleaseLines());
    for (const std::string_view line : UsageLines) WriteConsoleLine(line);
    WriteConsoleLine("\r\n");
}
