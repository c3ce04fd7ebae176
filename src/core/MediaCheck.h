#pragma once
// The verification walk's look at the data folder's pictures and sounds: each is decoded
// once, as the game will when it shows or plays it, so a broken file is found before a
// child meets it.

#include <string>

// Decodes every picture and sound under `dataRoot`; a warning in the event log for each that
// does not decode, naming the file.
void CheckMediaFiles(const std::string& dataRoot);

// The start-up windows, which come before the game and so before any walk: a warning when
// the character's header is missing, and for each button picture of "\Info\prompt\" that
// the windows draw plain because it is missing or not its button's size. A game without
// that folder has plain buttons by choice.
void CheckStartUpWindows(const std::string& dataRoot);
