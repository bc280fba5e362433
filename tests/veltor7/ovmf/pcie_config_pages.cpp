#include "tests/veltor7/ovmf/pcie_config_pages.h"

namespace spi_standin {

namespace {

constexpr UINTN kPageSize = 4096;
constexpr UINTN kTableEntries = 512;
constexpr UINT32 kIndexBits = 9;
constexpr UINT32 kLevelShifts[] = {39, 30, 21};  // PML4, page-directory pointer, directory
constexpr UINT32 kPageShift = 12;

constexpr UINT64 kPresent = 1ull << 0;
constexpr UINT64 kWritable = 1ull << 1;
constexpr UINT64 kUser = 1ull << 2;
constexpr UINT64 kLargePage = 1ull << 7;     // in a directory entry: maps 2 MiB or 1 GiB
constexpr UINT64 kPatSmallPage = 1ull << 7;  // the PAT bit of a 4 KiB entry
constexpr UINT64 kPatLargePage = 1ull << 12; // and of a 2 MiB or 1 GiB entry
constexpr UINT64 kAddressBits = 0x000FFFFFFFFFF000ull;
constexpr UINT64 kCr0WriteProtect = 1ull << 16;
constexpr UINT64 kCr4FiveLevelPaging = 1ull << 12;

// Configuration space: 4 KiB per function, 8 functions per device, bus 0 at the base.
constexpr UINT32 kFunctionShift = 12;
constexpr UINT32 kDeviceShift = 15;
// Tables a mapping may split: a 1 GiB page into 2 MiB pages, a 2 MiB page into 4 KiB pages.
constexpr UINTN kSplitsPerMapping = 2;

UINT64 ReadCr0() {
  UINT64 value;
  asm volatile("mov %%cr0, %0" : "=r"(value));
  return value;
}
void WriteCr0(UINT64 value) { asm volatile("mov %0, %%cr0" : : "r"(value) : "memory"); }
UINT64 ReadCr3() {
  UINT64 value;
  asm volatile("mov %%cr3, %0" : "=r"(value));
  return value;
}
void WriteCr3(UINT64 value) { asm volatile("mov %0, %%cr3" : : "r"(value) : "memory"); }
UINT64 ReadCr4() {
  UINT64 value;
  asm volatile("mov %%cr4, %0" : "=r"(value));
  return value;
}

UINT64* TableAt(UINT64 physical) { return reinterpret_cast<UINT64*>(static_cast<UINTN>(physical)); }

// Replaces the large-page `entry` (mapping 1 << shift bytes) by a pointer to `table`, filled
// with the 512 next-level entries that map the same bytes with the same attributes.
void SplitLargePage(UINT64& entry, UINT32 shift, UINT64* table) {
  const UINT64 child_size = 1ull << (shift - kIndexBits);
  const UINT64 base = entry & kAddressBits & ~((1ull << shift) - 1);
  UINT64 attributes = entry & ~kAddressBits;
  if (child_size == kPageSize) {
    attributes &= ~kLargePage;
    if (entry & kPatLargePage) attributes |= kPatSmallPage;
  } else {
    attributes |= entry & kPatLargePage;
  }
  for (UINTN i = 0; i < kTableEntries; ++i) table[i] = (base + i * child_size) | attributes;
  entry = reinterpret_cast<UINTN>(table) | (entry & kUser) | kPresent | kWritable;
}

// Points the 4 KiB mapping of `address` at `page`, splitting large pages into `spares`.
EFI_STATUS MapPage(UINT64 address, UINT64 page, UINT64* const* spares, UINTN& spares_used) {
  UINT64* table = TableAt(ReadCr3() & kAddressBits);
  for (UINT32 shift : kLevelShifts) {
    UINT64& entry = table[(address >> shift) % kTableEntries];
    if (!(entry & kPresent)) return EFI_NOT_FOUND;
    if (shift != kLevelShifts[0] && (entry & kLargePage)) SplitLargePage(entry, shift, spares[spares_used++]);
    table = TableAt(entry & kAddressBits);
  }
  UINT64& leaf = table[(address >> kPageShift) % kTableEntries];
  leaf = (page & kAddressBits) | (leaf & ~kAddressBits) | kPresent | kWritable;
  return EFI_SUCCESS;
}

EFI_STATUS AllocatePage(EFI_BOOT_SERVICES* boot_services, UINT64*& page) {
  EFI_PHYSICAL_ADDRESS address = 0;
  const EFI_STATUS status = boot_services->AllocatePages(AllocateAnyPages, EfiBootServicesData, 1, &address);
  if (EFI_ERROR(status)) return status;
  page = TableAt(address);
  for (UINTN i = 0; i < kTableEntries; ++i) page[i] = 0;
  return EFI_SUCCESS;
}

EFI_STATUS ShowPciFunction(EFI_BOOT_SERVICES* boot_services, const PciFunctionId& function) {
  UINT64* header = nullptr;
  UINT64* spares[kSplitsPerMapping] = {};
  EFI_STATUS status = AllocatePage(boot_services, header);
  for (UINT64*& spare : spares)
    if (!EFI_ERROR(status)) status = AllocatePage(boot_services, spare);
  UINTN spares_used = 0;
  if (!EFI_ERROR(status)) {
    auto* ids = reinterpret_cast<UINT16*>(header);
    ids[0] = function.vendor_id;
    ids[1] = function.device_id;
    const UINT64 address = kPcieConfigBase + (UINT64{function.device} << kDeviceShift) +
                           (UINT64{function.function} << kFunctionShift);
    if (ReadCr4() & kCr4FiveLevelPaging) {
      status = EFI_UNSUPPORTED;
    } else {
      // The tables may be write-protected; nothing else runs while they change.
      const EFI_TPL tpl = boot_services->RaiseTPL(TPL_HIGH_LEVEL);
      const UINT64 cr0 = ReadCr0();
      WriteCr0(cr0 & ~kCr0WriteProtect);
      status = MapPage(address, reinterpret_cast<UINTN>(header), spares, spares_used);
      WriteCr3(ReadCr3());  // drops the stale translations
      WriteCr0(cr0);
      boot_services->RestoreTPL(tpl);
    }
  }
  for (UINTN i = spares_used; i < kSplitsPerMapping; ++i)
    if (spares[i]) boot_services->FreePages(reinterpret_cast<UINTN>(spares[i]), 1);
  if (EFI_ERROR(status) && header) boot_services->FreePages(reinterpret_cast<UINTN>(header), 1);
  return status;
}

}  // namespace

EFI_STATUS ShowPciFunctions(EFI_BOOT_SERVICES* boot_services, const PciFunctionId* functions,
                            UINTN count) {
  for (UINTN i = 0; i < count; ++i) {
    const EFI_STATUS status = ShowPciFunction(boot_services, functions[i]);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace spi_standin
