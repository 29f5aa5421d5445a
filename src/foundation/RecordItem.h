// Persisted records keyed "key_" + name: RecordInt (writes its default when absent), RecordBool (1 or 0,
// writes nothing when built) and RecordCheatInt (masked in memory, 0 when absent). They read and write the
// current preference store; two records with the same name share one stored value.
#pragma once

#include <string>
#include <string_view>

#include "foundation/MaskedInt.h"

template <typename T>
class RecordItem {
  public:
    // Builds the key only: a base constructor cannot reach the kind's LoadValue(), so each concrete
    // constructor loads.
    explicit RecordItem(std::string_view name) : _key(std::string("key_").append(name)) {}
    virtual ~RecordItem() = default;

    virtual T Value() const { return _value; }
    virtual void LoadValue() = 0;
    virtual void SetValue(const T& value) = 0;

    const std::string& Key() const { return _key; }

  protected:
    T _value{};
    std::string _key;
};

class RecordInt : public RecordItem<int> {
  public:
    explicit RecordInt(std::string_view name) : RecordInt(name, 0) {}
    // Loads; when the key is absent writes defaultValue and loads again, so the key exists from now on.
    RecordInt(std::string_view name, int defaultValue);

    void LoadValue() override;  // the stored int; an absent key leaves the value as it was
    void SetValue(const int& value) override;
};

class RecordBool : public RecordItem<bool> {
  public:
    explicit RecordBool(std::string_view name);

    void LoadValue() override;  // true exactly when the stored int (0 when absent) is 1
    void SetValue(const bool& value) override;
};

class RecordCheatInt : public RecordItem<int> {
  public:
    explicit RecordCheatInt(std::string_view name);

    int Value() const override { return _masked.Get(); }
    void LoadValue() override;  // 0 when the key is absent
    void SetValue(const int& value) override;

  private:
    MaskedInt _masked;
};
