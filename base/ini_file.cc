#include "base/ini_file.h"

#include <fstream>
#include <string_view>

#include "base/text_util.h"

namespace vel {

std::optional<std::string> ReadIniValue(const std::string& file_name,
                                        const std::string& section,
                                        const std::string& key) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    if (text.front() == '[') {
      const size_t close = text.find(']');
      if (close == std::string_view::npos) {
        in_section = false;
        continue;
      }
      in_section = EqualsIgnoreCase(Trim(text.substr(1, close - 1)), section);
      continue;
    }
    if (!in_section) continue;
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) continue;
    if (EqualsIgnoreCase(Trim(text.substr(0, eq)), key)) {
      return std::string(Trim(text.substr(eq + 1)));
    }
  }
  if (in.bad()) return std::nullopt;
  return std::nullopt;
}

}  // namespace vel
