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
  if (!erased.empty()) j["erased"] = ErasedJson(erased);
  return j;
}

json Profile::ErasedJson(const std::map<std::string, std::vector<PageRun>>& erased) {
  json runs = json::object();
  for (const auto& [name, list] : erased)
    for (const PageRun& r : list) runs[name].push_back({r.offset, r.length});
  return runs;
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
  if (j.contains("erased")) {
    if (!j["erased"].is_object()) throw fail("\"erased\" must be an object");
    for (const auto& [name, list] : j["erased"].items()) {
      // Runs of an image the profile does not list, or past an image's end, are none: what
      // the profile says of the images themselves is checked, and told, first.
      const std::string where = "erased." + EscapedText(name);
      if (!list.is_array()) throw fail(where + " must be a list of [offset, length] pairs");
      std::vector<PageRun>& runs = p.erased[name];
      for (const json& pair : list) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_unsigned() || !pair[1].is_number_unsigned())
          throw fail(where + " must be a list of [offset, length] pairs");
        const PageRun r{pair[0].get<uint64_t>(), pair[1].get<uint64_t>()};
        if (r.offset % kStoredPageBytes || r.length % kStoredPageBytes || r.length == 0)
          throw fail(where + ": a run of whole " + std::to_string(kStoredPageBytes) + "-byte pages is needed");
        if (!runs.empty() && r.offset <= runs.back().end())
          throw fail(where + ": the runs must be in order, none touching another");
        runs.push_back(r);
      }
    }
  }
  return p;
}

Profile Profile::Read(const LockedDirectory& directory) {
  const std::optional<std::string> text = directory.ReadSmall(kFileName, kMaxBytes);
  if (!text) throw MachineError("no " + std::string(kFileName) + " in " + directory.path().string());
  // With exceptions off, a syntax error comes back as a discarded value, which must be tested
  // before any other use.
  json j = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw MachineError("profile.json: not valid JSON");
  return FromJson(j);
}

void Profile::WriteJson(LockedDirectory& directory, const json& profile) {
  const std::string text = profile.dump(2) + "\n";
  directory.Replace(kFileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace pcsim
