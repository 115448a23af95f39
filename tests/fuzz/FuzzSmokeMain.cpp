// A small, deterministic stand-in for a coverage-guided fuzzer, so that every test run throws a
// few thousand damaged inputs at each target (the real fuzzers run from scripts/fuzz.sh).
//
// Usage: fuzz_X_smoke [--runs N] [--seed S] CORPUS_DIR_OR_FILE...
// Every corpus file is run as it is, then N inputs made by damaging random corpus files.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> ReadCorpus(const std::vector<std::string>& paths) {
  std::vector<std::string> corpus;
  auto add = [&corpus](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const auto& path : paths) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      std::vector<std::filesystem::path> files;
      for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec)) {
        if (e.is_regular_file()) files.push_back(e.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& f : files) add(f);
    } else if (std::filesystem::is_regular_file(path, ec)) {
      add(path);
    }
  }
  return corpus;
}

// One random damage of the kinds that break parsers: flipped bits, odd bytes, cuts, repeats,
// splices of another input.
std::string Mutate(const std::vector<std::string>& corpus, std::mt19937& rng) {
  std::string s = corpus[rng() % corpus.size()];
  const int edits = 1 + static_cast<int>(rng() % 4);
  static const char kInteresting[] = {'{', '}', '[', ']', '"', ',', ':', '0', '-', 'e', '\0', '\\', '\xff', ' '};
  for (int e = 0; e < edits; ++e) {
    const std::size_t size = s.size();
    const std::size_t at = size == 0 ? 0 : rng() % size;
    switch (rng() % 7) {
      case 0:
        if (size > 0) s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8)));
        break;
      case 1:
        if (size > 0) s[at] = kInteresting[rng() % sizeof kInteresting];
        break;
      case 2:
        s.resize(at);
        break;
      case 3:
        if (size > 0) s.erase(at, 1 + rng() % std::min<std::size_t>(size - at, 64));
        break;
      case 4:
        if (size > 0) s.insert(at, s.substr(at, 1 + rng() % std::min<std::size_t>(size - at, 64)));
        break;
      case 5: {
        const std::string& other = corpus[rng() % corpus.size()];
        if (!other.empty()) {
          const std::size_t from = rng() % other.size();
          s.insert(at, other.substr(from, 1 + rng() % std::min<std::size_t>(other.size() - from, 128)));
        }
        break;
      }
      default:
        s.insert(at, 1, kInteresting[rng() % sizeof kInteresting]);
        break;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 2000;
  unsigned seed = 1;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::stol(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::stoul(argv[++i]));
    } else {
      paths.push_back(arg);
    }
  }
  std::vector<std::string> corpus = ReadCorpus(paths);
  if (corpus.empty()) {
    std::fprintf(stderr, "no corpus files\n");
    return 2;
  }
  for (const auto& input : corpus) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  std::mt19937 rng(seed);
  for (long i = 0; i < runs; ++i) {
    const std::string input = Mutate(corpus, rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  std::printf("%zu corpus inputs and %ld damaged ones ran cleanly\n", corpus.size(), runs);
  return 0;
}
