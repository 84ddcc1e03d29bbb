/*
 * Builds a playable scene of dig sites for checkpoint tests, with no asset files: objects,
 * colliders, pop-ups and prefab templates are all made in code. SetUp extends the collectibles
 * scene with services, shop panels, the codex and the data of five sites. A test then calls Sites,
 * which places the sites, initialises the level manager and starts a new save; the lookup helpers
 * work only after that. The playing helpers fill the bag and call trigger handlers directly, so
 * tests control when the player enters or leaves without moving the character.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/CodexCanvas.h"
#include "game/checkpoints/CodexUI.h"
#include "game/checkpoints/DNAShooter.h"
#include "game/checkpoints/DinosaurAI.h"
#include "game/checkpoints/DinosaurController.h"
#include "game/checkpoints/MonumentBuiltCollider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Level.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftTrigger.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/HelperShopCollider.h"
#include "game/pets/PetShopCanvas.h"
#include "game/pets/PetShopCollider.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopUpAnimation.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

namespace bf::test {

// The character with the HUD, sounds and pools, the shop and codex panels, and dig sites built
// the way the game lays them out: each with an earn-money station (and its bone dinosaur), an
// ads station, a helper hub, a pet hub, a science lab and a level unlocker, every one with its
// trigger volume, price display, pop-ups and speech bubble, and a pit with a ladder and a lift.
struct CheckPointScene : CollectScene {
    // Size of levelDatas, and so the number of sites that SetUp prepares data for.
    static constexpr int SITES = 5;
    // The fill marker's heights of the test dinosaur.
    static constexpr float DINO_START = 0.0f, DINO_KNEE = 0.5f, DINO_TOP = 3.0f;
    // Given to every checkpoint as its ordinary speech lines, so a test can accept either one.
    inline static const std::vector<std::string> BUBBLES{"Nice bones!", "Keep digging."};
    // The lab dinosaur's marker: it starts low, and from the knee heads down to its top height
    // (a record may fill either way).
    static constexpr float LAB_START = 4.0f, LAB_KNEE = 3.0f, LAB_TOP = 1.0f;
    // The live dinosaur's clips.
    static constexpr float ROAR_SECONDS = 1.5f;

    // A live dinosaur: its animator has the three clips, the roar ending in its end event.
    static TemplateRef LiveDinosaurTemplate() {
        // Captures nothing and creates through GameObject::Create, so the template does not depend
        // on a particular fixture instance.
        return std::make_shared<const Template>([](Transform* parent) {
            GameObject* root = GameObject::Create("LiveDinosaur", parent);
            auto* anim = root->AddComponent<Animator>();
            anim->AddState(AnimationClip("Idle", 1.0f, true));
            anim->AddState(AnimationClip("Walk", 0.8f, true));
            anim->AddState(AnimationClip("Roar", ROAR_SECONDS).AddEndEvent(game::DinosaurAI::END_ROAR_EVENT));
            anim->SetDefaultState("Idle");
            // The roar is not looped, so it needs a way back to Idle once it has played; Idle and
            // Walk loop and need none.
            anim->AddExitTransition("Roar", "Idle");
            // Registers each clip's name as the transition to the state of that name, so a clip
            // can be requested by its own name.
            for (const char* name : {"Idle", "Walk", "Roar"}) anim->AddTransition(name, name);
            root->AddComponent<game::DinosaurAI>()->dinoAnimator = anim;
            return root;
        });
    }

    // These pointers are null until SetUp fills them, and refer to components on objects created
    // in the world.
    game::AnalyticsManager* analytics = nullptr;
    game::HelperCanvas* helperShop = nullptr;
    game::PetShopCanvas* petShop = nullptr;
    game::CodexCanvas* codex = nullptr;
    CapsuleCollider* body = nullptr;  // the character's collider, tagged "Player"

    // The base SetUp comes first because it supplies the world, UI, level manager, tutorial and
    // character used below. The site data must be complete before Sites initialises the level
    // manager.
    void SetUp() override {
        CollectScene::SetUp();
        analytics = world.CreateObject("AnalyticsManager")->AddComponent<game::AnalyticsManager>();
        helperShop = world.CreateObject("HelperCanvas")->AddComponent<game::HelperCanvas>();
        petShop = world.CreateObject("PetShopCanvas")->AddComponent<game::PetShopCanvas>();
        codex = BuildCodex();
        // The UI manager has to know the three panels, since the checkpoints are not handed them
        // directly in BuildSite.
        ui->helperCanvas = helperShop;
        ui->petShopCanvas = petShop;
        ui->codexCanvas = codex;
        body = character->GetComponent<CapsuleCollider>();
        // Starts the tests past the tutorial.
        tutorial->tutorialCompleted = true;
        // Resized before the loop takes references to the elements; a later resize could move them
        // and leave those references dangling.
        levels->levelDatas.resize(SITES);
        for (game::LevelData& d : levels->levelDatas) {
            d.earnMoneyDinoData.startDinofillAmt = DINO_START;
            d.earnMoneyDinoData.kneeStartFill = DINO_KNEE;
            d.earnMoneyDinoData.maxDinofillAmt = DINO_TOP;
            d.earnMoneyDinoData.dinosaurSubmissionPrefab =
                std::make_shared<const Template>([](Transform* parent) {
                    GameObject* root = GameObject::Create("BoneDinosaur", parent);
                    auto* dino = root->AddComponent<game::DinosaurController>();
                    // The marker is a bare child transform with no mesh; tests read only its
                    // height.
                    dino->quad = GameObject::Create("FillMarker", root->transform())->transform();
                    return root;
                });
            game::ScienceLabData& lab = d.levelScienceLabData;
            lab.bonesToComplete = 20;
            // The element's distance from the start of the vector is its site index, so the third
            // site's dinosaur is named "Test Rex 2".
            lab.dinosaurName = "Test Rex " + std::to_string(&d - levels->levelDatas.data());
            lab.startDinofillAmt = LAB_START;
            lab.kneeStartFill = LAB_KNEE;
            lab.maxDinofillAmt = LAB_TOP;
            lab.dinosaurLabPrefab = std::make_shared<const Template>([](Transform* parent) {
                GameObject* root = GameObject::Create("LabDinosaur", parent);
                auto* dino = root->AddComponent<game::DinosaurController>();
                dino->quad = GameObject::Create("FillMarker", root->transform())->transform();
                return root;
            });
            lab.dinosaurAIPrefab = LiveDinosaurTemplate();
            lab.dinoSprite = std::make_shared<Sprite>("LiveDinosaurPicture");
            d.earnMoneyDinoData.dinoBoneSprite = std::make_shared<Sprite>("BoneDinosaurPicture");
        }
        levels->levelCap = 4;
        // Captures this, so the template must not be used after the fixture is gone. It ignores
        // the parent it is given, and the new site begins at the top level of the world.
        levels->levelPrefab = std::make_shared<const Template>([this](Transform*) { return BuildSite(); });
        // Runs last, when the codex is fully wired and the names and pictures of the site data are
        // in place.
        codex->Initialize();
    }

    // The codex panel with its button (hidden), badge, page buttons and one card per site.
    game::CodexCanvas* BuildCodex() {
        GameObject* root = world.CreateObject("CodexCanvas");
        root->AddComponent<Canvas>();
        RectTransform::Of(root);
        auto* c = root->AddComponent<game::CodexCanvas>();
        auto button = [&](const char* name, Transform* parent) {
            GameObject* go = world.CreateObject(name, parent);
            RectTransform::Of(go);
            return go->AddComponent<Button>();
        };
        c->codexButton = button("CodexButton", root->transform());
        c->codexButton->gameObject()->SetActive(false);
        c->alertBadge = world.CreateObject("AlertBadge", c->codexButton->transform());
        // The badge is inactive in its own right, so showing the button does not bring the badge
        // with it.
        c->alertBadge->SetActive(false);
        c->blackBG = RectTransform::Of(world.CreateObject("BlackBG", root->transform()));
        c->panel = RectTransform::Of(world.CreateObject("Panel", root->transform()));
        c->panelBG = Child<Image>("PanelBG", c->panel->transform());
        c->fossilPageSprite = std::make_shared<Sprite>("FossilPage");
        c->dinoPageSprite = std::make_shared<Sprite>("DinoPage");
        c->closeButton = button("Close", c->panel->transform());
        c->fossilPageButton = button("FossilTab", c->panel->transform());
        c->dinoPageButton = button("DinoTab", c->panel->transform());
        for (int k = 0; k < 4; ++k) {
            GameObject* card = world.CreateObject("Card", c->panel->transform());
            RectTransform::Of(card);
            // Within this loop `ui` is the card and hides the fixture's UI manager of the same
            // name.
            auto* ui = card->AddComponent<game::CodexUI>();
            ui->dinoName = Child<Text>("Name", card->transform());
            ui->dinoIMG = Child<Image>("Picture", card->transform());
            ui->unknownIMG = Child<Image>("Unknown", card->transform());
            ui->bgIMG = Child<Image>("Back", card->transform());
            ui->nameFlashIMG = Child<Image>("NameFlash", card->transform());
            ui->dinoFlashIMG = Child<Image>("PictureFlash", card->transform());
            // Both flash images start off, so an active one means that the game switched it on.
            for (Image* flash : {ui->nameFlashIMG, ui->dinoFlashIMG}) flash->gameObject()->SetActive(false);
            c->codexUIList.push_back(ui);
        }
        for (RectTransform* r : {c->blackBG, c->panel}) r->gameObject()->SetActive(false);
        // Has its own inactive flag besides that of the hidden panel, so opening the panel alone
        // does not reveal the button.
        c->closeButton->gameObject()->SetActive(false);
        return c;
    }

    // ---- building

    template <class T>
    T* Child(const char* name, Transform* parent) {
        return world.CreateObject(name, parent)->AddComponent<T>();
    }

    // `shown` sets only the starting state, directly and without playing an animation.
    game::PopUpAnimation* PopUp(const char* name, Transform* parent, bool shown) {
        GameObject* go = world.CreateObject(name, parent);
        RectTransform::Of(go);
        auto* pop = go->AddComponent<game::PopUpAnimation>();
        go->SetActive(shown);
        return pop;
    }

    // One checkpoint of a site with its volume; `unlock` kinds get a price display.
    game::SubmissionCheckPoint* CheckPoint(const char* name, Transform* site, const Vec3& at, bool unlock) {
        GameObject* go = world.CreateObject(name, site);
        go->transform()->SetLocalPosition(at);
        auto* volume = go->AddComponent<BoxCollider>();
        volume->SetIsTrigger(true);
        // The volume is 4 wide and deep, and BuildSite places checkpoints at least 10 apart on one
        // axis, so no two of these volumes overlap.
        volume->SetSize(Vec3(4, 3, 4));
        auto* cp = go->AddComponent<game::SubmissionCheckPoint>();
        cp->unlock = unlock;
        GameObject* canvas = world.CreateObject("Canvas", go->transform());
        canvas->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        RectTransform::Of(canvas);
        // The bubble starts hidden, so a visible one was opened by the game.
        cp->speechBubblePop = PopUp("SpeechBubble", canvas->transform(), false);
        cp->speechBubbleText = Child<Text>("SpeechText", cp->speechBubblePop->transform());
        cp->earnMoneySpeechBubbleStrings = BUBBLES;
        if (unlock) {
            // The same box serves as the entry trigger and as the unlock collider, so disabling
            // one disables the other.
            cp->unlockCollider = volume;
            cp->unlockers = world.CreateObject("Unlockers", canvas->transform());
            cp->unlockText = Child<Text>("Price", cp->unlockers->transform());
            cp->fillUnlockIMG = Child<Image>("Fill", cp->unlockers->transform());
        }
        return cp;
    }

    // A site as the level designer sets it up, not yet initialised.
    GameObject* BuildSite() {
        GameObject* go = world.CreateObject("Site");
        auto* level = go->AddComponent<game::Level>();
        Transform* t = go->transform();

        auto* station = CheckPoint("EarnMoneyStation", t, Vec3(-10, 0, -10), false);
        // The dinosaur itself is not created here; only its spawn point is, and the prefab comes
        // from the site's data.
        station->earnMoney = true;
        station->dinoMoneySpawnPoint = world.CreateObject("DinoSpawn", station->transform())->transform();
        station->goldText = Child<Text>("Price", station->transform());
        station->normalEarnMoneyPopUP = PopUp("Resting", station->transform(), true);
        // Starts hidden while the resting pop-up is shown; on the first site the game swaps the
        // two after initialisation.
        station->ftuePopUp = PopUp("FirstTime", station->transform(), false);
        station->flashMonBase = world.CreateObject("Flash", station->transform());
        station->flashMonBase->SetActive(false);

        auto* ads = CheckPoint("AdsStation", t, Vec3(-10, 0, 0), false);
        // The ads station is an earn-money station too; adsStation is what tells it apart from the
        // plain one.
        ads->earnMoney = ads->adsStation = true;
        ads->goldText = Child<Text>("Price", ads->transform());
        ads->adsFilIMG = Child<Image>("Gauge", ads->transform());
        // Starts empty, so that any fill a test sees comes from time spent on the station.
        ads->adsFilIMG->fillAmount = 0;
        ads->normalEarnMoneyPopUP = PopUp("Resting", ads->transform(), true);

        auto* hub = CheckPoint("HelperHub", t, Vec3(10, 0, -10), true);
        hub->helperHub = true;
        hub->tentGO = world.CreateObject("Tent", hub->transform());
        // The tent and the shop entrance begin inactive, as on a site where the hub has not been
        // unlocked.
        hub->tentGO->SetActive(false);
        hub->helperShopEntrance = Child<game::HelperShopCollider>("ShopEntrance", hub->transform());
        // A two-way link: the hub knows its entrance, and the entrance finds its hub through this
        // reference.
        hub->helperShopEntrance->helperCheckPointRef = hub;
        hub->helperShopEntrance->gameObject()->SetActive(false);

        auto* pets = CheckPoint("PetHub", t, Vec3(10, 0, 0), true);
        pets->petHub = true;
        pets->petShopModel = world.CreateObject("PetShop", pets->transform());
        pets->petShopModel->SetActive(false);
        pets->petShopCollider = Child<game::PetShopCollider>("ShopEntrance", pets->transform());
        pets->petShopCollider->petShopCheckPointRef = pets;
        pets->petShopCollider->gameObject()->SetActive(false);
        pets->petHubEntranceUI = world.CreateObject("EntranceSign", pets->transform());
        pets->petHubEntranceUI->SetActive(false);

        auto* lab = CheckPoint("ScienceLab", t, Vec3(-10, 0, 10), true);
        lab->monument = true;
        lab->monumentUnlockPrice = {250, 500, 1000, 2000, 4000};
        // The multiplier of this test lab; a test may also hand a value of its own to
        // OnFinishMonument.
        lab->monumentRewardMultiplier = 3;
        lab->dinoScienceLabSpawnPoint = world.CreateObject("DinoSpawn", lab->transform())->transform();
        lab->dinoScienceLabSpawnPoint->SetLocalPosition(Vec3(0, 0, -6));
        // Corners of a 6 by 4 rectangle centred on the spawn point at (0, 0, -6), listed in order
        // around the edge, so walking them in turn never crosses the middle.
        for (const Vec3& at : {Vec3(-3, 0, -8), Vec3(3, 0, -8), Vec3(3, 0, -4), Vec3(-3, 0, -4)}) {
            Transform* point = world.CreateObject("WayPoint", lab->transform())->transform();
            point->SetLocalPosition(at);
            lab->dinosaurWayPoint.push_back(point);
        }
        lab->dnaShooter = Child<game::DNAShooter>("DNAShooter", lab->transform());
        lab->dnaShooter->transform()->SetLocalPosition(Vec3(4, 0, -2));
        // No offset is set, so strands start at the shooter's own position.
        lab->dnaShooter->spawnDNAPoint =
            world.CreateObject("Muzzle", lab->dnaShooter->transform())->transform();
        lab->dnaShooter->dnaPrefab = std::make_shared<const Template>(
            [](Transform* parent) { return GameObject::Create("Strand", parent); });
        lab->scienceLabBoneTransformTarget = world.CreateObject("BonePile", lab->transform())->transform();
        GameObject* donation = world.CreateObject("Donation", lab->transform());
        donation->transform()->SetLocalPosition(Vec3(0, 0, 3));
        auto* donationBox = donation->AddComponent<BoxCollider>();
        donationBox->SetIsTrigger(true);
        // Offset by 3 and 2 deep, the box spans z 2 to 4 in the lab's space, while the unlock
        // volume spans -2 to 2. They meet only at the edge, so standing well inside one is not
        // standing in the other.
        donationBox->SetSize(Vec3(3, 3, 2));
        // Off to begin with, so an unbuilt lab takes no donations through this box.
        donationBox->SetEnabled(false);
        lab->buildCollider = donationBox;
        donation->AddComponent<game::MonumentBuiltCollider>()->monumentCheckPoint = lab;
        // The unlock canvas is the price display that CheckPoint made, not a second object. It
        // exists only because the lab is built with `unlock` true.
        lab->monumentUnlockCanvas = lab->unlockers;
        lab->monumentBuiltCanvas = world.CreateObject("BuiltDisplay", lab->transform());
        lab->monumentBuiltCanvas->transform()->SetLocalPosition(Vec3(0, 4, 0));
        lab->monumentBuiltText = Child<Text>("Given", lab->monumentBuiltCanvas->transform());
        lab->dinosaurNameText = Child<Text>("Name", lab->monumentBuiltCanvas->transform());
        lab->multiplierRewardIMG = Child<Image>("Reward", lab->monumentBuiltCanvas->transform());
        lab->scienceLabUnlockedSprite = std::make_shared<Sprite>("LabReward");
        // Hidden while the price display is active; the two stand for the lab before and after it
        // is built.
        lab->monumentBuiltCanvas->SetActive(false);
        lab->scienceLabFTUE = PopUp("LabFirstTime", lab->transform(), false);
        lab->monumentFlash = world.CreateObject("LabFlash", lab->transform());
        lab->monumentFlash->SetActive(false);
        lab->fogGO = world.CreateObject("Fog", lab->transform());
        lab->leftDoor = world.CreateObject("LeftDoor", lab->transform())->transform();
        lab->rightDoor = world.CreateObject("RightDoor", lab->transform())->transform();
        GameObject* lock = world.CreateObject("Lock", lab->transform());
        lab->lockAnimator = lock->AddComponent<Animator>();
        lab->lockAnimator->AddState(AnimationClip("Unlock", 1.0f));
        // Disabled so that the lock's only clip does not start playing by itself.
        lab->lockAnimator->SetEnabled(false);

        auto* unlocker = CheckPoint("LevelUnlocker", t, Vec3(20, 0, 10), true);
        unlocker->unlockLevel = true;
        unlocker->maxLevelCurator = world.CreateObject("Curator", unlocker->transform());
        // Starts hidden, so a test can tell when the game brings it out.
        unlocker->maxLevelCurator->SetActive(false);

        // The order matters: Ads and PetHub look up entries 1 and 3 by position, so a new
        // checkpoint belongs at the end.
        level->submissionCheckPoints = {station, ads, hub, pets, lab, unlocker};

        // The pit with its ladder (bottom and top ends) and its lift.
        auto* pit = Child<game::DirtArea>("Pit", t);
        level->dirtArea = pit;
        auto* ladder = Child<game::Ladder>("Ladder", pit->transform());
        ladder->downTrigger = Child<game::LadderTrigger>("LadderBottom", ladder->transform());
        // The ladder ends 6 below the ground and its top is level with it, at the same x and z.
        // The lift uses the same two heights, 6 further along x.
        ladder->downTrigger->transform()->SetLocalPosition(Vec3(0, -6, 7));
        ladder->upTrigger = Child<game::LadderTrigger>("LadderTop", ladder->transform());
        ladder->upTrigger->transform()->SetLocalPosition(Vec3(0, 0, 7));
        pit->ladder = ladder;
        auto* lift = Child<game::Lift>("Lift", pit->transform());
        lift->bottomLiftTrigger = Child<game::LiftTrigger>("LiftBottom", lift->transform());
        lift->bottomLiftTrigger->transform()->SetLocalPosition(Vec3(6, -6, 7));
        // The top of the lift is a plain transform; only the bottom has a trigger component.
        lift->topOfLift = world.CreateObject("LiftTop", lift->transform())->transform();
        lift->topOfLift->SetLocalPosition(Vec3(6, 0, 7));
        pit->lift = lift;
        return go;
    }

    // Builds and initialises sites 0 .. count-1 (the next ones come from levelPrefab, placed
    // by the level manager).
    void Sites(int count) {
        // Call once, after SetUp, and keep `count` within SITES. Every site has to be in
        // activeLevelArea before the level manager initialises.
        for (int i = 0; i < count; ++i) {
            GameObject* go = BuildSite();
            // Spaces the sites along x by the manager's own offset, so these positions agree with
            // those of sites it adds later.
            go->transform()->SetPosition(Vec3(levels->levelBetweenOffset * static_cast<float>(i), 0, 0));
            levels->activeLevelArea.push_back(go->GetComponent<game::Level>());
        }
        levels->Initialize();
        save->MakeNewSave();
        // A new save already covers the first site, so the loop starts at 1: five sites need four
        // unlocks. It has to follow MakeNewSave, which starts the record afresh.
        for (int i = 1; i < count; ++i) save->SaveNewUnlockedLevel();
    }

    // ---- looking up

    game::Level* Site(int i) const { return levels->activeLevelArea[static_cast<size_t>(i)]; }
    game::SubmissionCheckPoint* Station(int i = 0) const { return Site(i)->GetEarnMoneyCheckPoint(); }
    game::SubmissionCheckPoint* Ads(int i = 0) const { return Site(i)->submissionCheckPoints[1]; }
    game::SubmissionCheckPoint* HelperHub(int i = 0) const { return Site(i)->GetIdleHelperZone(); }
    game::SubmissionCheckPoint* PetHub(int i = 0) const { return Site(i)->submissionCheckPoints[3]; }
    game::SubmissionCheckPoint* Lab(int i = 0) const { return Site(i)->GetMonumentCheckPoint(); }
    game::SubmissionCheckPoint* Unlocker(int i = 0) const { return Site(i)->GetLevelUnlocker(); }
    // Works only after Sites, since the game and not BuildSite sets the dinosaur controller and
    // object on the station.
    Transform* Marker(int i = 0) const { return Station(i)->earnMoneyDinosaurController->quad; }
    // One axis is enough as long as the model grows evenly in all directions.
    float DinoScale(int i = 0) const { return Station(i)->dinosaurGO->transform()->localScale().x; }

    // A null pop-up counts as not shown. Only the pop-up's own flag is read, so one under an
    // inactive parent still counts as shown.
    bool Shown(const game::PopUpAnimation* pop) const { return pop && pop->gameObject()->activeSelf(); }
    std::string BubbleText(const game::SubmissionCheckPoint* cp) const { return cp->speechBubbleText->text; }
    // Counts events by kind and ignores the number stored with each, which a test can read from
    // loggedEvents.
    int Events(game::AnalyticsManager::LOGEVENTTYPE kind) const {
        int n = 0;
        for (const auto& e : analytics->loggedEvents) n += e.first == kind ? 1 : 0;
        return n;
    }

    // ---- playing

    // Puts `n` bones of dig site `site` into the bag, one on top of the other.
    std::vector<game::FossilCollectible*> Carry(int n, int site = 0) {
        std::vector<game::FossilCollectible*> bones;
        for (int i = 0; i < n; ++i) {
            game::FossilCollectible* b = Bone(AWAY, site);
            // Set before OnCollect so that the stack is built with this height for each bone.
            b->myDiamater = content::BONE_STACK_HEIGHT;
            pc->OnCollect(b);
            bones.push_back(b);
        }
        return bones;
    }
    // Calls the handler without moving the collider. Whatever is entered stays entered until Leave
    // is called for the same checkpoint.
    void Enter(game::SubmissionCheckPoint* cp) { cp->OnTriggerEnter(*body); }
    void Leave(game::SubmissionCheckPoint* cp) { cp->OnTriggerExit(*body); }
    // Sets the balance rather than adding to it: with 7 gold, Gold(4) first takes 7 away and then
    // adds 4.
    void Gold(int amount) {
        player->MinusGold(player->Gold(), false);
        player->AddGold(amount, false);
    }
    // Steps until `done` holds, at most `seconds`; whether it came to hold.
    template <class F>
    bool RunFor(F done, float seconds) {
        // A negative result from RunUntil means the time ran out; 0 or more means the condition
        // held.
        return RunUntil(done, seconds) >= 0;
    }
};

}  // namespace bf::test
