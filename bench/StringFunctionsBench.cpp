// The string functions run for every message and every data or script line read, so
// these cover the calls made most often.
#include "util/StringFunctions.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_SplitWordsMessage(benchmark::State& state) {
    const std::string message = "toobj_doctor_runstate_helpelevator";
    for (auto _ : state) {
        auto words = SplitWords(message, "_");
        // DoNotOptimize keeps the result observable, so the call is not removed as dead code.
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_SplitWordsMessage);

static void BM_SplitWordsScriptLine(benchmark::State& state) {
    // The line has leading, trailing and repeated spaces between its words, as hand-written script
    // lines do.
    const std::string line = "  walkto   doctor  320 240   facing left ";
    for (auto _ : state) {
        auto words = SplitWords(line, " ");
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_SplitWordsScriptLine);

static void BM_Replace(benchmark::State& state) {
    const std::string path = "%DATA%\\Graphics\\Rooms\\Elevator\\Background.png";
    for (auto _ : state) {
        // The search text is in lower case while the path has "%DATA%" in upper case; the time
        // includes whatever SF_replace does with that difference.
        auto out = SF_replace(path, "%data%", "C:\\Games\\Data");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Replace);

static void BM_UnSpaceScriptLine(benchmark::State& state) {
    // Runs of spaces appear both between the words and inside the quoted text.
    const std::string line = "   say    doctor     \"Hello   there\"     wait   500   ";
    for (auto _ : state) {
        auto out = SF_unSpace(line);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_UnSpaceScriptLine);

static void BM_GetWordScriptLine(benchmark::State& state) {
    const std::string line = "  walkto   doctor  320 240   facing left ";
    for (auto _ : state) {
        // The same line as the split benchmark, so the cost of taking one word can be compared
        // with splitting the whole line.
        auto word = SF_getWord(line, 4);
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(BM_GetWordScriptLine);
