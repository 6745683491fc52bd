#pragma once

// System fonts the text tests use when present (Debian's fonts-dejavu-core and fonts-arphic-ukai).
namespace test_fonts {
inline constexpr const char* LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* CJK = "/usr/share/fonts/truetype/arphic/ukai.ttc";
}  // namespace test_fonts
