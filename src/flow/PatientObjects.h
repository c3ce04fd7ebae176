#pragma once
// Patients, the doctor and the body view. They forward everything to their GameObject.

#include "engine/GameObjectKind.h"

// A patient or the doctor ("patient", "doctor").
class PatientObject : public GameObjectKind {};

// A view into a patient's body ("bodyview").
class BodyViewObject : public GameObjectKind {};
