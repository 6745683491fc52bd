#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zol {

// Text to number as formatted stream input reads it: leading blanks, the longest numeric prefix,
// 0 when there is none. Values beyond the int range clamp to the nearest limit.
int to_int(std::string_view text);
float to_float(std::string_view text);

// Reads the integer prefix of text like to_int; false when the text does not start with a number.
bool parseIntPrefix(std::string_view text, int& out);

std::string to_string(int value);

// "MM:SS" with at least two digits each; negative times show as 00:00.
std::string makeTimeStr(int seconds);

// Pieces between separators; a trailing empty piece is dropped, inner and leading ones are kept.
void strsplit(std::string_view text, char separator, std::vector<std::string>& out);
// The same pieces as views into text, for parsers that only read them.
void strsplit(std::string_view text, char separator, std::vector<std::string_view>& out);

// Replaces every occurrence of from, in place; returns a copy of the result.
std::string strreplace(std::string& text, std::string_view from, std::string_view to);

// Wall clock, whole seconds since the Unix epoch.
int getLocalTime();

// Short icon name of a pickup item, or null for ids that have none.
const char* getItemIconName(int itemId);

float calcParabolicTime(float height, float acceleration);
float calcParabolicCurveY(float totalX, float currentX, float height, float acceleration);

// Uniform in [lo, hi] from lrand48; lo when lo >= hi.
int randInRange(int lo, int hi);

const char* getStanceName(int stance);
const char* getLiveSateName(int liveState);
const char* getBattleStateName(int battleState);

}  // namespace zol
