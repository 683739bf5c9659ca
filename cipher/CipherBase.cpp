// The block-cipher component base and the byte-wise XOR used for chaining.
#include "cipher/CipherBase.h"

TKC_blockcipher::TKC_blockcipher(TComponent* owner) : TComponent(owner) {}

TKC_blockcipher::~TKC_blockcipher() = default;

void XorBytes(const void* first, const void* second, void* output, std::int32_t size) {
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(second);
    auto* out = static_cast<unsigned char*>(output);
    // Index by index, so an output that is one of the inputs reads each byte before it changes.
    for (std::int32_t i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(a[i] ^ b[i]);
}
