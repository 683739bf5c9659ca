// Files held exclusively for one pass: reading the input, creating the output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFileStream {
public:
    enum class Access {
        OpenRead,  // an existing regular file, read only; anything else fails to open
        Create,    // written only; created when missing, else cut to length 0 if it is a file
    };

    // Opens path and holds it, so no other open of the same file, by this process or
    // another, succeeds until the stream is destroyed. Raises "ファイル %s は開けません"
    // (OpenRead) or "ファイル %s を作成できません" (Create) with path for %s. A create that
    // names a file this process already holds fails and leaves that file unchanged.
    TFileStream(const std::string& path, Access access);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Reads up to count bytes; returns how many were delivered, 0 only at the end of the
    // file. A failed read raises "ストリームの読み込みエラー".
    std::int64_t Read(void* buffer, std::int64_t count);

    // Writes all count bytes, or raises "ストリームへの書き込みエラー".
    void Write(const void* buffer, std::int64_t count);

    // The file's length in bytes; the read position stays where it was.
    std::int64_t Size() const;

    // Releases the file. For the output this is where the system may first report that it
    // could not store the data: that raises the write error. Destruction closes quietly.
    void Close();

private:
    // One transfer of up to count bytes, by each system: how many moved. ReadSome returns 0
    // only at the end of the file; WriteSome moves at least one byte or raises.
    std::int64_t ReadSome(char* bytes, std::int64_t count);
    std::int64_t WriteSome(const char* bytes, std::int64_t count);

    struct NativeFile;  // defined by each platform
    std::unique_ptr<NativeFile> File;
};
