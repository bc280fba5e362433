// What `pcsim show`, `pcsim show --json` and `pcsim diff` print.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "pcsim/machine.h"
#include "pcsim/show_format.h"

namespace pcsim {

// The profile, the images with their sizes, then the board family's decoded summary.
void ShowMachine(Machine& machine, std::ostream& out);

// The items of the board family's decoded summary, in its order.
std::vector<ShownItem> StoredItems(Machine& machine);

// The same as one JSON object: "preset", "board", "description", "firmware", "values",
// "images" (name: size), "items" (each with "name" and "value" as `show` prints them, "text"
// when the value is one quoted text, and "image", "offset", "length" where its bytes have a
// fixed place) and "options" (every board option with the value the machine uses).
void ShowMachineJson(Machine& machine, std::ostream& out);

// The differences between two machines, a line each: the profile's fields, then the items
// (by name, in the summary's order: `name: OLD -> NEW`), then the bytes of each image that
// no item's place covers, as offset ranges (`image.bin 000400-00041f`). True when they differ.
bool DiffMachines(Machine& a, Machine& b, std::ostream& out);

}  // namespace pcsim
