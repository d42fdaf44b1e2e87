// Evaluation of a full page of stored work against its etalon: a line-keeping
// copy of a flowing text and an enter-use copy of a line-by-line text, both
// with the faults a student makes. Each benchmark also counts the heap
// allocations of one evaluation (a counting operator new below), to show
// that the character comparison does not allocate per character.
//
//   evaluation_bench --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace {

std::atomic<long> allocation_count{0};
std::atomic<bool> counting{false};

}  // namespace

// The replaced operators pair malloc with free; GCC sees the library's
// inlined new and this free and reports a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    allocation_count.fetch_add(1, std::memory_order_relaxed);
  }
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace billora {
namespace {

constexpr char kHeader[] =
    "Szabó Réka 11.C                       2026.05.14 08:00";

// Prose of a typing lesson, in UTF-8 here and CP1250 in the texts.
const char* const kSentences[] = {
    "Reggel a busz megállójában már sokan várakoztak, mert eleredt az eső.",
    "A könyvtár új olvasóterme csendes, világos és kényelmes hely lett.",
    "Nagymamám kertjében minden ősszel bőven terem a körte és a szilva.",
    "A vonat pontosan érkezett, így még a délelőtti előadásra is odaértünk.",
    "Az osztály kirándulása a Balaton északi partjára vezetett idén tavasszal.",
    "Ha a levél címzése hibás, a posta visszaküldi a feladónak.",
    "A jó gépíró a szemét a szövegen tartja, nem a billentyűzeten.",
    "Délután a piacon friss kenyeret, túrót és zöldséget vásároltunk.",
    "Az iskola udvarán a diákok a szünetben labdáztak és beszélgettek.",
    "A hegyi ösvény meredek volt, de a kilátás minden fáradságot megért.",
    "Az ügyintéző röviden elmagyarázta, milyen iratokat kell benyújtani.",
    "Este a család együtt vacsorázott, és megbeszélték a hétvége terveit.",
    "A múzeum kiállításán régi írógépeket és kézzel írt leveleket láttunk.",
    "Télen a folyó partján hosszú sétákat teszünk a hóban.",
    "A szerződés minden oldalát alá kell írni, mielőtt elküldjük.",
    "Az új irodaház tetején napelemek termelik az áramot a lifteknek.",
    "Öcsém a nyári szünetben megtanult úszni és biciklizni is.",
    "A pontosság fontosabb a sebességnél, különösen a vizsgán.",
    "A vasárnapi hangversenyen a zenekar Bartók műveit játszotta.",
    "Kérjük, hogy a dolgozat végén ellenőrizze a saját munkáját.",
};

// The sentences, over and over, as one text of at least `length` characters.
std::string Prose(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) {
    if (!text.empty()) text += ' ';
    text += Utf8ToCp1250(kSentences[i % std::size(kSentences)]);
  }
  return text;
}

// `text` broken at spaces into lines of at most `width` characters.
std::vector<std::string> Lines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = from + width;
    if (end >= text.size()) {
      lines.push_back(text.substr(from));
      break;
    }
    end = text.rfind(' ', end);
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

std::string WithTitle(const std::vector<std::string>& lines) {
  return Utf8ToCp1250("Gépírás gyakorlat") + "\r\n\r\n" + JoinCrLf(lines) +
         "\r\n";
}

std::string WithHeader(const std::vector<std::string>& lines) {
  return Utf8ToCp1250(kHeader) + "\r\n\r\n" + JoinCrLf(lines) + "\r\n";
}

// One letter changed in the word around `at`.
void Typo(std::string& text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == 'x')) ++at;
  if (at < text.size()) text[at] = 'x';
}

void DropWordAt(std::string& text, std::size_t at) {
  const std::size_t start = text.rfind(' ', at) + 1;
  const std::size_t end = text.find(' ', start);
  text.erase(start, end - start + 1);
}

void InsertWordAt(std::string& text, std::size_t at, const std::string& word) {
  text.insert(text.find(' ', at) + 1, word + " ");
}

struct Page {
  std::string work;
  std::string etalon;
};

// A flowing etalon of three paragraphs, about 60 display lines at the typing
// width, and its line-keeping copy: five typos, a skipped word, an extra word.
Page LineKeepingPage() {
  constexpr std::size_t kParagraph = 1220;
  const std::string prose = Prose(3 * kParagraph);
  std::vector<std::string> paragraphs = {
      prose.substr(0, prose.rfind(' ', kParagraph)),
      prose.substr(prose.rfind(' ', kParagraph) + 1)};
  const std::size_t third = paragraphs[1].rfind(' ', kParagraph);
  paragraphs.push_back(paragraphs[1].substr(third + 1));
  paragraphs[1].resize(third);
  Page page;
  page.etalon = WithTitle(paragraphs);
  std::vector<std::string> work = paragraphs;
  for (std::size_t at : {90, 610, 1100}) Typo(work[0], at);
  Typo(work[1], 400);
  Typo(work[2], 800);
  DropWordAt(work[1], 900);
  InsertWordAt(work[2], 300, Utf8ToCp1250("nagyon"));
  page.work = WithHeader(work);
  return page;
}

// A line-by-line etalon whose title, empty line and text make 440 lines, and
// its copy with Enter at every line end: a typo every fifth line, one line
// skipped, one typed twice.
Page EnterUsePage(int text_lines = kMaxLines - 2,
                  std::size_t line_length = 60) {
  std::vector<std::string> lines =
      Lines(Prose(text_lines * (line_length + 1)), line_length);
  lines.resize(text_lines);
  Page page;
  page.etalon = WithTitle(lines);
  std::vector<std::string> work = lines;
  for (std::size_t i = 3; i < work.size(); i += 5)
    Typo(work[i], (i * 7) % work[i].size());
  work.erase(work.begin() + 200);
  work.insert(work.begin() + 300, work[299]);
  page.work = WithHeader(work);
  return page;
}

// A page typed from one etalon and evaluated against another: no work line
// is found in the etalon.
Page UnrelatedLineKeepingPage() {
  Page typed = LineKeepingPage();
  Page other;
  other.work = typed.work;
  std::string prose = Prose(4000);
  for (char& c : prose) {
    if (c >= 'a' && c <= 'y') ++c;  // the same shape, different letters
  }
  other.etalon = WithTitle({prose});
  return other;
}

long AllocationsOf(const Page& page) {
  const StoredEvaluationOptions options;
  allocation_count = 0;
  counting = true;
  Evaluation ev = EvaluateStoredWork(page.work, page.etalon, options);
  counting = false;
  benchmark::DoNotOptimize(ev);
  return allocation_count;
}

// Characters that went through the comparison: the work's and the etalon's
// prepared lines.
long ComparedCharacters(const Evaluation& ev) {
  long characters = 0;
  for (int i = 1; i <= ev.tables.work_line_count; ++i)
    characters += ev.tables.work_lines[i].size();
  for (int i = 1; i <= ev.tables.etalon_line_count; ++i)
    characters += ev.tables.etalon_lines[i].size();
  return characters;
}

void Run(benchmark::State& state, const Page& page) {
  const StoredEvaluationOptions options;
  const Evaluation check = EvaluateStoredWork(page.work, page.etalon, options);
  if (!check.evaluated) {
    state.SkipWithError(check.evaluated.error().c_str());
    return;
  }
  for (auto _ : state) {
    Evaluation ev = EvaluateStoredWork(page.work, page.etalon, options);
    benchmark::DoNotOptimize(ev);
  }
  const long allocations = AllocationsOf(page);
  const long characters = ComparedCharacters(check);
  state.counters["rows"] = check.tables.row_count;
  state.counters["errors"] = check.tables.total_errors;
  state.counters["enter_use"] = check.tables.enter_use;
  state.counters["chars"] = characters;
  state.counters["allocs"] = allocations;
  state.counters["allocs_per_char"] =
      static_cast<double>(allocations) / characters;
}

void BM_LineKeepingPage(benchmark::State& state) {
  static const Page page = LineKeepingPage();
  Run(state, page);
}
BENCHMARK(BM_LineKeepingPage)->Unit(benchmark::kMicrosecond);

void BM_EnterUsePage(benchmark::State& state) {
  static const Page page = EnterUsePage();
  Run(state, page);
}
BENCHMARK(BM_EnterUsePage)->Unit(benchmark::kMicrosecond);

// Same number of lines, lines of different lengths: allocations that follow
// the characters rather than the lines show up as a rising allocs count.
void BM_EnterUseLineLength(benchmark::State& state) {
  const Page page = EnterUsePage(kMaxLines - 2, state.range(0));
  Run(state, page);
}
BENCHMARK(BM_EnterUseLineLength)
    ->Arg(15)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);

// The line-keeping cut looks for every work line it cannot place through
// the rest of the etalon, so a page evaluated against the wrong etalon costs
// lines × etalon length.
void BM_UnrelatedLineKeepingPage(benchmark::State& state) {
  static const Page page = UnrelatedLineKeepingPage();
  Run(state, page);
}
BENCHMARK(BM_UnrelatedLineKeepingPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace billora

BENCHMARK_MAIN();
