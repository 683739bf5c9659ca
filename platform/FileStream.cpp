// File streams: whole reads and writes over the transfers that each system supplies in its
// FileStream.cpp.
#include "platform/FileStream.h"

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const std::int64_t got = ReadSome(bytes + done, count - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

void TFileStream::Write(const void* buffer, std::int64_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    for (std::int64_t done = 0; done < count;) done += WriteSome(bytes + done, count - done);
}
