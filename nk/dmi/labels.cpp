#include "nk/dmi/labels.h"

#include "common/channel_ids.h"

namespace nk::dmi {

namespace {

constexpr const char* kKeyboardType[] = {
    "Keyboard Type : [0] Non-Japanese Keyboard\n",
    "Keyboard Type : [1] Japanese Keyboard\n",
};
constexpr const char* kOsSku[] = {
    "OS SKU : [0] System is shipped with Non-Windows Vista OS\n",
    "OS SKU : [1] System is shipped with Windows Vista\n",
    "OS SKU : [2] System is shipped with Windows 7\n",
};
constexpr const char* kZoomdeck[] = {
    "Zoomdeck Mode : [0] Install MVSO\n",
    nullptr,
    nullptr,
    "Zoomdeck Mode : [3] Install MVSO and ZD4W\n",
    "Zoomdeck Mode : [4] Lumaplex without Instant On\n",
    "Zoomdeck Mode : [5] Lumaplex with Instant On\n",
};
constexpr const char* kUndp[] = {
    "WWAN Preferred Carrier for UNDP : [0] No Carrier Preference (Default)\n",
    "WWAN Preferred Carrier for UNDP : [1] Carrier/Carrier Group 1 (Verizon)\n",
    "WWAN Preferred Carrier for UNDP : [2] Carrier/Carrier Group 2 (AT&T)\n",
    "WWAN Preferred Carrier for UNDP : [3] Carrier/Carrier Group 3 (Sprint)\n",
    "WWAN Preferred Carrier for UNDP : [4] Carrier/Carrier Group 4 (Verizon, Sprint, and AT&T)\n",
};
constexpr const char* kLumaplex[] = {
    "Lumaplex Edition Configuration : [0] Lumaplex\n",
    "Lumaplex Edition Configuration : [1] Lumaplex Premium\n",
    "Lumaplex Edition Configuration : [2] Lumaplex Life\n",
};
constexpr const char* kOdd[] = {
    "ODD Configuration : [0] System with Internal ODD(DVD/BD)\n",
    "ODD Configuration : [1] System bundled with external Etchlabel DVD\n",
    "ODD Configuration : [2] System bundled with external Etchlabel BD\n",
    "ODD Configuration : [3] System without ODD\n",
    "ODD Configuration : [4] System bundled with external non-Etchlabel DVD\n",
    "ODD Configuration : [5] System bundled with external non-Etchlabel BD\n",
    "ODD Configuration : [6] System with Internal non-Etchlabel ODD (DVD/BD)\n",
};
constexpr const char* kWin7[] = {
    "Win 7 Configuration : [0] Starter\n",      "Win 7 Configuration : [1] Home Basic\n",
    "Win 7 Configuration : [2] Home Premium\n", "Win 7 Configuration : [3] Professional\n",
    "Win 7 Configuration : [4] Ultimate\n",
};
// Value 3 reads "[2] Beats", as the engine has always printed it.
constexpr const char* kImageId[] = {
    "Image ID : [0] Standard Image\n",
    "Image ID : [1] SMB Image\n",
    "Image ID : [2] WiMax Image\n",
    "Image ID : [2] Beats\n",
};
constexpr const char* kAntenna[] = {
    "WWAN Internal Antenna Configuration : [0] does not exist on the platform\n",
    "WWAN Internal Antenna Configuration : [1] is on the platform\n",
};
constexpr const char* kGps[] = {
    "GPS Capable Antenna : [0] does not exist on the platform\n",
    "GPS Capable Antenna : [1] is on the platform\n",
};
constexpr const char* kImageDebug[] = {
    "Image Debug Mode : [0] The image is shipping image\n",
    "Image Debug Mode : [1] The image is test image\n",
};

constexpr const char* kBurning[] = {"] Free Version\n", "] Main Stream Version\n", "] High-End Version\n"};
constexpr char kNoLabel[] = "] \n";

// The read-out names the Channel IDs up to 11h, the highest of the DMI string form.
constexpr uint8_t kLastNamedChannelId = 0x11;

// The maker's wallpaper designs, 00h-29h. Code 10h names a design of the current boards and
// an older one on the older-layout boards.
constexpr const char* kWallpapers[] = {
    " Default\n",          " Aurora\n",           " Blue Horizon\n",     " Copper Leaf\n",
    " Dune\n",             " Ember\n",            " Fjord\n",            " Glacier\n",
    " Harbor Lights\n",    " Indigo\n",           " Jade Garden\n",      " Kelp Forest\n",
    " Lagoon\n",           " Meadow\n",           " Nightfall\n",        " Orchid\n",
    nullptr,               " Quartz\n",           " Ripple\n",           " Sandstone\n",
    " Tidal\n",            " Umber\n",            " Vista\n",            " Willow\n",
    " Xenon Glow\n",       " Yellowstone\n",      " Zephyr\n",           " Amber Wave\n",
    " Birch\n",            " Cascade\n",          " Driftwood\n",        " Eclipse\n",
    " Fern\n",             " Granite\n",          " Horizon Line\n",     " Ice Field\n",
    " Juniper\n",          " Kestrel\n",          " Lantern\n",          " Monsoon\n",
    " Nebula\n",           " Opal\n",
};
static_assert(sizeof kWallpapers / sizeof kWallpapers[0] == 0x2A);
constexpr uint8_t kTwoLabelCode = 0x10;
constexpr char kWallpaperCurrent10[] = " Pit Signature\n";
constexpr char kWallpaperOlder10[] = " Pit Classic\n";
constexpr char kNoWallpaper[] = " \n";

}  // namespace

const ValueLines kKeyboardTypeLines = pit::MakeTable(kKeyboardType);
const ValueLines kOsSkuLines = pit::MakeTable(kOsSku);
const ValueLines kZoomdeckLines = pit::MakeTable(kZoomdeck);
const ValueLines kUndpLines = pit::MakeTable(kUndp);
const ValueLines kLumaplexLines = pit::MakeTable(kLumaplex);
const ValueLines kOddLines = pit::MakeTable(kOdd);
const ValueLines kWin7Lines = pit::MakeTable(kWin7);
const ValueLines kImageIdLines = pit::MakeTable(kImageId);
const ValueLines kAntennaLines = pit::MakeTable(kAntenna);
const ValueLines kGpsLines = pit::MakeTable(kGps);
const ValueLines kImageDebugLines = pit::MakeTable(kImageDebug);

const char* BurningLabel(uint8_t value) {
  return value < sizeof kBurning / sizeof kBurning[0] ? kBurning[value] : kNoLabel;
}

const char* ChannelIdName(uint8_t value) {
  return value <= kLastNamedChannelId ? pit::ChannelIdNameOf(value, pit::ChannelSpelling::kReadOut) : "";
}

const char* WallpaperLabel(uint8_t value, const ClassFlags& flags) {
  if (value == kTwoLabelCode) {
    if (flags.currentLayout) return kWallpaperCurrent10;
    if (flags.olderLayout) return kWallpaperOlder10;
    return "";
  }
  return value < sizeof kWallpapers / sizeof kWallpapers[0] ? kWallpapers[value] : kNoWallpaper;
}

}  // namespace nk::dmi
