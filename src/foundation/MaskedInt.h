// An int kept XOR-masked in memory, so a memory scanner looking for the plain number does not find it. The
// cheat-protected persisted values (PrefsCheatInt, RecordCheatInt) hold their copy in one of these.
#pragma once

#include <cstdint>

class MaskedInt {
  public:
    explicit MaskedInt(int value = 0) { Set(value); }

    int Get() const { return static_cast<int>(_masked ^ _mask); }
    // Every write draws a fresh mask, so the masked bits of equal values differ from write to write.
    void Set(int value);

  private:
    std::uint32_t _mask = 0;
    std::uint32_t _masked = 0;
};
