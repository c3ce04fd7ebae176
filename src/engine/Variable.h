#pragma once
// A named value: the "action" a script tests, or a layer a puzzle piece carries.

#include <string>

struct variable {
    std::string m_strName;
    std::string m_strType;
    std::string m_pValue;  // always text in this game
};
