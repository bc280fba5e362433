#include "nk/dmi/item_options.h"

#include "common/text.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/startup.h"
#include "nk/nk_texts.h"

namespace nk::dmi {

enum class OptionKind : uint8_t { kUuid, kString, kPcid };

struct ItemOption {
  const char* name;
  OptionKind kind;
  const StringItem* item;
  uint8_t minLength;  // a value outside minLength..maxLength is refused with failCode
  uint8_t maxLength;
  int failCode;       // also the code of a write the firmware refuses
};

namespace {

// In test order.
const ItemOption kItemOptions[] = {
    {"/UUID", OptionKind::kUuid, nullptr, 0, 0, kResultUuidFails},
    {"/SN", OptionKind::kString, &kSerialNumberItem, 1, 10, kResultSerialNumberFails},
    {"/MODEL", OptionKind::kString, &kNotebookModelItem, 1, 34, kResultModelFails},
    {"/SKU", OptionKind::kString, &kSkuNumberItem, 1, 12, kResultSkuNumberFails},
    {"/CT", OptionKind::kString, &kCtNumberItem, 14, 14, kResultCtNumberFails},
    {"/PCID", OptionKind::kPcid, nullptr, 1, 0, kResultPcidInvalid},
};

int SetPcid(DmiState& state, const char* value) {
  pit::CopyText(state.aEditLine, value, kEditLineSize - 1);
  state.aEditLine[pit::BoundedLength(value, kEditLineSize - 1)] = '\0';
  if (CheckNewPcid(state, state.aEditLine, false).verdict != PcidVerdict::kAccepted) return kResultPcidInvalid;
  if (!StorePcidText(state, state.aEditLine, RefusalReport::kFieldCopyOnCurrentLayout)) return kResultPcidFails;
  return kResultSuccess;
}

}  // namespace

const ItemOption* FindItemOption(const char* argument) {
  for (const ItemOption& option : kItemOptions)
    if (pit::StartsWith(argument, option.name, true)) return &option;
  return nullptr;
}

int RunItemOption(DmiState& state, const ItemOption& option, const char* value) {
  state.commandLineMode = true;
  int code = kResultSuccess;
  if (option.kind == OptionKind::kUuid) {
    Refresh(state);
    if (GenerateAndWriteUuid(state, UuidForm::kCommandLine) != kDmiSuccess) code = option.failCode;
  } else if (value[0] == '\0') {
    const Text text = option.kind == OptionKind::kPcid ? TextAfter(GetOemString(state, kPcidOemString), kPcidMark)
                                                       : GetString(state, *option.item);
    SayBytes(state, text.chars, text.length);
    return kResultReadOut;
  } else if (option.kind == OptionKind::kPcid) {
    code = SetPcid(state, value);
    if (code == kResultSuccess) {
      state.endProgram = true;
      state.exitStatus = 0;
    }
  } else {
    const size_t length = pit::BoundedLength(value, size_t{option.maxLength} + 1);
    if (length < option.minLength || length > option.maxLength) {
      code = option.failCode;
    } else if (WriteStringItem(state, *option.item, value, length) != kDmiSuccess) {
      code = option.failCode;
    }
  }
  Say(state, "%s", ResultText(code));
  return code;
}

}  // namespace nk::dmi
