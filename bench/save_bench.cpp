// Cost of saving the progress record against writing the same bytes with a plain atomic
// write. A full record: 30 vehicles, 12 modes, 5 environments, 15 reward days. The summary
// counts CPU time: the wait for the disk's fsync swings with whatever else the machine is
// writing, while the work the game does for a save does not.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_report.h"
#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "game/core/GameMode.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/ProgressFile.h"

namespace {

struct SaveWorld {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skv-save-bench-" + std::to_string(::getpid()));
    std::unique_ptr<eng::Engine> engine;

    SaveWorld() {
        std::filesystem::create_directories(dir);
        eng::EngineOptions o;
        o.headless = true;
        o.persistSettings = false;
        o.platform.dataDir = dir;
        engine = std::make_unique<eng::Engine>(o);
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData& r = *SaveData::Instance;
        r.Coins = 123456;
        r.Level = 17;
        for (int i = 0; i < 30; ++i) r.players.push_back({"Vehicle " + std::to_string(i), i > 3});
        for (int i = 0; i < 12; ++i)
            r.gameModes.push_back(
                {std::string(GameModeName(static_cast<GameMode>(i % 11))), i > 2, i % 3});
        for (const char* e : {"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"})
            r.environments.push_back({e, true});
        for (int i = 0; i < 15; ++i)
            r.dailyRewardsData.rewards.push_back({"Day " + std::to_string(i + 1), i < 6});
        r.dailyRewardsData.lastRewardClaimTime = "2026-12-23T10:15:00";
    }
    ~SaveWorld() {
        engine.reset();
        SaveData::Instance.reset();
        std::filesystem::remove_all(dir);
    }
};

SaveWorld& World() {
    static SaveWorld w;
    return w;
}

// The disk's fsync time drifts with whatever else the machine is doing, so each case does
// the other's write too, outside its timing: both see the same mix of disk work.
void SaveProgress(benchmark::State& state) {
    World();
    KZT_SaveLoad::SaveProgress();
    const std::string bytes = progress_file::Serialize(SaveData::Instance->ToJson());
    const auto plain = World().dir / "plain.json";
    for (auto _ : state) {
        state.PauseTiming();
        eng::WriteFileAtomic(plain, bytes, /*fsyncFile=*/true);
        state.ResumeTiming();
        KZT_SaveLoad::SaveProgress();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(SaveProgress)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same bytes, already serialised, written the same crash-safe way (fsync included).
void PlainAtomicWrite(benchmark::State& state) {
    World();
    KZT_SaveLoad::SaveProgress();
    const std::string bytes = progress_file::Serialize(SaveData::Instance->ToJson());
    const auto plain = World().dir / "plain.json";
    for (auto _ : state) {
        state.PauseTiming();
        KZT_SaveLoad::SaveProgress();
        state.ResumeTiming();
        eng::WriteFileAtomic(plain, bytes, /*fsyncFile=*/true);
    }
}
BENCHMARK(PlainAtomicWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Temporary file and rename without fsync: what the write costs when the disk is not
// waited for.
void PlainAtomicWriteNoSync(benchmark::State& state) {
    World();
    KZT_SaveLoad::SaveProgress();
    const std::string bytes = progress_file::Serialize(SaveData::Instance->ToJson());
    const auto path = World().dir / "plain-nosync.json";
    for (auto _ : state) eng::WriteFileAtomic(path, bytes, /*fsyncFile=*/false);
}
BENCHMARK(PlainAtomicWriteNoSync)->Unit(benchmark::kMicrosecond);

// Serialising and hashing alone (two dumps and one SHA-256), no file.
void SerializeAndDigest(benchmark::State& state) {
    World();
    for (auto _ : state) {
        std::string digest = KZT_SaveLoad::HashGenerator(KZT_SaveLoad::SaveObjectJSON());
        std::string text = progress_file::Serialize(SaveData::Instance->ToJson());
        benchmark::DoNotOptimize(digest);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(SerializeAndDigest)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using L = bench_report::Line;
    const std::string save = "SaveProgress/min_time:2.000";
    const std::string plain = "PlainAtomicWrite/min_time:2.000";
    const std::string plainName = "the same bytes written atomically with fsync";
    return bench_report::Main(
        argc, argv,
        {{"SaveProgress (30 vehicles, 12 modes, 5 environments, 15 days), CPU time", save, plain,
          L::TimeMicros, 1, "us", plainName, 0, L::Cpu},
         {"SaveProgress against a write without fsync, CPU time", save, "PlainAtomicWriteNoSync",
          L::TimeMicros, 1, "us", "the same bytes written atomically without fsync", 0, L::Cpu},
         {"serialise and digest, CPU time", "SerializeAndDigest", plain, L::TimeMicros, 1, "us",
          plainName, 0, L::Cpu}});
}
