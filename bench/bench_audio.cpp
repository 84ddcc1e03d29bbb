// Sound: mixing a device block with many voices playing, and rendering the game's sounds and
// music from their recipes (done once per run, while the game scene loads).
#include <benchmark/benchmark.h>

#include <vector>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"

namespace {
constexpr int BLOCK = 1024;  // frames the device asks for at a time

// `voices` one-shots spread over 8 sources at assorted pitches, plus a looping music clip.
void BM_MixOneBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    bf::AudioMixer mixer;
    bf::AudioClipPtr shot = bf::content::GameSound(bf::content::SOUND_COIN);
    bf::AudioClipPtr music = bf::content::GameMusic();
    std::vector<bf::AudioMixer::Channel> channels;
    for (int i = 0; i < 8; ++i) {
        bf::AudioChannelSettings s;
        s.pitch = 0.8f + 0.05f * static_cast<float>(i);
        channels.push_back(mixer.AddChannel(s));
    }
    mixer.Play(channels[0], music, true);
    std::vector<float> out(2 * BLOCK);
    for (auto _ : state) {
        state.PauseTiming();
        while (mixer.voiceCount() < voices + 1)
            mixer.PlayOneShot(channels[static_cast<size_t>(mixer.voiceCount()) % channels.size()], shot);
        state.ResumeTiming();
        mixer.Render(out.data(), BLOCK);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["block_ms_of_sound"] = 1000.0 * BLOCK / bf::AudioMixer::DEFAULT_FREQUENCY;
}
BENCHMARK(BM_MixOneBlock)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (const bf::SoundRecipe& r : bf::content::GameSoundRecipes())
            benchmark::DoNotOptimize(bf::Synthesize(r));
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bf::SynthesizeLoop(bf::content::GameMusicRecipe()));
}
BENCHMARK(BM_SynthesizeMusicLoop)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
