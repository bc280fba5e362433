#include "pcsim/inspect.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "pcsim/board.h"
#include "pcsim/board_options.h"

namespace pcsim {

namespace {

std::string ProfileJson(const nlohmann::json& j) {
  return EscapedText(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The characters between the quotes of a value that is one quoted text ("ABC"), else nothing.
std::optional<std::string> QuotedValue(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  const std::string inside = value.substr(1, value.size() - 2);
  if (inside.find('"') != std::string::npos) return std::nullopt;
  return inside;
}

nlohmann::json OptionJson(const BoardOption& option, const Profile& profile) {
  return std::visit([&](auto* o) { return nlohmann::json(OptionValue(profile, *o)); }, option);
}

const char* OptionName(const BoardOption& option) {
  return std::visit([](auto* o) { return o->name; }, option);
}

// Items by name; a name that stands twice in a summary (a second area's field) is told
// apart by its count ("Warranty Start Date #2").
std::vector<std::pair<std::string, const ShownItem*>> Keyed(const std::vector<ShownItem>& items) {
  std::map<std::string, int> seen;
  std::vector<std::pair<std::string, const ShownItem*>> keyed;
  for (const ShownItem& item : items) {
    const int n = ++seen[item.name];
    keyed.emplace_back(n == 1 ? item.name : item.name + " #" + std::to_string(n), &item);
  }
  return keyed;
}

// Offset ranges where two images differ, bytes that `covered` marks left out; ranges closer
// than 16 bytes are one.
std::vector<std::pair<size_t, size_t>> DifferingRanges(std::span<const uint8_t> a, std::span<const uint8_t> b,
                                                       const std::vector<bool>& covered) {
  constexpr size_t kJoin = 16;
  std::vector<std::pair<size_t, size_t>> ranges;  // [first, last]
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i] || covered[i]) continue;
    if (!ranges.empty() && i - ranges.back().second <= kJoin)
      ranges.back().second = i;
    else
      ranges.emplace_back(i, i);
  }
  return ranges;
}

}  // namespace

void ShowMachine(Machine& machine, std::ostream& out) {
  // The profile is outside input: its texts are shown escaped (pcsim/show_format.h).
  const Profile& p = machine.profile();
  out << "preset:      " << EscapedText(p.preset) << '\n'
      << "board:       " << EscapedText(p.board) << '\n'
      << "description: " << EscapedText(p.description) << '\n';
  if (!p.firmware.empty()) out << "firmware:    " << ProfileJson(p.firmware) << '\n';
  if (!p.values.empty()) out << "values:      " << ProfileJson(p.values) << '\n';
  out << "images:\n";
  for (const auto& [name, size] : p.images) out << "  " << EscapedText(name) << ".bin  " << size << " bytes\n";
  if (const BoardFamily* family = FindFamily(p.board); family && family->show) {
    out << '\n';
    family->show(machine, out);
  }
}

std::vector<ShownItem> StoredItems(Machine& machine) {
  ItemCollector items;
  if (const BoardFamily* family = FindFamily(machine.profile().board); family && family->show)
    family->show(machine, items);
  return items.items();
}

void ShowMachineJson(Machine& machine, std::ostream& out) {
  const Profile& p = machine.profile();
  nlohmann::json j;
  j["preset"] = p.preset;
  j["board"] = p.board;
  j["description"] = p.description;
  j["firmware"] = p.firmware;
  j["values"] = p.values;
  j["images"] = nlohmann::json::object();
  for (const auto& [name, size] : p.images) j["images"][name] = size;
  j["items"] = nlohmann::json::array();
  for (const ShownItem& item : StoredItems(machine)) {
    nlohmann::json i = {{"name", item.name}, {"value", item.value}};
    if (const auto text = QuotedValue(item.value)) i["text"] = *text;
    if (item.place) {
      i["image"] = item.place->image;
      i["offset"] = item.place->offset;
      i["length"] = item.place->length;
    }
    j["items"].push_back(std::move(i));
  }
  j["options"] = nlohmann::json::object();
  if (const BoardFamily* family = FindFamily(p.board))
    for (const std::vector<BoardOption>* list : {&MachineOptions(), &family->options})
      for (const BoardOption& o : *list) j["options"][OptionName(o)] = OptionJson(o, p);
  // Texts from the machine are outside input: bytes that are no UTF-8 are replaced, not thrown.
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

bool DiffMachines(Machine& a, Machine& b, std::ostream& out) {
  bool differ = false;
  const auto line = [&](const std::string& text) {
    out << text << '\n';
    differ = true;
  };
  const Profile& pa = a.profile();
  const Profile& pb = b.profile();
  const auto field = [&](const char* name, const std::string& x, const std::string& y) {
    if (x != y) line(std::string(name) + ": " + EscapedText(x) + " -> " + EscapedText(y));
  };
  field("preset", pa.preset, pb.preset);
  field("board", pa.board, pb.board);
  field("firmware", ProfileJson(pa.firmware), ProfileJson(pb.firmware));
  field("values", ProfileJson(pa.values), ProfileJson(pb.values));

  const std::vector<ShownItem> ia = StoredItems(a);
  const std::vector<ShownItem> ib = StoredItems(b);
  const auto ka = Keyed(ia);
  const auto kb = Keyed(ib);
  std::map<std::string, const ShownItem*> in_b(kb.begin(), kb.end());
  std::set<std::string> named;
  for (const auto& [key, item] : ka) {
    named.insert(key);
    const auto other = in_b.find(key);
    if (other == in_b.end())
      line(key + ": " + item->value + " -> (none)");
    else if (other->second->value != item->value)
      line(key + ": " + item->value + " -> " + other->second->value);
  }
  for (const auto& [key, item] : kb)
    if (!named.count(key)) line(key + ": (none) -> " + item->value);

  // The bytes of every image, but those an item of either machine names by its place.
  std::set<std::string> images;
  for (const auto& [name, size] : pa.images) images.insert(name);
  for (const auto& [name, size] : pb.images) images.insert(name);
  for (const std::string& name : images) {
    const std::string file = EscapedText(name) + ".bin";
    if (!a.storage().Has(name) || !b.storage().Has(name)) {
      line(file + ": only in " + (a.storage().Has(name) ? "the first" : "the second"));
      continue;
    }
    const std::span<const uint8_t> x = a.storage().Image(name);
    const std::span<const uint8_t> y = b.storage().Image(name);
    if (x.size() != y.size()) {
      line(file + Format(": %zu bytes -> %zu bytes", x.size(), y.size()));
      continue;
    }
    std::vector<bool> covered(x.size(), false);
    for (const std::vector<ShownItem>* items : {&ia, &ib})
      for (const ShownItem& item : *items)
        if (item.place && item.place->image == name)
          for (size_t i = item.place->offset; i < x.size() && i < size_t{item.place->offset} + item.place->length; ++i)
            covered[i] = true;
    for (const auto& [first, last] : DifferingRanges(x, y, covered))
      line(file + Format(" %06zx-%06zx", first, last));
  }
  return differ;
}

}  // namespace pcsim
