// The PELM board family: its presets (the two boards of the paths, then one board of every row
// of PELM's platform table: the baseboard product name spells the platform ID, the block holds a
// Platform Revision that the row's revision group accepts, the flash address and the LAN root
// port are the row's) and the family put together from pelm_board's options, build and show.
#include <string>

#include "pcsim/board.h"

#include "pcsim/boards/pelm_board.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/field_image.h"

namespace pcsim {

namespace {

constexpr uint32_t kMainBlockAddress = 0x010000;      // flash address bytes 01h 00h 00h
constexpr uint32_t kMelVarroBlockAddress = 0x0B0000;  // 0Bh 00h 00h
constexpr uint32_t kNoAddressBlock = 0x000000;        // rows that set no address

// What a platform class stores: the PCID version it writes, and whether its UUID is 16 raw
// bytes (classes 1, 2 and 4) or 20 hex digits (classes 0 and 3).
struct ClassForm {
  const char* pcidVersion;
  bool binaryUuid;
};
constexpr ClassForm kClassForms[] = {
    {pelm_block::kDmiFormVersion, false}, {"03", true}, {"04", true}, {"03", false}, {"05", true}};

enum class Path { kInt15, kEc };

struct PlatformPreset {
  const char* name;
  const char* description;
  const char* baseboard;  // first four characters: the platform ID
  const char* revision;
  uint8_t platformClass;  // the class the revision gives on this board
  Path path;
  uint32_t flashAddress;
  uint8_t lanRootPort;
  int ecRam7e;
};


const PlatformPreset kPresets[] = {
    {"pelm-tamsk", "PELM Tamsk board (30A3), revision 100: class 1, INT 15h service",
     "30A3-TMS", "100", 1, Path::kInt15, kMainBlockAddress, 0xE2, -1},
    {"pelm-sorel", "PELM Sorel board (3113), revision 100: class 1, EC path", "3113-SRL", "100",
     1, Path::kEc, kMainBlockAddress, 0x20, -1},
    {"pelm-quorin", "PELM Quorin board (3200), revision 110: class 4, INT 15h service",
     "3200-QRN", "110", 4, Path::kInt15, kMainBlockAddress, 0xE0, -1},
    {"pelm-zenda", "PELM Zenda board (3300), revision 100: class 4, INT 15h service",
     "3300-ZND", "100", 4, Path::kInt15, kMainBlockAddress, 0x20, -1},
    {"pelm-pirra", "PELM Pirra board (3424), revision 20C: class 4, INT 15h service",
     "3424-PRR", "20C", 4, Path::kInt15, kMainBlockAddress, 0x20, -1},
    {"pelm-morka", "PELM Morka board (3513), revision 300: class 4, INT 15h service",
     "3513-MRK", "300", 4, Path::kInt15, kMainBlockAddress, 0x20, -1},
    {"pelm-telsi", "PELM Telsi board (3610), revision 11B: class 4, INT 15h service",
     "3610-TLS", "11B", 4, Path::kInt15, kNoAddressBlock, 0xE0, -1},
    {"pelm-varno", "PELM Varno board (3712), revision 10A: class 4, EC path", "3712-VRN", "10A",
     4, Path::kEc, kNoAddressBlock, 0xE0, -1},
    {"pelm-melvarro", "PELM Mel Varro board (3801), revision 10A: class 0, INT 15h service",
     "3801-MVR", "10A", 0, Path::kInt15, kMelVarroBlockAddress, 0x00, -1},
    {"pelm-melvarro-110", "PELM Mel Varro board (3802), revision 110: class 3, EC path",
     "3802-MVR", "110", 3, Path::kEc, kMelVarroBlockAddress, 0x00, -1},
    {"pelm-k417", "PELM K417 board (EC RAM 7Eh = 17h), revision 100: class 0, EC path",
     "K417-BRD", "100", 0, Path::kEc, kMelVarroBlockAddress, 0x00, 0x17},
    {"pelm-unknown", "a notebook PELM does not serve (baseboard \"Generic Board\")",
     "Generic Board", "100", 4, Path::kInt15, kMainBlockAddress, 0x20, -1},
};

std::vector<uint8_t> BlockOf(const PlatformPreset& p) {
  const ClassForm& form = kClassForms[p.platformClass];
  std::vector<uint8_t> block = PelmSampleBlock(p.revision, form.pcidVersion, p.platformClass == 0);
  if (form.binaryUuid) return block;
  return std::move(FieldImage(std::move(block)).Set({pelm_block::kUuid, "7D41C0E2B93A5F086D1E"})).Take();
}


// The two boards of the paths, then one board of every row of PELM's platform table.
const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = [] {
    std::vector<Preset> list = {
        {"pelm-int15", "PELM notebook (Sorel, class 4) with the INT 15h service",
         [] {
           PelmPresetSettings s;
           s.description = "PELM notebook with the INT 15h product-information service";
           s.baseboard_product = "3111-SRL";
           s.block = PelmSampleBlock("210", "05", false);
           return PelmMachineSetup(s);
         }},
        {"pelm-ec", "PELM notebook (Tamsk, class 2) without the service: EC flash path",
         [] {
           PelmPresetSettings s;
           s.description = "PELM notebook without the INT 15h service (embedded-controller path)";
           s.baseboard_product = "30A1-TMS";
           s.int15_service = false;
           s.lan_root_port = 0xE2;
           s.block = PelmSampleBlock("110", "04", false);
           return PelmMachineSetup(s);
         }},
    };
    for (const PlatformPreset& p : kPresets)
      list.push_back({p.name, p.description, [&p] {
                        PelmPresetSettings s;
                        s.description = p.description;
                        s.baseboard_product = p.baseboard;
                        s.int15_service = p.path == Path::kInt15;
                        s.flash_address = p.flashAddress;
                        s.lan_root_port = p.lanRootPort;
                        s.ec_ram_7e = p.ecRam7e;
                        s.block = BlockOf(p);
                        return PelmMachineSetup(s);
                      }});
    return list;
  }();
  return presets;
}

}  // namespace

BoardFamily PelmFamily() {
  BoardFamily family;
  family.board = kPelmBoard;
  family.summary = "PELM notebooks: SPI flash block, INT 15h product-information service, EC flash path";
  family.images = {{kPelmFlashImage, kPelmFlashSize}};
  family.options = PelmOptions();
  family.build = BuildPelmBoard;
  family.show = ShowPelmBoard;
  family.presets = Presets;
  family.exports.push_back(SmbiosExportCommand());
  return family;
}

}  // namespace pcsim
