/*
 * Builds journal records and replays them over the bytes of an image. Encoding lays out one record
 * and seals it with a checksum over everything before it. Decoding walks the journal from its
 * first byte, checks a record's size and checksum before handing it out, and stops at the first
 * that fails. Applying is a decode whose callback copies the records naming one image, so where
 * records overlap the later one wins.
 */
#include "pcsim/commit_journal.h"

#include <algorithm>

#include "pcsim/little_endian.h"

namespace pcsim {

namespace {

constexpr uint32_t kMagic = 0x314A4350;  // "PCJ1"
constexpr size_t kHeaderBytes = 4 + 2;   // magic, name length
constexpr size_t kPlacementBytes = 4 + 4;  // offset, length
constexpr size_t kChecksumBytes = 8;
constexpr uint64_t kFnvOffsetBasis = 0xCBF29CE484222325u;
constexpr uint64_t kFnvPrime = 0x100000001B3u;

uint64_t Get64(const uint8_t* p) { return uint64_t{Get32(p)} | uint64_t{Get32(p + 4)} << 32; }

void Put64(uint8_t* p, uint64_t v) {
  Put32(p, static_cast<uint32_t>(v));
  Put32(p + 4, static_cast<uint32_t>(v >> 32));
}

// FNV-1a taken a word at a time: every run reads the whole journal, so the checksum must
// be cheap; a torn or garbled record still fails it.
uint64_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t hash = kFnvOffsetBasis;
  size_t i = 0;
  // Full words go first, then the last 0 to 7 bytes one at a time: 19 bytes take two words and
  // three single bytes.
  for (; i + 8 <= bytes.size(); i += 8) hash = (hash ^ Get64(bytes.data() + i)) * kFnvPrime;
  for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash ^ (hash >> 32);
}

}  // namespace

std::vector<uint8_t> EncodeJournalRecord(const std::string& image, uint32_t offset,
                                         std::span<const uint8_t> bytes) {
  // Sized in full up front, since the copies below write through a raw pointer. One byte for image
  // "cmos" takes 6 + 4 + 8 + 1 + 8 = 27.
  std::vector<uint8_t> record(kHeaderBytes + image.size() + kPlacementBytes + bytes.size() + kChecksumBytes);
  uint8_t* p = record.data();
  Put32(p, kMagic);
  Put16(p + 4, static_cast<uint16_t>(image.size()));
  p += kHeaderBytes;
  p = std::copy(image.begin(), image.end(), p);
  Put32(p, offset);
  Put32(p + 4, static_cast<uint32_t>(bytes.size()));
  p = std::copy(bytes.begin(), bytes.end(), p + kPlacementBytes);
  Put64(p, Checksum(std::span<const uint8_t>(record.data(), static_cast<size_t>(p - record.data()))));
  return record;
}

size_t DecodeJournal(std::span<const uint8_t> journal, const std::function<void(const JournalRecord&)>& each) {
  size_t at = 0;
  // A record is accepted only if it fits in what is left, so the position never passes the end and
  // this subtraction cannot wrap.
  while (journal.size() - at >= kHeaderBytes) {
    const uint8_t* start = journal.data() + at;
    const size_t left = journal.size() - at;
    if (Get32(start) != kMagic) break;
    const size_t name_length = Get16(start + 4);
    if (left < kHeaderBytes + name_length + kPlacementBytes) break;
    const uint8_t* placement = start + kHeaderBytes + name_length;
    const uint32_t offset = Get32(placement);
    const uint64_t length = Get32(placement + 4);
    // Summed in 64 bits: a length field near FFFFFFFFh would wrap a 32-bit total to a small number
    // and pass the size test.
    const uint64_t total = kHeaderBytes + name_length + kPlacementBytes + length + kChecksumBytes;
    if (left < total) break;
    const size_t checked = static_cast<size_t>(total) - kChecksumBytes;
    if (Get64(start + checked) != Checksum(std::span<const uint8_t>(start, checked))) break;
    each({std::string_view(reinterpret_cast<const char*>(start + kHeaderBytes), name_length), offset,
          std::span<const uint8_t>(placement + kPlacementBytes, static_cast<size_t>(length))});
    at += static_cast<size_t>(total);
  }
  return at;
}

bool ApplyJournal(std::span<const uint8_t> journal, std::string_view image, std::span<uint8_t> bytes) {
  bool inside = true;
  DecodeJournal(journal, [&](const JournalRecord& r) {
    if (r.image != image) return;
    // The offset is tested first so that the subtraction cannot wrap. In a 128-byte image, two
    // bytes at offset 127 fail because 2 > 1.
    if (r.offset > bytes.size() || r.bytes.size() > bytes.size() - r.offset) {
      // Skips this record only; the decode goes on, and later records are still applied.
      inside = false;
      return;
    }
    std::copy(r.bytes.begin(), r.bytes.end(), bytes.begin() + r.offset);
  });
  return inside;
}

}  // namespace pcsim
