// The driver of a fuzz target in the test build, where libFuzzer is not at
// hand: it runs every input of the corpus folders it is given, then a fixed
// number of inputs mutated from them, drawn from a fixed seed so that every
// run tries the same inputs. scripts/fuzz runs libFuzzer's far wider search;
// this keeps the corpus and the cheap mutations checked on every test run.
//   <target> [--rounds=N] <corpus folder>...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

// Bytes that make parsers take their rarer paths.
constexpr uint8_t kTelling[] = {0, 0xff, 0x7f, 0x80, '\n', '\r', '"', '\'', '<', '>',
                                '/', '=', ';', ',', '{', '}', '-', '0', '9', ' '};

bool ReadFile(const std::filesystem::path& path, Input& input) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return false;
  input.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// Every regular file of the folders, in name order so the run is the same
// on every machine.
bool ReadCorpus(const std::vector<std::string>& folders, std::vector<Input>& corpus) {
  for (const std::string& folder : folders) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.is_regular_file())
        files.push_back(entry.path());
    if (error) {
      std::fprintf(stderr, "cannot read the corpus folder %s: %s\n", folder.c_str(),
                   error.message().c_str());
      return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      Input input;
      if (!ReadFile(file, input)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
      }
      corpus.push_back(std::move(input));
    }
  }
  return true;
}

class Mutator {
public:
  explicit Mutator(const std::vector<Input>& corpus) : m_corpus(corpus) {}

  // One or a few edits of a corpus input.
  Input Next() {
    Input input = m_corpus[Below(m_corpus.size())];
    const size_t edits = 1 + Below(4);
    for (size_t i = 0; i < edits; ++i)
      Edit(input);
    return input;
  }

private:
  size_t Below(size_t bound) { return bound == 0 ? 0 : m_random() % bound; }

  uint8_t AnyByte() {
    return Below(2) == 0 ? kTelling[Below(std::size(kTelling))] : static_cast<uint8_t>(m_random());
  }

  void Edit(Input& input) {
    const size_t at = Below(input.size() + 1);
    switch (Below(6)) {
    case 0: // change a byte
      if (at < input.size())
        input[at] = AnyByte();
      break;
    case 1: // insert a byte
      input.insert(input.begin() + at, AnyByte());
      break;
    case 2: { // cut a run
      const size_t length = std::min(input.size() - at, 1 + Below(16));
      input.erase(input.begin() + at, input.begin() + at + length);
      break;
    }
    case 3: { // repeat a run
      const size_t length = std::min(input.size() - at, 1 + Below(64));
      Input run(input.begin() + at, input.begin() + at + length);
      input.insert(input.begin() + at, run.begin(), run.end());
      break;
    }
    case 4: // end early
      input.resize(at);
      break;
    default: { // splice in a run of another input
      const Input& other = m_corpus[Below(m_corpus.size())];
      const size_t from = Below(other.size() + 1);
      const size_t length = std::min(other.size() - from, 1 + Below(64));
      input.insert(input.begin() + at, other.begin() + from, other.begin() + from + length);
      break;
    }
    }
  }

  const std::vector<Input>& m_corpus;
  std::mt19937 m_random{20261216};
};

void Run(const Input& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

} // namespace

int main(int argc, char** argv) {
  long rounds = 1000;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--rounds="))
      rounds = std::strtol(argv[i] + 9, nullptr, 10);
    else
      folders.emplace_back(argument);
  }
  std::vector<Input> corpus;
  if (folders.empty() || !ReadCorpus(folders, corpus) || corpus.empty() || rounds < 0) {
    std::fprintf(stderr, "usage: %s [--rounds=N] <corpus folder>... (a folder with inputs)\n", argv[0]);
    return 2;
  }
  for (const Input& input : corpus)
    Run(input);
  Mutator mutator(corpus);
  for (long round = 0; round < rounds; ++round)
    Run(mutator.Next());
  std::printf("%zu corpus inputs and %ld mutated inputs ran\n", corpus.size(), rounds);
  return 0;
}
