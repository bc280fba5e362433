#include "host/dos_runner/mz_executable.h"

#include "pcsim/little_endian.h"

namespace dos_runner {

namespace {

// Header words, by their byte offsets.
constexpr size_t kSignature = 0x00;
constexpr size_t kLastPageBytes = 0x02;
constexpr size_t kPages = 0x04;
constexpr size_t kRelocationCount = 0x06;
constexpr size_t kHeaderParagraphs = 0x08;
constexpr size_t kMinExtra = 0x0A;
constexpr size_t kInitialSs = 0x0E;
constexpr size_t kInitialSp = 0x10;
constexpr size_t kInitialIp = 0x14;
constexpr size_t kInitialCs = 0x16;
constexpr size_t kRelocationTable = 0x18;
constexpr size_t kFixedHeaderSize = 0x1C;

constexpr size_t kPageSize = 512;
constexpr size_t kParagraph = 16;
constexpr size_t kRelocationSize = 4;

}  // namespace

std::optional<MzExecutable> ParseMz(std::span<const uint8_t> file, std::string& error) {
  const auto word = [&](size_t at) { return pcsim::Get16(file.data() + at); };
  const auto signature = [&](char a, char b) { return file[kSignature] == a && file[kSignature + 1] == b; };
  if (file.size() < kFixedHeaderSize || !(signature('M', 'Z') || signature('Z', 'M'))) {
    error = "not an MZ executable";
    return std::nullopt;
  }
  const size_t pages = word(kPages);
  const size_t last = word(kLastPageBytes);
  if (pages == 0 || last >= kPageSize) {
    error = "the header's page count or last-page size is not valid";
    return std::nullopt;
  }
  const size_t image_size = (pages - 1) * kPageSize + (last == 0 ? kPageSize : last);
  if (image_size > file.size()) {
    error = "the header's page count reaches past the end of the file";
    return std::nullopt;
  }
  const size_t header_size = size_t{word(kHeaderParagraphs)} * kParagraph;
  if (header_size < kFixedHeaderSize || header_size > image_size) {
    error = "the header's size does not fit the file";
    return std::nullopt;
  }
  const size_t count = word(kRelocationCount);
  const size_t table = word(kRelocationTable);
  if (count > 0 && table + count * kRelocationSize > file.size()) {
    error = "the relocation table reaches past the end of the file";
    return std::nullopt;
  }
  MzExecutable exe;
  exe.load_module.assign(file.begin() + static_cast<ptrdiff_t>(header_size),
                         file.begin() + static_cast<ptrdiff_t>(image_size));
  for (size_t i = 0; i < count; ++i) {
    const MzRelocation r{word(table + i * kRelocationSize), word(table + i * kRelocationSize + 2)};
    if (size_t{r.segment} * kParagraph + r.offset + 2 > exe.load_module.size()) {
      error = "a relocation lies outside the load module";
      return std::nullopt;
    }
    exe.relocations.push_back(r);
  }
  exe.min_extra_paragraphs = word(kMinExtra);
  exe.ss = word(kInitialSs);
  exe.sp = word(kInitialSp);
  exe.ip = word(kInitialIp);
  exe.cs = word(kInitialCs);
  return exe;
}

}  // namespace dos_runner
