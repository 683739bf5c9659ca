// The cipher workers.
#include "fileops/SlotCipher.h"

#include <cstdint>

#include "platform/Wipe.h"

namespace {

// Sets the decryption chain to the ciphertext block before the slot. Decrypting that block
// leaves it in the chaining register; what it decrypts to is thrown away.
void ChainFrom(TKC_blockcipher& cipher, const Slot& slot) {
    if (slot.ChainsFromStart) {
        cipher.ResetChain();
        return;
    }
    std::uint8_t discarded[sizeof slot.ChainIn];
    cipher.DecryptCbc(slot.ChainIn, discarded, sizeof discarded);
    WipeBytes(discarded, sizeof discarded);
}

}  // namespace

void CipherSlots(SlotRing& ring, CipherDirection direction, TKC_blockcipher& cipher) noexcept {
    try {
        while (Slot* slot = ring.ClaimFilled()) {
            const auto length = static_cast<std::int32_t>(slot->Length);
            if (direction == CipherDirection::Encrypt) {
                cipher.EncryptCbc(slot->Bytes, slot->Bytes, length);
            } else {
                ChainFrom(cipher, *slot);
                cipher.DecryptCbc(slot->Bytes, slot->Bytes, length);
            }
            ring.MarkCiphered(*slot);
        }
    } catch (...) {
        ring.Stop(std::current_exception());
    }
}
