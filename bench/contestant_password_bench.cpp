// What one guess of a contestant's password costs: a check against the
// published verifier (the sign-in does it once) and the derivation of the
// upload key (once more at sign-in). Both should take about a second.
//
//   contestant_password_bench

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>

#include "engine/online/upload_proof.h"

namespace {

void BM_VerifyContestantPassword(benchmark::State& state) {
  const std::string verifier = billora::ContestantVerifier("alma5");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        crypto_pwhash_str_verify(verifier.c_str(), "alma5", 5));
  }
}
BENCHMARK(BM_VerifyContestantPassword)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_DeriveUploadKey(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(billora::DeriveUploadKey("VA1234", "alma5"));
  }
}
BENCHMARK(BM_DeriveUploadKey)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
