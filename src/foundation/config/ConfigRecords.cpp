// Field reading, language pickers and post-load steps of the configuration records.
#include "foundation/config/ConfigRecords.h"

#include <algorithm>

#include "foundation/ResourceJson.h"
#include "foundation/localization/MLocalizationManager.h"

// Copies table rows into records, then turns their packed text into typed values. ReadFields takes
// the raw fields by key; DeserializeMember parses strings that ReadFields stored, so it has to run
// second. The daily reward and level tables also read one member of their own and then fold their
// loaded records into it. PickLanguageText returns a reference to one of its arguments, so the
// strings passed in must outlive the result; the records pass their own members.
const std::string& PickLanguageText(EAppLanguage language, const std::string& cn, const std::string& en,
                                    const std::string& jp) {
    // Static because the function returns a reference: a value outside the enumeration leaves the
    // switch and still needs a string that outlives the call.
    static const std::string empty;
    switch (language) {
        case EAppLanguage::Default:
        case EAppLanguage::English:
            return en;
        case EAppLanguage::Chinese:
            return cn;
        case EAppLanguage::JP:
            return jp;
    }
    return empty;
}

EAppLanguage CurrentAppLanguage() {
    // Before a language is set the manager's index is -1, which maps to English.
    return MLocalizationManager::Instance().CurAppLanguage();
}

void AchievementData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    Type = r.Int("Type");
    Value = r.Int("Value");
    Icon = r.String("Icon");
    AwardTip = r.Int("AwardTip");
    AwardBomb = r.Int("AwardBomb");
    AwardUndo = r.Int("AwardUndo");
    AwardSwap = r.Int("AwardSwap");
    NameCN = r.String("NameCN");
    NameEN = r.String("NameEN");
    DesProCN = r.String("DesProCN");
    DesProEN = r.String("DesProEN");
    DesEndCN = r.String("DesEndCN");
    DesEndEN = r.String("DesEndEN");
    NameJP = r.String("NameJP");
    DesProJP = r.String("DesProJP");
    DesEndJP = r.String("DesEndJP");
    ShowProgress = r.Int("ShowProgress");
}

void ShopData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    Items = r.String("Items");
    Icon = r.String("Icon");
    NameCN = r.String("NameCN");
    NameEN = r.String("NameEN");
    NameJP = r.String("NameJP");
    DesCN = r.String("DesCN");
    DesEN = r.String("DesEN");
    DesJP = r.String("DesJP");
}
void ShopData::DeserializeMember() {
    // The parsed list is assigned, not appended, so running this step again replaces the earlier
    // items.
    ConfigParse::ParseField("Items", [&] { PropItems = ConfigParse::ToItemList(Items); });
}

void AINameData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    Name = r.String("Name");
    Country = r.String("Country");
}

void RankData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    Icon = r.String("Icon");
    NameCN = r.String("NameCN");
    NameEN = r.String("NameEN");
    NameJP = r.String("NameJP");
    MinScore = r.Int("MinScore");
    MaxScore = r.Int("MaxScore");
    Reward = r.String("Reward");
}
void RankData::DeserializeMember() {
    ConfigParse::ParseField("Reward", [&] { PropItems = ConfigParse::ToItemList(Reward); });
}

void DailyRewardData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    NorReward = r.String("NorReward");
    AdvReward = r.String("AdvReward");
}
void DailyRewardData::DeserializeMember() {
    ConfigParse::ParseField("NorReward", [&] { NorRewardItems = ConfigParse::ToItemList(NorReward); });
    ConfigParse::ParseField("AdvReward", [&] { AdvRewardItems = ConfigParse::ToItemList(AdvReward); });
}

void LevelData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    Score = r.Int("Score");
    Number = r.String("Number");
    Reward = r.String("Reward");
    MergeCount1 = r.Int("MergeCount1");
    MergeCount2 = r.Int("MergeCount2");
}
void LevelData::DeserializeMember() {
    ConfigParse::ParseField("Number", [&] { Nums = ConfigParse::ToIntList(Number, ','); });
    ConfigParse::ParseField("Reward", [&] { Awards = ConfigParse::ToItemList(Reward); });
}

void ConstStringData::ReadFields(const ResourceObject& r) {
    ID = r.Uint("ID");
    Content = r.String("Content");
}
void ConstStringData::DeserializeMember() {
    // Unlike the parsed lists of the other records, the result overwrites its source, so the raw
    // text is gone after this step.
    Content = ConfigParse::ReplaceNewLineSymbol(Content);
}

void DailyRewardDataConfig::ReadTableMembers(const ResourceObject& r) {
    DataCount = r.Int("DataCount");
}
void DailyRewardDataConfig::DeserializeDataMember() {
    ConfigBase::DeserializeDataMember();
    // Adds to the stored value instead of replacing it: a stored 2 with 5 records gives 7. A
    // second run on the same table would add the records again.
    DataCount += static_cast<int>(m_Datas.size());
}

void LevelDataConfig::ReadTableMembers(const ResourceObject& r) {
    MaxID = r.Uint("MaxID");
}
void LevelDataConfig::DeserializeDataMember() {
    ConfigBase::DeserializeDataMember();
    // The stored value is a lower bound: stored 100 with a largest ID of 80 stays 100, while a
    // largest ID of 120 raises it to 120. An empty table keeps the stored value.
    for (const LevelData& d : m_Datas) MaxID = std::max(MaxID, d.ID);
}
