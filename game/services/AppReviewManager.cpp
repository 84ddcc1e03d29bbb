#include "game/services/AppReviewManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace bf::game {

void AppReviewManager::Awake() {
    RegisterSingleton();
}

void AppReviewManager::Initialize() {
    reviewService_ = &ReviewService::Instance();
}

void AppReviewManager::OnDestroy() {
    std::lock_guard lock(pending_->mutex);
    pending_->closed = true;
    pending_->answers.clear();
}

void AppReviewManager::RequestAppReview() {
    if (!reviewService_) Initialize();
    ++requests_;
    reviewService_->RequestReviewFlow([pending = pending_](const ReviewInfo& info, int errorCode) {
        std::lock_guard lock(pending->mutex);
        if (!pending->closed) pending->answers.push_back({info, errorCode});
    });
    // A service that answers at once is heard at once.
    Update();
}

void AppReviewManager::Update() {
    std::vector<Answer> answers;
    {
        std::lock_guard lock(pending_->mutex);
        answers.swap(pending_->answers);
    }
    for (const Answer& a : answers) OnReviewAnswer(a.info, a.errorCode);
}

void AppReviewManager::OnReviewAnswer(const ReviewInfo& info, int errorCode) {
    Log::Info("Review callback");
    if (errorCode != 0) {
        Log::Info("review: the store cannot show its dialog (error {}); opening the store page", errorCode);
        OpenStorePage();
        return;
    }
    Log::Info("Display review callback");
    reviewInfo_ = info;
    reviewService_->LaunchReviewFlow(info);
}

void AppReviewManager::OpenStorePage() {
    // The address comes from the scene: only a web address over https goes to the system's
    // handler, never a file, a scheme of another program or a plain-text connection.
    if (googlePlayStoreLink.rfind("https://", 0) != 0) {
        Log::Error("review: the store page '{}' is not an https address; it is not opened",
                   googlePlayStoreLink);
        return;
    }
    Platform::OpenURL(googlePlayStoreLink);
}

}  // namespace bf::game
