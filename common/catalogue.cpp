/*
 * Holds the identity and feature items as constant tables, with their names, length limits,
 * accepted values and screen texts, and answers look-ups on them. A feature row leads to pages of
 * labels, and each label pairs a value with its text. Identity() and Feature() index the rows by
 * id, which the static asserts on count and order make valid. Acceptance and labelling are
 * separate: CharacterAccepted and CodeAccepted read the values and ranges, FindSelectionLabel
 * reads the pages, so a new value has to be entered in both. The data has static storage, so
 * returned pointers and references stay valid throughout the program.
 */
#include "common/catalogue.h"

#include "common/channel_ids.h"
#include "common/hex.h"
#include "common/text.h"

namespace pit {

// ---------------------------------------------------------------------------------------
// Texts used by more than one item or by the PCID checks

constexpr char kSelectionHeading[] = " Selection:";
// These shared texts stand outside the unnamed namespace, but constexpr still gives them internal
// linkage unless an earlier declaration says extern.
constexpr char kExampleHeading[] = " Example :";
constexpr char kNextPage[] = " <PgDn> Next page";
constexpr char kPreviousPage[] = " <PgUp> Previous page";
constexpr char kLumaplexFrom3C08[] = " Lumaplex is supported from 3C08 platforms. ";
// The second screen line of a note too long for one row; kBurningNotes uses it twice, after value
// 1 and after value 2.
constexpr char kDeviceContinuation[] = "     device) ";

// A printf-style format, unlike the finished texts around it: the %d has to be filled in before it
// is shown. It is also the one screen line of the PCID row.
constexpr char kStringLengthFormat[] = " STRING LENGTH         : %d";
constexpr char kPressAnyKeyToReturn[] = "Please press any key to return";
constexpr char kDataFormatError[] = " Data format error !!! Please press any key to return";
constexpr char kPcidInvalidMessage[] = " The input PCID is invalid !!!";
constexpr char kPcidPlatformError[] = " SPID Platform format error !!!";
constexpr char kPcidKeyboardError[] = " SPID Keyboard format error !!!";
constexpr char kPcidChannelIdError[] = " SPID ChannelID format error !!!";
constexpr char kPcidOsSkuError[] = " SPID OS SKU format error !!!";
constexpr char kPcidZoomdeckError[] = " SPID Zoomdeck format error !!!";
constexpr char kPcidWallPaperError[] = " SPID Wall Paper format error !!!";
constexpr char kPcidBurningError[] = " SPID Data Burning format error !!!";
constexpr char kPcidWwanUndpError[] = " SPID WWAN UNDP format error !!!";
constexpr char kPcidWwanAntennaError[] = " SPID WWAN Antenna format error !!!";
constexpr char kPcidGpsError[] = " SPID GPS format error !!!";
constexpr char kPcidLumaplexError[] = " SPID Lumaplex format error !!!";
constexpr char kPcidOddError[] = " SPID ODD format error !!!";
constexpr char kPcidWin7Error[] = " SPID Win 7 format error !!!";
constexpr char kPcidChecksumError[] = " SPID Checksum format error !!!";

namespace {

// ---------------------------------------------------------------------------------------
// Identity strings

constexpr const char* kSerialNumberInfo[] = {" STRING LENGTH         : 10"};

// Rows 2-5 are the example model names (invented names of this suite's own).
constexpr const char* kNotebookModelInfo[] = {
    " STRING LENGTH (Max.)  : 32",
    kExampleHeading,
    " Corvane 14 Notebook PC",
    " Corvane 15t Notebook PC",
    " Stellio 210 Mini",
    " Tessaro 6450b",
};
// Index of the first model name in kNotebookModelInfo, after the length line and the heading.
// kNotebookModelExamples starts here, so a line added above the names must raise this number too.
constexpr size_t kNotebookModelExampleFirst = 2;

constexpr const char* kUUIDNumberInfo[] = {
    " STRING LENGTH         : 32",
    kSelectionHeading,
    " [1] Generate UUID",
};

// The first line is broken over three rows, so these are six screen lines and not six separate
// facts. The row for this item keeps the screen's maximum and the command line's maximum as two
// different constants.
constexpr const char* kSKUNumberInfo[] = {
    " STRING LENGTH (Max.)  : 11 (1C09 prior) or",
    "                       : 12 (1C09 new platforms or later new ",
    "                             platforms)",
    " Example:",
    " For BTO: MR905KT#XQL (Localization code is included)",
    " For CTO: PZ318QW (Localization code is not included)",
};

constexpr const char* kCTOCodeInfo[] = {
    " Description:",
    " It is only used to add the localization code on CTO system. ",
    " For BTO systems, leave it as blank. ",
    " Example: QXL, QXM. ",
};

// The letters of the format add up to the stated length: 1 + 4 + 2 + 2 + 2 + 3 = 14. A change to
// one part has to keep the length line, the format line and the legend in step.
constexpr const char* kCTNumberInfo[] = {
    " STRING LENGTH         : 14 ",
    " Format: CAAAARRSSWWXXX ",
    " C = commodity code ",
    " AAAA = assembly code ",
    " RR = revision level ",
    " SS = supplier/site of manufacture ",
    " WW = week of manufacture ",
    " XXX = unique sequence identifier ",
};

// The row for PCID shows this line with its %d still in place; the lengths in that row are 25.
constexpr const char* kPCIDInfo[] = {kStringLengthFormat};

constexpr TextLines kNoLines{};

// Narrows a length to the one byte a row stores. The cast hides an overflow from the compiler (256
// would become 0), so a length constant passed here must not exceed 255.
constexpr uint8_t U8(size_t v) { return static_cast<uint8_t>(v); }

// Fields: id, name, form, minimum and maximum length, command-line maximum, screen lines.
constexpr IdentityItem kIdentityRows[] = {
    {IdentityId::kSerialNumber, "Serial Number", StorageForm::kText, U8(kSerialNumberLength),
     U8(kSerialNumberLength), U8(kSerialNumberLength), MakeTable(kSerialNumberInfo)},
    {IdentityId::kNotebookModel, "Notebook Model", StorageForm::kText, 0,
     U8(kNotebookModelLength), U8(kNotebookModelLength), MakeTable(kNotebookModelInfo)},
    {IdentityId::kGUIDNumber, "GUID Number", StorageForm::kText, U8(kGUIDNumberLength),
     U8(kGUIDNumberLength), U8(kGUIDNumberLength), kNoLines},
    {IdentityId::kUUIDNumber, "UUID Number", StorageForm::kUuid, U8(kUUIDFieldLength),
     U8(kUUIDFieldLength), U8(kUUIDFieldLength), MakeTable(kUUIDNumberInfo)},
    {IdentityId::kSKUNumber, "SKU Number", StorageForm::kText, 0, U8(kSKUNumberLength),
     U8(kSKUNumberCommandLength), MakeTable(kSKUNumberInfo)},
    {IdentityId::kCTOCode, "CTO Localization Code", StorageForm::kText, U8(kCTOCodeLength),
     U8(kCTOCodeLength), U8(kCTOCodeLength), MakeTable(kCTOCodeInfo)},
    {IdentityId::kCTNumber, "System Board CT Number", StorageForm::kText, 0,
     U8(kCTNumberLength), U8(kCTNumberLength), MakeTable(kCTNumberInfo)},
    {IdentityId::kPCID, "PCID", StorageForm::kPcid, 25, 25, 25, MakeTable(kPCIDInfo)},
    {IdentityId::kWLANID, "WLAN FCC ID", StorageForm::kText, 0, U8(kWLANIDLength),
     U8(kWLANIDLength), kNoLines},
    {IdentityId::kBluetoothID, "Bluetooth FCC ID", StorageForm::kText, 0,
     U8(kBluetoothIDLength), U8(kBluetoothIDLength), kNoLines},
    {IdentityId::kWarrantyStartDate, "Warranty Start Date", StorageForm::kText,
     U8(kWarrantyStartDateLength), U8(kWarrantyStartDateLength), U8(kWarrantyStartDateLength),
     kNoLines},
    {IdentityId::kMACAddress, "MAC Address", StorageForm::kHexText, U8(kMACAddressLength),
     U8(kMACAddressLength), U8(kMACAddressLength), kNoLines},
    {IdentityId::kAssetTag, "Asset Tag", StorageForm::kText, 0, U8(kAssetTagLength),
     U8(kAssetTagLength), kNoLines},
};
// Catches an id added without its row, or a row without its id. The order of the rows is checked
// further down by InIdOrder.
static_assert(sizeof(kIdentityRows) / sizeof(kIdentityRows[0]) == kIdentityItemCount);

// ---------------------------------------------------------------------------------------
// Selection labels

constexpr char kRevision100[] = "100";
// The revision codes have names of their own so that a list of revisions can share the text with
// the labels below. RevisionIn compares characters, not addresses, so a list need not use these
// very constants.
constexpr char kRevision10A[] = "10A";
constexpr char kRevision110[] = "110";
constexpr char kRevision11B[] = "11B";
constexpr char kRevision200[] = "200";
constexpr char kRevision210[] = "210";
constexpr char kRevision300[] = "300";


constexpr const char* kPlatformRevisionLead[] = {" STRING LENGTH         : 3"};
// These labels only describe revisions. The item has neither values nor codes, so what is accepted
// comes from the list a caller hands to RevisionIn.
constexpr SelectionLabel kPlatformRevisionLabels[] = {
    {kRevision100, " 100 - Revision 1.0"}, {kRevision10A, " 10A - Revision 1.0a"},
    {kRevision110, " 110 - Revision 1.1"}, {kRevision11B, " 11B - Revision 1.1b"},
    {kRevision200, " 200 - Revision 2.0"}, {kRevision210, " 210 - Revision 2.1"},
    {kRevision300, " 300 - Revision 3.0"},
};

// In this and the following one-character lists, the codes must agree with the values string of
// the item's row, here "01". A label without its character there would be shown but refused by
// CharacterAccepted.
constexpr SelectionLabel kKeyboardTypeLabels[] = {
    {"0", " [0] Non-Japanese Keyboard"},
    {"1", " [1] Japanese Keyboard"},
};

constexpr SelectionLabel kOSSKULabels[] = {
    {"0", " [0] System is shipped with Non-Windows Vista OS "},
    {"1", " [1] System is shipped with Windows Vista "},
    {"2", " [2] System is shipped with Windows 7 "},
};

// The codes jump from 0 to 3 on purpose of the format: the row's values are "0345", so 1 and 2
// have no label and are refused.
constexpr SelectionLabel kZoomdeckLabels[] = {
    {"0", " [0] Install MVSO "},
    {"3", " [3] Install MVSO and ZD4W "},
    {"4", " [4] Lumaplex without Instant On "},
    {"5", " [5] Lumaplex with Instant On "},
};
// Option F is named in plain text, so nothing in the tables keeps this note in step if the options
// are renumbered.
constexpr const char* kZoomdeckNotes[] = {
    " Note:",
    " Value 1 and 2 are not available for the platforms after 1C07. ",
    " If the value is 4 and 5, it is necessary to Set Option F, ",
    " Lumaplx Edition Configuration. ",
    kLumaplexFrom3C08,
};

// Value 3 is a placeholder in name only: the row's values are "0123", so it is accepted like the
// others.
constexpr SelectionLabel kBurningLabels[] = {
    {"0", " [0] Free Version "},
    {"1", " [1] Main Stream Version "},
    {"2", " [2] High-End Version "},
    {"3", " [3] TBD "},
};
constexpr const char* kBurningNotes[] = {
    " Description: ",
    " 0 = Free Version (Essential;system supports Combo ODD) ",
    " 1 = Main Stream Version (Deluxe; system supports DVD writer ",
    kDeviceContinuation,
    " 2 = High-End Version (Premium; system supports HD DVD/BD ",
    kDeviceContinuation,
};

constexpr SelectionLabel kWWANUNDPLabels[] = {
    {"0", " [0] No Carrier Preferrence "},
    {"1", " [1] Carrier/Carrier Group 1 (Verizon) "},
    {"2", " [2] Carrier/Carrier Group 2 (AT&T) "},
    {"3", " [3] Carrier/Carrier Group 3 (Sprint) "},
    {"4", " [4] Carrier/Carrier Group 4 (Verizon, Sprint and AT&T) "},
};

constexpr SelectionLabel kWWANConfigLabels[] = {
    {"0", " [0] WWAN Internal Antenna does not exist on the platform "},
    {"1", " [1] WWAN Internal Antenna is on the platform "},
};

constexpr SelectionLabel kGPSConfigLabels[] = {
    {"0", " [0] GPS Capable Antenna does not exist on the platform "},
    {"1", " [1] GPS Capable Antenna is on the platform "},
};

constexpr SelectionLabel kLumaplexLabels[] = {
    {"0", " [0] Lumaplex "},
    {"1", " [1] Lumaplex Premium "},
    {"2", " [2] Lumaplex Life "},
};
// The condition repeats the split in kZoomdeckLabels, where 4 and 5 are the two Lumaplex modes. It
// is advice on the screen; CharacterAccepted looks at one item at a time and does not enforce it.
constexpr const char* kLumaplexNotes[] = {
    " Note: ",
    kLumaplexFrom3C08,
    " This option is meaningful when Zoomdeck Mode, ",
    " Option 8, is set to 4 or 5. ",
    " If Zoomdeck Mode is set to 0 or 3, ",
    " the Lumaplex Edition Configuration is ignored. ",
};

// ODD rows 1 to 6 are shared by both label sets.
constexpr SelectionLabel kOdd1{"1", " [1] System bundled with external Etchlabel DVD "};
constexpr SelectionLabel kOdd2{"2", " [2] System bundled with external Etchlabel BD "};
constexpr SelectionLabel kOdd3{"3", " [3] System without ODD "};
constexpr SelectionLabel kOdd4{"4", " [4] System bundled with external non-Etchlabel DVD "};
constexpr SelectionLabel kOdd5{"5", " [5] System bundled with external non-Etchlabel BD "};
// Only the seven-row set contains this label. With the six-row set, "6" passes CharacterAccepted,
// because the row's values are "0123456", yet FindSelectionLabel returns null for it, so a caller
// must cope with an accepted value that has no label.
constexpr SelectionLabel kOdd6{"6", " [6] System with internal non-Etchlabel ODD (DVD/BD) "};
// Platform classes 2, 3 and 4: seven rows.
constexpr SelectionLabel kOddEtchlabelLabels[] = {
    {"0", " [0] System with Internal Etchlabel ODD (DVD/BD) "},
    kOdd1, kOdd2, kOdd3, kOdd4, kOdd5, kOdd6,
};
// Platform classes 0 and 1: six rows. Value "6" is still accepted there.
constexpr SelectionLabel kOddPlainLabels[] = {
    {"0", " [0] System with Internal ODD (DVD/BD) "},
    kOdd1, kOdd2, kOdd3, kOdd4, kOdd5,
};

constexpr SelectionLabel kWIN7Labels[] = {
    {"0", " [0] Starter "},      {"1", " [1] Home Basic "}, {"2", " [2] Home Premium "},
    {"3", " [3] Professional "}, {"4", " [4] Ultimate "},
};

constexpr SelectionLabel kImageIDLabels[] = {
    {"0", " [0] Standard Image "},
    {"1", " [1] SMB Image "},
    {"2", " [2] WiMax Image "},
    {"3", " [3] Beats "},
};

constexpr SelectionLabel kEStarLabels[] = {
    {"0", " [0] No e-Star logo "},
    {"1", " [1] Has e-Star logo in MFU of Start menu "},
};

// The Channel ID selection labels: "[" code "] " and the name, with the blank after it where
// the list has one, formatted from the Channel ID table when the tools are built. The texts
// stand one after the other, each with its terminator; the codes likewise.
constexpr size_t kChannelLabelPrefix = 5;  // "[00] "
// Codes are stored at this fixed stride, so the code for entry n starts at n * 3; the texts differ
// in length and need ChannelLabelStart instead.
constexpr size_t kChannelCodeSize = 3;     // "00" and the terminator

// Bytes one label takes, terminator included. A four-letter name with a blank after it needs 5 + 4
// + 1 + 1 = 11. This must count exactly what FormatChannelLabels writes, because the next label
// starts right behind.
constexpr size_t ChannelLabelSize(size_t code) {
  const ChannelIdName& n = kChannelIdNames[code];
  return kChannelLabelPrefix + Length(n.name) + (n.blankAfter ? 1 : 0) + 1;
}
// Adds up the sizes of all labels before this one, so label 0 starts at 0. Given kChannelIdCount,
// one past the last code, it yields the size of the whole text block, which is how the array below
// gets its length.
constexpr size_t ChannelLabelStart(size_t code) {
  size_t start = 0;
  for (size_t c = 0; c < code; ++c) start += ChannelLabelSize(c);
  return start;
}

// Both blocks live in one object so that a single constexpr function can fill and return them. The
// labels hold pointers into it, so it needs static storage.
struct ChannelLabelTexts {
  char codes[kChannelIdCount * kChannelCodeSize];
  char texts[ChannelLabelStart(kChannelIdCount)];
};

// Writes each code and its label text at the places the size functions reserve. It runs during
// compilation, where a write outside either array is a compile error and not a silent overrun.
constexpr ChannelLabelTexts FormatChannelLabels() {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // The zero fill supplies the terminators: the loop below writes only visible characters and
  // leaves the last byte of each code and each text untouched.
  ChannelLabelTexts t{};
  for (size_t code = 0; code < kChannelIdCount; ++code) {
    char* c = t.codes + code * kChannelCodeSize;
    // High digit first: code 1Ch gives '1' from the shift and 'C' from the mask. Two digits
    // suffice for codes up to FFh.
    c[0] = kDigits[code >> 4];
    c[1] = kDigits[code & 0x0F];
    char* text = t.texts + ChannelLabelStart(code);
    size_t n = 0;
    text[n++] = '[';
    // Reuses the digits just stored, so the code shown in brackets cannot differ from the value
    // the label stands for.
    text[n++] = c[0];
    text[n++] = c[1];
    text[n++] = ']';
    text[n++] = ' ';
    for (const char* p = kChannelIdNames[code].name; *p != '\0'; ++p) text[n++] = *p;
    // This test must match the one in ChannelLabelSize. If only one of them changed, the
    // terminator or the start of the next label would be off by a byte.
    if (kChannelIdNames[code].blankAfter) text[n++] = ' ';
  }
  return t;
}
// Named, and not a temporary, because the label pages keep addresses inside it; constexpr allows
// such addresses only for objects with static storage.
constexpr ChannelLabelTexts kChannelLabelTexts = FormatChannelLabels();

// Wraps the array because a function cannot return a bare one; MakeTable is then given the labels
// member.
template <size_t Count>
struct ChannelLabels {
  SelectionLabel labels[Count];
};
// Builds one screen page of labels, for Count codes starting at First. Each entry points into
// kChannelLabelTexts and copies no text.
template <size_t First, size_t Count>
constexpr ChannelLabels<Count> ChannelLabelRun() {
  // Stops a page from running past the name table, which would make its labels point outside the
  // text blocks.
  static_assert(First + Count <= kChannelIdCount);
  ChannelLabels<Count> run{};
  for (size_t i = 0; i < Count; ++i)
    run.labels[i] = {kChannelLabelTexts.codes + (First + i) * kChannelCodeSize,
                     kChannelLabelTexts.texts + ChannelLabelStart(First + i)};
  return run;
}
// Page 1 takes codes 00h to 1Bh, 28 rows, and page 2 takes the rest. As the second count is
// derived from the total, moving this split neither loses nor repeats a code.
constexpr size_t kChannelIdPage2First = 0x1C;
constexpr auto kChannelIDPage1 = ChannelLabelRun<0, kChannelIdPage2First>();
constexpr auto kChannelIDPage2 = ChannelLabelRun<kChannelIdPage2First, kChannelIdCount - kChannelIdPage2First>();

// Wall Paper designs. Apart from the default, the names are this suite's own invention.
constexpr SelectionLabel kWallPaperPage1[] = {
    {"00", " [00] Default"},
    {"0C", " [0C] Morning Mist"},
    {"0D", " [0D] Blue Horizon"},
    {"0E", " [0E] Amber Dunes"},
    {"0F", " [0F] Silver Rain"},
    {"10", " [10] Ocean Breeze"},
    {"11", " [11] Autumn Canopy"},
    {"12", " [12] Starlit Sky"},
    {"13", " [13] Crimson Wave"},
    {"14", " [14] Green Meadow"},
    {"15", " [15] Desert Sunset"},
    {"16", " [16] Frozen Lake"},
    {"17", " [17] Golden Field"},
    {"18", " [18] Night Harbor"},
    {"19", " [19] Coral Reef"},
    {"1A", " [1A] Misty Forest"},
    {"1B", " [1B] Violet Dusk"},
    {"1C", " [1C] Pebble Shore"},
    {"1D", " [1D] Paper Lanterns"},
    {"1E", " [1E] Spring Blossom"},
    {"1F", " [1F] Copper Canyon"},
    {"20", " [20] Mountain Dawn"},
    {"21", " [21] Ripple Glass"},
    {"22", " [22] Midnight Lines"},
    {"23", " [23] Summer Drizzle"},
    {"24", " [24] Quiet Valley"},
    {"25", " [25] Orange Grove"},
    {"26", " [26] Light Trails"},
};
// Carries straight on from 26h on the page before and, like it, holds 28 rows: 42h - 27h + 1. Page
// 1 reaches 28 with 00h and the 27 codes 0Ch to 26h.
constexpr SelectionLabel kWallPaperPage2[] = {
    {"27", " [27] Polar Glow"},
    {"28", " [28] Sand Ribbons"},
    {"29", " [29] Emerald Bay"},
    {"2A", " [2A] Winter Pines"},
    {"2B", " [2B] Soft Petals"},
    {"2C", " [2C] Stone Garden"},
    {"2D", " [2D] Sky Lanterns"},
    {"2E", " [2E] Red Horizon"},
    {"2F", " [2F] Cloud Drift"},
    {"30", " [30] Wave Pattern"},
    {"31", " [31] Bamboo Grove"},
    {"32", " [32] Lavender Field"},
    {"33", " [33] Sunlit Path"},
    {"34", " [34] Street Glow"},
    {"35", " [35] River Stones"},
    {"36", " [36] Twilight Bloom"},
    {"37", " [37] Ice Crystals"},
    {"38", " [38] Wheat Field"},
    {"39", " [39] Deep Current"},
    {"3A", " [3A] Rolling Hills"},
    {"3B", " [3B] Sea Glass"},
    {"3C", " [3C] Fern Canopy"},
    {"3D", " [3D] Ember Glow"},
    {"3E", " [3E] Tidal Pools"},
    {"3F", " [3F] Silk Threads"},
    {"40", " [40] Snow Ridge"},
    {"41", " [41] Sunrise Bands"},
    {"42", " [42] Meadow Lights"},
};
// Ends at 49h, the upper bound in kWallPaperCodes. A design added here is refused by CodeAccepted
// until that range grows as well.
constexpr SelectionLabel kWallPaperPage3[] = {
    {"43", " [43] Marble Swirl"}, {"44", " [44] Rain Forest"},  {"45", " [45] Aurora Veil"},
    {"46", " [46] Blue Mosaic"},  {"47", " [47] Lotus Pond"},   {"48", " [48] Dune Shadows"},
    {"49", " [49] Evening Calm"},
};
// Designs past the catalogue's code range, for the lists that go up to 4Ch.
constexpr SelectionLabel kWallPaperWiderDesigns[] = {
    {"4A", " [4A] Harbor Lights"}, {"4B", " [4B] Granite Peaks"}, {"4C", " [4C] Moonlit Dunes"},
};

// One-page lists have no page-end line.
#define PIT_ONE_PAGE(labels) \
  constexpr LabelPage labels##Pages[] = {{MakeTable(labels), nullptr}};
// The macro pastes "Pages" onto the name, so this line defines kPlatformRevisionLabelsPages, the
// name the item's row refers to. A search for that full name will not find its definition.
PIT_ONE_PAGE(kPlatformRevisionLabels)
PIT_ONE_PAGE(kKeyboardTypeLabels)
PIT_ONE_PAGE(kOSSKULabels)
PIT_ONE_PAGE(kZoomdeckLabels)
PIT_ONE_PAGE(kBurningLabels)
PIT_ONE_PAGE(kWWANUNDPLabels)
PIT_ONE_PAGE(kWWANConfigLabels)
PIT_ONE_PAGE(kGPSConfigLabels)
PIT_ONE_PAGE(kLumaplexLabels)
PIT_ONE_PAGE(kOddEtchlabelLabels)
PIT_ONE_PAGE(kOddPlainLabels)
PIT_ONE_PAGE(kWIN7Labels)
PIT_ONE_PAGE(kImageIDLabels)
PIT_ONE_PAGE(kEStarLabels)
#undef PIT_ONE_PAGE

constexpr LabelPage kChannelIDPages[] = {
    {MakeTable(kChannelIDPage1.labels), kNextPage},
    {MakeTable(kChannelIDPage2.labels), kPreviousPage},
};
// Every Wall Paper page, the last included, ends with the next-page line.
constexpr LabelPage kWallPaperPages[] = {
    {MakeTable(kWallPaperPage1), kNextPage},
    {MakeTable(kWallPaperPage2), kNextPage},
    {MakeTable(kWallPaperPage3), kNextPage},
};

// Written out apart from kChannelIdCount, which sizes the labels; nothing here checks one against
// the other, so a longer name table calls for a look at this range too.
constexpr CodeRange kChannelIDCodes[] = {{0x00, 0x1F}};
// Two ranges, both inclusive, because 01h to 0Bh are not designs: 00h passes alone, 0Ch and 49h
// pass, 0Bh and 4Ah do not. The three label pages cover the same codes.
constexpr CodeRange kWallPaperCodes[] = {{0x00, 0x00}, {0x0C, 0x49}};

// An item with this empty table has no acceptable two-character code, so CodeAccepted returns
// false for it whatever the characters.
constexpr Table<CodeRange> kNoCodes{};
// With no pages FindSelectionLabel has nothing to search and returns null, as for PCID Version and
// Image Debug Mode.
constexpr Table<LabelPage> kNoPages{};

// Fields: id, name, form, values, codes, lead lines, heading, pages, notes.
constexpr FeatureItem kFeatureRows[] = {
    {FeatureId::kPCIDVersion, "PCID Version", StorageForm::kVersion, nullptr, kNoCodes,
     kNoLines, nullptr, kNoPages, kNoLines},
    {FeatureId::kPlatformRevision, "Platform Revision", StorageForm::kThreeCharacters, nullptr,
     kNoCodes, MakeTable(kPlatformRevisionLead), kExampleHeading,
     MakeTable(kPlatformRevisionLabelsPages), kNoLines},
    {FeatureId::kKeyboardType, "Keyboard Type", StorageForm::kOneCharacter, "01", kNoCodes,
     kNoLines, kSelectionHeading, MakeTable(kKeyboardTypeLabelsPages), kNoLines},
    {FeatureId::kChannelIDImage, "Channel ID Image Configuration",
     StorageForm::kTwoCharacterCode, nullptr, MakeTable(kChannelIDCodes), kNoLines,
     "Selection:", MakeTable(kChannelIDPages), kNoLines},
    {FeatureId::kOSSKU, "OS SKU", StorageForm::kOneCharacter, "012", kNoCodes, kNoLines,
     kSelectionHeading, MakeTable(kOSSKULabelsPages), kNoLines},
    {FeatureId::kZoomdeckMode, "Zoomdeck Mode", StorageForm::kOneCharacter, "0345", kNoCodes,
     kNoLines, kSelectionHeading, MakeTable(kZoomdeckLabelsPages), MakeTable(kZoomdeckNotes)},
    {FeatureId::kWallPaper, "Wall Paper", StorageForm::kTwoCharacterCode, nullptr,
     MakeTable(kWallPaperCodes), kNoLines, kSelectionHeading, MakeTable(kWallPaperPages),
     kNoLines},
    {FeatureId::kBurningSWVersion, "Data Burning SW Version", StorageForm::kOneCharacter,
     "0123", kNoCodes, kNoLines, kSelectionHeading, MakeTable(kBurningLabelsPages),
     MakeTable(kBurningNotes)},
    {FeatureId::kWWANUNDP, "WWAN Preferred Carrier for UNDP", StorageForm::kOneCharacter,
     "01234", kNoCodes, kNoLines, kSelectionHeading, MakeTable(kWWANUNDPLabelsPages), kNoLines},
    {FeatureId::kWWANConfig, "WWAN Internal Antenna Configuration", StorageForm::kOneCharacter,
     "01", kNoCodes, kNoLines, kSelectionHeading, MakeTable(kWWANConfigLabelsPages), kNoLines},
    {FeatureId::kGPSConfig, "GPS Capable Antenna Configuration", StorageForm::kOneCharacter,
     "01", kNoCodes, kNoLines, kSelectionHeading, MakeTable(kGPSConfigLabelsPages), kNoLines},
    {FeatureId::kLumaplexConfig, "Lumaplex Edition Configuration", StorageForm::kOneCharacter,
     "012", kNoCodes, kNoLines, kSelectionHeading, MakeTable(kLumaplexLabelsPages),
     MakeTable(kLumaplexNotes)},
    {FeatureId::kODDConfig, "ODD Configuration", StorageForm::kOneCharacter, "0123456",
     kNoCodes, kNoLines, " Example: ", MakeTable(kOddEtchlabelLabelsPages), kNoLines},
    {FeatureId::kWIN7Config, "Win 7 Configuration", StorageForm::kOneCharacter, "01234",
     kNoCodes, kNoLines, kSelectionHeading, MakeTable(kWIN7LabelsPages), kNoLines},
    {FeatureId::kImageIDConfig, "Image ID", StorageForm::kOneCharacter, "0123", kNoCodes,
     kNoLines, kSelectionHeading, MakeTable(kImageIDLabelsPages), kNoLines},
    {FeatureId::kEStar, "e-Star Logo", StorageForm::kOneCharacter, "01", kNoCodes, kNoLines,
     kSelectionHeading, MakeTable(kEStarLabelsPages), kNoLines},
    // 0: shipping image, 1: test image.
    {FeatureId::kImageDebugMode, "Image Debug Mode", StorageForm::kOneCharacter, "01",
     kNoCodes, kNoLines, nullptr, kNoPages, kNoLines},
};
// Checks the number of rows only; two rows in the wrong order would pass here and are caught by
// InIdOrder.
static_assert(sizeof(kFeatureRows) / sizeof(kFeatureRows[0]) == kFeatureItemCount);

// True when the row at each index carries the id of that same number. It is constexpr so that the
// asserts below can run it during compilation, and it takes the array by reference to learn N.
template <class Row, size_t N>
constexpr bool InIdOrder(const Row (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (static_cast<size_t>(rows[i].id) != i) return false;
  }
  return true;
}
// Identity() and Feature() use an id as an index without looking at the row's own id. A misplaced
// row would otherwise give one item the limits and texts of another.
static_assert(InIdOrder(kIdentityRows), "identity rows must follow IdentityId");
static_assert(InIdOrder(kFeatureRows), "feature rows must follow FeatureId");

}  // namespace

// The rows themselves stay private to this unit; other code walks them through these tables, in id
// order.
const Table<IdentityItem> kIdentityItems = MakeTable(kIdentityRows);
const Table<FeatureItem> kFeatureItems = MakeTable(kFeatureRows);
const TextLines kNotebookModelExamples{kNotebookModelInfo + kNotebookModelExampleFirst,
                                       sizeof(kNotebookModelInfo) / sizeof(kNotebookModelInfo[0]) -
                                           kNotebookModelExampleFirst};

// The id must be that of a real row, below kIdentityItemCount, since the cast is used as an index
// with no range check. The same holds for Feature() and kFeatureItemCount.
const IdentityItem& Identity(IdentityId id) { return kIdentityRows[static_cast<size_t>(id)]; }

const FeatureItem& Feature(FeatureId id) { return kFeatureRows[static_cast<size_t>(id)]; }

// An item with no values string refuses each character. That covers the version, the revision and
// the two-character items, which need their own checks, so false here does not by itself mean bad
// input for them.
bool CharacterAccepted(const FeatureItem& item, char c) {
  return item.values != nullptr && Contains(item.values, c);
}

// Tests a two-digit code against the item's ranges. It answers only whether the code is in range
// and does not consult the labels.
bool CodeAccepted(const FeatureItem& item, char hi, char lo) {
  const uint16_t value = HexPairValue(hi, lo);
  for (const CodeRange& range : item.codes) {
    // Both bounds count as inside, which is what lets the range {0x00, 0x00} stand for a single
    // code.
    if (value >= range.low && value <= range.high) return true;
  }
  return false;
}

// Compares exactly kPlatformRevisionLength characters with each listed value. The input therefore
// needs no terminator, anything after those characters is ignored, and case matters: "10a" does
// not match "10A". An empty list gives false.
bool RevisionIn(TextLines revisions, const char* revision) {
  for (const char* value : revisions) {
    size_t i = 0;
    while (i < kPlatformRevisionLength && revision[i] == value[i]) ++i;
    // The loop above stops at the first difference, so reaching the full length means that all
    // characters agreed.
    if (i == kPlatformRevisionLength) return true;
  }
  return false;
}

// Picks the pages to show or search. The choice of ODD labels affects the ODD item alone; for
// other items it is ignored and the row's own pages are returned.
Table<LabelPage> SelectionPages(const FeatureItem& item, OddLabels odd) {
  // The row itself holds the seven-row set, so only the six-row case needs a replacement.
  if (item.id == FeatureId::kODDConfig && odd == OddLabels::kSixRows) {
    return MakeTable(kOddPlainLabelsPages);
  }
  return item.pages;
}

// Names a design even when the catalogue's own range does not reach it. "4B" is on none of the
// three pages and CodeAccepted refuses it for this item, but it is found in the wider list. A
// label from here is therefore no proof that the code is accepted.
const SelectionLabel* FindWallPaperDesign(const char* code) {
  // The catalogue's pages come first; the wider list holds only 4Ah to 4Ch, so the two never
  // compete for a code.
  if (const SelectionLabel* label = FindSelectionLabel(Feature(FeatureId::kWallPaper), code)) return label;
  for (const SelectionLabel& label : kWallPaperWiderDesigns)
    if (label.code[0] == code[0] && label.code[1] == code[1] && code[2] == '\0') return &label;
  // Reached for a code in neither list, such as "05", and for an empty, shorter or longer text
  // than two characters, so callers must be ready for null.
  return nullptr;
}

// Searches page by page, in screen order, and returns the first label whose code matches. The
// pointer leads into the constant tables, so the caller neither frees it nor has to copy it.
const SelectionLabel* FindSelectionLabel(const FeatureItem& item, const char* code,
                                         OddLabels odd) {
  // Searching the same pages that are shown for this choice of ODD labels keeps the label found in
  // line with the list on the screen: "0" of the ODD item has a different text in each set.
  for (const LabelPage& page : SelectionPages(item, odd)) {
    for (const SelectionLabel& label : page.labels) {
      if (SameText(label.code, code)) return &label;
    }
  }
  // Null means only that no label exists. An accepted value can end here, as "6" does with the
  // six-row ODD set.
  return nullptr;
}

}  // namespace pit
