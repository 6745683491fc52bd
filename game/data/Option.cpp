/*
 * Keeps the options as mutable globals; each built-in appears as initializer and in setDefaults,
 * and both must agree.
 */
#include "data/Option.h"

namespace zol::option {

int visualbox = 0;
int disableSound = 0;
int disableLevel = 0;
int disableCD = 0;
int disableSP = 0;
int spRefillRate = 10;
int dgnFree = 0;

void setDefaults() {
    visualbox = 0;
    disableSound = 0;
    disableLevel = 0;
    disableCD = 0;
    disableSP = 0;
    spRefillRate = 10;
    dgnFree = 0;
}

}  // namespace zol::option
