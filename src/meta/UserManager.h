// Player accounts and the lifetime score; the board adds every score change here. Accounts and the cloud
// database come later; AddScore already keeps the guest total the account layer builds on.
#pragma once

#include "foundation/Singleton.h"

class UserManager : public Singleton<UserManager> {
  public:
    // A score of 0 or less is ignored.
    void AddScore(int score) {
        if (score > 0) GuestScore += score;
    }
    long long GuestScore = 0;
};
