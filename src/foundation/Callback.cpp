// Names of callback identities for log lines.
#include "foundation/Callback.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Extend::Event {
namespace {
// Turns a callback's identity into log text: the kind picks a demangled type name, a tag or raw
// pointer bytes in hex, and a type name that cannot be demangled is used as it is.
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}
std::string Hex(const unsigned char* bytes, size_t n) {
    std::string s = "0x";
    char buf[3];
    // Bytes run from last to first, so on a little-endian machine 34 12 prints as 0x1234.
    for (size_t i = n; i-- > 0;) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        s += buf;
    }
    return s;
}
}  // namespace

std::string CallbackIdentity::TargetName() const {
    switch (_kind) {
        case Kind::Member:
            return _targetType ? Demangle(_targetType->name()) : "object";
        case Kind::Tagged:
            // Prints the address held in _target and never reads the owner itself.
            return _target ? "owner@" + Hex(reinterpret_cast<const unsigned char*>(&_target), sizeof(_target))
                           : "null";
        case Kind::Free:
            return "static";
        case Kind::None:
            break;
    }
    return "none";
}

std::string CallbackIdentity::MethodName() const {
    switch (_kind) {
        case Kind::Member:
        case Kind::Free:
            // Eight of the 16 stored bytes are shown, so unequal callbacks can print alike.
            return "method@" + Hex(_method.data(), 8);
        case Kind::Tagged:
            return _tag;
        case Kind::None:
            break;
    }
    return "none";
}

}  // namespace Extend::Event
