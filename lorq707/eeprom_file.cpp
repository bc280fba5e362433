/*
 * Moves the product-information area between its memory image and a raw file, in two dialogs that
 * each print a prompt and take one key. Saving writes the image out as it stands, without reading
 * the area again. Programming fills the image from the file, puts the board's own MAC address back
 * and then writes the area.
 */
#include "lorq707/eeprom_file.h"

#include "common/file_io.h"
#include "common/ui/keys.h"
#include "lorq707/bios_area.h"

namespace lorq707 {

namespace {

constexpr char kSaveLines[] =
    "Save EEPROM to file\n"
    "FileName: [EEPROM.DAT]\n\n"
    "Note: The file will be stored in the current working directory\n\n"
    "Save to File        : <Enter>\n"
    "Return to Main Menu : <ESC>\n";
constexpr char kProgramLines[] =
    "Program EEPROM from file\n"
    "FileName: [EEPROM.DAT]\n\n"
    "Note: The file is read from the current working directory\n\n"
    "Save to EEPROM      : <Enter>\n"
    "Return to Main Menu : <ESC>\n";
constexpr char kCanNotOpen[] = "\n  Error: Can not open file!  \n";
constexpr char kWriteFailed[] = "\n Fail to write EEPROM.DAT!!\n";
constexpr char kCreated[] = "\n EEPROM.DAT created successfully!!\n";

template <size_t N>
void Print(Lorq707State& s, const char (&text)[N]) {
  // N counts the closing zero of the literal, so N - 1 keeps it out of the output.
  s.Text().Write(text, N - 1);
}

// The dialog's one key: true for Enter.
bool Confirmed(Lorq707State& s) { return pit::ui::ReadKey(s.console()).Is(pit::key::kEnter); }

void CanNotOpen(Lorq707State& s) {
  Print(s, kCanNotOpen);
  pit::ui::WaitKeyPress(s.console());
}

}  // namespace

void SaveEepromDialog(Lorq707State& s) {
  Print(s, kSaveLines);
  if (!Confirmed(s)) return;
  pit::Files& files = s.platform.files;
  const int handle = pit::OpenForOverwrite(files, kEepromFileName);
  if (handle == pit::kNoFile) {
    CanNotOpen(s);
    return;
  }
  const bool written = pit::WriteExact(files, handle, s.aProductImage, kAreaSize);
  // Closed before the outcome is printed, so the handle is released after a failed write too.
  files.Close(handle);
  if (written)
    Print(s, kCreated);
  else
    Print(s, kWriteFailed);
}

void ProgramEepromDialog(Lorq707State& s) {
  Print(s, kProgramLines);
  if (!Confirmed(s)) return;
  pit::Files& files = s.platform.files;
  const int handle = files.Open(kEepromFileName, pit::OpenMode::kRead);
  if (handle == pit::kNoFile) {
    CanNotOpen(s);
    return;
  }
  // Read aside first: a read that fails part-way changes nothing and is reported as a file
  // that cannot be read. A short file replaces only the bytes it holds.
  uint8_t file[kAreaSize];
  const int32_t got = files.Read(handle, file, kAreaSize);
  files.Close(handle);
  if (got < 0) {
    CanNotOpen(s);
    return;
  }
  uint8_t mac[area::kMacAddress.width];
  const pit::ImageView image = s.Product();
  // The MAC address must be taken out before the loop below, which can overwrite it in the image.
  image.CopyOut(area::kMacAddress, mac, sizeof mac);
  // With got = 100, bytes 0 to 99 change and the rest stay; an empty file changes none, yet the
  // area is still written.
  for (int32_t i = 0; i < got; ++i) s.aProductImage[i] = file[i];
  image.CopyIn(area::kMacAddress, mac, sizeof mac, 0);
  WriteProductArea(s);
}

}  // namespace lorq707
