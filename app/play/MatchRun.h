#pragma once
// A match started from the command line: one world offline or on a room server, or several
// worlds on an in-process room server, each playing the menu's part (mode, map, room, team)
// and then the map's match as the game does; at the end (or on an interrupt) a summary of
// what every client saw.
struct GameOptions;

// The exit status: 0 when every client reached the map, 1 otherwise or when the summary could
// not be written.
int RunMatch(const GameOptions& options);
