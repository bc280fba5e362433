#include "pcsim/profile.h"

#include "pcsim/locked_directory.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kImageNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}  // namespace

json Profile::ToJson() const {
  json j;
  j["format"] = kFormat;
  j["preset"] = preset;
  j["board"] = board;
  j["description"] = description;
  j["firmware"] = firmware;
  j["values"] = values;
  j["images"] = images;
  return j;
}

Profile Profile::FromJson(const json& j) {
  auto fail = [](const std::string& what) -> MachineError {
    return MachineError("profile.json: " + what);
  };
  if (!j.is_object()) throw fail("not a JSON object");
  if (!j.contains("format") || !j["format"].is_number_integer() || j["format"] != kFormat)
    throw fail("format must be " + std::to_string(kFormat));
  Profile p;
  auto text = [&](const char* key, std::string& out, bool required) {
    if (!j.contains(key)) {
      if (required) throw fail(std::string("missing \"") + key + "\"");
      return;
    }
    if (!j[key].is_string()) throw fail(std::string("\"") + key + "\" must be a string");
    out = j[key].get<std::string>();
  };
  text("preset", p.preset, false);
  text("board", p.board, true);
  text("description", p.description, false);
  for (const char* key : {"firmware", "values"}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_object()) throw fail(std::string("\"") + key + "\" must be an object");
  }
  if (j.contains("firmware")) p.firmware = j["firmware"];
  if (j.contains("values")) p.values = j["values"];
  if (j.contains("images")) {
    if (!j["images"].is_object()) throw fail("\"images\" must be an object");
    for (const auto& [name, size] : j["images"].items()) {
      if (!size.is_number_unsigned())
        throw fail("images." + EscapedText(name) + " must be a size in bytes");
      // A file name of the directory, and in messages: letters, digits, "-" and "_" only.
      if (name.empty() || name.find_first_not_of(kImageNameCharacters) != std::string::npos)
        throw fail("image name \"" + EscapedText(name) + "\" is not a plain name");
      p.images[name] = size.get<uint64_t>();
    }
  }
  return p;
}

Profile Profile::Read(const LockedDirectory& directory) {
  const std::optional<std::string> text = directory.ReadSmall(kFileName, kMaxBytes);
  if (!text) throw MachineError("no " + std::string(kFileName) + " in " + directory.path().string());
  json j = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw MachineError("profile.json: not valid JSON");
  return FromJson(j);
}

void Profile::Write(LockedDirectory& directory) const {
  const std::string text = ToJson().dump(2) + "\n";
  directory.Replace(kFileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace pcsim
