#include "tavimo/bios_services.h"

#include "common/text.h"

namespace tavimo {

namespace {

// A zeroed buffer in conventional memory for one call, given back when the call is done.
class CallBuffer {
 public:
  CallBuffer(pit::Firmware& firmware, uint32_t size) : firmware_(firmware), buffer_(firmware.AllocateDos(size)) {}
  ~CallBuffer() { firmware_.FreeDos(buffer_); }
  CallBuffer(const CallBuffer&) = delete;
  CallBuffer& operator=(const CallBuffer&) = delete;
  bool valid() const { return buffer_.valid(); }
  uint8_t* data() const { return buffer_.data; }
  pit::RealPtr address() const { return buffer_.address; }

 private:
  pit::Firmware& firmware_;
  pit::DosBuffer buffer_;
};

pit::Regs Service(uint16_t ax) {
  pit::Regs regs;
  regs.set_ax(ax);
  return regs;
}

// Get or set through a service with a sub-function in BL and a selector in CX.
pit::Regs OnOffService(uint8_t getOrSet, uint16_t selector) {
  pit::Regs regs = Service(bios::kOnOffItem);
  regs.set_bl(getOrSet);
  regs.set_cx(selector);
  return regs;
}

// Get or set through a service with a sub-function in BX (and a selector in CX).
pit::Regs WordService(uint16_t ax, uint16_t getOrSet, uint16_t selector = 0) {
  pit::Regs regs = Service(ax);
  regs.set_bx(getOrSet);
  regs.set_cx(selector);
  return regs;
}

// A plain text into its field of a zeroed buffer (model, ConfigID, CT number).
auto PlainText(const char* text, pit::Field field) {
  return [text, field](uint8_t* buffer) {
    const size_t n = pit::BoundedLength(text, field.width);
    for (size_t i = 0; i < n; ++i) buffer[field.offset + i] = static_cast<uint8_t>(text[i]);
  };
}

// The length in byte 0, the text in its field without a terminator (SKU, asset tag).
auto CountedTextIn(const char* text, pit::Field field) {
  return [text, field](uint8_t* buffer) {
    const size_t n = pit::BoundedLength(text, field.width);
    buffer[buffer_fields::kCount.offset] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) buffer[field.offset + i] = static_cast<uint8_t>(text[i]);
  };
}

// The field's bytes up to the first zero byte.
template <size_t N>
auto TextFrom(char (&text)[N], pit::Field field) {
  return [&text, field](const uint8_t* buffer) {
    size_t n = 0;
    while (n < field.width && n + 1 < N && buffer[field.offset + n] != 0) {
      text[n] = static_cast<char>(buffer[field.offset + n]);
      ++n;
    }
    text[n] = '\0';
  };
}

// Exactly the length byte 0 gives, bounded by the field and the caller's text.
template <size_t N>
auto CountedText(char (&text)[N], pit::Field field) {
  return [&text, field](const uint8_t* buffer) {
    size_t n = buffer[buffer_fields::kCount.offset];
    if (n > field.width) n = field.width;
    if (n > N - 1) n = N - 1;
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(buffer[field.offset + i]);
    text[n] = '\0';
  };
}

constexpr auto kNothing = [](uint8_t*) {};
constexpr auto kNothingBack = [](const uint8_t*) {};

}  // namespace

ServiceResult BiosServices::Call(pit::Regs& regs) {
  firmware_.Interrupt(bios::kInt15, regs);
  if (!regs.carry) return {true, 0};
  return {false, regs.ah() != 0 ? regs.ah() : kNoStatus};
}

template <class Fill, class Take>
ServiceResult BiosServices::WithBuffer(pit::Regs& regs, uint32_t size, Fill fill, Take take) {
  CallBuffer buffer(firmware_, size);
  if (!buffer.valid()) return {false, kNoStatus};
  fill(buffer.data());
  regs.ds = buffer.address().segment;
  regs.set_si(buffer.address().offset);
  const ServiceResult result = Call(regs);
  if (result.ok) take(buffer.data());
  return result;
}

bool BiosServices::ReadBoardId(uint16_t& boardId) {
  pit::Regs regs = Service(bios::kBoardId);
  if (!Call(regs).ok) return false;
  boardId = regs.bx();
  return true;
}

ServiceResult BiosServices::GetOnOff(uint16_t selector, uint8_t& value) {
  pit::Regs regs = OnOffService(bios::kGet, selector);
  const ServiceResult result = Call(regs);
  if (result.ok) value = regs.bh();
  return result;
}

ServiceResult BiosServices::SetOnOff(uint16_t selector, uint8_t value) {
  pit::Regs regs = OnOffService(bios::kSet, selector);
  regs.set_bh(value);
  return Call(regs);
}

ServiceResult BiosServices::GetUuid(uint8_t (&uuid)[kUuidBytes]) {
  pit::Regs regs = OnOffService(bios::kGet, bios::kUuid);
  return WithBuffer(regs, bios::kUuidBuffer, kNothing, [&uuid](const uint8_t* buffer) {
    for (size_t i = 0; i < kUuidBytes; ++i) uuid[i] = buffer[buffer_fields::kUuid.offset + i];
  });
}

ServiceResult BiosServices::RequestUuidReset() {
  pit::Regs regs = OnOffService(bios::kSet, bios::kUuid);
  return Call(regs);
}

ServiceResult BiosServices::GetComputrace(uint8_t& state, uint8_t& lock) {
  pit::Regs regs = OnOffService(bios::kGet, bios::kComputrace);
  const ServiceResult result = Call(regs);
  if (result.ok) {
    state = regs.bh();
    lock = regs.bl();
  }
  return result;
}

ServiceResult BiosServices::SetComputrace(uint8_t state) {
  pit::Regs regs = OnOffService(bios::kSet, bios::kComputrace);
  regs.set_bh(state);
  return Call(regs);
}

ServiceResult BiosServices::GetConfigId(char (&text)[kConfigIdLength + 1]) {
  pit::Regs regs = WordService(bios::kTextItem, bios::kGet, bios::kConfigId);
  return WithBuffer(regs, bios::kConfigIdGetBuffer, kNothing, TextFrom(text, buffer_fields::kConfigIdText));
}

ServiceResult BiosServices::SetConfigId(const char* text) {
  pit::Regs regs = WordService(bios::kTextItem, bios::kSet, bios::kConfigId);
  return WithBuffer(regs, bios::kConfigIdSetBuffer, PlainText(text, buffer_fields::kConfigIdText), kNothingBack);
}

ServiceResult BiosServices::GetCtNumber(char (&text)[kCtNumberLength + 1]) {
  pit::Regs regs = WordService(bios::kTextItem, bios::kGet, bios::kCtNumber);
  return WithBuffer(regs, bios::kCtGetBuffer, kNothing, TextFrom(text, buffer_fields::kCtText));
}

ServiceResult BiosServices::SetCtNumber(const char* text) {
  pit::Regs regs = WordService(bios::kTextItem, bios::kSet, bios::kCtNumber);
  return WithBuffer(regs, bios::kCtSetBuffer, PlainText(text, buffer_fields::kCtText), kNothingBack);
}

ServiceResult BiosServices::GetSku(char (&text)[kSkuLength + 1]) {
  pit::Regs regs = WordService(bios::kSkuNumber, bios::kGet);
  return WithBuffer(regs, bios::kSkuGetBuffer, kNothing, TextFrom(text, buffer_fields::kSkuText));
}

ServiceResult BiosServices::SetSku(const char* text) {
  pit::Regs regs = WordService(bios::kSkuNumber, bios::kSet);
  return WithBuffer(regs, bios::kSkuSetBuffer, CountedTextIn(text, buffer_fields::kSkuText), kNothingBack);
}

ServiceResult BiosServices::GetAssetTag(char (&text)[kAssetTagReadLength + 1]) {
  pit::Regs regs = Service(bios::kAssetTagGet);
  CallBuffer buffer(firmware_, bios::kAssetTagGetBuffer);
  if (!buffer.valid()) return {false, kNoStatus};
  regs.ds = buffer.address().segment;
  regs.set_si(buffer.address().offset);
  firmware_.Interrupt(bios::kInt15, regs);
  if (regs.ah() != 0) return {false, regs.ah()};  // this service is judged by AH alone
  CountedText(text, buffer_fields::kAssetTagGetText)(buffer.data());
  return {true, 0};
}

ServiceResult BiosServices::SetAssetTag(const char* text) {
  pit::Regs regs = Service(bios::kAssetTagSet);
  return WithBuffer(regs, bios::kAssetTagSetBuffer, CountedTextIn(text, buffer_fields::kAssetTagSetText), kNothingBack);
}

ServiceResult BiosServices::GetModel(char (&text)[kModelReadLength + 1]) {
  pit::Regs regs = Service(bios::kModelGet);
  CallBuffer buffer(firmware_, bios::kModelGetBuffer);
  if (!buffer.valid()) return {false, kNoStatus};
  regs.ds = regs.es = buffer.address().segment;
  regs.set_si(buffer.address().offset);
  regs.set_di(buffer.address().offset);
  const ServiceResult result = Call(regs);
  if (!result.ok) return result;
  // The text may lie anywhere: read it where ES:DI points, as physical memory.
  const pit::RealPtr where{regs.es, regs.di()};
  uint8_t bytes[kModelReadLength];
  firmware_.ReadPhysical(where.Linear(), bytes, sizeof bytes);
  size_t n = 0;
  while (n < kModelReadLength && bytes[n] != 0) {
    text[n] = static_cast<char>(bytes[n]);
    ++n;
  }
  text[n] = '\0';
  return result;
}

ServiceResult BiosServices::SetModel(const char* text) {
  pit::Regs regs = Service(bios::kModelSet);
  regs.set_di(bios::kGuardWord);
  return WithBuffer(regs, bios::kModelSetBuffer, PlainText(text, buffer_fields::kModelSetText), kNothingBack);
}

ServiceResult BiosServices::GetSerial(char (&text)[kSerialReadLength + 1]) {
  pit::Regs regs = WordService(bios::kSerialGet, 0);
  regs.set_di(bios::kGuardWord);
  return WithBuffer(regs, bios::kSerialGetBuffer, kNothing, CountedText(text, buffer_fields::kSerialGetText));
}

ServiceResult BiosServices::SetSerialImage(const uint8_t* image, uint32_t size) {
  pit::Regs regs = WordService(bios::kSerialSet, 0);
  regs.set_di(bios::kGuardWord);
  CallBuffer buffer(firmware_, size);
  if (!buffer.valid()) return {false, kNoStatus};
  for (uint32_t i = 0; i < size; ++i) buffer.data()[i] = image[i];
  regs.ds = buffer.address().segment;
  regs.set_si(buffer.address().offset);
  firmware_.DisableInterrupts();
  const ServiceResult result = Call(regs);
  firmware_.RestoreInterrupts();
  return result;
}

}  // namespace tavimo
