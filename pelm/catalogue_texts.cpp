#include "pelm/catalogue_texts.h"

namespace pelm {

namespace {

using pit::FeatureId;
using pit::IdentityId;

constexpr IdentityTexts kIdentityTexts[] = {
    {IdentityId::kSerialNumber, "   <0> Serial Number                   \t\t\n",
     " Serial Number         : %s", 1},
    {IdentityId::kNotebookModel, "   <1> Notebook Model                  \t\t\n",
     " Notebook Model        : %s", 2},
    {IdentityId::kGUIDNumber, nullptr, " GUID Number : %s\n", 3},
    {IdentityId::kUUIDNumber, "   <3> UUID Number                      \t\n",
     " UUID Number           : %s", 4},
    {IdentityId::kSKUNumber, "   <4> SKU Number\t\t\t\t\t\t\t\n", " SKU Number            : %s", 5},
    {IdentityId::kCTOCode, "   <5> CTO Localization Code                \n",
     " CTO Localization Code : %s", 6},
    {IdentityId::kCTNumber, "   <8> System Board CT Number               \n",
     " System Board CT Number: %s", 7},
    {IdentityId::kPCID, "   <7> PCID              \t\t\t\t    \n", " PCID                  : %s", 8},
    {IdentityId::kWLANID, nullptr, " WLAN FCC ID           : %s\n", 9},
    {IdentityId::kBluetoothID, nullptr, " Bluetooth FCC ID      : %s\n", 10},
    {IdentityId::kWarrantyStartDate, nullptr, " Warranty Start Date : %s\n", 11},
    {IdentityId::kMACAddress, nullptr, nullptr, 0},
    {IdentityId::kAssetTag, nullptr, nullptr, 0},
};

constexpr FeatureTexts kFeatureTexts[] = {
    {FeatureId::kPCIDVersion, nullptr, nullptr, 1},
    {FeatureId::kPlatformRevision, "   <A> Platform Revision ", " Platform Revision     : %s", 2},
    {FeatureId::kKeyboardType, "   <0> Keyboard Type ", " Keyboard Type : %c", 3},
    {FeatureId::kChannelIDImage, "   <1> Channel ID Image Configuration ",
     " Channel ID Image Configuration : %c%c", 4},
    {FeatureId::kOSSKU, "   <2> OS SKU ", " OS SKU : %c", 5},
    {FeatureId::kZoomdeckMode, "   <3> ZoomDeck Mode ", " Zoomdeck Mode : %c", 6},
    {FeatureId::kWallPaper, "   <4> Wallpaper ", " Wall Paper : %c%c", 7},
    {FeatureId::kBurningSWVersion, "   <5> Data Burning SW Version ",
     " Data Burning SW Version : %c ", 8},
    {FeatureId::kWWANUNDP, "   <6> WWAN preferred Carrier for UNDP ",
     " WWAN Preferred Carrier for UNDP : %c ", 9},
    {FeatureId::kWWANConfig, "   <7> WWAN Internal Antenna Configuration ",
     " WWAN Internal Antenna Configuration : %c ", 10},
    {FeatureId::kGPSConfig, "   <8> GPS Capable Antenna Configuration ",
     " GPS Capable Antenna Configuration : %c ", 11},
    {FeatureId::kLumaplexConfig, "   <9> Lumaplex Edition Configuration ",
     " Lumaplex Edition Configuration : %c ", 12},
    {FeatureId::kODDConfig, "   <B> ODD Configuration ", " ODD Configuration : %c ", 13},
    {FeatureId::kWIN7Config, "<C> Win 7 Configuration ", " Win 7 Configuration : %c ", 14},
    {FeatureId::kImageIDConfig, "<D> Image ID ", " Image ID : %c ", 15},
    {FeatureId::kEStar, "<E> e-Star Logo", " e-Star Logo : %c ", 16},
    {FeatureId::kImageDebugMode, nullptr, nullptr, 0},  // PELM has no screen or command for it
};

template <class Row, size_t N>
constexpr bool InIdOrder(const Row (&rows)[N], size_t count) {
  if (N != count) return false;
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(rows[i].id) != i) return false;
  return true;
}
static_assert(InIdOrder(kIdentityTexts, pit::kIdentityItemCount), "one row per identity item");
static_assert(InIdOrder(kFeatureTexts, pit::kFeatureItemCount), "one row per feature item");

}  // namespace

const IdentityTexts& TextsOf(IdentityId id) { return kIdentityTexts[static_cast<size_t>(id)]; }

const FeatureTexts& TextsOf(FeatureId id) { return kFeatureTexts[static_cast<size_t>(id)]; }

const IdentityTexts* IdentityByCommandItem(int n) {
  for (const IdentityTexts& row : kIdentityTexts)
    if (row.commandItem != 0 && row.commandItem == n) return &row;
  return nullptr;
}

const FeatureTexts* FeatureByCommandItem(int n) {
  for (const FeatureTexts& row : kFeatureTexts)
    if (row.commandItem != 0 && row.commandItem == n) return &row;
  return nullptr;
}

}  // namespace pelm
