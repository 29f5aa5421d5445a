// A player entry: the player, a friend from the social service or a generated rival.
#pragma once

#include <string>

struct FBUser {
    std::string ID;
    std::string Name;
    std::string Country;  // two-letter country code or empty
    std::string PicUrl;
};

struct UserInfo : FBUser {
    int Score = 0;  // lifetime score
};
