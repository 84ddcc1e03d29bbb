#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/World.h"

namespace bf::game {
class AudioManager;
class SplashSceneManager;
}  // namespace bf::game

// The game's sounds and music as a sound designer sets them up: synthesiser recipes, the
// volumes of the three sources, and which clip goes in which of the audio manager's slots.
namespace bf::content {

// Names of the sound recipes, one per slot of the audio manager.
inline constexpr std::string_view SOUND_BUTTON = "button";
inline constexpr std::string_view SOUND_HELPER_POP_UP = "helperPopUp";
inline constexpr std::string_view SOUND_UNLOCKED = "unlocked";
inline constexpr std::string_view SOUND_BONE_SUBMIT = "boneSubmit";
inline constexpr std::string_view SOUND_DNA = "dna";
inline constexpr std::string_view SOUND_COIN = "coin";
inline constexpr std::string_view SOUND_FULL_BAG = "fullBag";
inline constexpr std::string_view SOUND_LEVEL_UP = "levelUp";
inline constexpr std::string_view SOUND_DINO_COMPLETED = "dinoCompleted";
inline constexpr std::string_view SOUND_SPLASH = "splash";
inline constexpr std::string_view MUSIC_GAME = "gameMusic";

const std::vector<SoundRecipe>& GameSoundRecipes();
const MusicRecipe& GameMusicRecipe();

// The rendered clip of a recipe (rendered once, then shared); null for an unknown name.
AudioClipPtr GameSound(std::string_view name);
AudioClipPtr GameMusic();

// Gives the audio manager its three sources (children of its object) and its clips.
void SetUpAudioManager(World& world, game::AudioManager& audio);
// Gives the splash its source and sound, and plays it as the splash starts.
void SetUpSplashSound(World& world, game::SplashSceneManager& splash);

}  // namespace bf::content
