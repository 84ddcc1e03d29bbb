/*
 * Stands in for an advertising network on the desktop: adverts load after a random delay, may
 * fail, and are shown as plain UI over the game. Events are queued by Post with a due time and run
 * on a worker thread, but just while OnFrame holds the main loop and waits for them, so they fall
 * at fixed points of game time. Show and CloseShowing move an advert on and off the screen, and
 * UpdateOverlay then matches the UI to that state. The mutex guards the queue, its clock and the
 * adverts' flags; events run with it released.
 */
#include "engine/services/AdNetworkSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"

namespace bf {

namespace {
// Drawn over everything the game draws.
constexpr int OVERLAY_SORTING_ORDER = 1000;
constexpr float BANNER_HEIGHT = 150.0f;
// What one impression pays, in millionths of the currency.
constexpr int64_t PAID_MICROS = 1500;
constexpr const char* PAID_CURRENCY = "USD";
}  // namespace

// One advert. Its flags are guarded by the simulator's lock; its events never change.
struct AdNetworkSimulator::SimAd : Ad, std::enable_shared_from_this<SimAd> {
    // Not owned: the simulator must outlive calls made on its adverts, since they use its lock and
    // queue.
    AdNetworkSimulator* net;
    AdKind adKind;
    std::string unitId;
    AdEvents events;
    // These flags go from false to true and are not set back, so an advert can be shown once;
    // another showing needs a new advert.
    bool loaded = false, shown = false, closed = false, destroyed = false, earned = false;

    SimAd(AdNetworkSimulator* n, AdKind k, std::string unit, AdEvents e)
        : net(n), adKind(k), unitId(std::move(unit)), events(std::move(e)) {}

    AdKind kind() const override { return adKind; }
    void Load() override {
        // Both random values are drawn at the request, not at delivery, so the outcome follows the
        // order of Load calls and not the timing of the worker.
        const float delay = net->random_.Range(net->settings_.minLoadSeconds, net->settings_.maxLoadSeconds);
        const bool fails = net->random_.Value() < net->settings_.failShare;
        // The job holds a shared reference, which keeps the advert alive until its result is
        // delivered even if the caller lets go of it.
        net->Post(delay, [self = shared_from_this(), fails] {
            {
                std::lock_guard lock(self->net->mutex_);
                // An advert destroyed while loading reports neither success nor failure.
                if (self->destroyed) return;
                if (!fails) self->loaded = true;
            }
            // The events are called after the lock is released, because a handler may well call
            // IsLoaded, Show or Destroy, which take it again.
            if (fails) {
                Log::Info("ad network simulator: no {} advert to fill the request", AdKindName(self->adKind));
                if (self->events.failedToLoad) self->events.failedToLoad("No fill.");
            } else if (self->events.loaded) {
                self->events.loaded();
            }
        });
    }
    bool IsLoaded() const override {
        std::lock_guard lock(net->mutex_);
        return loaded && !shown && !destroyed;
    }
    void Show() override { net->Show(shared_from_this()); }
    void Destroy() override {
        std::lock_guard lock(net->mutex_);
        destroyed = true;
    }
    // Asked when an event is delivered rather than when it is posted, because the advert may be
    // destroyed in between.
    bool Alive() const {
        std::lock_guard lock(net->mutex_);
        return !destroyed;
    }
};

AdNetworkSimulator::AdNetworkSimulator() : random_(settings_.seed) {}

AdNetworkSimulator::~AdNetworkSimulator() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. A job already running is finished before the join returns; jobs still queued
        // are not run.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AdNetworkSimulator::Configure(const Settings& settings) {
    settings_ = settings;
    settings_.failShare = std::clamp(settings_.failShare, 0.0f, 1.0f);
    settings_.minLoadSeconds = std::max(0.0f, settings_.minLoadSeconds);
    // Raised to the minimum if below it, so the range is never reversed: a minimum of 3 and a
    // maximum of 1 become 3 and 3.
    settings_.maxLoadSeconds = std::max(settings_.minLoadSeconds, settings_.maxLoadSeconds);
    // Reseeding restarts the random sequence, so the same settings and the same order of loads
    // give the same delays and failures.
    random_.Seed(settings_.seed);
}

// ---------------------------------------------------------------- the worker

void AdNetworkSimulator::Post(double delay, std::function<void()> run) {
    std::lock_guard lock(mutex_);
    // The worker is started by the first job. It needs the lock to begin its loop, so it waits
    // until this call has returned.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    Job job{now_ + std::max(0.0, delay), nextSeq_++, std::move(run)};
    // Keeps the queue sorted by due time, then by order of posting. With jobs due at 2, 2 and 5, a
    // new one due at 2 goes in third, so events posted for the same moment keep their order.
    auto at = std::upper_bound(jobs_.begin(), jobs_.end(), job, [](const Job& a, const Job& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    jobs_.insert(at, std::move(job));
    // Delivered by the next frame's OnFrame, never in the middle of a frame (even a job due at
    // once): nothing to wake for yet.
}

// The caller must hold mutex_. The queue is sorted, so looking at its front is enough.
bool AdNetworkSimulator::HasDueJob() const {
    return !jobs_.empty() && jobs_.front().due <= now_;
}

void AdNetworkSimulator::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Only while a frame's OnFrame waits for it: a wake-up at any other moment (the system
        // may wake a waiting thread for no reason) must not deliver an event mid-frame, on a
        // frame that would depend on the wall clock.
        wake_.wait(lock, [this] { return stop_ || (delivering_ && HasDueJob()); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        // Set before the lock is released: the job has already left the queue, and without this
        // mark OnFrame could take an empty queue to mean that all events were done.
        busy_ = true;
        lock.unlock();
        job.run();
        job.run = nullptr;  // what it holds goes here, off the lock
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void AdNetworkSimulator::OnFrame(World& world) {
    world_ = &world;
    {
        std::unique_lock lock(mutex_);
        // The clock moves here, once a frame, so all jobs posted between two frames count from the
        // same moment. It follows unscaled time because Pause sets the time scale to 0 while an
        // advert is up, and the reward must still fall due.
        now_ = world.unscaledTime();
        if (HasDueJob()) {
            delivering_ = true;
            wake_.notify_one();
            // The wait gives up the lock, so the worker can take jobs. Jobs that handlers post
            // with no delay are due at once and are delivered in this same wait; a handler that
            // kept posting such jobs without end would hold the frame here.
            idle_.wait(lock, [this] { return !busy_ && !HasDueJob(); });
            delivering_ = false;
        }
    }
    UpdateOverlay(world);
}

void AdNetworkSimulator::OnWorldEnd(World& world) {
    // The end of a world other than the one last seen by OnFrame must not wipe the state of the
    // current one.
    if (world_ != &world) return;
    {
        std::unique_lock lock(mutex_);
        // A running job is let finish first, since its handler may still use the world; what is
        // left in the queue is then dropped undelivered.
        idle_.wait(lock, [this] { return !busy_; });
        jobs_.clear();
        // Jobs posted before the next world's first OnFrame then count from 0 and not from the old
        // world's time.
        now_ = 0;
    }
    showing_ = nullptr;
    banners_.clear();
    world_ = nullptr;
    // The pointers are just forgotten, not destroyed, since the objects were created in the world
    // that is ending. A cleared overlay_ makes UpdateOverlay build a new one when it is next
    // needed.
    overlay_ = fullScreen_ = banner_ = nullptr;
    titleText_ = countdownText_ = nullptr;
    closeButton_ = nullptr;
}

// ---------------------------------------------------------------- the network's calls

void AdNetworkSimulator::SetPauseAppOnBackground(bool pause) {
    pauseOnBackground_ = pause;
}

void AdNetworkSimulator::SetTestDeviceIds(const std::vector<std::string>& ids) {
    Log::Info("ad network simulator: {} test devices", ids.size());
}

void AdNetworkSimulator::Initialize(std::function<void()> onComplete) {
    Log::Info("ad network simulator: starting (loads take {}-{} s, {}% fail)", settings_.minLoadSeconds,
              settings_.maxLoadSeconds, std::lround(settings_.failShare * 100));
    // Goes through the queue even with a delay of 0, so onComplete is called during an OnFrame and
    // not from inside Initialize.
    Post(settings_.minLoadSeconds, [done = std::move(onComplete)] {
        if (done) done();
    });
}

void AdNetworkSimulator::SetAppStateListener(std::function<void(AppState)>) {
    // The desktop game stays in front: there are no state changes to report.
}

AdPtr AdNetworkSimulator::CreateAd(AdKind kind, const std::string& unitId, AdEvents events) {
    auto ad = std::make_shared<SimAd>(this, kind, unitId, std::move(events));
    // The list holds weak references: a banner that its owner lets go of drops out of
    // bannerShowing() by itself.
    if (kind == AdKind::Banner) banners_.push_back(ad);
    return ad;
}

void AdNetworkSimulator::OpenAdInspector(std::function<void(const std::string&)> done) {
    size_t pending;
    {
        std::lock_guard lock(mutex_);
        // Counted before the answer below is posted, so that job is not included.
        pending = jobs_.size();
    }
    Log::Info("ad network simulator: {} events pending, {} advert on screen", pending,
              showing_ ? AdKindName(showing_->adKind) : "no");
    Post(0, [done = std::move(done)] {
        if (done) done("");
    });
}

std::string AdNetworkSimulator::TestUnitId(AdKind kind) const {
    return std::string("simulator/test/") + AdKindName(kind);
}

// ---------------------------------------------------------------- showing

void AdNetworkSimulator::Show(const std::shared_ptr<SimAd>& ad) {
    if (ad->adKind == AdKind::Banner) return;  // a banner shows once it has loaded
    const char* refusal = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!ad->loaded || ad->shown || ad->destroyed)
            refusal = "The advert is not ready.";
        else if (showing_)
            refusal = "Another advert is on screen.";
        else
            ad->shown = true;
    }
    if (refusal) {
        // Even a refusal is delivered as an event later, so the caller's handler does not run in
        // the middle of its own call to Show. The message is a string literal, so holding just its
        // pointer is enough.
        Post(0, [ad, refusal] {
            if (ad->Alive() && ad->events.failedToShow) ad->events.failedToShow(refusal);
        });
        return;
    }
    // This reference keeps the advert alive while it is on screen, even if the game drops its own.
    showing_ = ad;
    {
        std::lock_guard lock(mutex_);
        showStarted_ = now_;
    }
    Log::Info("ad network simulator: showing the {} advert at {:.2f} s", AdKindName(ad->adKind),
              showStarted_);
    if (pauseOnBackground_) Pause(world_, true);
    // One job delivers the three events, which fixes their order: opening, impression, paid.
    Post(0, [ad] {
        if (!ad->Alive()) return;
        if (ad->events.opening) ad->events.opening();
        if (ad->events.impression) ad->events.impression();
        if (ad->events.paid) ad->events.paid(PAID_CURRENCY, PAID_MICROS);
    });
    if (ad->adKind == AdKind::Rewarded) {
        // Copied now, so a later Configure does not change what this showing pays.
        const double amount = settings_.rewardAmount;
        Post(settings_.rewardSeconds, [ad, amount] {
            {
                std::lock_guard lock(ad->net->mutex_);
                // Closing before the reward falls due forfeits it. Both this test and the closed
                // flag use the lock, so the reward is either earned before the close or not at
                // all.
                if (ad->closed || ad->destroyed) return;
                ad->earned = true;
            }
            if (ad->events.earnedReward) ad->events.earnedReward(amount);
        });
    }
}

void AdNetworkSimulator::CloseShowing() {
    // Taken out of showing_ first, so a second press on the close button finds nothing to close
    // and returns.
    std::shared_ptr<SimAd> ad = std::move(showing_);
    showing_ = nullptr;
    if (!ad) return;
    {
        std::lock_guard lock(mutex_);
        ad->closed = true;
    }
    Log::Info("ad network simulator: the {} advert was closed after {:.2f} s", AdKindName(ad->adKind),
              now_ - showStarted_);
    // Posted after any reward that was earned, so a handler hears of the reward before it hears of
    // the close.
    Post(0, [ad] {
        if (ad->Alive() && ad->events.closed) ad->events.closed();
    });
    if (pauseOnBackground_) Pause(world_, false);
    // Hidden right away instead of at the next UpdateOverlay.
    if (fullScreen_) fullScreen_->SetActive(false);
}

void AdNetworkSimulator::Pause(World* world, bool paused) {
    // Before the first OnFrame there is no stored world, so the current one is used if there is
    // one.
    if (!world) world = World::Current();
    if (!world) return;
    if (paused) {
        // Pausing twice in a row would store 0 here and leave the game stopped after resuming.
        // Show prevents that by refusing an advert while another is up.
        timeScaleBefore_ = world->timeScale();
        world->SetTimeScale(0);
    } else {
        world->SetTimeScale(timeScaleBefore_);
    }
}

bool AdNetworkSimulator::showingFullScreen() const {
    return showing_ != nullptr;
}

AdKind AdNetworkSimulator::showingKind() const {
    // Banner doubles as the answer for nothing on screen: Show returns early for banners, so
    // showing_ is never one.
    return showing_ ? showing_->adKind : AdKind::Banner;
}

float AdNetworkSimulator::secondsToReward() const {
    if (!showing_ || showing_->adKind != AdKind::Rewarded) return 0;
    std::lock_guard lock(mutex_);
    // Shown at 10 s with rewardSeconds 5, an advert has 2.6 s left at 12.4 s; once the time has
    // passed the result stays at 0.
    return static_cast<float>(std::max(0.0, showStarted_ + settings_.rewardSeconds - now_));
}

bool AdNetworkSimulator::rewardEarned() const {
    if (!showing_) return false;
    std::lock_guard lock(mutex_);
    return showing_->earned;
}

bool AdNetworkSimulator::bannerShowing() const {
    std::lock_guard lock(mutex_);
    for (const auto& b : banners_)
        if (auto ad = b.lock(); ad && ad->loaded && !ad->destroyed) return true;
    return false;
}

// ---------------------------------------------------------------- the overlay

void AdNetworkSimulator::BuildOverlay(World& world) {
    using namespace UIBuild;
    overlay_ = Overlay(world, "AdvertOverlay", OVERLAY_SORTING_ORDER);

    // The full-screen advert: a backdrop that takes every press, the advert's card, its
    // countdown and its close button.
    fullScreen_ =
        Backdrop(world, "FullScreenAdvert", overlay_->transform(), Color(0.04f, 0.05f, 0.08f, 0.97f))
            ->gameObject();
    Transform* root = fullScreen_->transform();
    titleText_ = Label(world, "Title", root, Vec2(0.5f, 1), Vec2(0, -330), Vec2(900, 90), 56,
                       Color(0.8f, 0.8f, 0.85f, 1));
    Image* card =
        Box(world, "Card", root, Vec2(0.5f), Vec2(0, 40), Vec2(860, 1000), Color(0.98f, 0.72f, 0.2f, 1));
    Label(world, "Pitch", card->transform(), Vec2(0.5f), Vec2(0, 120), Vec2(800, 400), 72,
          Color(0.2f, 0.1f, 0.05f, 1), "DIG DEEPER!");
    Label(world, "Sponsor", card->transform(), Vec2(0.5f), Vec2(0, -160), Vec2(800, 200), 44,
          Color(0.25f, 0.15f, 0.08f, 1), "A sample advert from the\ndesktop ad network");
    countdownText_ =
        Label(world, "Countdown", root, Vec2(0.5f, 0), Vec2(0, 260), Vec2(1000, 120), 56, Colors::WHITE);
    closeButton_ = TextButton(world, "CloseButton", root, Vec2(1, 1), Vec2(-110, -170), Vec2(140, 140),
                              Color(0.92f, 0.92f, 0.95f, 1), "X", 84, Color(0.1f, 0.1f, 0.12f, 1),
                              [this] { CloseShowing(); });
    fullScreen_->SetActive(false);

    // The banner: a strip along the bottom edge.
    auto* strip = RectTransform::Of(world.CreateObject("BannerAdvert", overlay_->transform()));
    strip->SetAnchorMin(Vec2(0, 0));
    strip->SetAnchorMax(Vec2(1, 0));
    strip->SetPivot(Vec2(0.5f, 0));
    strip->SetSizeDelta(Vec2(0, BANNER_HEIGHT));
    strip->SetAnchoredPosition(Vec2(0.0f));
    strip->gameObject()->AddComponent<Image>()->color = Color(0.15f, 0.45f, 0.85f, 1);
    Label(world, "BannerText", strip->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(1000, BANNER_HEIGHT), 44,
          Colors::WHITE, "ADVERT  -  a sample banner");
    banner_ = strip->gameObject();
    banner_->SetActive(false);
}

void AdNetworkSimulator::UpdateOverlay(World& world) {
    const bool banner = bannerShowing();
    // Nothing is built until an advert first needs it. Once the overlay exists the code goes on
    // even with nothing to show, because that is how a finished advert gets hidden.
    if (!overlay_ && !showing_ && !banner) return;
    // If something else destroyed the overlay, its child pointers are stale as well; building anew
    // replaces them all before they are used below.
    if (overlay_ && overlay_->destroyed()) overlay_ = nullptr;
    if (!overlay_) BuildOverlay(world);
    fullScreen_->SetActive(showing_ != nullptr);
    // A loaded banner gives way to a full-screen advert and comes back when that one closes.
    banner_->SetActive(banner && !showing_);
    if (!showing_) return;
    if (showing_->adKind == AdKind::Rewarded) {
        titleText_->text = "REWARDED ADVERT";
        if (rewardEarned())
            countdownText_->text = "Reward earned! Close to collect it";
        else
            countdownText_->text =
                "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsToReward()))) + " s";
    } else {
        titleText_->text = "ADVERT";
        countdownText_->text = "";
    }
}

}  // namespace bf
