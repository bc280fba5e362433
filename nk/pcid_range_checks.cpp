#include "nk/pcid_range_checks.h"

#include "common/text.h"

namespace nk {

namespace {

using pit::FeatureId;

constexpr char kZoomdeckValues[] = "0345";
constexpr char kWallpaperLowLimit = '9';
constexpr char kChannelIdLowLimit = 'F';

constexpr PcidRangeCheck kRangeChecks[] = {
    {FeatureId::kKeyboardType, 5, PcidRangeRule::kAbove, '1', 0,
     "Error<<Keyboard Type>>: The input value is out of range]"},
    {FeatureId::kChannelIDImage, 6, PcidRangeRule::kChannelIdCode, '1', 0,
     "Error<<ChannelID>>: The input value is out of range]"},
    {FeatureId::kOSSKU, 8, PcidRangeRule::kAbove, '2', 0, "Error<<OS SKU>>: The input value is out of range]"},
    {FeatureId::kZoomdeckMode, 9, PcidRangeRule::kZoomdeck, 0, 0,
     "Error<<Zoomdeck>>: The input value is out of range]"},
    {FeatureId::kWallPaper, 10, PcidRangeRule::kWallpaperCode, '4', 0,
     "Error<<WallPaper>>: The input value is out of range]"},
    {FeatureId::kBurningSWVersion, 12, PcidRangeRule::kAbove, '2', 0,
     "Error<<Burning>>: The input value is out of range]"},
    {FeatureId::kWWANUNDP, 13, PcidRangeRule::kAbove, '4', 0, "Error<<UNDP>>: The input value is out of range]"},
    {FeatureId::kWWANConfig, 14, PcidRangeRule::kAbove, '1', 0,
     "Error<<Antenna>>: The input value is out of range]"},
    {FeatureId::kGPSConfig, 15, PcidRangeRule::kAbove, '1', 0, "Error<<GPS>>: The input value is out of range]"},
    {FeatureId::kLumaplexConfig, 16, PcidRangeRule::kAbove, '2', 0,
     "Error<<Lumaplex>>: The input value is out of range]"},
    {FeatureId::kODDConfig, 17, PcidRangeRule::kAbove, '6', 2, "Error<<ODD>>: The input value is out of range]"},
    {FeatureId::kWIN7Config, 18, PcidRangeRule::kAbove, '4', 3, "Error<<WIN7>>: The input value is out of range]"},
    {FeatureId::kImageIDConfig, 19, PcidRangeRule::kAbove, '3', 4,
     "Error<<IMG>>: The input value is out of range]"},
    {FeatureId::kEStar, 20, PcidRangeRule::kAbove, '1', 5, "Error<<ESTAR>>: The input value is out of range]"},
};

bool Above(char c, char limit) { return static_cast<uint8_t>(c) > static_cast<uint8_t>(limit); }

bool Fails(const PcidRangeCheck& check, const char* at, const PcidRangeOptions& options) {
  switch (check.rule) {
    case PcidRangeRule::kAbove:
      return Above(at[0], check.item == FeatureId::kODDConfig ? options.oddLimit : check.limit);
    case PcidRangeRule::kZoomdeck:
      return !pit::Contains(kZoomdeckValues, at[0]);
    case PcidRangeRule::kWallpaperCode:
      return Above(at[0], check.limit) || (at[0] == check.limit && Above(at[1], kWallpaperLowLimit));
    case PcidRangeRule::kChannelIdCode:
      return Above(at[0], check.limit) ||
             (options.channelLowDigit && at[0] == check.limit && Above(at[1], kChannelIdLowLimit));
  }
  return true;
}

}  // namespace

const PcidRangeCheck* FailedPcidRangeCheck(const char* text, size_t base, uint8_t version,
                                          const PcidRangeOptions& options) {
  for (const PcidRangeCheck& check : kRangeChecks) {
    if (version < check.fromVersion) continue;
    if (check.item == FeatureId::kEStar && !options.eStar) continue;
    if (Fails(check, text + base + check.n, options)) return &check;
  }
  return nullptr;
}

}  // namespace nk
