#pragma once
// --export-save and --import-save: saved sandbox worlds to and from files, on the player's store.
#include "GameOptions.h"

// 0 when done; 2 (with a line saying why) when refused, and then nothing has changed.
int RunSaveFileCommand(const GameOptions& options);
