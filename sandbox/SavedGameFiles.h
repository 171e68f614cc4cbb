#pragma once
// Saved sandbox worlds as files: a save's record text written to a file, and a file's record
// taken in as a new save. An import is checked whole before anything is stored: a record that
// does not read, names a map or an item the game does not have, or carries a title already in
// use is refused and changes nothing.
#include <optional>
#include <string>
#include <string_view>

#include "core/CatalogueEnums.h"

namespace game::SavedGameFiles {

// In the current world: writes the record of `title` to `path`. False with the reason.
bool Export(const std::string& title, const std::string& path, std::string& error);
// In the current world: stores the record of the file as a new save; `title` gets its title.
bool Import(const std::string& path, std::string& title, std::string& error);
// The map a saved world's scene name names, compared without regard to letter case.
std::optional<MapID> MapOf(std::string_view sceneName);
// The reason a record cannot be taken in as a new save, or empty when it can.
std::string CheckImport(const std::string& record, std::string* title = nullptr);

}  // namespace game::SavedGameFiles
