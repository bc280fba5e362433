// FlashImage.efi: moves the SPI flash stand-in's image between its memory and a file on the
// file system this tool was started from.
//   FlashImage load FILE   FILE (exactly the flash's size) becomes the flash, which then
//                          powers up again: descriptor regions read anew, status protected
//   FlashImage save FILE   writes the flash to FILE, replacing it
// The result is 0, or the failing status: Invalid Parameter for another command line, Not
// Found without the stand-in driver or FILE, Bad Buffer Size for a file of another size.
extern "C" {
#include <efi.h>
#include <efilib.h>
}

#include "tests/veltor7/ovmf/spi_flash_protocol.h"

namespace {

using spi_standin::FlashImageProtocol;

const CHAR16* Text(const char16_t* text) { return reinterpret_cast<const CHAR16*>(text); }

// The directory FILE names are relative to: the root of the tool's own file system.
EFI_FILE_HANDLE OpenRoot(EFI_HANDLE image) {
  EFI_LOADED_IMAGE* loaded = nullptr;
  EFI_GUID loaded_guid = LoadedImageProtocol;
  if (EFI_ERROR(BS->HandleProtocol(image, &loaded_guid, reinterpret_cast<VOID**>(&loaded))))
    return nullptr;
  return LibOpenRoot(loaded->DeviceHandle);
}

EFI_STATUS Load(EFI_FILE_HANDLE root, CHAR16* name, FlashImageProtocol& flash) {
  EFI_FILE_HANDLE file = nullptr;
  EFI_STATUS status = root->Open(root, &file, name, EFI_FILE_MODE_READ, 0);
  if (EFI_ERROR(status)) return status;
  EFI_FILE_INFO* info = LibFileInfo(file);
  if (!info) status = EFI_DEVICE_ERROR;
  else if (info->FileSize != flash.Size) status = EFI_BAD_BUFFER_SIZE;
  if (info) FreePool(info);
  UINTN done = 0;
  while (!EFI_ERROR(status) && done < flash.Size) {
    UINTN size = flash.Size - done;
    status = file->Read(file, &size, flash.Bytes + done);
    if (!EFI_ERROR(status) && size == 0) status = EFI_END_OF_FILE;
    done += size;
  }
  file->Close(file);
  // The flash holds whatever was read: it powers up on that, as a part that was reprogrammed.
  if (done) flash.Reset(&flash);
  return status;
}

EFI_STATUS Save(EFI_FILE_HANDLE root, CHAR16* name, const FlashImageProtocol& flash) {
  EFI_FILE_HANDLE file = nullptr;
  if (!EFI_ERROR(root->Open(root, &file, name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0)))
    file->Delete(file);  // a shorter file must not keep the old tail
  EFI_STATUS status = root->Open(root, &file, name,
                                 EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE, 0);
  if (EFI_ERROR(status)) return status;
  UINTN size = flash.Size;
  status = file->Write(file, &size, flash.Bytes);
  if (!EFI_ERROR(status) && size != flash.Size) status = EFI_DEVICE_ERROR;
  const EFI_STATUS closed = file->Close(file);
  return EFI_ERROR(status) ? status : closed;
}

EFI_STATUS Run(EFI_HANDLE image) {
  CHAR16** argv = nullptr;
  const INTN argc = GetShellArgcArgv(image, &argv);
  const bool load = argc == 3 && StrCmp(argv[1], Text(u"load")) == 0;
  const bool save = argc == 3 && StrCmp(argv[1], Text(u"save")) == 0;
  if (!load && !save) {
    Print(Text(u"Usage: FlashImage load|save FILE\n"));
    return EFI_INVALID_PARAMETER;
  }
  FlashImageProtocol* flash = nullptr;
  EFI_GUID guid = spi_standin::kFlashImageProtocolGuid;
  EFI_STATUS status = BS->LocateProtocol(&guid, nullptr, reinterpret_cast<VOID**>(&flash));
  if (EFI_ERROR(status)) {
    Print(Text(u"FlashImage: the SPI flash stand-in is not loaded\n"));
    return status;
  }
  EFI_FILE_HANDLE root = OpenRoot(image);
  if (!root) return EFI_NOT_FOUND;
  status = load ? Load(root, argv[2], *flash) : Save(root, argv[2], *flash);
  root->Close(root);
  Print(Text(u"FlashImage: %s %s: %r\n"), argv[1], argv[2], status);
  return status;
}

}  // namespace

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  InitializeLib(image, system_table);
  return Run(image);
}
