// The configuration records and their tables: achievements, reward bundles, rival names, rank tiers, daily
// rewards, levels and constant strings. Text fields come from the table files; typed fields marked
// "derived" are filled by the post-load step. Item lists that are not set stay std::nullopt, which differs
// from a set but empty list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Const.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/localization/LocalizationTypes.h"

using ItemList = std::optional<std::vector<ShopDataItem>>;

// Picks the text of a language: Default and English take en, Chinese cn, JP jp, anything else is empty.
const std::string& PickLanguageText(EAppLanguage language, const std::string& cn, const std::string& en,
                                    const std::string& jp);
// The language the records' pickers use: that of the localization manager.
EAppLanguage CurrentAppLanguage();

struct AchievementData : ConfigDataBase {
    static constexpr std::string_view TypeName = "AchievementData";
    uint32_t ID = 0;
    int Type = 0;
    int Value = 0;
    std::string Icon;
    int AwardTip = 0, AwardBomb = 0, AwardUndo = 0, AwardSwap = 0;
    std::string NameCN, NameEN, DesProCN, DesProEN, DesEndCN, DesEndEN;
    std::string NameJP, DesProJP, DesEndJP;
    int ShowProgress = 0;

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
    const std::string& Name(EAppLanguage l) const { return PickLanguageText(l, NameCN, NameEN, NameJP); }
    const std::string& DesPro(EAppLanguage l) const {
        return PickLanguageText(l, DesProCN, DesProEN, DesProJP);
    }
    const std::string& DesEnd(EAppLanguage l) const {
        return PickLanguageText(l, DesEndCN, DesEndEN, DesEndJP);
    }
    const std::string& Name() const { return Name(CurrentAppLanguage()); }
    const std::string& DesPro() const { return DesPro(CurrentAppLanguage()); }
    const std::string& DesEnd() const { return DesEnd(CurrentAppLanguage()); }
};

struct ShopData : ConfigDataBase {
    static constexpr std::string_view TypeName = "ShopData";
    uint32_t ID = 0;
    std::string Items;   // item list
    ItemList PropItems;  // derived from Items
    std::string Icon;
    std::string NameCN, NameEN, NameJP;
    std::string DesCN, DesEN, DesJP;

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
    void DeserializeMember() override;
    const std::string& Name(EAppLanguage l) const { return PickLanguageText(l, NameCN, NameEN, NameJP); }
    const std::string& Des(EAppLanguage l) const { return PickLanguageText(l, DesCN, DesEN, DesJP); }
    const std::string& Name() const { return Name(CurrentAppLanguage()); }
    const std::string& Des() const { return Des(CurrentAppLanguage()); }
};

struct AINameData : ConfigDataBase {
    static constexpr std::string_view TypeName = "AINameData";
    uint32_t ID = 0;
    std::string Name;
    std::string Country;

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
};

struct RankData : ConfigDataBase {
    static constexpr std::string_view TypeName = "RankData";
    uint32_t ID = 0;
    std::string Icon;
    std::string NameCN, NameEN, NameJP;
    int MinScore = 0;
    int MaxScore = 0;
    std::string Reward;  // item list
    ItemList PropItems;  // derived from Reward

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
    void DeserializeMember() override;
    const std::string& Name(EAppLanguage l) const { return PickLanguageText(l, NameCN, NameEN, NameJP); }
    const std::string& Name() const { return Name(CurrentAppLanguage()); }
};

struct DailyRewardData : ConfigDataBase {
    static constexpr std::string_view TypeName = "DailyRewardData";
    uint32_t ID = 0;
    std::string NorReward;    // item list of the normal reward
    std::string AdvReward;    // item list of the reward for watching an advert
    ItemList NorRewardItems;  // derived
    ItemList AdvRewardItems;  // derived

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
    void DeserializeMember() override;
};

struct LevelData : ConfigDataBase {
    static constexpr std::string_view TypeName = "LevelData";
    uint32_t ID = 0;
    int Score = 0;
    std::string Number;     // comma-separated integers
    std::string Reward;     // item list
    std::vector<int> Nums;  // derived from Number; always set
    ItemList Awards;        // derived from Reward
    int MergeCount1 = 0;
    int MergeCount2 = 0;

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
    void DeserializeMember() override;
};

struct ConstStringData : ConfigDataBase {
    static constexpr std::string_view TypeName = "ConstStringData";
    uint32_t ID = 0;
    std::string Content;  // line-break markers are replaced after loading

    uint32_t Key() const override { return ID; }
    void ReadFields(const ResourceObject& r) override;
    void DeserializeMember() override;
};

class AchievementDataConfig : public ConfigBase<AchievementData> {};
class ShopDataConfig : public ConfigBase<ShopData> {};
class AINameDataConfig : public ConfigBase<AINameData> {};
class RankDataConfig : public ConfigBase<RankData> {};
class ConstStringDataConfig : public ConfigBase<ConstStringData> {};

class DailyRewardDataConfig : public ConfigBase<DailyRewardData> {
  public:
    // Counted up by one per record from the value stored with the table.
    int DataCount = 0;
    void ReadTableMembers(const ResourceObject& r) override;
    void DeserializeDataMember() override;
};

class LevelDataConfig : public ConfigBase<LevelData> {
  public:
    // Raised to the largest record ID from the value stored with the table.
    uint32_t MaxID = 0;
    void ReadTableMembers(const ResourceObject& r) override;
    void DeserializeDataMember() override;
};
