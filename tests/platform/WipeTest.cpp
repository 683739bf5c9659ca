// Wiping the storage of a string, spare capacity included.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/Wipe.h"

namespace {

const std::string Secret = "Kq7#Vz!mP2xR";  // short enough to live inside the string object

// The bytes where a string kept a secret that it had already shrunk away from, read after
// its destructor has run: none of the secret's 4-byte runs may be left.
TEST(WipeString, ClearsTheSpareCapacityOfAShortString) {
    alignas(std::string) unsigned char storage[sizeof(std::string)];
    auto* text = new (storage) std::string(Secret);
    text->resize(3);

    WipeString(*text);
    EXPECT_TRUE(text->empty());
    std::destroy_at(text);

    const std::string_view bytes(reinterpret_cast<const char*>(storage), sizeof storage);
    for (std::size_t at = 0; at + 4 <= Secret.size(); ++at) {
        EXPECT_EQ(bytes.find(std::string_view(Secret).substr(at, 4)), std::string_view::npos)
            << "key byte " << at;
    }
}

// A longer string is wiped where it is: a new buffer would leave the old one as it was.
TEST(WipeString, KeepsAndEmptiesTheBufferOfALongString) {
    std::string text(100, 'k');
    text.resize(10);
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();

    WipeString(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.data(), buffer);
    EXPECT_EQ(text.capacity(), capacity);
}

}  // namespace
