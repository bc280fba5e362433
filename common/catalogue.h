// The product-information item catalogue shared by nk, PELM and lorq707: every identity
// string and feature item with its labels, storage form, lengths, accepted values, PELM
// command-line numbers and selection labels. Data only; the texts are defined once, in
// catalogue.cpp, and every tool prints them from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pit {

// A read-only view of a constant table: rows and their count, iterable with range-for.
template <class T>
struct Table {
  const T* rows = nullptr;
  size_t count = 0;

  constexpr const T* begin() const { return rows; }
  constexpr const T* end() const { return rows + count; }
  constexpr size_t size() const { return count; }
  constexpr bool empty() const { return count == 0; }
  constexpr const T& operator[](size_t i) const { return rows[i]; }
};

template <class T, size_t N>
constexpr Table<T> MakeTable(const T (&rows)[N]) {
  return Table<T>{rows, N};
}

using TextLines = Table<const char*>;

// How an item is kept.
enum class StorageForm : uint8_t {
  kText,              // printable ASCII 20h-7Eh, zero-padded, no terminator when full
  kHexText,           // "0"-"9", "A"-"F" (typed lower case is stored upper case)
  kUuid,              // 32-byte field: hex text or 16 raw bytes, by platform class
  kPcid,              // the PCID string (pcid.h)
  kOneCharacter,      // one ASCII digit or letter; the value is the character itself
  kTwoCharacterCode,  // two ASCII hex digits, high digit first
  kThreeCharacters,   // Platform Revision
  kVersion,           // PCID version, first two characters of the PCID
};

// Which string packs the feature items: the 25-character PCID or the 18-character DMI
// string of platform class 0.
enum class PcidForm : uint8_t { kPcid, kDmiString };

// Platform classes kept in bCheckPlatform.
inline constexpr uint8_t kPlatformClassCount = 5;
inline constexpr uint8_t kUnknownPlatformClass = 0xFF;

// ---------------------------------------------------------------------------------------
// Identity strings

enum class IdentityId : uint8_t {
  kSerialNumber,
  kNotebookModel,
  kGUIDNumber,
  kUUIDNumber,
  kSKUNumber,
  kCTOCode,
  kCTNumber,
  kPCID,
  kWLANID,
  kBluetoothID,
  kWarrantyStartDate,
  kMACAddress,
  kAssetTag,
};
inline constexpr size_t kIdentityItemCount = 13;

// Field lengths of the identity strings (characters, without terminator).
inline constexpr size_t kSerialNumberLength = 10;
inline constexpr size_t kNotebookModelLength = 32;
inline constexpr size_t kGUIDNumberLength = 16;
inline constexpr size_t kUUIDFieldLength = 32;
inline constexpr size_t kUUIDBinaryLength = 16;  // raw bytes of the binary form
inline constexpr size_t kSKUNumberLength = 13;   // editor maximum and the long stored copy
inline constexpr size_t kSKUNumberCommandLength = 12;  // command line and the short copy
inline constexpr size_t kCTOCodeLength = 3;
inline constexpr size_t kCTNumberLength = 14;
inline constexpr size_t kWLANIDLength = 18;
inline constexpr size_t kBluetoothIDLength = 18;
inline constexpr size_t kWarrantyStartDateLength = 8;
inline constexpr size_t kMACAddressLength = 12;
inline constexpr size_t kAssetTagLength = 20;

// PELM buffer sizes (bytes) of the identity strings.
inline constexpr size_t kSerialNumberBufferSize = 11;
inline constexpr size_t kNotebookModelBufferSize = 33;
inline constexpr size_t kGUIDNumberBufferSize = 17;
inline constexpr size_t kUUIDNumberBufferSize = 33;
inline constexpr size_t kSKUNumberBufferSize = 14;
inline constexpr size_t kCTOCodeBufferSize = 4;
inline constexpr size_t kCTNumberBufferSize = 20;
inline constexpr size_t kPCIDBufferSize = 26;
inline constexpr size_t kWLANIDBufferSize = 20;
inline constexpr size_t kBluetoothIDBufferSize = 20;
inline constexpr size_t kWarrantyStartDateBufferSize = 9;

struct IdentityItem {
  IdentityId id;
  const char* name;
  const char* menuEntry;    // PELM Basic Menu entry; nullptr when PELM has none
  const char* screenLabel;  // item screen label, or the command-line read line; may be null
  StorageForm form;
  uint8_t minLength;        // equal to maxLength when the length is exact
  uint8_t maxLength;        // editor maximum
  uint8_t commandMaxLength; // command-line maximum (differs for the SKU Number)
  uint8_t bufferSize;       // PELM old/new buffer bytes; 0 when PELM holds none
  uint8_t pelmItem;         // /T:1 /I:n; 0 when none
  TextLines infoLines;      // the lines of the item screen below the label
};

// ---------------------------------------------------------------------------------------
// Feature items

enum class FeatureId : uint8_t {
  kPCIDVersion,
  kPlatformRevision,
  kKeyboardType,
  kChannelIDImage,
  kOSSKU,
  kZoomdeckMode,
  kWallPaper,
  kBurningSWVersion,
  kWWANUNDP,
  kWWANConfig,
  kGPSConfig,
  kLumaplexConfig,
  kODDConfig,
  kWIN7Config,
  kImageIDConfig,
  kEStar,
  kImageDebugMode,
};
inline constexpr size_t kFeatureItemCount = 17;

inline constexpr size_t kPlatformRevisionLength = 3;
inline constexpr size_t kPlatformRevisionBufferSize = 4;

struct SelectionLabel {
  const char* code;  // the value as typed: "0", "1F", "100"
  const char* text;  // the line shown on the selection screen
};

// One page of a selection list; pageEnd is the closing line (" <PgDn> Next page"), or
// nullptr for lists of one page.
struct LabelPage {
  Table<SelectionLabel> labels;
  const char* pageEnd;
};

// Accepted values of a two-character code, by value (high digit x 16 + low digit).
struct CodeRange {
  uint8_t low;
  uint8_t high;
};

struct FeatureItem {
  FeatureId id;
  const char* name;
  const char* menuEntry;    // PELM Advance Menu entry; nullptr when none
  const char* screenLabel;  // item screen label; nullptr when PELM has no screen
  StorageForm form;
  const char* values;       // one-character items: the accepted characters, in order
  Table<CodeRange> codes;   // two-character codes: the accepted values
  uint8_t pcidMax;          // two-character codes: highest value the PCID check passes
  uint8_t dmiMax;           // two-character codes: highest value in the DMI string form
  uint8_t pelmItem;         // /T:2 /I:n; 0 when none
  TextLines leadLines;      // lines between the label and the heading
  const char* heading;      // " Selection:" and its variants; nullptr when none
  Table<LabelPage> pages;   // selection labels (ODD: classes 2-4, see SelectionPages)
  TextLines notes;          // note/description lines after the labels
};

// ---------------------------------------------------------------------------------------
// The tables

extern const Table<IdentityItem> kIdentityItems;  // in IdentityId order
extern const Table<FeatureItem> kFeatureItems;    // in FeatureId order

// Platform Revision values accepted in each form, in catalogue order.
extern const TextLines kPcidPlatformRevisions;
extern const TextLines kDmiPlatformRevisions;

// Example notebook model names of the Notebook Model screen.
extern const TextLines kNotebookModelExamples;

// The version of the DMI string form ("02"); PcidVersionForClass gives the others.
extern const char kDmiStringVersion[];

// Shared screen texts and the messages of the PCID and DMI string checks.
extern const char kStringLengthFormat[];      // " STRING LENGTH         : %d"
extern const char kPressAnyKeyToReturn[];     // follows every check message
extern const char kDataFormatError[];
extern const char kPcidInvalidMessage[];      // " The input PCID is invalid !!!"
extern const char kPcidPlatformError[];
extern const char kPcidKeyboardError[];
extern const char kPcidChannelIdError[];
extern const char kPcidOsSkuError[];
extern const char kPcidZoomdeckError[];
extern const char kPcidWallPaperError[];
extern const char kPcidBurningError[];
extern const char kPcidWwanUndpError[];
extern const char kPcidWwanAntennaError[];
extern const char kPcidGpsError[];
extern const char kPcidLumaplexError[];
extern const char kPcidOddError[];
extern const char kPcidWin7Error[];
extern const char kPcidChecksumError[];

// ---------------------------------------------------------------------------------------
// Lookups

const IdentityItem& Identity(IdentityId id);
const FeatureItem& Feature(FeatureId id);

// PELM command-line items: /T:1 /I:n and /T:2 /I:n; nullptr for an unknown number.
const IdentityItem* IdentityByPelmItem(int n);
const FeatureItem* FeatureByPelmItem(int n);

// Whether a one-character item accepts c (compared as a character).
bool CharacterAccepted(const FeatureItem& item, char c);

// Whether a two-character code accepts hi, lo (by hex digit value, so "0G" counts as 16),
// within the catalogue's values and the form's maximum.
bool CodeAccepted(const FeatureItem& item, char hi, char lo, PcidForm form);

// Whether the three characters at `revision` are a Platform Revision of the form.
bool PlatformRevisionAccepted(const char* revision, PcidForm form);

// The PCID version written on a platform class ("02" ... "05"); nullptr for another class.
const char* PcidVersionForClass(uint8_t platformClass);

// The form of the PCID on a platform class: DMI string on class 0, PCID otherwise.
PcidForm PcidFormForClass(uint8_t platformClass);

// Whether the UUID of a platform class is 16 raw bytes (classes 1, 2, 4) rather than text.
bool UuidIsBinary(uint8_t platformClass);

// The selection pages of an item on a platform class (ODD has two label sets).
Table<LabelPage> SelectionPages(const FeatureItem& item, uint8_t platformClass);

// The selection label of `code` on a platform class; nullptr when the code has none.
const SelectionLabel* FindSelectionLabel(const FeatureItem& item, const char* code,
                                         uint8_t platformClass);

}  // namespace pit
