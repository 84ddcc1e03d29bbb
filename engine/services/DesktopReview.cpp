/*
 * Shows an in-game rating dialog and keeps a schedule of reminders in a JSON file. The review flow
 * has two steps: RequestReviewFlow hands out a ReviewInfo, and LaunchReviewFlow builds the dialog,
 * whose buttons all end in Answer, which logs the choice and removes it. The notification methods
 * hold no state between calls: each reads the whole file, edits the document and writes it back.
 * Nothing here delivers a reminder; the file only records when it is due.
 */
#include "engine/services/DesktopReview.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuild.h"

namespace bf {

namespace {
constexpr int DIALOG_SORTING_ORDER = 900;
constexpr int STARS = 5;

std::string Iso(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[40];
    // Whole seconds in UTC; a fraction of a second in the time point is lost.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string ReminderFile() {
    return Platform::PersistentDataPath() + "/" + DesktopNotifications::FILE_NAME;
}

// The kept schedule; an unreadable or broken file starts an empty one (it only holds reminders).
nlohmann::ordered_json ReadSchedule() {
    nlohmann::ordered_json doc{{"channels", nlohmann::ordered_json::array()},
                               {"reminders", nlohmann::ordered_json::array()}};
    std::string path = ReminderFile();
    std::string text;
    if (!Platform::Exists(path) || !Platform::ReadAllText(path, text, 1 << 20)) return doc;
    // With exceptions off, broken text gives a discarded value rather than a throw. That value
    // isn't an object, so it falls through to the warning and the empty schedule.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    // A missing key yields null, which isn't an array, so callers can rely on both lists being
    // there.
    if (parsed.is_object() && parsed.value("channels", nlohmann::ordered_json()).is_array() &&
        parsed.value("reminders", nlohmann::ordered_json()).is_array())
        return parsed;
    Log::Warning("reminders: {} is not a schedule; starting a new one", path);
    return doc;
}

void WriteSchedule(const nlohmann::ordered_json& doc) {
    Platform::WriteAllTextAtomic(ReminderFile(), doc.dump(2) + "\n", false);
}
}  // namespace

ReviewService& ReviewService::Instance() {
    if (ReviewService* s = installed()) return *s;
    static DesktopReview desktop;
    return desktop;
}

LocalNotifications& LocalNotifications::Instance() {
    if (LocalNotifications* s = installed()) return *s;
    static DesktopNotifications desktop;
    return desktop;
}

// ---------------------------------------------------------------- review

void DesktopReview::RequestReviewFlow(std::function<void(const ReviewInfo&, int)> done) {
    // Counted first, so the first request gets "desktop-review-1". The callback runs before this
    // method returns, with 0 as its second argument.
    ++requests_;
    if (done) done(ReviewInfo{"desktop-review-" + std::to_string(requests_)}, 0);
}

void DesktopReview::LaunchReviewFlow(const ReviewInfo&) {
    World* world = World::Current();
    // Without a world there is nowhere to draw, and a dialog already up is left alone rather than
    // covered by a second one.
    if (!world || dialog_) return;
    using namespace UIBuild;
    GameObject* root = Overlay(*world, "RatingDialog", DIALOG_SORTING_ORDER);
    dialog_ = root;
    Image* back = Backdrop(*world, "Backdrop", root->transform(), Color(0, 0, 0, 0.6f));
    Image* panel = Box(*world, "Panel", back->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(900, 620),
                       Color(0.97f, 0.93f, 0.84f, 1));
    Transform* p = panel->transform();
    const Color ink(0.25f, 0.16f, 0.08f, 1);
    Label(*world, "Title", p, Vec2(0.5f, 1), Vec2(0, -90), Vec2(820, 90), 60, ink, "Enjoying the dig?");
    Label(*world, "Ask", p, Vec2(0.5f, 1), Vec2(0, -180), Vec2(820, 70), 40, ink,
          "Tap a star to rate bonefield");
    for (int i = 0; i < STARS; ++i) {
        // Centres the row on the panel: with five stars, i - 2 times 150 gives -300, -150, 0, 150
        // and 300. Buttons 130 wide leave gaps of 20, and the row reaches 365 from the centre,
        // inside the panel's half width of 450.
        const float x = (static_cast<float>(i) - (STARS - 1) * 0.5f) * 150.0f;
        // The index is captured by value, since the press comes long after the loop; star i
        // answers i + 1, which leaves 0 for "Not now". The captured service must outlive the
        // dialog.
        TextButton(*world, "Star", p, Vec2(0.5f), Vec2(x, -10), Vec2(130, 130), Color(1.0f, 0.8f, 0.2f, 1),
                   std::to_string(i + 1), 56, ink, [this, i] { Answer(i + 1); });
    }
    TextButton(*world, "NotNow", p, Vec2(0.5f, 0), Vec2(0, 90), Vec2(360, 100), Color(0.85f, 0.8f, 0.72f, 1),
               "Not now", 44, ink, [this] { Answer(0); });
    Log::Info("review: the rating dialog is up");
}

void DesktopReview::Answer(int stars) {
    if (stars > 0)
        Log::Info("review: the player rated the game {} of {} stars", stars, STARS);
    else
        Log::Info("review: the player chose not to rate the game now");
    // Destroying the root takes the dialog down, and clearing the reference lets a later launch
    // open a new one.
    if (GameObject* d = dialog_.get()) d->world()->Destroy(d);
    dialog_ = ObjectRef();
}

// ---------------------------------------------------------------- reminders

void DesktopNotifications::RegisterChannel(const NotificationChannel& c) {
    auto doc = ReadSchedule();
    auto& channels = doc["channels"];
    // An entry with the same id is removed before the new one is added, so registering a channel
    // again updates it instead of duplicating it. erase returns the following entry, so the loop
    // steps forward only when it keeps one.
    for (auto it = channels.begin(); it != channels.end();)
        it = it->value("id", std::string()) == c.id ? channels.erase(it) : it + 1;
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", static_cast<int>(c.importance)}});
    WriteSchedule(doc);
}

void DesktopNotifications::Cancel(int id) {
    auto doc = ReadSchedule();
    auto& reminders = doc["reminders"];
    size_t before = reminders.size();
    for (auto it = reminders.begin(); it != reminders.end();)
        it = it->value("id", -1) == id ? reminders.erase(it) : it + 1;
    // The file is rewritten only if an entry went; cancelling an unknown id leaves it untouched.
    if (reminders.size() != before) {
        Log::Info("reminders: reminder {} cancelled", id);
        WriteSchedule(doc);
    }
}

void DesktopNotifications::Schedule(const ScheduledNotification& n) {
    auto doc = ReadSchedule();
    auto& reminders = doc["reminders"];
    // One reminder per id: scheduling id 7 twice keeps only the second, with its new text and
    // time. The channel id is stored as given, without checking that it was registered.
    for (auto it = reminders.begin(); it != reminders.end();)
        it = it->value("id", -1) == n.id ? reminders.erase(it) : it + 1;
    reminders.push_back({{"id", n.id},
                         {"channel", n.channelId},
                         {"title", n.title},
                         {"text", n.text},
                         {"fireTime", Iso(n.fireTime)}});
    WriteSchedule(doc);
    Log::Info("reminders: {} \"{}\" due {} on channel {}", n.id, n.title, Iso(n.fireTime), n.channelId);
}

}  // namespace bf
