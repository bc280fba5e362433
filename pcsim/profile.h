// The human-readable part of a machine directory, profile.json:
//   format       1
//   preset       the preset the machine was made from
//   board        the board family whose devices and firmware are built
//   description  one line for people
//   firmware     board options (object; names and meaning by board family)
//   values       small stored values (object)
//   images       image name -> size in bytes; each image is <name>.bin beside the profile
//   erased       image name -> its erased runs, [offset, length] pairs in bytes: whole pages
//                that read FFh whatever the image's file holds there (pcsim/stored_pages.h);
//                none when absent
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pcsim/machine_error.h"
#include "pcsim/stored_pages.h"

namespace pcsim {

class LockedDirectory;

struct Profile {
  static constexpr int kFormat = 1;
  static constexpr const char* kFileName = "profile.json";
  // A profile is a few hundred bytes; a larger file is not one.
  static constexpr size_t kMaxBytes = 1 << 20;

  std::string preset;
  std::string board;
  std::string description;
  nlohmann::json firmware = nlohmann::json::object();
  nlohmann::json values = nlohmann::json::object();
  std::map<std::string, uint64_t> images;
  // In order, none touching another, each inside its image.
  std::map<std::string, std::vector<PageRun>> erased;

  // A firmware option, or `fallback` when absent; MachineError when of the wrong type.
  template <typename T>
  T Option(const std::string& name, T fallback) const {
    return Get(firmware, "firmware", name, fallback);
  }
  template <typename T>
  T Value(const std::string& name, T fallback) const {
    return Get(values, "values", name, fallback);
  }

  nlohmann::json ToJson() const;
  // The "erased" field of these runs (what ToJson writes for them).
  static nlohmann::json ErasedJson(const std::map<std::string, std::vector<PageRun>>& erased);
  static Profile FromJson(const nlohmann::json& json);
  // MachineError when the directory has no profile or it is damaged.
  static Profile Read(const LockedDirectory& directory);
  void Write(LockedDirectory& directory) const { WriteJson(directory, ToJson()); }
  // Writes a profile's JSON as Write does (temporary file, rename).
  static void WriteJson(LockedDirectory& directory, const nlohmann::json& json);

 private:
  template <typename T>
  static T Get(const nlohmann::json& object, const char* section, const std::string& name,
               T fallback) {
    auto it = object.find(name);
    if (it == object.end()) return fallback;
    try {
      return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
      throw MachineError(std::string("profile.json: ") + section + "." + name +
                         " has the wrong type");
    }
  }
};

}  // namespace pcsim
