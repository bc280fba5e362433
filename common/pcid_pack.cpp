#include "common/pcid_pack.h"

#include "common/hex.h"

namespace pit {

namespace {

// Copy the old feature characters into (pack) or out of (unpack) a string by a layout.
void PackFields(char* text, Table<PcidField> layout, ProductItems& items) {
  for (const PcidField& field : layout) {
    FeatureFields fields;
    if (!FeatureFieldsOf(items, field.item, fields)) continue;
    for (uint8_t i = 0; i < field.width; ++i) text[field.position + i] = *fields.oldValue[i];
  }
}

void UnpackFields(const char* text, Table<PcidField> layout, ProductItems& items) {
  for (const PcidField& field : layout) {
    FeatureFields fields;
    if (!FeatureFieldsOf(items, field.item, fields)) continue;
    for (uint8_t i = 0; i < field.width; ++i) *fields.oldValue[i] = text[field.position + i];
  }
}

}  // namespace

void SyncPCIDData(ProductItems& items) {
  char* pcid = items.aOldDMIString;
  pcid[kPcidChecksumPos] = items.aOldChecksum[0];
  pcid[kPcidChecksumPos + 1] = items.aOldChecksum[1];
  PackFields(pcid, kPcidLayout.fields, items);
  pcid[kPcidFixedPos] = kPcidFixedChar;
  pcid[kPcidFixedPos + 1] = kPcidFixedChar;
  pcid[kPcidLength] = '\0';
}

void vUpdatePCIDItem(ProductItems& items) {
  const char* pcid = items.aOldDMIString;
  items.aOldChecksum[0] = pcid[kPcidChecksumPos];
  items.aOldChecksum[1] = pcid[kPcidChecksumPos + 1];
  UnpackFields(pcid, kPcidLayout.fields, items);
}

void SyncDMIStringData(ProductItems& items) {
  char* dmi = items.aOldDMIString;
  PackFields(dmi, kDmiStringLayout.fields, items);
  for (size_t i = kDmiStringLength; i < kPCIDBufferSize; ++i) dmi[i] = '\0';
}

void vUpdateDMIStringItem(ProductItems& items) {
  UnpackFields(items.aOldDMIString, kDmiStringLayout.fields, items);
}

uint8_t vChecksumCtrl(ProductItems& items) {
  const uint8_t checksum = PcidChecksum(items.aOldDMIString);
  PutHexByte(items.aNewChecksum, checksum);
  PutHexByte(items.aOldChecksum, checksum);
  PutHexByte(items.aOldDMIString + kPcidChecksumPos, checksum);
  return checksum;
}

int vCheckPCIDStringItem(const ProductItems& items) { return CheckPcidString(items.aNewDMIString); }

int vCheckDMIStringItem(const ProductItems& items) { return CheckDmiString(items.aNewDMIString); }

void vBuildComparePCID(ProductItems& items) {
  for (size_t i = 0; i < kPCIDBufferSize; ++i) items.aComparePCID[i] = items.aOldDMIString[i];
  items.aComparePCID[kPcidChecksumPos] = kPcidFixedChar;
  items.aComparePCID[kPcidChecksumPos + 1] = kPcidFixedChar;
  items.aComparePCID[kPCIDBufferSize - 1] = '\0';
}

}  // namespace pit
