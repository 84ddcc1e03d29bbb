#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/services/Review.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Asks the store for its rating dialog once the player reaches level 3, and opens the game's
// store page when the store cannot show it.
class AppReviewManager : public Singleton<AppReviewManager> {
  public:
    // The game's store page (a scene setting). Only an https address is ever opened.
    std::string googlePlayStoreLink;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Takes the review service.
    void Initialize();
    // Asks the review service for its flow; its answer is acted on on the main loop.
    void RequestAppReview();
    // How many reviews the game has asked for.
    int requests() const { return requests_; }

  private:
    void OnReviewAnswer(const ReviewInfo& info, int errorCode);
    void OpenStorePage();

    // Answers of the review service waiting for the main loop (it may answer from its thread).
    struct Answer {
        ReviewInfo info;
        int errorCode;
    };
    struct Pending {
        std::mutex mutex;
        std::vector<Answer> answers;
        bool closed = false;
    };
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    ReviewService* reviewService_ = nullptr;
    std::optional<ReviewInfo> reviewInfo_;
    int requests_ = 0;
};

}  // namespace bf::game
