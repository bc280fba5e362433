// The Channel ID Image Configuration codes 00h-1Fh and their names: one table that every
// tool formats into its own lists. The tools' fixed texts spell some names three ways; each
// row holds each of its spellings once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pit {

inline constexpr size_t kChannelIdCount = 0x20;

enum class ChannelSpelling : uint8_t {
  kSelection,   // the catalogue's selection lists
  kReadOut,     // the read-out lines by value (one name without its country)
  kTwoColumns,  // the two-column list (slashes, "Channel ID #1")
};

struct ChannelIdName {
  const char* name;       // as kSelection spells it
  const char* readOut;    // kReadOut's spelling where it differs; nullptr: name
  const char* twoColumn;  // kTwoColumns' spelling where it differs; nullptr: name
  bool blankAfter;        // the selection list's label ends with a blank
};

// By code.
inline constexpr ChannelIdName kChannelIdNames[kChannelIdCount] = {
    {"Generic BTO/CTO", nullptr, nullptr, true},
    {"ZN CTO", nullptr, nullptr, true},
    {"BBY", nullptr, nullptr, true},
    {"Wal-Mart", nullptr, nullptr, true},
    {"MTV/Youth Special Edition", nullptr, nullptr, true},
    {"Carphone Warehouse (UK)", "Carphone Warehouse", nullptr, true},
    {"Telecom Italia Mobil (Italy)", nullptr, "Telecom Italia mobil (Italy)", true},
    {"Telefonica (Spain(LA/Brazil))", nullptr, "Telefonica (Spain/LA/Brazil)", true},
    {"Vondafone (Pan European)", nullptr, nullptr, true},
    {"Orange (France, UK, Spain, NL,BG)", nullptr, "Orange (France/UK/Spain/NL/BG)", false},
    {"BBY Photo", nullptr, nullptr, true},
    {"Verizon", nullptr, nullptr, true},
    {"Radio Shack", nullptr, nullptr, true},
    {"T-Mobile", nullptr, nullptr, true},
    {"China Mobile", nullptr, nullptr, true},
    {"China Telecom", nullptr, nullptr, true},
    {"China Unicom", nullptr, nullptr, true},
    {"Beats Special Edition", nullptr, nullptr, true},
    {"APJ Telco", nullptr, nullptr, true},
    {"Vodafone Telco", nullptr, nullptr, true},
    {"Costco", nullptr, nullptr, true},
    {"Rossignol", nullptr, nullptr, true},
    {"Cycle Specific Channel ID#1", nullptr, "Cycle Specific Channel ID #1", false},
    {"Cycle Specific Channel ID#2", nullptr, "Cycle Specific Channel ID #2", false},
    {"Cycle Specific Channel ID#3", nullptr, "Cycle Specific Channel ID #3", false},
    {"Cycle Specific Channel ID#4", nullptr, "Cycle Specific Channel ID #4", false},
    {"Cycle Specific Channel ID#5", nullptr, "Cycle Specific Channel ID #5", false},
    {"Cycle Specific Channel ID#6", nullptr, "Cycle Specific Channel ID #6", false},
    {"Cycle Specific Channel ID#7", nullptr, "Cycle Specific Channel ID #7", false},
    {"Cycle Specific Channel ID#8", nullptr, "Cycle Specific Channel ID #8", false},
    {"Cycle Specific Channel ID#9", nullptr, "Cycle Specific Channel ID #9", false},
    {"Cycle Specific Channel ID#10", nullptr, "Cycle Specific Channel ID #10", false},
};

// The name of `code` as `spelling` spells it; nullptr past 1Fh.
constexpr const char* ChannelIdNameOf(size_t code, ChannelSpelling spelling) {
  if (code >= kChannelIdCount) return nullptr;
  const ChannelIdName& n = kChannelIdNames[code];
  const char* other = spelling == ChannelSpelling::kReadOut      ? n.readOut
                      : spelling == ChannelSpelling::kTwoColumns ? n.twoColumn
                                                                 : nullptr;
  return other != nullptr ? other : n.name;
}

}  // namespace pit
