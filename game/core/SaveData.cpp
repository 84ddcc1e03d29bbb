/*
 * Turns a SaveData record into JSON text and turns such text back into a record the game can use.
 * Load is the full way in: Parse checks the text and reads it into a new record, that record is
 * copied, Repair brings the copy within the limits, and then it reaches the caller's object. Parse
 * judges JSON types and the 32-bit range, while Repair judges meaning, such as list lengths and
 * pet ownership. Both describe their changes through a ChangeList, and Load joins the two results
 * with the reading changes first.
 */
#include "game/core/SaveData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

namespace bf::game {

using Json = nlohmann::ordered_json;

// The vector starts empty here, since this constructor does not use the default one; the
// assignment then gives it its SLOT_COUNT entries.
AIShopSaveData::AIShopSaveData(const AIShopSaveData& other) {
    *this = other;
}

// Because the copy operations are declared by hand, the struct has no implicit move: moving one
// AIShopSaveData copies it and leaves the source with its slots.
AIShopSaveData& AIShopSaveData::operator=(const AIShopSaveData& other) {
    // Needed for correctness, not speed: vector::assign must not be given iterators into the
    // vector itself.
    if (this == &other) return *this;
    // A source with 6 slots gives keep = 4 and loses its last two. A source with 2 gives keep = 2,
    // and the resize below adds two locked, unupgraded slots.
    const size_t keep = std::min<size_t>(other.aiShopSaveData.size(), SLOT_COUNT);
    aiShopSaveData.assign(other.aiShopSaveData.begin(), other.aiShopSaveData.begin() + keep);
    aiShopSaveData.resize(SLOT_COUNT);
    return *this;
}

// ---------------------------------------------------------------- writing

namespace {

// The index list goes through the library's own vector conversion, so a site without pets is
// written as an empty array, not as null.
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

// Declared ahead because the two need each other: ListToJ calls ToJ for this type, and this type's
// ToJ calls ListToJ. A template's ordinary lookup sees just the overloads declared before it, and
// argument-dependent lookup does not search the unnamed namespace, so a ToJ for a new list element
// type must also be declared above ListToJ.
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
    // Starting from an explicit array matters for an empty list: a default Json would stay null,
    // and the reader would report null instead of a list.
    Json j = Json::array();
    for (const T& e : list) j.push_back(ToJ(e));
    return j;
}

// The same key is used on two levels, so a slot is found at
// levelData.aiShopSaveData[site].aiShopSaveData[slot].
Json ToJ(const AIShopSaveData& a) {
    Json j = Json::object();
    j["aiShopSaveData"] = ListToJ(a.aiShopSaveData);
    return j;
}

// The ordered Json type writes members in the order they are inserted, so the order of these lines
// is the order in the file. The keys must match those in ReadPlayer exactly: the reader passes
// over an unknown key without a note, and the field would keep its starting value.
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

// Lists of records go through ListToJ; the vector<bool> lists use the library's conversion and
// become arrays of true and false. Keys must match those in ReadLevel.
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

// Adds one entry to every per-site list together with the count, so the new site has the same
// index everywhere: going from 2 sites to 3 adds index 2 to each. A new per-site list needs a line
// here and a length check in Repair, or its entries stop matching the sites.
void SaveData::AddSite() {
    LevelSaveData& l = levelData;
    l.levelUnlockedCount += 1;
    l.dirtAreaSaveDataList.emplace_back();
    // The default constructor gives the new site its SLOT_COUNT empty helper slots.
    l.aiShopSaveData.emplace_back();
    l.helperHubsUnlocked.push_back(false);
    l.petHubsUnlocked.push_back(false);
    l.monumentsUnlocked.push_back(false);
    l.loggedDinoEventList.push_back(false);
    l.checkPointUnlockAmtDataList.emplace_back();
    l.checkPointSubmittedAmtDataList.emplace_back();
    // Kept with the player's data but still indexed by site, so it has to grow in step with the
    // lists above.
    playerData.petsUnlocked.emplace_back();
}

// The values are numbers, booleans, lists and objects; the strings in the document are the literal
// member names. So dump cannot meet invalid UTF-8, which would make it throw.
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

// Reading needs no member order: the plain document keeps an object's members in a search
// tree, so a file of any number of members parses in n log n (the ordered one looks each new
// member up in a list, which a file of a few hundred thousand keys turns into minutes).
using Doc = nlohmann::json;

// A written save nests 6 deep at most: root, levelData, the site list, a site's shop, its slot
// list, a slot. The limit leaves room above that. It is unrelated to SaveLimits::MAX_DEPTH, which
// bounds dug dirt layers.
constexpr int MAX_DEPTH = 32;
// How often one kind of change is listed before the rest of its kind are only counted.
constexpr size_t SAME_KIND_LISTED = 3;

// Deepest nesting of arrays and objects, counted outside strings; stops early past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // Brackets are counted but not matched by kind, and a stray closer can take depth below zero;
    // the JSON parser rejects such a text afterwards. As an example, {"a":[1]} gives 2.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket inside a key or value is not counted.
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
            // Returns limit + 1, which is enough for the caller's comparison, without scanning the
            // rest.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The changes a load makes, one line each. A damaged file can hold the same fault a million
// times; each kind of line (the line with its numbers left out) is kept a few times and the
// rest are counted, so the log stays readable and small whatever the file holds.
class ChangeList {
  public:
    // Counts every line under its kind but stores just the first SAME_KIND_LISTED of them.
    void Add(std::string line) {
        std::string kind = KindOf(line);
        auto [it, fresh] = seen_.try_emplace(std::move(kind), Seen{});
        Seen& k = it->second;
        // Map iteration order is unspecified, so the first meeting of a kind is recorded here to
        // give Take a stable order for its summary lines.
        if (fresh) order_.push_back(&it->first);
        if (++k.count <= SAME_KIND_LISTED) {
            lines_.push_back(std::move(line));
            // An index, not a pointer, because lines_ moves its strings when it grows.
            k.last = lines_.size() - 1;
        }
    }

    // Hands over the listed lines and empties the list for reuse. Ten changes of one kind come out
    // as three lines plus "7 more changes like" followed by the third one.
    std::vector<std::string> Take() {
        // Summaries are appended after the moved lines, so the indexes stored in Seen::last still
        // point at the right entries of out.
        std::vector<std::string> out = std::move(lines_);
        for (const std::string* kind : order_) {
            const Seen& k = seen_.at(*kind);
            if (k.count > SAME_KIND_LISTED)
                out.push_back(
                    fmt::format("{} more changes like \"{}\"", k.count - SAME_KIND_LISTED, out[k.last]));
        }
        lines_.clear();
        seen_.clear();
        // These pointers refer to keys of seen_, so the two containers must be cleared together.
        order_.clear();
        return out;
    }

  private:
    struct Seen {
        size_t count = 0;
        size_t last = 0;  // the last listed line of the kind
    };
    // Replaces each run of digits with one '#', so "[3]" and "[128]" both become "[#]" and count
    // as the same kind. A minus sign stays, which makes "was -5" and "was 5" different kinds.
    static std::string KindOf(const std::string& line) {
        std::string kind;
        kind.reserve(line.size());
        for (size_t i = 0; i < line.size(); ++i) {
            const bool digit = line[i] >= '0' && line[i] <= '9';
            if (!digit)
                kind += line[i];
            else if (kind.empty() || kind.back() != '#')
                kind += '#';
        }
        return kind;
    }

    std::vector<std::string> lines_;
    std::unordered_map<std::string, Seen> seen_;
    std::vector<const std::string*> order_;  // kinds in the order first met (map keys stay put)
};

// Reads members into a record, noting every member that is present with the wrong type.
class Reader {
  public:
    // Keeps a reference, so the ChangeList must outlive the reader.
    explicit Reader(ChangeList& repairs) : repairs_(repairs) {}

    // Stores the nearest int32 value when the number is whole, and otherwise leaves the field
    // alone and notes it.
    void Int(const Doc& v, const std::string& at, int32_t& field) {
        constexpr int64_t LO = std::numeric_limits<int32_t>::min();
        constexpr int64_t HI = std::numeric_limits<int32_t>::max();
        // Has to be tested before is_number_integer, which is also true for unsigned values:
        // 18446744073709551615 read as int64 would become -1 instead of being held at the top.
        // Here 3000000000 becomes 2147483647 with a note.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            field = u > static_cast<uint64_t>(HI) ? static_cast<int32_t>(HI) : static_cast<int32_t>(u);
            if (u > static_cast<uint64_t>(HI)) Note("{} was {}, too large; now {}", at, u, field);
            return;
        }
        // For parsed text this is the negative case: -3000000000 becomes -2147483648, with a note.
        if (v.is_number_integer()) {
            const int64_t s = v.get<int64_t>();
            field = static_cast<int32_t>(std::clamp(s, LO, HI));
            if (s != field) Note("{} was {}, out of range; now {}", at, s, field);
            return;
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // Accepts whole numbers in float form, so 5.0 and 1e3 are read as 5 and 1000 without a
            // note; 2.5 falls through to Wrong. Integers too big for 64 bits also arrive here,
            // since the parser stores them as floats.
            if (std::isfinite(d) && d == std::trunc(d)) {
                // The clamp must come before the cast, because converting a double outside the
                // int32 range is undefined behaviour. Both bounds are exact as doubles.
                const double c = std::clamp(d, static_cast<double>(LO), static_cast<double>(HI));
                field = static_cast<int32_t>(c);
                if (c != d) Note("{} was {}, out of range; now {}", at, d, field);
                return;
            }
        }
        Wrong(v, at, "a whole number", field);
    }

    // Strict on purpose of type: 1, 0 or "true" does not count as a boolean and leaves the field
    // as it was.
    void Bool(const Doc& v, const std::string& at, bool& field) {
        if (v.is_boolean())
            field = v.get<bool>();
        else
            Wrong(v, at, "true or false", field);
    }

    // Calls `read(member, path)` when the member is present.
    template <class F>
    void Member(const Doc& obj, const char* key, const std::string& at, F&& read) {
        // An absent member is not a change and is not noted; the field keeps what the caller put
        // there. An empty `at` gives "playerData" rather than ".playerData".
        auto it = obj.find(key);
        if (it != obj.end()) read(*it, at.empty() ? std::string(key) : at + "." + key);
    }

    void Int(const Doc& obj, const char* key, const std::string& at, int32_t& field) {
        Member(obj, key, at, [&](const Doc& v, const std::string& p) { Int(v, p, field); });
    }
    void Bool(const Doc& obj, const char* key, const std::string& at, bool& field) {
        Member(obj, key, at, [&](const Doc& v, const std::string& p) { Bool(v, p, field); });
    }

    // A nested record: `fill(object, path)` when the member is an object.
    template <class F>
    void Object(const Doc& obj, const char* key, const std::string& at, F&& fill) {
        // A null member counts as present with the wrong type, so it is noted, unlike an absent
        // one.
        Member(obj, key, at, [&](const Doc& v, const std::string& p) {
            if (v.is_object())
                fill(v, p);
            else
                Wrong(v, p, "an object");
        });
    }

    // A list: rebuilt from the document's elements, `element(json, path, out)` for each.
    template <class T, class F>
    void List(const Doc& obj, const char* key, const std::string& at, std::vector<T>& list, F&& element) {
        Member(obj, key, at, [&](const Doc& v, const std::string& p) {
            // Checked before the list is cleared, so a member of the wrong type leaves the
            // starting entries in place.
            if (!v.is_array()) {
                Wrong(v, p, "a list");
                return;
            }
            // The file's entries replace the starting ones. Without this, petEquipped would keep
            // its default slot in front of those read.
            list.clear();
            list.reserve(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                // A fresh item each round, pushed even when the element could not be read.
                // Skipping a bad element would shift later ones down, and in per-site lists the
                // index is the site.
                T item{};
                element(v[i], fmt::format("{}[{}]", p, i), item);
                // This is a copy, so an AIShopSaveData passes through its copy constructor here: a
                // shop read with 6 slots is stored with 4.
                list.push_back(item);
            }
        });
    }

    // A list of records: an element that is not an object becomes a new record.
    template <class T, class F>
    void RecordList(const Doc& obj, const char* key, const std::string& at, std::vector<T>& list, F&& fill) {
        List(obj, key, at, list, [&](const Doc& e, const std::string& p, T& item) {
            if (e.is_object())
                fill(e, p, item);
            else
                Wrong(e, p, "an object");
        });
    }

    void BoolList(const Doc& obj, const char* key, const std::string& at, std::vector<bool>& list) {
        Member(obj, key, at, [&](const Doc& v, const std::string& p) {
            if (!v.is_array()) {
                Wrong(v, p, "a list");
                return;
            }
            // Sized up front with false, so an unreadable element leaves false at its own index
            // and its neighbours keep theirs.
            list.assign(v.size(), false);
            for (size_t i = 0; i < v.size(); ++i) {
                // A local is needed because vector<bool> packs its elements and cannot give the
                // bool& that Bool takes.
                bool b = false;
                Bool(v[i], fmt::format("{}[{}]", p, i), b);
                list[i] = b;
            }
        });
    }

    template <class... A>
    void Note(fmt::format_string<A...> f, A&&... a) {
        repairs_.Add(fmt::format(f, std::forward<A>(a)...));
    }

  private:
    // For members whose starting value is too large to print. The overload below also names the
    // value kept: gold given as "12" reads "playerData.gold is string instead of a whole number;
    // kept 0".
    void Wrong(const Doc& v, const std::string& at, const char* expected) {
        Note("{} is {} instead of {}; kept the new-game value", at, v.type_name(), expected);
    }
    template <class T>
    void Wrong(const Doc& v, const std::string& at, const char* expected, const T& kept) {
        Note("{} is {} instead of {}; kept {}", at, v.type_name(), expected, kept);
    }

    ChangeList& repairs_;
};

// Fills the fields the document names and leaves the others at the values in `p`. Ranges and
// ownership are left to Repair.
void ReadPlayer(Reader& r, const Doc& j, const std::string& at, PlayerSaveData& p) {
    r.Int(j, "gold", at, p.gold);
    r.Int(j, "gem", at, p.gem);
    r.Int(j, "playerLevel", at, p.playerLevel);
    r.Int(j, "currentExp", at, p.currentExp);
    r.Int(j, "petSlotUnlockedCount", at, p.petSlotUnlockedCount);
    r.Bool(j, "shownCodex", at, p.shownCodex);
    r.RecordList(j, "petsUnlocked", at, p.petsUnlocked,
                 [&](const Doc& e, const std::string& ep, PlayerPetUnlocked& item) {
                     r.Member(e, "petIndexUnlocked", ep, [&](const Doc& v, const std::string& vp) {
                         if (!v.is_array()) {
                             r.Note("{} is {} instead of a list; kept the new-game value", vp, v.type_name());
                             return;
                         }
                         // Unreadable entries are held as -1 rather than skipped: [0, "x", 2]
                         // becomes [0, -1, 2] with a note here, and Repair later reduces it to [0,
                         // 2].
                         for (size_t i = 0; i < v.size(); ++i) {
                             int32_t index = -1;
                             r.Int(v[i], fmt::format("{}[{}]", vp, i), index);
                             // An index that is not a number names no pet; Repair drops it.
                             item.petIndexUnlocked.push_back(v[i].is_number() ? index : -1);
                         }
                     });
                 });
    // An element that is no object becomes (-1, -1), an empty slot. If just one of the two indexes
    // is present, the other stays -1 and Repair empties the slot.
    r.RecordList(j, "petEquipped", at, p.petEquipped,
                 [&](const Doc& e, const std::string& ep, PetEquippedSaveData& item) {
                     r.Int(e, "levelIndex", ep, item.levelIndex);
                     r.Int(e, "petDataIndex", ep, item.petDataIndex);
                 });
}

// The lists are taken at whatever length the document gives them, even if they disagree with
// levelUnlockedCount; nothing may index them by site until Repair has fitted them.
void ReadLevel(Reader& r, const Doc& j, const std::string& at, LevelSaveData& l) {
    r.Int(j, "levelUnlockedCount", at, l.levelUnlockedCount);
    r.RecordList(j, "dirtAreaSaveDataList", at, l.dirtAreaSaveDataList,
                 [&](const Doc& e, const std::string& ep, DirtAreaSaveData& item) {
                     r.Int(e, "upperDirtLevel", ep, item.upperDirtLevel);
                 });
    r.BoolList(j, "monumentsUnlocked", at, l.monumentsUnlocked);
    r.BoolList(j, "helperHubsUnlocked", at, l.helperHubsUnlocked);
    r.BoolList(j, "petHubsUnlocked", at, l.petHubsUnlocked);
    // A shop without the inner list keeps the four empty slots of its default constructor; an
    // inner list replaces them.
    r.RecordList(j, "aiShopSaveData", at, l.aiShopSaveData,
                 [&](const Doc& e, const std::string& ep, AIShopSaveData& item) {
                     // The document's slots as they stand; the copy into the live save fixes
                     // their number.
                     r.RecordList(e, "aiShopSaveData", ep, item.aiShopSaveData,
                                  [&](const Doc& s, const std::string& sp, AISaveData& slot) {
                                      r.Bool(s, "unlocked", sp, slot.unlocked);
                                      r.Int(s, "upgradeCount", sp, slot.upgradeCount);
                                      r.Bool(s, "monumentRoute", sp, slot.monumentRoute);
                                  });
                 });
    r.BoolList(j, "loggedDinoEventList", at, l.loggedDinoEventList);
    r.RecordList(j, "checkPointUnlockAmtDataList", at, l.checkPointUnlockAmtDataList,
                 [&](const Doc& e, const std::string& ep, CheckPointUnlockSaveData& item) {
                     r.Int(e, "helperCheckPointAmt", ep, item.helperCheckPointAmt);
                     r.Int(e, "monumentCheckPointAmt", ep, item.monumentCheckPointAmt);
                     r.Int(e, "petHubCheckPointAmt", ep, item.petHubCheckPointAmt);
                     r.Int(e, "bridgeCheckPointAmt", ep, item.bridgeCheckPointAmt);
                 });
    r.RecordList(j, "checkPointSubmittedAmtDataList", at, l.checkPointSubmittedAmtDataList,
                 [&](const Doc& e, const std::string& ep, CheckPointSubmittedSaveData& item) {
                     r.Int(e, "earnMoneyCheckPoint", ep, item.earnMoneyCheckPoint);
                     r.Int(e, "monumentCheckPoint", ep, item.monumentCheckPoint);
                 });
}

}  // namespace

namespace {

// Parses a document, noting each member named twice in one object (the parser keeps the last).
// A writer of this game never names a member twice, so a file that does has been damaged or
// edited, and what it meant is not sure.
class DuplicateWatch {
  public:
    // The parser stores its own copy of this object in a std::function. Since changes_ is a
    // reference, what that copy finds still reaches the caller's list.
    explicit DuplicateWatch(ChangeList& changes) : changes_(changes) {}

    // Called by the parser while it works. open_ mirrors the containers not yet closed, innermost
    // last, so a key is compared with those of its own object and the same name in two sibling
    // objects is no repeat.
    bool operator()(int /*depth*/, Doc::parse_event_t event, Doc& parsed) {
        switch (event) {
            case Doc::parse_event_t::object_start:
                open_.push_back({true, {}, {}});
                break;
            case Doc::parse_event_t::array_start:
                open_.push_back({false, {}, {}});
                break;
            case Doc::parse_event_t::object_end:
            case Doc::parse_event_t::array_end:
                if (!open_.empty()) open_.pop_back();
                break;
            case Doc::parse_event_t::key: {
                if (open_.empty() || !parsed.is_string()) break;
                Open& o = open_.back();
                // Stored before the check because Path reads it. It also stays set while the
                // member's value is parsed, which lets nested containers show it in their paths.
                o.key = parsed.get<std::string>();
                if (!o.keys.insert(o.key).second)
                    changes_.Add(fmt::format("{} is named twice; the last one is read", Path()));
                break;
            }
            case Doc::parse_event_t::value:
                break;
        }
        // True tells the parser to keep the value; false would discard it from the document.
        return true;
    }

  private:
    struct Open {
        bool object;
        std::string key;  // the member being read (objects)
        std::unordered_set<std::string> keys;
    };
    // Joins the open containers from the outside in. A key "unlocked" repeated inside a site's
    // shop list gives "levelData.aiShopSaveData[].unlocked"; list positions are not tracked, hence
    // the bare brackets.
    std::string Path() const {
        std::string path;
        for (const Open& o : open_) {
            if (!o.object)
                path += "[]";
            else
                path += (path.empty() ? "" : ".") + o.key;
        }
        return path;
    }

    ChangeList& changes_;
    std::vector<Open> open_;
};

}  // namespace

// Runs the cheap checks on the raw text first, then parses, then reads members. `out` is not
// touched until the document has proved to be an object, so a failed parse leaves it alone. An
// empty object {} succeeds and changes nothing.
SaveData::ParseResult SaveData::Parse(std::string_view text, SaveData& out) {
    ParseResult result;
    // A text of exactly MAX_BYTES, 1048576 bytes, is still accepted.
    if (text.size() > MAX_BYTES) {
        result.error = fmt::format("{} bytes, larger than any save (at most {})", text.size(), MAX_BYTES);
        return result;
    }
    if (NestingDepth(text, MAX_DEPTH) > MAX_DEPTH) {
        result.error = "nested deeper than any save";
        return result;
    }
    // Shared by the duplicate watch and the reader, so repeated names come before wrong types in
    // the listing.
    ChangeList changes;
    Doc doc;
    try {
        doc = Doc::parse(text.begin(), text.end(), DuplicateWatch(changes));
    } catch (const Doc::exception& e) {
        // Syntax errors, including an empty text, end here. Changes noted before the error are
        // dropped with the local list, so a failed result has an error and no repairs.
        result.error = e.what();
        return result;
    }
    // A bare number or list is valid JSON but holds no members to read.
    if (!doc.is_object()) {
        result.error = fmt::format("the document is {} instead of an object", doc.type_name());
        return result;
    }
    Reader r(changes);
    // The empty parent path makes reported names start at the section, as in "playerData.gold".
    r.Object(doc, "playerData", "",
             [&](const Doc& j, const std::string& at) { ReadPlayer(r, j, at, out.playerData); });
    r.Object(doc, "levelData", "",
             [&](const Doc& j, const std::string& at) { ReadLevel(r, j, at, out.levelData); });
    r.Object(doc, "tutorialSaveData", "", [&](const Doc& j, const std::string& at) {
        TutorialSaveData& t = out.tutorialSaveData;
        r.Bool(j, "tutorialCompleted", at, t.tutorialCompleted);
        r.Bool(j, "earnMoneyTute", at, t.earnMoneyTute);
        r.Bool(j, "unlockShopTute", at, t.unlockShopTute);
        r.Bool(j, "unlockScienceLab", at, t.unlockScienceLab);
        r.Bool(j, "donateScienceLab", at, t.donateScienceLab);
        r.Bool(j, "unlockNewLevel", at, t.unlockNewLevel);
    });
    r.Object(doc, "settingsSaveData", "", [&](const Doc& j, const std::string& at) {
        r.Bool(j, "soundMute", at, out.settingsSaveData.soundMute);
        r.Bool(j, "vibrationMute", at, out.settingsSaveData.vibrationMute);
    });
    // Must come after the last read: Take empties the list, and later notes would not reach the
    // result.
    result.repairs = changes.Take();
    result.ok = true;
    return result;
}

// ---------------------------------------------------------------- repair

namespace {

constexpr int32_t MAX_PET_SLOTS = 3;

// Extra entries are cut from the end, so the earlier sites keep their data; missing ones are added
// in their starting state. With 3 sites, a list of 5 loses indexes 3 and 4, and a list of 1 gains
// indexes 1 and 2.
template <class T>
void FitPerSite(std::vector<T>& list, size_t count, const char* name, ChangeList& log) {
    if (list.size() == count) return;
    log.Add(
        fmt::format("levelData.{} had {} entries for {} dig sites; now {}", name, list.size(), count, count));
    list.resize(count);
}

// Brings `value` into [low, high], noting the change.
void Within(int32_t& value, int32_t low, int32_t high, const std::string& name, ChangeList& log) {
    // Needs low <= high; std::clamp is undefined otherwise.
    const int32_t kept = std::clamp(value, low, high);
    if (kept == value) return;
    log.Add(fmt::format("{} was {}; now {}", name, value, kept));
    value = kept;
}

void AtLeast(int32_t& value, int32_t low, const std::string& name, ChangeList& log) {
    Within(value, low, std::numeric_limits<int32_t>::max(), name, log);
}

// The sign is tested before the cast, since a negative site would turn into a huge size_t. Any
// site without a list counts as owning nothing.
bool Owns(const PlayerSaveData& p, int32_t site, int32_t pet) {
    if (site < 0 || static_cast<size_t>(site) >= p.petsUnlocked.size()) return false;
    const std::vector<int32_t>& owned = p.petsUnlocked[static_cast<size_t>(site)].petIndexUnlocked;
    return std::find(owned.begin(), owned.end(), pet) != owned.end();
}

}  // namespace

// The order matters. The site count is settled first, then the lists are fitted to it, which makes
// the indexing in the loop valid. Owned pets are cleaned inside that loop, and equipped pets are
// checked last because they are compared with the cleaned lists.
std::vector<std::string> SaveData::Repair(const SaveLimits& limits) {
    ChangeList log;
    LevelSaveData& l = levelData;
    PlayerSaveData& p = playerData;

    // A save names no more sites than the game can build: the rest could never be played.
    const int32_t maxSites =
        limits.siteCount > 0 ? std::min(limits.siteCount, SaveLimits::MAX_SITES) : SaveLimits::MAX_SITES;
    // At least one site remains: a new record has a count of 0, so loading {} ends with 1. With
    // siteCount 5, a file claiming 9 sites is cut to 5; with siteCount 0 the bound is 256.
    const int32_t count = std::clamp(l.levelUnlockedCount, 1, maxSites);
    if (count != l.levelUnlockedCount) {
        log.Add(fmt::format("levelData.levelUnlockedCount was {}; now {}", l.levelUnlockedCount, count));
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
    // Done apart from FitPerSite because that function writes "levelData." in front of the name
    // and this list belongs to playerData.
    if (p.petsUnlocked.size() != n) {
        log.Add(fmt::format("playerData.petsUnlocked had {} entries for {} dig sites; now {}",
                            p.petsUnlocked.size(), n, n));
        p.petsUnlocked.resize(n);
    }

    for (size_t i = 0; i < n; ++i) {
        const std::string site = fmt::format("[{}]", i);
        Within(l.dirtAreaSaveDataList[i].upperDirtLevel, 0, SaveLimits::MAX_DEPTH,
               "levelData.dirtAreaSaveDataList" + site + ".upperDirtLevel", log);
        std::vector<AISaveData>& slots = l.aiShopSaveData[i].aiShopSaveData;
        // Copying a shop already sets this length, so the check concerns a slot vector that was
        // resized in place before Repair was called.
        if (slots.size() != AIShopSaveData::SLOT_COUNT) {
            log.Add(fmt::format("levelData.aiShopSaveData{} had {} helper slots; now {}", site, slots.size(),
                                AIShopSaveData::SLOT_COUNT));
            slots.resize(AIShopSaveData::SLOT_COUNT);
        }
        for (size_t k = 0; k < slots.size(); ++k)
            Within(slots[k].upgradeCount, 0, SaveLimits::MAX_HELPER_UPGRADES,
                   fmt::format("levelData.aiShopSaveData{}.aiShopSaveData[{}].upgradeCount", site, k), log);
        // These amounts have no upper bound below the int32 top, so just negative values are
        // raised, to 0.
        CheckPointUnlockSaveData& u = l.checkPointUnlockAmtDataList[i];
        const std::string ua = "levelData.checkPointUnlockAmtDataList" + site;
        AtLeast(u.helperCheckPointAmt, 0, ua + ".helperCheckPointAmt", log);
        AtLeast(u.monumentCheckPointAmt, 0, ua + ".monumentCheckPointAmt", log);
        AtLeast(u.petHubCheckPointAmt, 0, ua + ".petHubCheckPointAmt", log);
        AtLeast(u.bridgeCheckPointAmt, 0, ua + ".bridgeCheckPointAmt", log);
        CheckPointSubmittedSaveData& s = l.checkPointSubmittedAmtDataList[i];
        const std::string sa = "levelData.checkPointSubmittedAmtDataList" + site;
        AtLeast(s.earnMoneyCheckPoint, 0, sa + ".earnMoneyCheckPoint", log);
        AtLeast(s.monumentCheckPoint, 0, sa + ".monumentCheckPoint", log);

        // Owned pets: real indexes into the site's pet list, each once, in the order obtained.
        std::vector<int32_t>& owned = p.petsUnlocked[i].petIndexUnlocked;
        // limits.petsPerSite may be shorter than the number of sites. Without a pet count, the
        // bound becomes the int32 top.
        const bool known = i < limits.petsPerSite.size();
        const int32_t pets = known ? limits.petsPerSite[i] : std::numeric_limits<int32_t>::max();
        std::unordered_set<int32_t> seen;
        std::vector<int32_t> kept;
        kept.reserve(owned.size());
        for (int32_t index : owned) {
            // With 5 pets on the site, [2, 0, 2, -1, 7] becomes [2, 0]: the second 2 is a repeat,
            // and -1 and 7 name no pet. The range test comes first, so a bad index that occurs
            // twice is reported as no such pet both times.
            if (index < 0 || index >= pets) {
                log.Add(fmt::format("playerData.petsUnlocked{} dropped pet {}: no such pet", site, index));
            } else if (!seen.insert(index).second) {
                log.Add(fmt::format("playerData.petsUnlocked{} dropped pet {}: owned twice", site, index));
            } else {
                kept.push_back(index);
            }
        }
        owned.swap(kept);
    }

    AtLeast(p.gold, 0, "playerData.gold", log);
    AtLeast(p.gem, 0, "playerData.gem", log);
    Within(p.playerLevel, 1, SaveLimits::MAX_PLAYER_LEVEL, "playerData.playerLevel", log);
    Within(p.currentExp, 0, SaveLimits::MAX_EXP, "playerData.currentExp", log);
    // The slot count is settled before petEquipped is fitted to it. A count of 7 becomes 3, and a
    // list holding 1 entry then grows to 3 with empty slots.
    const int32_t slotCount = std::clamp(p.petSlotUnlockedCount, 1, MAX_PET_SLOTS);
    if (slotCount != p.petSlotUnlockedCount) {
        log.Add(
            fmt::format("playerData.petSlotUnlockedCount was {}; now {}", p.petSlotUnlockedCount, slotCount));
        p.petSlotUnlockedCount = slotCount;
    }
    if (p.petEquipped.size() != static_cast<size_t>(slotCount)) {
        log.Add(fmt::format("playerData.petEquipped had {} entries for {} pet slots; now {}",
                            p.petEquipped.size(), slotCount, slotCount));
        p.petEquipped.resize(static_cast<size_t>(slotCount));
    }
    for (size_t k = 0; k < p.petEquipped.size(); ++k) {
        PetEquippedSaveData& e = p.petEquipped[k];
        // Just the exact pair (-1, -1) passes as an empty slot. A pair such as (-1, 3) goes on to
        // the checks and is reset, so an empty slot has one form.
        if (e.levelIndex == -1 && e.petDataIndex == -1) continue;
        // Uses the corrected site count, so a pet equipped from a site that was cut off above is
        // removed too.
        bool valid = e.levelIndex >= 0 && e.levelIndex < count && e.petDataIndex >= 0;
        // Testing valid first keeps a negative levelIndex out of the cast and the lookup.
        if (valid && static_cast<size_t>(e.levelIndex) < limits.petsPerSite.size())
            valid = e.petDataIndex < limits.petsPerSite[static_cast<size_t>(e.levelIndex)];
        if (!valid) {
            log.Add(fmt::format("playerData.petEquipped[{}] held ({}, {}), which names no pet; now empty", k,
                                e.levelIndex, e.petDataIndex));
            e = PetEquippedSaveData{};
        } else if (!Owns(p, e.levelIndex, e.petDataIndex)) {
            log.Add(fmt::format(
                "playerData.petEquipped[{}] held ({}, {}), a pet the player does not own; now empty", k,
                e.levelIndex, e.petDataIndex));
            // With site 0 owning [0, 1], an equipped (0, 2) passes the range test if the site has
            // 3 pets but is emptied here.
            e = PetEquippedSaveData{};
        }
    }
    return log.Take();
}

// Works on local records throughout, so the caller's save is replaced in one step at the end or
// not at all.
SaveData::LoadResult SaveData::Load(std::string_view text, SaveData& out, const SaveLimits& limits) {
    LoadResult result;
    // Parse leaves absent members as they are, so starting from a new record gives them new-game
    // values instead of values from the save in `out`.
    SaveData parsed;
    ParseResult p = Parse(text, parsed);
    if (!p.ok) {
        result.error = std::move(p.error);
        return result;
    }
    SaveData live(parsed);
    result.changes = std::move(p.repairs);
    // Appended after the reading changes, so the list follows the order in which they were made. A
    // value can appear twice, such as gold of -3000000000: first held at the int32 bottom, then
    // raised to 0.
    for (std::string& line : live.Repair(limits)) result.changes.push_back(std::move(line));
    out = std::move(live);
    result.readable = true;
    return result;
}

}  // namespace bf::game
