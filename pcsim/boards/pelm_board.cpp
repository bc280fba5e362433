#include "pcsim/boards/pelm_board.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>

#include "common/pcid.h"
#include "pcsim/devices/block_move.h"
#include "pcsim/devices/lan_controller.h"
#include "pcsim/devices/pci_bus.h"
#include "pcsim/devices/pelm_ec.h"
#include "pcsim/devices/smbios.h"
#include "pcsim/devices/spi_flash.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"
#include "pelm/ec_commands.h"
#include "pelm/int15_signature.h"
#ifdef PCSIM_PELM_PRESETS
#include "pcsim/boards/pelm_presets.h"
#endif

namespace pcsim {

namespace {

constexpr uint32_t kWarrantyOffset = 198;
constexpr uint8_t kPciBiosVector = 0x1A;
constexpr uint16_t kPciInstallationCheck = 0xB101;
constexpr uint16_t kPciReadByte = 0xB108;
constexpr uint16_t kPciReadWord = 0xB109;
constexpr uint8_t kPciSuccessful = 0x00;
constexpr uint8_t kPciBadRegister = 0x87;
constexpr uint32_t kPciSignature = 0x20494350;  // "PCI "
constexpr uint16_t kPciVersion = 0x0210;
constexpr uint16_t kAllFunctions = 0xFFFF;

uint32_t Linear(const pit::Regs& r) { return (uint32_t{r.bx()} << 4) + r.di(); }

void Succeed(pit::Regs& r) {
  r.carry = false;
  r.set_ah(0);
}

void Refuse(pit::Regs& r, uint8_t status) {
  r.carry = true;
  r.set_ah(status);
}

std::array<uint8_t, 6> ParseMac(const std::string& text) {
  std::array<uint8_t, 6> mac{};
  if (text.size() != 12) throw MachineError("profile.json: firmware.lan_mac needs 12 hex digits");
  for (size_t i = 0; i < mac.size(); ++i) {
    unsigned value = 0;
    if (std::sscanf(text.substr(2 * i, 2).c_str(), "%2x", &value) != 1)
      throw MachineError("profile.json: firmware.lan_mac needs 12 hex digits");
    mac[i] = static_cast<uint8_t>(value);
  }
  return mac;
}

void InstallProductInfoService(Machine& m, SpiFlash& flash, uint32_t block) {
  using namespace pelm;
  m.RegisterInterrupt(kProductInfoVector, kInt15Detect, kAllFunctions, [](pit::Regs& r) {
    if (r.bx() != kInt15QueryBX || r.cx() != kInt15QueryCX) return Refuse(r, kUnsupportedFunction);
    r.set_dx(kInt15AnswerDX);
    r.set_bx(kInt15AnswerBX);
    r.set_cx(kInt15AnswerCX);
    Succeed(r);
  });
  m.RegisterInterrupt(kProductInfoVector, kInt15ReadImage, kAllFunctions,
                      [&m, &flash, block](pit::Regs& r) {
                        const uint32_t n = std::min<uint32_t>(r.cx(), kPelmBlockSize);
                        for (uint32_t i = 0; i < n; ++i)
                          m.memory().Write8(Linear(r) + i, flash.Read(block + i));
                        Succeed(r);
                      });
  m.RegisterInterrupt(kProductInfoVector, kInt15WriteImage, kAllFunctions,
                      [&m, &flash, block](pit::Regs& r) {
                        std::vector<uint8_t> bytes(std::min<uint32_t>(r.cx(), kPelmBlockSize));
                        m.memory().Read(Linear(r), bytes.data(), static_cast<uint32_t>(bytes.size()));
                        flash.WriteBlock(block, bytes.data(), static_cast<uint32_t>(bytes.size()));
                        Succeed(r);
                      });
  m.RegisterInterrupt(kProductInfoVector, kInt15WriteWarrantyDate, kAllFunctions,
                      [&m, &flash, block](pit::Regs& r) {
                        std::vector<uint8_t> bytes(std::min<uint32_t>(r.cx(), kInt15WarrantyBytes));
                        m.memory().Read(Linear(r), bytes.data(), static_cast<uint32_t>(bytes.size()));
                        flash.WriteBlock(block + kWarrantyOffset, bytes.data(),
                                         static_cast<uint32_t>(bytes.size()));
                        Succeed(r);
                      });
}

void InstallPciBios(Machine& m) {
  m.RegisterInterrupt(kPciBiosVector, kPciInstallationCheck, kAllFunctions, [](pit::Regs& r) {
    r.edx = kPciSignature;
    r.set_al(0x01);  // configuration mechanism #1
    r.set_bx(kPciVersion);
    r.set_cl(kPelmLanBus);  // last bus
    Succeed(r);
  });
  auto read = [&m](pit::Regs& r, int width) {
    if (r.di() > 0xFF || r.di() % width != 0) return Refuse(r, kPciBadRegister);
    const uint32_t v = m.pci().ReadConfig(r.bh(), r.bl() >> 3, r.bl() & 7,
                                          static_cast<uint8_t>(r.di()), width);
    if (width == 1) r.set_cl(static_cast<uint8_t>(v)); else r.set_cx(static_cast<uint16_t>(v));
    r.set_ah(kPciSuccessful);
    r.carry = false;
  };
  m.RegisterInterrupt(kPciBiosVector, kPciReadByte, kAllFunctions, [read](pit::Regs& r) { read(r, 1); });
  m.RegisterInterrupt(kPciBiosVector, kPciReadWord, kAllFunctions, [read](pit::Regs& r) { read(r, 2); });
}

void AddLan(Machine& m, uint8_t root_port, uint16_t io_base, std::array<uint8_t, 6> mac) {
  auto& bridge = m.pci().AddFunction(0, root_port >> 3, root_port & 7, 0x8086, 0x2940);
  bridge[0x0A] = 0x04;  // PCI-to-PCI bridge
  bridge[0x0B] = 0x06;
  bridge[0x0E] = 0x01;  // header type 1
  bridge[0x18] = 0;
  bridge[0x19] = kPelmLanBus;  // secondary bus
  bridge[0x1A] = kPelmLanBus;  // subordinate bus
  auto& lan = m.pci().AddFunction(kPelmLanBus, 0, 0, 0x10EC, 0x8136);
  lan[0x0B] = 0x02;  // network controller
  const uint32_t bar = uint32_t{io_base} | 1u;  // I/O space
  Put32(&lan[0x10], bar);
  m.io().Claim(io_base, static_cast<uint16_t>(io_base + kLanIoRangeSize - 1),
               &m.Own<LanController>(io_base, mac), "LAN controller");
}

void Build(Machine& m) {
  const Profile& p = m.profile();
  if (!m.storage().Has(kPelmFlashImage))
    m.storage().Add(kPelmFlashImage, std::vector<uint8_t>(kPelmFlashSize, 0xFF));
  const size_t flash_size = m.storage().Image(kPelmFlashImage).size();
  if (flash_size == 0 || flash_size % kSpiSectorBytes != 0)
    throw MachineError("spi_flash.bin: the size is not a whole number of 4 KiB sectors");
  auto& flash = m.Own<SpiFlash>(m.storage(), kPelmFlashImage);
  const auto block = static_cast<uint32_t>(p.Option<uint64_t>("flash_address", kPelmDefaultBlockAddress));

  EcSettings ec;
  ec.block_address = block;
  ec.maker_code = static_cast<uint8_t>(p.Option<int>("flash_maker_code", 0xEF));
  ec.offers_last_byte = p.Option<bool>("ec_offers_last_byte", true);
  ec.never_clears_ibf = p.Option<bool>("ec_never_clears_ibf", false);
  ec.never_sets_obf = p.Option<bool>("ec_never_sets_obf", false);
  ec.ram[0x7E] = static_cast<uint8_t>(p.Option<int>("ec_ram_7e", 0));
  auto& controller = m.Own<EmbeddedController>(m.clock(), flash, ec);
  m.io().Claim(pelm::kEcDataPort, pelm::kEcDataPort, &controller, "EC data");
  m.io().Claim(pelm::kEcCommandPort, pelm::kEcCommandPort, &controller, "EC command/status");
  auto& kbc = m.Own<KeyboardController>();
  m.io().Claim(pelm::kKbcDataPort, pelm::kKbcDataPort, &kbc, "KBC data");
  m.io().Claim(pelm::kKbcCommandPort, pelm::kKbcCommandPort, &kbc, "KBC command/status");

  m.pci().AddFunction(0, 0, 0, 0x8086, 0x2A40);
  const auto root_port = static_cast<uint8_t>(p.Option<int>("lan_root_port", kPelmDefaultLanRootPort));
  if (root_port != 0) {
    AddLan(m, root_port, static_cast<uint16_t>(p.Option<int>("lan_io_base", kPelmDefaultLanIoBase)),
           ParseMac(p.Option<std::string>("lan_mac", kPelmDefaultMac)));
  }

  if (p.Option<bool>("int15_service", true)) InstallProductInfoService(m, flash, block);
  if (p.Option<bool>("pci_bios", true)) InstallPciBios(m);
  InstallBlockMove(m);
  InstallSmbiosFromProfile(m);
}

// ---------------------------------------------------------------------------------------
// The block, decoded

struct ShownField {
  const char* label;
  uint32_t offset;
  uint32_t width;
  bool dmiForm;  // the DMI string form stores it too
};

constexpr ShownField kShownFields[] = {
    {"Serial Number", 0, 10, true},
    {"Notebook Model", 10, 32, true},
    {"GUID Number", 42, 16, true},
    {"SKU Number", 93, 12, true},
    {"CTO Localization Code", 109, 3, true},
    {"Platform Revision", 117, 3, true},
    {"Checksum copy", 120, 2, false},
    {"Keyboard Type", 90, 1, true},
    {"Channel ID", 91, 2, true},
    {"OS SKU", 105, 1, true},
    {"Zoomdeck Mode", 106, 1, true},
    {"Wall Paper", 107, 2, true},
    {"Data Burning SW Version", 112, 1, true},
    {"WWAN UNDP carrier", 113, 1, true},
    {"WWAN antenna", 114, 1, true},
    {"GPS antenna", 115, 1, true},
    {"Lumaplex edition", 116, 1, true},
    {"ODD Configuration", 160, 1, true},
    {"Win 7 Configuration", 161, 1, false},
    {"WLAN FCC ID", 162, 18, false},
    {"Bluetooth FCC ID", 180, 18, false},
    {"Warranty Start Date", 198, 8, false},
    {"Image ID", 207, 1, false},
    {"e-Star Logo", 208, 1, false},
    {"System Board CT Number", 211, 19, false},
    {"SKU Number (13)", 231, 13, false},
};

std::string Text(const std::vector<uint8_t>& b, uint32_t offset, uint32_t width) {
  std::string s;
  for (uint32_t i = 0; i < width; ++i) {
    const uint8_t c = b[offset + i];
    if (c == 0) break;
    if (c >= 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    }
  }
  return "\"" + s + "\"";
}

std::string Uuid(const std::vector<uint8_t>& b) {
  constexpr uint32_t kUuid = 58;
  bool text = true;
  for (uint32_t i = 0; i < 20; ++i) text = text && std::isxdigit(b[kUuid + i]);
  if (text) return Text(b, kUuid, 32) + " (text form)";
  std::string s;
  for (uint32_t i = 0; i < 16; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", b[kUuid + i]);
    s += hex;
  }
  return s + " (16 raw bytes)";
}

void Show(Machine& m, std::ostream& out) {
  const Profile& p = m.profile();
  const auto block = static_cast<uint32_t>(p.Option<uint64_t>("flash_address", kPelmDefaultBlockAddress));
  const auto& flash = m.storage().Image(kPelmFlashImage);
  char line[96];
  std::snprintf(line, sizeof line, "INT 15h product-information service: %s\n",
                p.Option<bool>("int15_service", true) ? "yes" : "no (embedded-controller path)");
  out << line;
  std::snprintf(line, sizeof line, "Product-information block at flash address %06Xh\n", block);
  out << line;
  std::vector<uint8_t> bytes(kPelmBlockSize);
  for (uint32_t i = 0; i < kPelmBlockSize; ++i) bytes[i] = flash[(block + i) % flash.size()];
  ShowPelmBlock(bytes, out);
}

}  // namespace

void ShowPelmBlock(const std::vector<uint8_t>& block, std::ostream& out) {
  if (block.size() < kPelmBlockSize) return;
  if (std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0xFF; })) {
    out << "  (erased: every byte FFh)\n";
    return;
  }
  if (std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0x00; })) {
    out << "  (cleared: every byte 00h)\n";
    return;
  }
  const bool dmi = block[128] == '0' && block[129] == '2';
  out << "  form: " << (dmi ? "DMI string (version 02)" : "PCID") << '\n';
  out << "  " << (dmi ? "DMI string" : "PCID") << ": " << Text(block, 128, dmi ? 18 : 25) << '\n';
  out << "  UUID Number: " << Uuid(block) << '\n';
  for (const ShownField& f : kShownFields) {
    if (dmi && !f.dmiForm) continue;
    out << "  " << f.label << ": " << Text(block, f.offset, f.width) << '\n';
  }
}

std::vector<uint8_t> PelmSampleBlock(const char* revision, const char* pcidVersion, bool dmiForm) {
  std::vector<uint8_t> b(kPelmBlockSize, 0xFF);
  auto put = [&b](uint32_t offset, const std::string& text, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i) b[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  };
  put(0, "5CB0123456", 10);
  put(10, "Notebook Model 4416", 32);
  put(42, "0123456789ABCDEF", 16);
  if (dmiForm) {
    put(58, "3F2A9C01D4E5B6A7C8D9", 32);
  } else {
    const uint8_t uuid[16] = {0x3F, 0x2A, 0x9C, 0x01, 0xD4, 0xE5, 0xB6, 0xA7,
                              0xC8, 0xD9, 0x00, 0x16, 0xD3, 0xA4, 0xB5, 0xC6};
    put(58, "", 32);
    std::memcpy(&b[58], uuid, sizeof uuid);
  }
  // Features: keyboard 0, channel 01, OS SKU 2, Zoomdeck 4, wallpaper 0C, burning 1, WWAN 0 0,
  // GPS 0, Lumaplex 1, ODD 3, Win 7 2, Image ID 0, e-Star 0.
  put(90, "001", 3);
  put(93, "MR905KT#XQL", 12);
  put(105, "240C", 4);
  put(109, "XQL", 3);
  put(112, "10001", 5);
  put(117, revision, 3);
  put(160, "3", 1);
  std::string pcid;
  if (dmiForm) {
    pcid = std::string("02") + revision + "001240C10001" + "3";
    put(128, pcid, 18);
    return b;
  }
  pcid = std::string(pcidVersion) + "00" + revision + "001240C10001320000";
  const uint8_t checksum = pit::PcidChecksum(pcid.c_str());
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", checksum);
  pcid[2] = digits[0];
  pcid[3] = digits[1];
  put(120, digits, 2);
  put(128, pcid, 25);
  put(161, "2", 1);
  put(162, "ZNX-WL2010", 18);
  put(180, "ZNX-BT2010", 18);
  put(198, "20100315", 8);
  put(207, "0000", 4);
  put(211, "1D1234RR5612AB", 19);
  put(231, "MR905KT#XQL", 13);
  return b;
}

MachineSetup PelmMachineSpec(const PelmPresetSettings& s) {
  MachineSetup setup;
  setup.profile.board = kPelmBoard;
  setup.profile.description = s.description;
  auto& fw = setup.profile.firmware;
  fw["int15_service"] = s.int15_service;
  fw["flash_address"] = s.flash_address;
  fw["lan_root_port"] = s.lan_root_port;
  if (!s.baseboard_product.empty()) fw["baseboard_product"] = s.baseboard_product;
  if (s.ec_ram_7e >= 0) fw["ec_ram_7e"] = s.ec_ram_7e;
  std::vector<uint8_t> flash(kPelmFlashSize, 0xFF);
  for (size_t i = 0; i < s.block.size() && i < kPelmBlockSize; ++i)
    flash[(s.flash_address + i) % kPelmFlashSize] = s.block[i];
  setup.images[kPelmFlashImage] = std::move(flash);
  return setup;
}

EmbeddedController* PelmEc(Machine& m) {
  return dynamic_cast<EmbeddedController*>(m.io().DeviceAt(pelm::kEcCommandPort));
}

KeyboardController* PelmKbc(Machine& m) {
  return dynamic_cast<KeyboardController*>(m.io().DeviceAt(pelm::kKbcCommandPort));
}


BoardFamily PelmFamily() {
  BoardFamily family;
  family.board = kPelmBoard;
  family.summary = "PELM notebooks: SPI flash block, INT 15h product-information service, EC flash path";
  family.build = Build;
  family.show = Show;
  family.presets.push_back({"pelm-int15", "PELM notebook (Sorel, class 4) with the INT 15h service", [] {
                              PelmPresetSettings s;
                              s.description = "PELM notebook with the INT 15h product-information service";
                              s.baseboard_product = "3111-SRL";
                              s.block = PelmSampleBlock("210", "05", false);
                              return PelmMachineSpec(s);
                            }});
  family.presets.push_back({"pelm-ec", "PELM notebook (Tamsk, class 2) without the service: EC flash path", [] {
                              PelmPresetSettings s;
                              s.description = "PELM notebook without the INT 15h service (embedded-controller path)";
                              s.baseboard_product = "30A1-TMS";
                              s.int15_service = false;
                              s.lan_root_port = 0xE2;
                              s.block = PelmSampleBlock("110", "04", false);
                              return PelmMachineSpec(s);
                            }});
#ifdef PCSIM_PELM_PRESETS
  for (Preset& p : PelmPlatformPresets()) family.presets.push_back(std::move(p));
#endif
  family.exports.push_back(SmbiosExportCommand());
  return family;
}

}  // namespace pcsim
