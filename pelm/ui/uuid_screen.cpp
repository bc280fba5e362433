// The UUID screen: the stored UUID, and "1" generates a new one.
#include "pelm/ui/item_screens.h"

#include "common/text.h"
#include "pelm/bios_path.h"
#include "pelm/smbios_reader.h"
#include "pelm/flash_path.h"
#include "pelm/catalogue_texts.h"
#include "pelm/platform_class.h"
#include "pelm/ui/item_screen_parts.h"

namespace pelm {

namespace {

using pit::IdentityId;
using pit::ProductItems;
using pit::CopyBytes;

constexpr char kGeneratingUuid[] = " Generating UUID :";
constexpr char kGeneratedUuidFormat[] = " Generating UUID : %s";
constexpr char kGenerateFirst[] = " Press [1] to generate UUID first. Any key to return";
constexpr char kGenerateKey = '1';

// The UUID as the screens show it: the text form as it stands, the binary form as the 32
// hex digits of its 16 bytes.
void UuidShown(MenuSession& m, const char* uuid, char* out) {
  if (ClassTraits(Class(m)).binaryUuid) {
    pit::displayTamskUUID(Items(m), uuid);
    PrintableCopy(out, Items(m).aTempUUIDNumber, pit::kUUIDFieldLength);
  } else {
    PrintableCopy(out, uuid, pit::kUUIDFieldLength);
  }
}

}  // namespace

void vUUIDNumberScreen(MenuSession& m) {
  const pit::IdentityItem& item = pit::Identity(IdentityId::kUUIDNumber);
  DrawItemScreenFrame(m.con, kItemFrame);
  m.con.SetCursor(kItemFrame.left + 1, LabelRow(kItemFrame));
  char shown[pit::kUUIDNumberBufferSize]{};
  UuidShown(m, Items(m).aOldUUIDNumber, shown);
  m.con.Printf(TextsOf(item.id).screenLabel, shown);
  DrawLines(m.con, kItemFrame, InfoRow(kItemFrame), item.infoLines);
  m.con.SetCursor(ValueColumn(kItemFrame, TextsOf(item.id).screenLabel), LabelRow(kItemFrame));
  m.con.SetCursorShape(pit::CursorShape::kUnderline);
}

void vUUIDNumberCtrl(MenuSession& m) {
  ProductItems& items = Items(m);
  vUUIDNumberScreen(m);
  for (;;) {
    const Key k = ReadScreenKey(m.con);
    if (k.Is(pit::key::kEsc)) return;
    if (k.Is(kGenerateKey)) {
      ShowMessageBox(m.con, "%s", kGeneratingUuid);
      if (!vGenerateUUID(m.s, true)) {
        m.endProgram = true;
        m.exitStatus = kPciReadExitStatus;
        return;
      }
      char shown[pit::kUUIDNumberBufferSize]{};
      UuidShown(m, items.aNewUUIDNumber, shown);
      ShowMessageBox(m.con, kGeneratedUuidFormat, shown);
      if (AskSaveToEeprom(m.con)) {
        CopyBytes(items.aOldUUIDNumber, items.aNewUUIDNumber, pit::kUUIDNumberBufferSize);
        vWriteBlock(m.s);
      }
    } else if (k.Is(pit::key::kEnter)) {
      ShowMessageAndWait(m.con, "%s", kGenerateFirst);
    } else {
      continue;
    }
    vUUIDNumberScreen(m);
  }
}

}  // namespace pelm
