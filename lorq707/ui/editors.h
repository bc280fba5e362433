// lorq707's rules for the shared editors, and the two one-line editors of its item screens:
// a fixed text field and a field of hex digits over bytes, both edited in place in
// aEditBuffer (overwrite, no insertion) and stored by item_store after Enter.
#pragma once

#include "common/layout.h"
#include "common/ui/choice_editor.h"
#include "common/ui/text_editor.h"
#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr int kEditorRow = 2;
inline constexpr int kEditorColumn = 24;

// Every plain key but the editing ones is typed as it is; "." erases like Del.
inline constexpr pit::ui::FixedField kFieldKeys{'.', ' ', nullptr};
inline constexpr pit::ui::TextRules kTextFieldRules{0x01, 0xFF, pit::ui::AnyCharacter, ' ', false, false,
                                                    nullptr, &kFieldKeys};
// Only hex digits are typed, as they are.
inline constexpr pit::ui::TextRules kHexFieldRules{0x01, 0xFF, pit::ui::HexDigitAsTyped, ' ', false, false,
                                                   nullptr, &kFieldKeys};

// One round of a field editor on row 2: the field written at `column`, the cursor put at its
// position, a key read and given to the editor. The key is kept in `key`.
pit::ui::EditResult EditRound(Lorq707State& s, pit::ui::TextEditor& ed, int column, pit::ui::Key& key);

// One round of a choice editor: the cursor put at `column` + its position on `row`, a key
// read and given to the editor. The key is kept in `key`.
pit::ui::EditResult ChoiceRound(Lorq707State& s, pit::ui::ChoiceEditor& ed, int column, int row,
                                pit::ui::Key& key);

// The text field `field` of aProductImage, as it stands in aEditBuffer, edited at row 2,
// `column`. Enter stores the field's characters; Esc leaves nothing changed.
void EditTextField(Lorq707State& s, const pit::Field& field, int column = kEditorColumn);

// The bytes of `field` as 2 x width hex digits at row 2, column 24; Enter stores them (a
// space counts as "0").
void EditHexField(Lorq707State& s, const pit::Field& field);

}  // namespace lorq707
