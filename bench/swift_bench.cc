// Cost of reading an answer page of the BIC directory service: a page of
// ordinary size, and the largest page that is read (1 MiB, count at its
// end), so the reading never matters next to the request itself.
#include <benchmark/benchmark.h>

#include <string>

#include "base/bic_directory.h"
#include "objects/swift/bic_answer.h"

namespace vel {
namespace {

std::string AnswerPage(size_t size) {
  const std::string head = "<html><body><h2>Query results</h2>";
  const std::string tail = "<table><tr><td><b>3</b> Record(s)</td></tr></table>";
  std::string filler;
  while (head.size() + filler.size() + tail.size() < size) {
    filler += "<tr><td>COBADEFFXXX</td><td>Commerzbank</td></tr>\n";
  }
  filler.resize(size > head.size() + tail.size() ? size - head.size() - tail.size()
                                                 : 0);
  return head + filler + tail;
}

void BM_ParseBicAnswer(benchmark::State& state) {
  const std::string page = AnswerPage(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseBicAnswer(page));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ParseBicAnswer)->Arg(8 << 10)->Arg(kMaxBicAnswerSize);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
