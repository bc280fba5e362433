#include "pelm/platform_id.h"

#include "pelm/bios_path.h"
#include "pelm/ec_path.h"
#include "pelm/smbios_reader.h"
#include "pelm/flash_path.h"
#include "pelm/image.h"
#include "pelm/platform_class.h"

namespace pelm {

namespace {

void SetName(PelmState& s, const char* name) {
  size_t i = 0;
  for (; i + 1 < sizeof s.wPlatformName && name[i] != '\0'; ++i) s.wPlatformName[i] = name[i];
  for (; i < sizeof s.wPlatformName; ++i) s.wPlatformName[i] = '\0';
}

void TakeRow(PelmState& s, const PlatformRow& row) {
  s.Addr2 = row.flash.addr2;
  s.Addr1 = row.flash.addr1;
  s.Addr0 = row.flash.addr0;
  s.bLanRootPort = row.lanRootPort;
  SetName(s, row.name);
  s.bMelVarroPlatform = IsMelVarroId(s.wPlatformID);
}

}  // namespace

void vReadPlatformID(PelmState& s) {
  s.wPlatformID = 0;
  s.wPlatformRevision = 0;
  s.wPlatformID = ReadPlatformIdFromSmbios(s.firmware());
}

void vLookupPlatform(PelmState& s) {
  if (const PlatformRow* row = FindPlatform(s.wPlatformID)) {
    TakeRow(s, *row);
    return;
  }
  if (!s.int15Support && vReadECRam(s, kK417EcRamAddress) == kK417EcRamValue) {
    s.wPlatformID = kK417Platform.runs[0].first;
    TakeRow(s, kK417Platform);
    return;
  }
  s.wPlatformID = 0;
  s.wPlatformRevision = 0;
  TakeRow(s, kUnknownPlatform);
  s.items.bCheckPlatform = kUnknownPlatformClass;
}

void vIdentifyPlatform(PelmState& s) {
  vReadPlatformID(s);
  vDetectINT15(s);
  if (!s.int15Support) wait_EC_OBE(s.firmware());
  vLookupPlatform(s);
}

RevisionGroup CurrentRevisionGroup(const PelmState& s) {
  const PlatformRow* row = FindPlatform(s.wPlatformID);
  return row ? row->group : RevisionGroup::kNone;
}

int vCheckPlatformRevisionCmd(PelmState& s) {
  char* revision = s.items.aOldPlatformRevision;
  ImageOf(s).CopyOut(image::kPlatformRevision, revision, pit::kPlatformRevisionLength);
  revision[pit::kPlatformRevisionLength] = '\0';
  const int result = RevisionResult(CurrentRevisionGroup(s), revision);
  s.wPlatformRevision = static_cast<uint8_t>(result);
  return result;
}

int vCheckPlatformRevisionFun(PelmState& s) {
  vReadBlock(s);
  const int result = vCheckPlatformRevisionCmd(s);
  s.revisionErrflag = static_cast<uint8_t>(result);
  if (const RevisionRule* rule = FindRevisionRule(CurrentRevisionGroup(s),
                                                  s.items.aOldPlatformRevision))
    s.items.bCheckPlatform = rule->platformClass;
  return result;
}

int vCheckPlatformRevision(PelmState& s, RevisionRepair repair) {
  const int result = vCheckPlatformRevisionFun(s);
  if (result != kRevisionNotAccepted) return result;
  if (!repair || !repair(s)) return kRevisionRepairAbandoned;
  return kRevisionNotAccepted;
}

}  // namespace pelm
