// Compares zlib with libdeflate on the streams a report's PDF really holds: reads PDFs whose
// streams were written uncompressed (`qpdf --stream-data=uncompress --object-streams=disable`),
// splits them into page contents and image samples, and compresses each stream on its own, as the
// writer does, at every level of both libraries. Prints the compressed size and the best time of a
// few rounds per kind of stream (page contents, images, font programs and colour profiles).
//
// usage: deflate_bench [--rounds N] UNCOMPRESSED.pdf...
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Streams {
  std::vector<std::string> pages;
  std::vector<std::string> images;
  std::vector<std::string> others;  // Font programs and the colour profile.
};

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(1);
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every "stream ... endstream" body, told apart by its dictionary: image samples (the colour
// samples and soft masks) or anything else, which in these files is page content.
void SplitStreams(std::string_view pdf, Streams& out) {
  size_t from = 0;
  while (true) {
    const size_t keyword = pdf.find("stream", from);
    if (keyword == std::string_view::npos) return;
    if (keyword >= 3 && pdf.substr(keyword - 3, 3) == "end") {
      from = keyword + 6;
      continue;
    }
    size_t body = keyword + 6;
    if (body < pdf.size() && pdf[body] == '\r') ++body;
    if (body < pdf.size() && pdf[body] == '\n') ++body;
    const size_t end = pdf.find("endstream", body);
    if (end == std::string_view::npos) return;
    size_t last = end;
    while (last > body && (pdf[last - 1] == '\n' || pdf[last - 1] == '\r')) --last;
    size_t dict = pdf.rfind(" obj", keyword);
    if (dict == std::string_view::npos) dict = from;
    const std::string_view head = pdf.substr(dict, keyword - dict);
    std::string data(pdf.substr(body, last - body));
    if (head.find("/Image") != std::string_view::npos) {
      out.images.push_back(std::move(data));
    } else if (head.find("/Length1") != std::string_view::npos ||
               head.find("/N 3") != std::string_view::npos) {
      out.others.push_back(std::move(data));
    } else if (head.find("/Metadata") == std::string_view::npos) {  // XMP is never compressed
      out.pages.push_back(std::move(data));
    }
    from = end + 9;
  }
}

// Compresses one stream into `buffer` and returns the compressed size (0 on failure).
using Compressor = std::function<size_t(const std::string&, std::vector<unsigned char>&)>;

Compressor Zlib(int level) {
  return [level](const std::string& in, std::vector<unsigned char>& buffer) -> size_t {
    uLongf size = compressBound(in.size());
    buffer.resize(size);
    if (compress2(buffer.data(), &size, reinterpret_cast<const Bytef*>(in.data()), in.size(),
                  level) != Z_OK) {
      return 0;
    }
    return size;
  };
}

Compressor Libdeflate(libdeflate_compressor* compressor) {
  return [compressor](const std::string& in, std::vector<unsigned char>& buffer) -> size_t {
    buffer.resize(libdeflate_zlib_compress_bound(compressor, in.size()));
    return libdeflate_zlib_compress(compressor, in.data(), in.size(), buffer.data(),
                                    buffer.size());
  };
}

struct Figures {
  size_t bytes = 0;
  double seconds = 0;
};

Figures Measure(const Compressor& compress, const std::vector<std::string>& streams, int rounds) {
  Figures best{0, 1e30};
  std::vector<unsigned char> buffer;
  for (int round = 0; round < rounds; ++round) {
    size_t bytes = 0;
    const auto start = Clock::now();
    for (const std::string& stream : streams) bytes += compress(stream, buffer);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    best = {bytes, std::min(best.seconds, seconds)};
  }
  return best;
}

size_t TotalSize(const std::vector<std::string>& streams) {
  size_t total = 0;
  for (const std::string& s : streams) total += s.size();
  return total;
}

void PrintRow(const char* library, int level, const Compressor& compress, const Streams& streams,
              int rounds) {
  std::printf("%-10s %5d", library, level);
  for (const auto* kind : {&streams.pages, &streams.images, &streams.others}) {
    const Figures figures = Measure(compress, *kind, rounds);
    std::printf(" %12zu %9.2f", figures.bytes, figures.seconds * 1e3);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--rounds") {
    rounds = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--rounds N] UNCOMPRESSED.pdf...\n", argv[0]);
    return 2;
  }
  Streams streams;
  for (int i = first; i < argc; ++i) SplitStreams(ReadFile(argv[i]), streams);
  std::printf("page contents: %zu streams, %zu bytes; images: %zu streams, %zu bytes; "
              "fonts and profiles: %zu streams, %zu bytes\n",
              streams.pages.size(), TotalSize(streams.pages), streams.images.size(),
              TotalSize(streams.images), streams.others.size(), TotalSize(streams.others));
  std::printf("%-10s %5s %12s %9s %12s %9s %12s %9s\n", "library", "level", "pages bytes",
              "pages ms", "images bytes", "images ms", "others bytes", "others ms");
  for (int level = 1; level <= 9; ++level) PrintRow("zlib", level, Zlib(level), streams, rounds);
  for (int level = 1; level <= 12; ++level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    PrintRow("libdeflate", level, Libdeflate(compressor), streams, rounds);
    libdeflate_free_compressor(compressor);
  }
  return 0;
}
