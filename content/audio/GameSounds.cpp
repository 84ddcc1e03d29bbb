/*
 * Describes the game's effects and its music loop as synthesiser recipes, renders them to clips on
 * request, and hands the clips to the splash and audio managers. Small builders each make one
 * recipe, and two functions keep the results for the life of the program. Clip requests go through
 * one shared cache under its mutex and synthesise on a miss. The set-up functions create child
 * objects with audio sources, set their volumes and store the clips in the managers; playing
 * happens later.
 */
#include "content/audio/GameSounds.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/SplashSceneManager.h"
#include "game/services/AudioManager.h"

namespace bf::content {

namespace {
// Source levels: the music sits under the effects; the loop slot is for ambience.
constexpr float MUSIC_VOLUME = 0.45f;
constexpr float EFFECTS_VOLUME = 0.9f;
constexpr float LOOP_VOLUME = 0.6f;

// Fills only the fields all the notes here set; duty, sweep, filters and vibrato keep Tone's
// defaults until the caller changes them on the returned copy.
Tone Note(Waveform wave, float start, float duration, float hz, float volume, Envelope env) {
    Tone t;
    t.wave = wave;
    t.start = start;
    t.duration = duration;
    t.frequency = hz;
    t.volume = volume;
    t.envelope = env;
    return t;
}

SoundRecipe Recipe(std::string_view name, float gain) {
    SoundRecipe r;
    r.name = std::string(name);
    r.gain = gain;
    return r;
}

// Starts from 0, so a name for which NoteFrequency writes nothing gives 0, not an indeterminate
// value.
float Hz(const char* note) {
    float hz = 0;
    NoteFrequency(note, hz);
    return hz;
}

// Soft "tock" of a wooden button.
SoundRecipe Button() {
    SoundRecipe r = Recipe(SOUND_BUTTON, 0.7f);
    Tone body = Note(Waveform::Sine, 0, 0.012f, 880, 0.7f, {0.001f, 0.03f, 0.0f, 0.02f});
    body.sweep = -7;
    Tone click = Note(Waveform::Noise, 0, 0.004f, 12000, 0.25f, {0.0005f, 0.006f, 0.0f, 0.004f});
    click.highPass = 3000;
    r.tones = {body, click};
    return r;
}

// Two quick rising bloops as the helper shop pops open.
SoundRecipe HelperPopUp() {
    SoundRecipe r = Recipe(SOUND_HELPER_POP_UP, 0.8f);
    Envelope pop{0.004f, 0.06f, 0.3f, 0.05f};
    Tone a = Note(Waveform::Square, 0, 0.05f, Hz("G4"), 0.35f, pop);
    a.duty = 0.25f;
    a.sweep = 7;
    a.lowPass = 3500;
    // Copied once a is complete, so b inherits its volume, duty, low pass and envelope. It starts
    // at 0.08, which is 0.03 after a's duration of 0.05 is over.
    Tone b = a;
    b.start = 0.08f;
    b.frequency = Hz("D5");
    b.duration = 0.08f;
    b.sweep = 5;
    Tone shine = Note(Waveform::Sine, 0.08f, 0.08f, Hz("D6"), 0.15f, {0.01f, 0.08f, 0.2f, 0.08f});
    r.tones = {a, b, shine};
    return r;
}

// A bright rising arpeggio with a held top note: a checkpoint opens.
SoundRecipe Unlocked() {
    SoundRecipe r = Recipe(SOUND_UNLOCKED, 0.8f);
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        bool last = i == 3;
        // Starts are 0, 0.07, 0.14 and 0.21. The first three notes last 0.06 each, and the top one
        // is held for 0.3, to 0.51.
        float start = 0.07f * static_cast<float>(i);
        Envelope env{0.004f, 0.1f, last ? 0.6f : 0.35f, last ? 0.35f : 0.06f};
        Tone lead = Note(Waveform::Square, start, last ? 0.3f : 0.06f, Hz(notes[i]), 0.22f, env);
        lead.duty = 0.5f;
        lead.lowPass = 5000;
        if (last) {
            lead.vibratoRate = 6;
            lead.vibratoDepth = 0.15f;
        }
        // Half the frequency is an octave lower: under C5 the triangle plays C4.
        Tone body = Note(Waveform::Triangle, start, lead.duration, Hz(notes[i]) / 2, 0.3f, env);
        r.tones.push_back(lead);
        r.tones.push_back(body);
    }
    return r;
}

// Short, dry bony clack with a small ding of money. Heard every 0.05 s while a bag empties,
// so it stays short and soft.
SoundRecipe BoneSubmit() {
    SoundRecipe r = Recipe(SOUND_BONE_SUBMIT, 0.75f);
    Tone clack = Note(Waveform::Triangle, 0, 0.01f, 620, 0.5f, {0.001f, 0.035f, 0.0f, 0.02f});
    clack.sweep = -5;
    Tone knock = Note(Waveform::Noise, 0, 0.01f, 3000, 0.25f, {0.001f, 0.02f, 0.0f, 0.015f});
    knock.lowPass = 2500;
    // Start plus duration is 0.035, inside the 0.05 between two repeats; longer notes or envelopes
    // here would make the repeats pile up.
    Tone ding = Note(Waveform::Sine, 0.015f, 0.02f, Hz("A6"), 0.12f, {0.002f, 0.05f, 0.0f, 0.03f});
    r.tones = {clack, knock, ding};
    return r;
}

// A wobbly upward zap: a strand of DNA shot across the lab.
SoundRecipe Dna() {
    SoundRecipe r = Recipe(SOUND_DNA, 1.3f);
    Tone zap = Note(Waveform::Saw, 0, 0.16f, 260, 0.35f, {0.005f, 0.08f, 0.5f, 0.06f});
    zap.sweep = 24;
    zap.vibratoRate = 28;
    zap.vibratoDepth = 0.8f;
    zap.lowPass = 3200;
    Tone sparkle = Note(Waveform::Square, 0.05f, 0.1f, Hz("E6"), 0.08f, {0.005f, 0.05f, 0.3f, 0.05f});
    sparkle.duty = 0.125f;
    sparkle.sweep = 12;
    r.tones = {zap, sparkle};
    return r;
}

// A quick bright chime: a grace note flicking up into a ringing top note.
SoundRecipe Coin() {
    SoundRecipe r = Recipe(SOUND_COIN, 1.0f);
    Tone grace = Note(Waveform::Square, 0, 0.03f, Hz("C#6"), 0.22f, {0.002f, 0.02f, 0.7f, 0.01f});
    grace.duty = 0.3f;
    Tone ring = Note(Waveform::Triangle, 0.035f, 0.04f, Hz("A6"), 0.4f, {0.002f, 0.18f, 0.25f, 0.2f});
    Tone shine = Note(Waveform::Sine, 0.035f, 0.04f, Hz("E7"), 0.1f, {0.002f, 0.1f, 0.2f, 0.15f});
    grace.lowPass = 6000;
    // The tones are copied into the recipe here, so any change to a local tone has to come before
    // this line.
    r.tones = {grace, ring, shine};
    return r;
}

// A low double "bonk": no more room in the bag. Plays on each update while full, so short.
SoundRecipe FullBag() {
    SoundRecipe r = Recipe(SOUND_FULL_BAG, 1.0f);
    Envelope bonk{0.003f, 0.07f, 0.2f, 0.05f};
    Tone a = Note(Waveform::Square, 0, 0.05f, Hz("D4"), 0.3f, bonk);
    a.duty = 0.35f;
    a.sweep = -3;
    a.lowPass = 1800;
    // The second bonk is the first with a new start and pitch: A3, a fourth below D4.
    Tone b = a;
    b.start = 0.1f;
    b.frequency = Hz("A3");
    r.tones = {a, b};
    return r;
}

// Quick climbing arpeggio ending in a shimmering chord.
SoundRecipe LevelUp() {
    SoundRecipe r = Recipe(SOUND_LEVEL_UP, 1.1f);
    const char* run[] = {"G4", "C5", "E5", "G5"};
    for (int i = 0; i < 4; ++i) {
        Tone t = Note(Waveform::Square, 0.06f * static_cast<float>(i), 0.05f, Hz(run[i]), 0.22f,
                      {0.003f, 0.05f, 0.4f, 0.04f});
        t.duty = 0.25f;
        t.lowPass = 5000;
        r.tones.push_back(t);
    }
    const char* chord[] = {"C6", "E6", "G6"};
    for (const char* n : chord) {
        // 0.24 is four steps of 0.06, so the chord falls where a fifth note of the run would. If
        // the run's spacing or note count changes, this start has to follow.
        Tone t = Note(Waveform::Triangle, 0.24f, 0.25f, Hz(n), 0.18f, {0.01f, 0.15f, 0.5f, 0.35f});
        t.vibratoRate = 7;
        t.vibratoDepth = 0.12f;
        r.tones.push_back(t);
    }
    return r;
}

// A small fanfare over a rumbling roar: a dinosaur is complete.
SoundRecipe DinoCompleted() {
    SoundRecipe r = Recipe(SOUND_DINO_COMPLETED, 0.8f);
    struct Chord {
        float start, length;
        const char* notes[3];
    };
    const Chord chords[] = {{0.0f, 0.14f, {"C5", "E5", "G5"}},
                            {0.18f, 0.14f, {"F5", "A5", "C6"}},
                            {0.36f, 0.14f, {"G5", "B5", "D6"}},
                            {0.54f, 0.5f, {"C6", "E6", "G6"}}};
    for (const Chord& c : chords) {
        // The final chord is told apart by its length: 0.5 is above 0.3, and the 0.14 of the
        // others is not. Another chord longer than 0.3 would also get the long envelope and the
        // vibrato.
        bool last = c.length > 0.3f;
        for (const char* n : c.notes) {
            Tone t = Note(Waveform::Square, c.start, c.length, Hz(n), 0.1f,
                          {0.005f, 0.12f, last ? 0.6f : 0.4f, last ? 0.5f : 0.05f});
            t.duty = 0.5f;
            t.lowPass = 4500;
            if (last) {
                t.vibratoRate = 5.5f;
                t.vibratoDepth = 0.12f;
            }
            r.tones.push_back(t);
        }
        // The chord's root two octaves down: a quarter of C5's frequency is C3. Its volume of 0.3
        // equals that of the three chord notes at 0.1 together.
        r.tones.push_back(Note(Waveform::Triangle, c.start, c.length, Hz(c.notes[0]) / 4, 0.3f,
                               {0.005f, 0.1f, 0.7f, last ? 0.5f : 0.05f}));
    }
    Tone roar = Note(Waveform::Noise, 0, 0.5f, 420, 0.35f, {0.08f, 0.25f, 0.5f, 0.3f});
    roar.lowPass = 700;
    roar.sweep = -12;
    Tone growl = Note(Waveform::Saw, 0, 0.45f, 70, 0.2f, {0.06f, 0.2f, 0.6f, 0.3f});
    growl.vibratoRate = 11;
    growl.vibratoDepth = 0.6f;
    growl.lowPass = 500;
    growl.sweep = -5;
    r.tones.push_back(roar);
    r.tones.push_back(growl);
    return r;
}

// The splash: a spadeful of earth, then a warm rising chime. Under three seconds, since the
// splash scene (and its source) goes when the game scene loads.
SoundRecipe Splash() {
    SoundRecipe r = Recipe(SOUND_SPLASH, 0.9f);
    Tone dig = Note(Waveform::Noise, 0, 0.05f, 1800, 0.4f, {0.004f, 0.08f, 0.2f, 0.1f});
    dig.lowPass = 1200;
    dig.sweep = -12;
    r.tones.push_back(dig);
    const char* notes[] = {"C5", "E5", "A5"};
    for (int i = 0; i < 3; ++i) {
        // Starts are 0.18, 0.34 and 0.5 and lengths 0.7, 0.54 and 0.38, so all three notes end
        // together at 0.88. That holds only while both lines use the same 0.16.
        float start = 0.18f + 0.16f * static_cast<float>(i);
        float held = 0.7f - 0.16f * static_cast<float>(i);
        Tone bell = Note(Waveform::Triangle, start, held, Hz(notes[i]), 0.3f, {0.006f, 0.3f, 0.35f, 0.45f});
        bell.vibratoRate = 5;
        bell.vibratoDepth = 0.08f;
        Tone shine = Note(Waveform::Sine, start, held, 2 * Hz(notes[i]), 0.1f, {0.004f, 0.2f, 0.2f, 0.4f});
        r.tones.push_back(bell);
        r.tones.push_back(shine);
    }
    return r;
}

// Plays the splash sound on the splash's first frame.
class SplashSound : public Component {
  public:
    game::SplashSceneManager* splash = nullptr;
    void Start() override {
        if (splash) splash->PlaySound();
    }
};

// An easy-going eight-bar loop in C: C, Am, F, G twice, melody on top, a bouncing bass, a soft
// arpeggio and light drums.
MusicRecipe Music() {
    MusicRecipe m;
    m.name = std::string(MUSIC_GAME);
    m.bpm = 112;
    // Eight bars of four beats: at 112 beats a minute the loop lasts 32 * 60 / 112, about 17.1
    // seconds.
    m.beats = 32;
    m.gain = 0.8f;

    MusicTrack lead;
    // Start, duration and pitch stay 0 because the instrument gives only the sound; the pattern
    // names the notes.
    lead.instrument = Note(Waveform::Square, 0, 0, 0, 0.16f, {0.01f, 0.1f, 0.6f, 0.08f});
    lead.instrument.duty = 0.25f;
    lead.instrument.lowPass = 3800;
    lead.instrument.vibratoRate = 5;
    lead.instrument.vibratoDepth = 0.08f;
    // 64 steps, eight to a bar, which fill the 32 beats at half a beat a step. Adding or dropping
    // one entry shifts all later notes against the other tracks.
    lead.pattern =
        "E5 - G5 - C6 - G5 -   A5 - G5 E5 - . C5 D5   C5 - F5 - A5 - G5 F5   G5 - - - D5 - . . "
        "E5 - G5 - C6 - D6 -   E6 - D6 C6 - A5 G5 -   F5 - A5 - C6 - A5 F5   G5 - B5 - D6 - . . ";

    MusicTrack bass;
    bass.instrument = Note(Waveform::Triangle, 0, 0, 0, 0.42f, {0.005f, 0.12f, 0.5f, 0.05f});
    bass.gate = 0.7f;
    bass.pattern =
        "C3 . G2 . C3 . G2 .   A2 . E2 . A2 . E2 .   F2 . C3 . F2 . C3 .   G2 . D3 . G2 . B2 . "
        "C3 . G2 . C3 . G2 .   A2 . E2 . A2 . E2 .   F2 . C3 . F2 . C3 .   G2 . D3 . G2 . D3 . ";

    MusicTrack arp;
    arp.instrument = Note(Waveform::Triangle, 0, 0, 0, 0.12f, {0.004f, 0.08f, 0.3f, 0.06f});
    arp.stepBeats = 0.25f;
    arp.gate = 0.6f;
    // Sixteen steps of a quarter beat make one bar, so these 64 cover 16 beats: one pass through
    // the four chords, half of the loop.
    arp.pattern =
        "C4 E4 G4 E4 C4 E4 G4 E4 C4 E4 G4 E4 C4 E4 G4 E4   A3 C4 E4 C4 A3 C4 E4 C4 A3 C4 E4 C4 A3 C4 E4 C4 "
        "F3 A3 C4 A3 F3 A3 C4 A3 F3 A3 C4 A3 F3 A3 C4 A3   G3 B3 D4 B3 G3 B3 D4 B3 G3 B3 D4 B3 G3 B3 D4 B3 ";

    MusicTrack kick;
    // The pattern has x marks and no note names, so the pitch is given on the instrument, as for
    // the snare and the hat.
    kick.instrument = Note(Waveform::Sine, 0, 0, 140, 0.55f, {0.001f, 0.12f, 0.0f, 0.03f});
    kick.instrument.sweep = -24;
    kick.stepBeats = 1;
    kick.gate = 0.1f;
    kick.pattern = "x . x . x . x x";

    MusicTrack snare;
    snare.instrument = Note(Waveform::Noise, 0, 0, 7000, 0.22f, {0.001f, 0.1f, 0.0f, 0.04f});
    snare.instrument.lowPass = 5000;
    snare.instrument.highPass = 700;
    snare.stepBeats = 1;
    snare.gate = 0.1f;
    // Four steps of one beat put the hits on beats 2 and 4 of a bar.
    snare.pattern = ". x . x";

    MusicTrack hat;
    hat.instrument = Note(Waveform::Noise, 0, 0, 16000, 0.1f, {0.001f, 0.03f, 0.0f, 0.015f});
    hat.instrument.highPass = 6000;
    hat.gate = 0.1f;
    hat.pattern = ". x . x . x . x";

    m.tracks = {lead, bass, arp, kick, snare, hat};
    return m;
}

// Renders each recipe once; the clips never change, so every scene load shares them.
struct Cache {
    // Guards clips. It is not recursive, so code holding it must not call GameSound or GameMusic.
    std::mutex mutex;
    // Effects and music share this map, so their names must differ from each other. std::less<>
    // lets a string_view be looked up without building a string.
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};

Cache& TheCache() {
    static Cache c;
    return c;
}
}  // namespace

// Built at the first call and then kept. A new builder has to be listed here, or GameSound returns
// null for its name.
const std::vector<SoundRecipe>& GameSoundRecipes() {
    static const std::vector<SoundRecipe> recipes = {Button(),        HelperPopUp(), Unlocked(), BoneSubmit(),
                                                     Dna(),           Coin(),        FullBag(),  LevelUp(),
                                                     DinoCompleted(), Splash()};
    return recipes;
}

const MusicRecipe& GameMusicRecipe() {
    static const MusicRecipe music = Music();
    return music;
}

// The lock is held through synthesis, so two threads asking for the same new clip render it once;
// requests for other clips wait meanwhile. An unknown name adds nothing to the cache.
AudioClipPtr GameSound(std::string_view name) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    for (const SoundRecipe& r : GameSoundRecipes())
        if (r.name == name) return c.clips[r.name] = Synthesize(r);
    return nullptr;
}

AudioClipPtr GameMusic() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    const MusicRecipe& m = GameMusicRecipe();
    if (auto it = c.clips.find(m.name); it != c.clips.end()) return it->second;
    // The right side of the assignment is evaluated first, so a synthesis that throws leaves no
    // empty entry behind.
    return c.clips[m.name] = SynthesizeLoop(m);
}

void SetUpSplashSound(World& world, game::SplashSceneManager& splash) {
    GameObject* go = world.CreateObject("SplashAudio", splash.transform());
    splash.audioSource = go->AddComponent<AudioSource>();
    splash.audioSource->SetVolume(EFFECTS_VOLUME);
    splash.splashClip = GameSound(SOUND_SPLASH);
    // Added last, so that the source and the clip are in place before Start can ask the splash to
    // play.
    go->AddComponent<SplashSound>()->splash = &splash;
}

void SetUpAudioManager(World& world, game::AudioManager& audio) {
    auto source = [&](const char* name, float volume, bool loop) {
        GameObject* go = world.CreateObject(name, audio.transform());
        auto* s = go->AddComponent<AudioSource>();
        s->SetVolume(volume);
        s->SetLoop(loop);
        return s;
    };
    audio.bgmPlayer = source("BGM", MUSIC_VOLUME, true);
    audio.bgmPlayer->SetClip(GameMusic());
    audio.sfxPlayer = source("SFX", EFFECTS_VOLUME, false);
    audio.loopSFXPlayer = source("LoopSFX", LOOP_VOLUME, true);
    // The same constant sets the music source's starting volume, so the manager's maximum and the
    // source agree.
    audio.bgmMaxVol = MUSIC_VOLUME;

    // The first set-up renders these clips, so that cost falls here and not when a sound is first
    // played; later set-ups take them from the cache.
    audio.buttonSfx = GameSound(SOUND_BUTTON);
    audio.helperPopUpClip = GameSound(SOUND_HELPER_POP_UP);
    audio.unlockedClip = GameSound(SOUND_UNLOCKED);
    audio.boneSubmitClip = GameSound(SOUND_BONE_SUBMIT);
    audio.dnaClip = GameSound(SOUND_DNA);
    audio.coinClip = GameSound(SOUND_COIN);
    audio.fullBagClip = GameSound(SOUND_FULL_BAG);
    audio.levelUpClip = GameSound(SOUND_LEVEL_UP);
    audio.dinoCompletedClip = GameSound(SOUND_DINO_COMPLETED);
}

}  // namespace bf::content
