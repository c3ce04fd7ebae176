#pragma once
// The verification walk's look at the data folder's pictures and sounds: each is decoded
// once, as the game will when it shows or plays it, so a broken file is found before a
// child meets it.

#include <string>

// Decodes every picture and sound under `dataRoot`; a warning in the event log for each that
// does not decode, naming the file.
void CheckMediaFiles(const std::string& dataRoot);
