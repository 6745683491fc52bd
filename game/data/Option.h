#pragma once

// Developer options from the option table; the initial values are the built-ins.
namespace zol::option {

extern int visualbox;
extern int disableSound;
extern int disableLevel;
extern int disableCD;
extern int disableSP;
extern int spRefillRate;
extern int dgnFree;
void setDefaults();

}  // namespace zol::option
