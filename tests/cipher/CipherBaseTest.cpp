// The byte-wise XOR that the chaining modes use.
#include <gtest/gtest.h>

#include "cipher/CipherTestSupport.h"

namespace {

// XorBytes(a, b, out, n) writes a[i] ^ b[i] into out for i below n, for example 0x3C ^ 0xF0 =
// 0xCC. The tenth byte, beyond n = 9, keeps its 0x77.
TEST(XorBytes, CombinesIndexByIndexAlsoIntoEitherInput) {
    const Bytes first = FromHex("00FF0F3C5AA5C3F0117E");
    const Bytes second = FromHex("FFFF00F05A00C30F8801");
    const char* expected = "FF000FCC00A500FF99";  // the first nine bytes only
    Bytes output(10, 0x77);
    XorBytes(first.data(), second.data(), output.data(), 9);
    EXPECT_EQ(ToHex(output), std::string(expected) + "77");

    // The output may be the same buffer as either input; the tenth byte then keeps that input's
    // own value (7E here, 01 below).
    Bytes intoFirst = first;
    XorBytes(intoFirst.data(), second.data(), intoFirst.data(), 9);
    EXPECT_EQ(ToHex(intoFirst), std::string(expected) + "7E");
    Bytes intoSecond = second;
    XorBytes(first.data(), intoSecond.data(), intoSecond.data(), 9);
    EXPECT_EQ(ToHex(intoSecond), std::string(expected) + "01");
}

TEST(XorBytes, SizeZeroOrLessWritesNothing) {
    const Bytes first = FromHex("0102");
    const Bytes second = FromHex("0408");
    // INT32_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    for (std::int32_t size : {0, -1, -2147483647 - 1}) {
        Bytes output = FromHex("AAAA");
        XorBytes(first.data(), second.data(), output.data(), size);
        EXPECT_EQ(ToHex(output), "AAAA") << size;
    }
}

}  // namespace
