// Test fixture: a small, valid resource tree in a fresh temp folder, set as the resource root. Tests
// overwrite single files to show a fault; the test's game context gives fresh managers.
#pragma once

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "meta/RemoteConfigManager.h"

namespace testsupport {

// A fresh empty folder under the system temp folder, removed again with the object.
class TempDir {
  public:
    TempDir() {
        // The process id keeps test processes running side by side apart, the counter keeps
        // folders within one process apart: process 4242 gets "tenfold-test-4242-0", then
        // "tenfold-test-4242-1".
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("tenfold-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a run that ended without cleaning up may have left a folder
        // of this name.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The `error_code` overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

// The first record fills every text, while the second leaves all its descriptions empty and has
// `ShowProgress` 0.
inline const char* kAchievementData = R"({"records":[
 {"ID":1001,"Type":1,"Value":100,"Icon":"ach_pairs","AwardTip":1,"AwardBomb":0,"AwardUndo":0,"AwardSwap":0,
  "NameCN":"配对","NameEN":"Pairs","DesProCN":"进行中","DesProEN":"Going","DesEndCN":"完成","DesEndEN":"Done",
  "NameJP":"ペア","DesProJP":"進行","DesEndJP":"完了","ShowProgress":1},
 {"ID":1002,"Type":2,"Value":5,"Icon":"ach_rows","AwardTip":0,"AwardBomb":1,"AwardUndo":0,"AwardSwap":0,
  "NameCN":"行","NameEN":"Rows","DesProCN":"","DesProEN":"","DesEndCN":"","DesEndEN":"",
  "NameJP":"列","DesProJP":"","DesEndJP":"","ShowProgress":0}]})";

// `items` goes into the JSON as it is, without escaping, so it must not contain quotes or
// backslashes. `ShopRow(13, "1:9")` starts with {"ID":13,"Items":"1:9".
inline std::string ShopRow(int id, const std::string& items) {
    return R"({"ID":)" + std::to_string(id) + R"(,"Items":")" + items +
           R"(","Icon":"Shop_hint","NameCN":"提示","NameEN":"Hint","NameJP":"ヒント","DesCN":"c","DesEN":"e","DesJP":"j"})";
}
// Offer rows carry amounts unlike the remote defaults, so tests see the defaults being written in.
inline std::string ShopDataJson() {
    std::string rows;
    for (int id : {13, 25}) rows += ShopRow(id, "1:9") + ",";
    for (int id : {15, 27}) rows += ShopRow(id, "3:9") + ",";
    for (int id : {14, 26}) rows += ShopRow(id, "2:9") + ",";
    for (int id : {48, 49}) rows += ShopRow(id, "4:9,1:1") + ",";
    // The last row is added without a comma, which keeps the array valid JSON after the eight rows
    // that each end in one.
    rows += ShopRow(40, "0");
    return R"({"records":[)" + rows + "]}";
}

inline const char* kAINameData =
    R"({"records":[{"ID":1,"Name":"Mara","Country":"DE"},{"ID":2,"Name":"Ode","Country":"NG"}]})";

// The score ranges are inclusive-looking neighbours without gap or overlap: the first ends at 999
// and the second starts at 1000.
inline const char* kRankData = R"({"records":[
 {"ID":1,"Icon":"rank_1","NameCN":"一","NameEN":"One","NameJP":"イチ","MinScore":0,"MaxScore":999,"Reward":"0"},
 {"ID":2,"Icon":"rank_2","NameCN":"二","NameEN":"Two","NameJP":"ニ","MinScore":1000,"MaxScore":4999,"Reward":"1:1,3:1"}]})";

// `DataCount` is 0 although three records follow. The rewards include an empty string and a list
// with a trailing comma.
inline const char* kDailyRewardData = R"({"DataCount":0,"records":[
 {"ID":1,"NorReward":"1:1","AdvReward":"1:2,3:1"},
 {"ID":2,"NorReward":"3:1","AdvReward":""},
 {"ID":3,"NorReward":"2:1,","AdvReward":"4:2"}]})";

// Irregular on purpose of coverage: `MaxID` is 0 while the highest ID is 7, the IDs are out of
// order, and 7 occurs twice with different scores. "1,2,,3" has an empty element, "1:3:5" a third
// part, and one `Number` is empty.
inline const char* kLevelData = R"({"MaxID":0,"records":[
 {"ID":1,"Score":0,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0},
 {"ID":7,"Score":100,"Number":"1,2,,3","Reward":"1:3,4:1","MergeCount1":4,"MergeCount2":8},
 {"ID":3,"Score":50,"Number":"","Reward":"1:3:5,2:1","MergeCount1":1,"MergeCount2":2},
 {"ID":7,"Score":999,"Number":"9","Reward":"0","MergeCount1":0,"MergeCount2":0}]})";

// Each `LanguageIndex` is a position in `LanguageList`: "zh" maps to 1, which is "Chinese".
inline const char* kLanguageConfig = R"({"LocalizationMode":0,"DefaultLanguageIndex":0,
 "LanguageList":["English","Chinese","Japanese"],"UseSystemLanguage":true,
 "SystemLanguageMap":[{"SystemLanguage":"en","LanguageIndex":0},{"SystemLanguage":"zh","LanguageIndex":1},
 {"SystemLanguage":"ja","LanguageIndex":2}],"UIPath":[]})";

// ID 2019 occurs twice with different texts. In the raw string its \n is a JSON escape, so it
// becomes a line break only when the JSON is parsed.
inline const char* kTextConfig = R"({"texts":[
 {"id":1004,"English":"Hint","Chinese":"提示","Japanese":"ヒント"},
 {"id":1005,"English":"Bomb","Chinese":"炸弹","Japanese":"ボム"},
 {"id":1006,"English":"Undo","Chinese":"撤销","Japanese":"元に戻す"},
 {"id":1007,"English":"Swap","Chinese":"交换","Japanese":"交換"},
 {"id":2019,"English":"First\nline","Chinese":"第一","Japanese":"最初"},
 {"id":2019,"English":"Second","Chinese":"第二","Japanese":"二番"},
 {"id":4100,"English":"No pair left","Chinese":"没有配对","Japanese":"ペアなし"}]})";

// Only the Japanese path carries the "Assets/Resources/" prefix and a file extension.
inline const char* kSpriteConfig = R"({"sprites":[
 {"id":1,"English":"Image/logo_en","Chinese":"Image/logo_cn","Japanese":"Assets/Resources/Image/logo_jp.svg"}]})";

// A complete valid tree, set as the resource root for the object's lifetime.
class ResourceTree {
  public:
    // The root is switched only after all files are written, so it never names a half-filled tree.
    // The root set before is kept for the destructor.
    ResourceTree() {
        _previousRoot = Resources::Root();
        Write("Config/AchievementData.json", kAchievementData);
        Write("Config/ShopData.json", ShopDataJson());
        Write("Config/AINameData.json", kAINameData);
        Write("Config/RankData.json", kRankData);
        Write("Config/DailyRewardData.json", kDailyRewardData);
        Write("Config/LevelData.json", kLevelData);
        Write("Localization/language_config.json", kLanguageConfig);
        Write("Localization/text_config.json", kTextConfig);
        Write("Localization/sprite_config.json", kSpriteConfig);
        Resources::SetRoot(Root());
    }
    // Runs before `_dir` is destroyed, so the root has moved away by the time the folder is
    // deleted. Trees that overlap in lifetime must go in reverse order of creation, or a stale
    // root comes back.
    ~ResourceTree() { Resources::SetRoot(_previousRoot); }
    ResourceTree(const ResourceTree&) = delete;
    ResourceTree& operator=(const ResourceTree&) = delete;

    // Creates missing parent folders and replaces an existing file whole. Binary mode keeps the
    // bytes exactly as given.
    void Write(const std::string& relative, const std::string& content) {
        std::filesystem::path p = _dir.path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Removing a file that does not exist is not an error.
    void Remove(const std::string& relative) { std::filesystem::remove(_dir.path / relative); }
    std::string Root() const { return _dir.path.string(); }

  private:
    TempDir _dir;
    std::string _previousRoot;
};

}  // namespace testsupport
