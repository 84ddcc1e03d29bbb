#include "game/core/SaveData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace bf::game {

using Json = nlohmann::ordered_json;

AIShopSaveData::AIShopSaveData(const AIShopSaveData& other) {
    *this = other;
}

AIShopSaveData& AIShopSaveData::operator=(const AIShopSaveData& other) {
    if (this == &other) return *this;
    const size_t keep = std::min<size_t>(other.aiShopSaveData.size(), SLOT_COUNT);
    aiShopSaveData.assign(other.aiShopSaveData.begin(), other.aiShopSaveData.begin() + keep);
    aiShopSaveData.resize(SLOT_COUNT);
    return *this;
}

// ---------------------------------------------------------------- writing

namespace {

Json ToJ(const PlayerPetUnlocked& p) {
    Json j = Json::object();
    j["petIndexUnlocked"] = p.petIndexUnlocked;
    return j;
}

Json ToJ(const PetEquippedSaveData& p) {
    Json j = Json::object();
    j["levelIndex"] = p.levelIndex;
    j["petDataIndex"] = p.petDataIndex;
    return j;
}

Json ToJ(const DirtAreaSaveData& d) {
    Json j = Json::object();
    j["upperDirtLevel"] = d.upperDirtLevel;
    return j;
}

Json ToJ(const AISaveData& a) {
    Json j = Json::object();
    j["unlocked"] = a.unlocked;
    j["upgradeCount"] = a.upgradeCount;
    j["monumentRoute"] = a.monumentRoute;
    return j;
}

Json ToJ(const AIShopSaveData& a);

Json ToJ(const CheckPointUnlockSaveData& c) {
    Json j = Json::object();
    j["helperCheckPointAmt"] = c.helperCheckPointAmt;
    j["monumentCheckPointAmt"] = c.monumentCheckPointAmt;
    j["petHubCheckPointAmt"] = c.petHubCheckPointAmt;
    j["bridgeCheckPointAmt"] = c.bridgeCheckPointAmt;
    return j;
}

Json ToJ(const CheckPointSubmittedSaveData& c) {
    Json j = Json::object();
    j["earnMoneyCheckPoint"] = c.earnMoneyCheckPoint;
    j["monumentCheckPoint"] = c.monumentCheckPoint;
    return j;
}

template <class T>
Json ListToJ(const std::vector<T>& list) {
    Json j = Json::array();
    for (const T& e : list) j.push_back(ToJ(e));
    return j;
}

Json ToJ(const AIShopSaveData& a) {
    Json j = Json::object();
    j["aiShopSaveData"] = ListToJ(a.aiShopSaveData);
    return j;
}

Json ToJ(const PlayerSaveData& p) {
    Json j = Json::object();
    j["gold"] = p.gold;
    j["gem"] = p.gem;
    j["playerLevel"] = p.playerLevel;
    j["currentExp"] = p.currentExp;
    j["petSlotUnlockedCount"] = p.petSlotUnlockedCount;
    j["shownCodex"] = p.shownCodex;
    j["petsUnlocked"] = ListToJ(p.petsUnlocked);
    j["petEquipped"] = ListToJ(p.petEquipped);
    return j;
}

Json ToJ(const LevelSaveData& l) {
    Json j = Json::object();
    j["levelUnlockedCount"] = l.levelUnlockedCount;
    j["dirtAreaSaveDataList"] = ListToJ(l.dirtAreaSaveDataList);
    j["monumentsUnlocked"] = l.monumentsUnlocked;
    j["helperHubsUnlocked"] = l.helperHubsUnlocked;
    j["petHubsUnlocked"] = l.petHubsUnlocked;
    j["aiShopSaveData"] = ListToJ(l.aiShopSaveData);
    j["loggedDinoEventList"] = l.loggedDinoEventList;
    j["checkPointUnlockAmtDataList"] = ListToJ(l.checkPointUnlockAmtDataList);
    j["checkPointSubmittedAmtDataList"] = ListToJ(l.checkPointSubmittedAmtDataList);
    return j;
}

Json ToJ(const TutorialSaveData& t) {
    Json j = Json::object();
    j["tutorialCompleted"] = t.tutorialCompleted;
    j["earnMoneyTute"] = t.earnMoneyTute;
    j["unlockShopTute"] = t.unlockShopTute;
    j["unlockScienceLab"] = t.unlockScienceLab;
    j["donateScienceLab"] = t.donateScienceLab;
    j["unlockNewLevel"] = t.unlockNewLevel;
    return j;
}

Json ToJ(const SettingsSaveData& s) {
    Json j = Json::object();
    j["soundMute"] = s.soundMute;
    j["vibrationMute"] = s.vibrationMute;
    return j;
}

}  // namespace

std::string SaveData::ToJson() const {
    Json j = Json::object();
    j["playerData"] = ToJ(playerData);
    j["levelData"] = ToJ(levelData);
    j["tutorialSaveData"] = ToJ(tutorialSaveData);
    j["settingsSaveData"] = ToJ(settingsSaveData);
    return j.dump();
}

// ---------------------------------------------------------------- reading

namespace {

// A save is a few hundred bytes per dig site and six levels deep; anything far beyond that
// is not a save file, and refusing it early keeps a damaged file from eating memory.
constexpr size_t MAX_DOCUMENT_BYTES = 4u << 20;
constexpr int MAX_DEPTH = 32;

// Deepest nesting of arrays and objects, counted outside strings; stops early past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Reads members into a record, noting every member that is present with the wrong type.
class Reader {
  public:
    explicit Reader(std::vector<std::string>& repairs) : repairs_(repairs) {}

    void Int(const Json& v, const std::string& at, int32_t& field) {
        constexpr int64_t LO = std::numeric_limits<int32_t>::min();
        constexpr int64_t HI = std::numeric_limits<int32_t>::max();
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            field = u > static_cast<uint64_t>(HI) ? static_cast<int32_t>(HI) : static_cast<int32_t>(u);
            if (u > static_cast<uint64_t>(HI)) Note("{} was {}, too large; now {}", at, u, field);
            return;
        }
        if (v.is_number_integer()) {
            const int64_t s = v.get<int64_t>();
            field = static_cast<int32_t>(std::clamp(s, LO, HI));
            if (s != field) Note("{} was {}, out of range; now {}", at, s, field);
            return;
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && d == std::trunc(d)) {
                const double c = std::clamp(d, static_cast<double>(LO), static_cast<double>(HI));
                field = static_cast<int32_t>(c);
                if (c != d) Note("{} was {}, out of range; now {}", at, d, field);
                return;
            }
        }
        Wrong(v, at, "a whole number", field);
    }

    void Bool(const Json& v, const std::string& at, bool& field) {
        if (v.is_boolean())
            field = v.get<bool>();
        else
            Wrong(v, at, "true or false", field);
    }

    // Calls `read(member, path)` when the member is present.
    template <class F>
    void Member(const Json& obj, const char* key, const std::string& at, F&& read) {
        auto it = obj.find(key);
        if (it != obj.end()) read(*it, at + "." + key);
    }

    void Int(const Json& obj, const char* key, const std::string& at, int32_t& field) {
        Member(obj, key, at, [&](const Json& v, const std::string& p) { Int(v, p, field); });
    }
    void Bool(const Json& obj, const char* key, const std::string& at, bool& field) {
        Member(obj, key, at, [&](const Json& v, const std::string& p) { Bool(v, p, field); });
    }

    // A nested record: `fill(object, path)` when the member is an object.
    template <class F>
    void Object(const Json& obj, const char* key, const std::string& at, F&& fill) {
        Member(obj, key, at, [&](const Json& v, const std::string& p) {
            if (v.is_object())
                fill(v, p);
            else
                Wrong(v, p, "an object");
        });
    }

    // A list: rebuilt from the document's elements, `element(json, path, out)` for each.
    template <class T, class F>
    void List(const Json& obj, const char* key, const std::string& at, std::vector<T>& list, F&& element) {
        Member(obj, key, at, [&](const Json& v, const std::string& p) {
            if (!v.is_array()) {
                Wrong(v, p, "a list");
                return;
            }
            list.clear();
            list.reserve(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                T item{};
                element(v[i], fmt::format("{}[{}]", p, i), item);
                list.push_back(item);
            }
        });
    }

    // A list of records: an element that is not an object becomes a new record.
    template <class T, class F>
    void RecordList(const Json& obj, const char* key, const std::string& at, std::vector<T>& list, F&& fill) {
        List(obj, key, at, list, [&](const Json& e, const std::string& p, T& item) {
            if (e.is_object())
                fill(e, p, item);
            else
                Wrong(e, p, "an object");
        });
    }

    void BoolList(const Json& obj, const char* key, const std::string& at, std::vector<bool>& list) {
        Member(obj, key, at, [&](const Json& v, const std::string& p) {
            if (!v.is_array()) {
                Wrong(v, p, "a list");
                return;
            }
            list.assign(v.size(), false);
            for (size_t i = 0; i < v.size(); ++i) {
                bool b = false;
                Bool(v[i], fmt::format("{}[{}]", p, i), b);
                list[i] = b;
            }
        });
    }

    template <class... A>
    void Note(fmt::format_string<A...> f, A&&... a) {
        repairs_.push_back(fmt::format(f, std::forward<A>(a)...));
    }

  private:
    void Wrong(const Json& v, const std::string& at, const char* expected) {
        Note("{} is {} instead of {}; kept the new-game value", at, v.type_name(), expected);
    }
    template <class T>
    void Wrong(const Json& v, const std::string& at, const char* expected, const T& kept) {
        Note("{} is {} instead of {}; kept {}", at, v.type_name(), expected, kept);
    }

    std::vector<std::string>& repairs_;
};

void ReadPlayer(Reader& r, const Json& j, const std::string& at, PlayerSaveData& p) {
    r.Int(j, "gold", at, p.gold);
    r.Int(j, "gem", at, p.gem);
    r.Int(j, "playerLevel", at, p.playerLevel);
    r.Int(j, "currentExp", at, p.currentExp);
    r.Int(j, "petSlotUnlockedCount", at, p.petSlotUnlockedCount);
    r.Bool(j, "shownCodex", at, p.shownCodex);
    r.RecordList(j, "petsUnlocked", at, p.petsUnlocked,
                 [&](const Json& e, const std::string& ep, PlayerPetUnlocked& item) {
                     r.Member(e, "petIndexUnlocked", ep, [&](const Json& v, const std::string& vp) {
                         if (!v.is_array()) {
                             r.Note("{} is {} instead of a list; kept the new-game value", vp, v.type_name());
                             return;
                         }
                         for (size_t i = 0; i < v.size(); ++i) {
                             int32_t index = -1;
                             r.Int(v[i], fmt::format("{}[{}]", vp, i), index);
                             // An index that is not a number names no pet; Repair drops it.
                             item.petIndexUnlocked.push_back(v[i].is_number() ? index : -1);
                         }
                     });
                 });
    r.RecordList(j, "petEquipped", at, p.petEquipped,
                 [&](const Json& e, const std::string& ep, PetEquippedSaveData& item) {
                     r.Int(e, "levelIndex", ep, item.levelIndex);
                     r.Int(e, "petDataIndex", ep, item.petDataIndex);
                 });
}

void ReadLevel(Reader& r, const Json& j, const std::string& at, LevelSaveData& l) {
    r.Int(j, "levelUnlockedCount", at, l.levelUnlockedCount);
    r.RecordList(j, "dirtAreaSaveDataList", at, l.dirtAreaSaveDataList,
                 [&](const Json& e, const std::string& ep, DirtAreaSaveData& item) {
                     r.Int(e, "upperDirtLevel", ep, item.upperDirtLevel);
                 });
    r.BoolList(j, "monumentsUnlocked", at, l.monumentsUnlocked);
    r.BoolList(j, "helperHubsUnlocked", at, l.helperHubsUnlocked);
    r.BoolList(j, "petHubsUnlocked", at, l.petHubsUnlocked);
    r.RecordList(j, "aiShopSaveData", at, l.aiShopSaveData,
                 [&](const Json& e, const std::string& ep, AIShopSaveData& item) {
                     // The document's slots as they stand; the copy into the live save fixes
                     // their number.
                     r.RecordList(e, "aiShopSaveData", ep, item.aiShopSaveData,
                                  [&](const Json& s, const std::string& sp, AISaveData& slot) {
                                      r.Bool(s, "unlocked", sp, slot.unlocked);
                                      r.Int(s, "upgradeCount", sp, slot.upgradeCount);
                                      r.Bool(s, "monumentRoute", sp, slot.monumentRoute);
                                  });
                 });
    r.BoolList(j, "loggedDinoEventList", at, l.loggedDinoEventList);
    r.RecordList(j, "checkPointUnlockAmtDataList", at, l.checkPointUnlockAmtDataList,
                 [&](const Json& e, const std::string& ep, CheckPointUnlockSaveData& item) {
                     r.Int(e, "helperCheckPointAmt", ep, item.helperCheckPointAmt);
                     r.Int(e, "monumentCheckPointAmt", ep, item.monumentCheckPointAmt);
                     r.Int(e, "petHubCheckPointAmt", ep, item.petHubCheckPointAmt);
                     r.Int(e, "bridgeCheckPointAmt", ep, item.bridgeCheckPointAmt);
                 });
    r.RecordList(j, "checkPointSubmittedAmtDataList", at, l.checkPointSubmittedAmtDataList,
                 [&](const Json& e, const std::string& ep, CheckPointSubmittedSaveData& item) {
                     r.Int(e, "earnMoneyCheckPoint", ep, item.earnMoneyCheckPoint);
                     r.Int(e, "monumentCheckPoint", ep, item.monumentCheckPoint);
                 });
}

}  // namespace

SaveData::ParseResult SaveData::Parse(std::string_view text, SaveData& out) {
    ParseResult result;
    if (text.size() > MAX_DOCUMENT_BYTES) {
        result.error = fmt::format("{} bytes, larger than any save", text.size());
        return result;
    }
    if (NestingDepth(text, MAX_DEPTH) > MAX_DEPTH) {
        result.error = "nested deeper than any save";
        return result;
    }
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        result.error = e.what();
        return result;
    }
    if (!doc.is_object()) {
        result.error = fmt::format("the document is {} instead of an object", doc.type_name());
        return result;
    }
    Reader r(result.repairs);
    r.Object(doc, "playerData", "",
             [&](const Json& j, const std::string& at) { ReadPlayer(r, j, at, out.playerData); });
    r.Object(doc, "levelData", "",
             [&](const Json& j, const std::string& at) { ReadLevel(r, j, at, out.levelData); });
    r.Object(doc, "tutorialSaveData", "", [&](const Json& j, const std::string& at) {
        TutorialSaveData& t = out.tutorialSaveData;
        r.Bool(j, "tutorialCompleted", at, t.tutorialCompleted);
        r.Bool(j, "earnMoneyTute", at, t.earnMoneyTute);
        r.Bool(j, "unlockShopTute", at, t.unlockShopTute);
        r.Bool(j, "unlockScienceLab", at, t.unlockScienceLab);
        r.Bool(j, "donateScienceLab", at, t.donateScienceLab);
        r.Bool(j, "unlockNewLevel", at, t.unlockNewLevel);
    });
    r.Object(doc, "settingsSaveData", "", [&](const Json& j, const std::string& at) {
        r.Bool(j, "soundMute", at, out.settingsSaveData.soundMute);
        r.Bool(j, "vibrationMute", at, out.settingsSaveData.vibrationMute);
    });
    // Paths read "playerData.gold", not ".playerData.gold".
    for (std::string& line : result.repairs)
        if (!line.empty() && line[0] == '.') line.erase(0, 1);
    result.ok = true;
    return result;
}

// ---------------------------------------------------------------- repair

namespace {

// More dig sites than any build of the game will have; a count beyond it is damage.
constexpr int32_t MAX_SITES = 256;
constexpr int32_t MAX_PET_SLOTS = 3;

template <class T>
void FitPerSite(std::vector<T>& list, size_t count, const char* name, std::vector<std::string>& log) {
    if (list.size() == count) return;
    log.push_back(
        fmt::format("levelData.{} had {} entries for {} dig sites; now {}", name, list.size(), count, count));
    list.resize(count);
}

void AtLeast(int32_t& value, int32_t low, const char* name, std::vector<std::string>& log) {
    if (value >= low) return;
    log.push_back(fmt::format("{} was {}; now {}", name, value, low));
    value = low;
}

}  // namespace

std::vector<std::string> SaveData::Repair(const SaveLimits& limits) {
    std::vector<std::string> log;
    LevelSaveData& l = levelData;
    PlayerSaveData& p = playerData;

    const int32_t count = std::clamp(l.levelUnlockedCount, 1, MAX_SITES);
    if (count != l.levelUnlockedCount) {
        log.push_back(
            fmt::format("levelData.levelUnlockedCount was {}; now {}", l.levelUnlockedCount, count));
        l.levelUnlockedCount = count;
    }
    const size_t n = static_cast<size_t>(count);
    FitPerSite(l.dirtAreaSaveDataList, n, "dirtAreaSaveDataList", log);
    FitPerSite(l.monumentsUnlocked, n, "monumentsUnlocked", log);
    FitPerSite(l.helperHubsUnlocked, n, "helperHubsUnlocked", log);
    FitPerSite(l.petHubsUnlocked, n, "petHubsUnlocked", log);
    FitPerSite(l.aiShopSaveData, n, "aiShopSaveData", log);
    FitPerSite(l.loggedDinoEventList, n, "loggedDinoEventList", log);
    FitPerSite(l.checkPointUnlockAmtDataList, n, "checkPointUnlockAmtDataList", log);
    FitPerSite(l.checkPointSubmittedAmtDataList, n, "checkPointSubmittedAmtDataList", log);
    if (p.petsUnlocked.size() != n) {
        log.push_back(fmt::format("playerData.petsUnlocked had {} entries for {} dig sites; now {}",
                                  p.petsUnlocked.size(), n, n));
        p.petsUnlocked.resize(n);
    }

    for (size_t i = 0; i < n; ++i) {
        const std::string site = fmt::format("[{}]", i);
        AtLeast(l.dirtAreaSaveDataList[i].upperDirtLevel, 0,
                ("levelData.dirtAreaSaveDataList" + site + ".upperDirtLevel").c_str(), log);
        std::vector<AISaveData>& slots = l.aiShopSaveData[i].aiShopSaveData;
        if (slots.size() != AIShopSaveData::SLOT_COUNT) {
            log.push_back(fmt::format("levelData.aiShopSaveData{} had {} helper slots; now {}", site,
                                      slots.size(), AIShopSaveData::SLOT_COUNT));
            slots.resize(AIShopSaveData::SLOT_COUNT);
        }
        for (size_t k = 0; k < slots.size(); ++k)
            AtLeast(
                slots[k].upgradeCount, 0,
                fmt::format("levelData.aiShopSaveData{}.aiShopSaveData[{}].upgradeCount", site, k).c_str(),
                log);
        CheckPointUnlockSaveData& u = l.checkPointUnlockAmtDataList[i];
        const std::string ua = "levelData.checkPointUnlockAmtDataList" + site;
        AtLeast(u.helperCheckPointAmt, 0, (ua + ".helperCheckPointAmt").c_str(), log);
        AtLeast(u.monumentCheckPointAmt, 0, (ua + ".monumentCheckPointAmt").c_str(), log);
        AtLeast(u.petHubCheckPointAmt, 0, (ua + ".petHubCheckPointAmt").c_str(), log);
        AtLeast(u.bridgeCheckPointAmt, 0, (ua + ".bridgeCheckPointAmt").c_str(), log);
        CheckPointSubmittedSaveData& s = l.checkPointSubmittedAmtDataList[i];
        const std::string sa = "levelData.checkPointSubmittedAmtDataList" + site;
        AtLeast(s.earnMoneyCheckPoint, 0, (sa + ".earnMoneyCheckPoint").c_str(), log);
        AtLeast(s.monumentCheckPoint, 0, (sa + ".monumentCheckPoint").c_str(), log);

        // Owned pets: real indexes into the site's pet list, each once, in the order obtained.
        std::vector<int32_t>& owned = p.petsUnlocked[i].petIndexUnlocked;
        const bool known = i < limits.petsPerSite.size();
        const int32_t pets = known ? limits.petsPerSite[i] : std::numeric_limits<int32_t>::max();
        std::unordered_set<int32_t> seen;
        std::vector<int32_t> kept;
        kept.reserve(owned.size());
        for (int32_t index : owned) {
            if (index < 0 || index >= pets) {
                log.push_back(
                    fmt::format("playerData.petsUnlocked{} dropped pet {}: no such pet", site, index));
            } else if (!seen.insert(index).second) {
                log.push_back(
                    fmt::format("playerData.petsUnlocked{} dropped pet {}: owned twice", site, index));
            } else {
                kept.push_back(index);
            }
        }
        owned.swap(kept);
    }

    AtLeast(p.gold, 0, "playerData.gold", log);
    AtLeast(p.gem, 0, "playerData.gem", log);
    AtLeast(p.playerLevel, 1, "playerData.playerLevel", log);
    AtLeast(p.currentExp, 0, "playerData.currentExp", log);
    const int32_t slotCount = std::clamp(p.petSlotUnlockedCount, 1, MAX_PET_SLOTS);
    if (slotCount != p.petSlotUnlockedCount) {
        log.push_back(
            fmt::format("playerData.petSlotUnlockedCount was {}; now {}", p.petSlotUnlockedCount, slotCount));
        p.petSlotUnlockedCount = slotCount;
    }
    if (p.petEquipped.size() != static_cast<size_t>(slotCount)) {
        log.push_back(fmt::format("playerData.petEquipped had {} entries for {} pet slots; now {}",
                                  p.petEquipped.size(), slotCount, slotCount));
        p.petEquipped.resize(static_cast<size_t>(slotCount));
    }
    for (size_t k = 0; k < p.petEquipped.size(); ++k) {
        PetEquippedSaveData& e = p.petEquipped[k];
        if (e.levelIndex == -1 && e.petDataIndex == -1) continue;
        bool valid = e.levelIndex >= 0 && e.levelIndex < count && e.petDataIndex >= 0;
        if (valid && static_cast<size_t>(e.levelIndex) < limits.petsPerSite.size())
            valid = e.petDataIndex < limits.petsPerSite[static_cast<size_t>(e.levelIndex)];
        if (!valid) {
            log.push_back(
                fmt::format("playerData.petEquipped[{}] held ({}, {}), which names no pet; now empty", k,
                            e.levelIndex, e.petDataIndex));
            e = PetEquippedSaveData{};
        }
    }
    return log;
}

SaveData::LoadResult SaveData::Load(std::string_view text, SaveData& out, const SaveLimits& limits) {
    LoadResult result;
    SaveData parsed;
    ParseResult p = Parse(text, parsed);
    if (!p.ok) {
        result.error = std::move(p.error);
        return result;
    }
    SaveData live(parsed);
    result.changes = std::move(p.repairs);
    for (std::string& line : live.Repair(limits)) result.changes.push_back(std::move(line));
    out = std::move(live);
    result.readable = true;
    return result;
}

}  // namespace bf::game
