#pragma once
// cShaderGlobalValues: process-wide named float values that gameplay sets for
// shaders ("_FeverOn_Off"). Gameplay does not link the renderer, so the renderer
// reads this table (Get / ForEach) when it uploads its globals each frame.

#include <functional>
#include <map>
#include <string>
#include <string_view>

class cShaderGlobalValues {
 public:
  static void SetFloat(std::string_view name, float value);
  // `fallback` when the value was never set.
  static float GetFloat(std::string_view name, float fallback = 0.0f);
  static bool Has(std::string_view name);
  static void ForEach(const std::function<void(const std::string&, float)>& fn);
  // Empties the table (tests, a new world).
  static void Clear();

 private:
  static std::map<std::string, float, std::less<>>& Table();
};
