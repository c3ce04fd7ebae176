#pragma once
// The patient scripts that pair a tool with a sub-game come in two variants: on "Easy" a
// tool heals one step at once ("safemode"), otherwise it starts the sub-game
// ("normalmode"). At every start the chosen variant is copied over the active file the
// patients read, in "\Info\GlobalReferences\scripts\".

#include <string>
#include <vector>

// The active file names, in table order ("BakingSodaShooterpatientillnessstate.txt", ...).
std::vector<std::string> ModeScriptFiles();

// Copies every variant over its active file: "safemode" when `easy`, else "normalmode".
// A missing variant is a warning of the event log and its active file is left as it is;
// the others are still copied. Returns the number of files copied.
int InstallModeScripts(bool easy);

// For the content check: every variant of every row a loaded script pulls in (see
// SplicedSubscripts) must hold the branch that treats a patient, and the "normalmode" one must
// start a sub-game. An emptied or cut-short variant silently takes the treatment away at the level
// that installs it, which a walk at the other level never sees. Each fault is a warning of the
// event log naming the file; a variant missing at the level `easy` chooses is left to
// InstallModeScripts, which tells it.
void CheckModeScripts(bool easy);
