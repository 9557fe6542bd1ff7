// Wall time of one save of the player's progress as the game makes it: the user-data record
// written atomically (encode, temporary file, write, flush to the disk, rename, flush of the
// folder), and one change of the settings store, which writes its file the same way. The
// files go to a fresh folder under $VORLIX_BENCH_DIR, else the system's temporary folder:
// point it at the file system of the data folder to measure that disk.

#include "core/data/DataIOController.hpp"
#include "platform/system/SettingsStore.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vorlix;

namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        const char* chosen = std::getenv("VORLIX_BENCH_DIR");
        std::string pattern =
            ((chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path()) / "vorlix-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

UserData played() {
    UserData data;
    data.HighScore = 214;
    data.TotalCount = 5120;
    data.GemCount = 730;
    data.UnlockedLocation = 5;
    data.IsBasicInstructionsSeen = true;
    return data;
}

// A disk's flush time varies from one save to the next (and more on a shared machine): the
// median, the 99th percentile and the slowest save are reported beside the mean.
template <class Save>
void timeEachSave(benchmark::State& state, Save save) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!save()) state.SkipWithError("the save failed");
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / 1e6);
        micros.push_back(took.count());
    }
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

void SaveUserData(benchmark::State& state) {
    Folder folder;
    const std::string url = (folder.path / "user-data").string();
    UserData data = played();
    timeEachSave(state, [&] {
        ++data.TotalCount;
        return DataIOController().Save(url, UserData::Clone(data));
    });
}
BENCHMARK(SaveUserData)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(2.0);

void SetOneSetting(benchmark::State& state) {
    Folder folder;
    SettingsStore store(folder.path / SettingsStore::FILE_NAME);
    std::int64_t stamp = -8586237700854775808LL;
    timeEachSave(state, [&] {
        store.SetString("timeLastGemsRewarded", std::to_string(++stamp));
        return true;
    });
}
BENCHMARK(SetOneSetting)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(2.0);

// The part of a save that is not the disk's.
void EncodeUserData(benchmark::State& state) {
    const UserData data = played();
    for (auto _ : state) benchmark::DoNotOptimize(DataIOController::Encode(data));
}
BENCHMARK(EncodeUserData)->Unit(benchmark::kMicrosecond);

} // namespace
