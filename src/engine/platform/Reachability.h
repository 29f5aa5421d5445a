// The device's own report of whether any network is there at all: a quick local check, made before the game
// spends time probing real addresses. It says nothing about whether the internet answers.
#pragma once

namespace engine {

class Reachability {
  public:
    // True when an interface other than loopback is up and has an address.
    static bool HasNetworkInterface();
};

}  // namespace engine
